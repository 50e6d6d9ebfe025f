// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace orv {

// Puts the windows, Qt's standard dialogs and the core's messages into the
// requested language (see RequestedLanguages), or keeps them English where
// `language` is "en" (the Language setting). Installed translators from an
// earlier call are replaced. Returns the language used ("" for English).
QString InstallTranslations(const QString& language);

} // namespace orv
