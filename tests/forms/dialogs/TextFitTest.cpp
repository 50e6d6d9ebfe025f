// SPDX-License-Identifier: MIT
// Every text of the windows readable at the default font: measured against
// the room its widget has, page by page.
#include "forms/dialogs/Input.h"
#include "forms/dialogs/Options.h"
#include "forms/dialogs/Output.h"
#include "forms/dialogs/Wizard.h"
#include "forms/slideshow/WriteAVIForm.h"
#include "capture/CapturePipeline.h"

#include "DialogFixture.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

namespace orv {
namespace {

using namespace test;

// The texts of `root`'s visible labels, buttons and tabs that do not fit.
std::vector<std::string> ClippedTexts(QWidget& root)
{
    std::vector<std::string> clipped;
    auto check = [&](const QString& text, int room, const QFontMetrics& fm) {
        QString shown = text;
        shown.remove('&');
        if (!shown.isEmpty() && fm.horizontalAdvance(shown) > room)
            clipped.push_back(shown.toStdString());
    };
    for (QLabel* l : root.findChildren<QLabel*>())
        if (l->isVisible() && !l->wordWrap() && l->pixmap().isNull() && !l->text().contains('<'))
            check(l->text(), l->contentsRect().width() - 2 * l->margin() - 2 * l->indent(), l->fontMetrics());
    for (QAbstractButton* b : root.findChildren<QAbstractButton*>())
        if (b->isVisible() && b->icon().isNull() && b->inherits("QPushButton"))
            check(b->text(), b->width() - 8, b->fontMetrics());
    for (QTabBar* bar : root.findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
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
    form.show();
    QApplication::processEvents();
    std::vector<std::string> all;
    QTabWidget* tabs = form.template findChild<QTabWidget*>();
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

class TextFitTest : public DialogTest {};

TEST_F(TextFitTest, PreferenceDialogsShowWholeTexts)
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
        for (int page = 1; page < 5; ++page) {
            Child<QPushButton>(form, "NextBtn")->click();
            QApplication::processEvents();
            for (std::string& t : ClippedTexts(form))
                clipped.push_back(std::move(t));
        }
        EXPECT_EQ(clipped, std::vector<std::string>{}) << "Capture Wizard";
    }
}

TEST_F(TextFitTest, SlideshowDialogShowsWholeTexts)
{
    TWriteForm form(messages, dialogs, nullptr, main.get());
    EXPECT_EQ(ClippedOnEveryPage(form), std::vector<std::string>{});
}

TEST_F(TextFitTest, MainStatusBarShowsTheImageSize)
{
    main->show();
    main->ShowImageStatus(1920, 1080);
    QApplication::processEvents();
    EXPECT_EQ(main->StatusPanel(0).toStdString(), ImageStatusText(1920, 1080));
    EXPECT_EQ(ClippedTexts(*main->statusBar()), std::vector<std::string>{});
}

} // namespace
} // namespace orv
