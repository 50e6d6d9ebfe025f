// SPDX-License-Identifier: MIT
// Every text of the windows readable at the default font: measured against
// the room its widget has, page by page, in English and in the longer
// German and French.
#include "forms/dialogs/Input.h"
#include "forms/dialogs/Options.h"
#include "forms/dialogs/Output.h"
#include "forms/dialogs/Wizard.h"
#include "forms/slideshow/WriteAVIForm.h"
#include "base/Messages.h"
#include "capture/CapturePipeline.h"
#include "qt/Translations.h"

#include "DialogFixture.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <cstdlib>
#include <map>
#include <string>

namespace orv {
namespace {

using namespace test;

// The texts of `root`'s visible labels, buttons and tabs that do not fit.
std::vector<std::string> ClippedTexts(QWidget& root)
{
    // Each text whose width at the widget's font exceeds its room is collected as plain text.
    std::vector<std::string> clipped;
    auto check = [&](const QString& text, int room, const QFontMetrics& fm) {
        QString shown = text;
        // Mnemonic ampersands are not drawn, so "&Next >" is measured as "Next >".
        shown.remove('&');
        // Empty texts never count as clipped.
        if (!shown.isEmpty() && fm.horizontalAdvance(shown) > room)
            clipped.push_back(shown.toStdString());
    };
    // Only single-line plain-text labels are measured. Word-wrapped labels, pixmap labels and rich
    // text (any '<') lay out differently.
    for (QLabel* l : root.findChildren<QLabel*>())
        if (l->isVisible() && !l->wordWrap() && l->pixmap().isNull() && !l->text().contains('<'))
            check(l->text(), l->contentsRect().width() - 2 * l->margin() - 2 * l->indent(), l->fontMetrics());
    for (QAbstractButton* b : root.findChildren<QAbstractButton*>())
        if (b->isVisible() && b->icon().isNull() && b->inherits("QPushButton"))
            check(b->text(), b->width() - 8, b->fontMetrics());
    for (QTabBar* bar : root.findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            // A tab that sticks out of its bar is reported outright rather than measured.
            if (!bar->rect().contains(tab))
                clipped.push_back(bar->tabText(i).toStdString() + " (tab outside the bar)");
            else
                check(bar->tabText(i), tab.width() - 8, bar->fontMetrics());
        }
    return clipped;
}

// Shows each page of the dialog's tabs in turn.
template <class Form> std::vector<std::string> ClippedOnEveryPage(Form& form)
{
    // The form is shown and its events are processed so that layouts give the widgets their real
    // sizes before anything is measured.
    form.show();
    QApplication::processEvents();
    std::vector<std::string> all;
    QTabWidget* tabs = form.template findChild<QTabWidget*>();
    // A form without a tab widget counts as one page.
    const int pages = tabs ? tabs->count() : 1;
    for (int i = 0; i < pages; ++i) {
        if (tabs)
            tabs->setCurrentIndex(i);
        QApplication::processEvents();
        for (std::string& t : ClippedTexts(form))
            all.push_back(std::move(t));
    }
    return all;
}

// The windows in one language for the test's life: set before the
// fixture's main window is made.
class InLanguage {
public:
    explicit InLanguage(const char* language)
    {
        // The previous LANGUAGE value is kept so that the destructor can restore it.
        if (const char* old = std::getenv("LANGUAGE"))
            saved_ = old;
        setenv("LANGUAGE", language, 1);
        // LANGUAGE is set before the install call, which is given no language name of its own.
        InstallTranslations("");
    }
    ~InLanguage()
    {
        // If nothing was saved the variable is removed; this also covers a LANGUAGE that was set
        // but empty. English is then reinstalled for the tests that follow.
        saved_.empty() ? unsetenv("LANGUAGE") : setenv("LANGUAGE", saved_.c_str(), 1);
        InstallTranslations("en");
    }

private:
    std::string saved_;
};

// Bases are built in list order, so InLanguage runs before DialogTest and the language is in place
// before the fixture makes the main window. GetParam already works in the constructor body.
class TextFitTest : public ::testing::WithParamInterface<const char*>, public InLanguage, public DialogTest {
protected:
    TextFitTest()
        : InLanguage(GetParam())
    {
    }
};

// Each instance is named after its language code, such as "de".
INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("en", "de", "fr"),
    [](const auto& info) { return std::string(info.param); });

TEST_P(TextFitTest, TheCataloguesAreLoaded)
{
    const std::map<std::string, std::pair<const char*, const char*>> expected = {
        { "en", { "Program Preferences", "Image Effect - Contrast" } },
        { "de", { "Programmeinstellungen", "Bildeffekt – Kontrast" } },
        { "fr", { "Préférences du programme", "Effet d'image – Contraste" } },
    };
    // at throws for a language with no row here, so each new parameter needs an entry.
    const auto& [window, message] = expected.at(GetParam());
    TOptionsForm form(*main);
    EXPECT_EQ(form.windowTitle().toStdString(), window);
    // The core's own message catalogue is checked along with the Qt window title. The English text
    // uses a hyphen where German and French use a dash.
    EXPECT_STREQ(_("Image Effect - Contrast"), message) << "the core's messages";
}

TEST_P(TextFitTest, PreferenceDialogsShowWholeTexts)
{
    {
        TInputForm form(*main);
        EXPECT_EQ(ClippedOnEveryPage(form), std::vector<std::string>{}) << "Input Properties";
    }
    {
        TOutputForm form(*main);
        EXPECT_EQ(ClippedOnEveryPage(form), std::vector<std::string>{}) << "Output Properties";
    }
    {
        TOptionsForm form(*main);
        EXPECT_EQ(ClippedOnEveryPage(form), std::vector<std::string>{}) << "Program Preferences";
    }
    {
        TWizardForm form(*main);
        std::vector<std::string> clipped = ClippedOnEveryPage(form);
        // The wizard's pages are not tabs, so ClippedOnEveryPage checked only page 0. Four clicks
        // on Next reach pages 1 to 4 without pressing Finish.
        for (int page = 1; page < 5; ++page) {
            Child<QPushButton>(form, "NextBtn")->click();
            QApplication::processEvents();
            for (std::string& t : ClippedTexts(form))
                clipped.push_back(std::move(t));
        }
        EXPECT_EQ(clipped, std::vector<std::string>{}) << "Capture Wizard";
    }
}

TEST_P(TextFitTest, SlideshowDialogShowsWholeTexts)
{
    TWriteForm form(messages, dialogs, nullptr, main.get());
    EXPECT_EQ(ClippedOnEveryPage(form), std::vector<std::string>{});
}

TEST_P(TextFitTest, MainStatusBarShowsTheImageSize)
{
    main->show();
    // The 1920 by 1080 status text must match ImageStatusText and fit its panel in every language.
    main->ShowImageStatus(1920, 1080);
    QApplication::processEvents();
    EXPECT_EQ(main->StatusPanel(0).toStdString(), ImageStatusText(1920, 1080));
    EXPECT_EQ(ClippedTexts(*main->statusBar()), std::vector<std::string>{});
}

} // namespace
} // namespace orv
