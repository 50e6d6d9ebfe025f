// SPDX-License-Identifier: MIT
#include "qt/Translations.h"

#include "base/Messages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace orv {

namespace {

// The translators from the last call, kept so that the next call can remove them.
std::unique_ptr<QTranslator> gOwn, gQt;

} // namespace

QString InstallTranslations(const QString& language)
{
    // Removes the previous call's translators so that catalogues of two languages never stack.
    for (auto* t : { &gOwn, &gQt })
        if (*t) {
            QCoreApplication::removeTranslator(t->get());
            t->reset();
        }
    // The list is colon-separated and is tried in order.
    const QString languages = QString::fromStdString(InitMessages(language == "en"));
    // The first requested language there is a catalogue for.
    for (const QString& one : languages.split(':', Qt::SkipEmptyParts)) {
        auto own = std::make_unique<QTranslator>();
        // Tries the full name first and then the part before '_', so "de_AT" falls back to "de".
        if (!own->load(":/i18n/orvandel_" + one) && !own->load(":/i18n/orvandel_" + one.section('_', 0, 0)))
            continue;
        QCoreApplication::installTranslator(own.get());
        gOwn = std::move(own);
        auto qt = std::make_unique<QTranslator>();
        // Qt's own catalogue is optional; without it the program's catalogue still stays
        // installed.
        if (qt->load("qtbase_" + one, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            gQt = std::move(qt);
        }
        // Only the language part is returned: "de" for "de_AT".
        return one.section('_', 0, 0);
    }
    return {};
}

} // namespace orv
