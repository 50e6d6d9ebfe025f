// SPDX-License-Identifier: MIT
#include "forms/dialogs/Wizard.h"
#include "forms/dialogs/Input.h"
#include "forms/dialogs/Options.h"
#include "forms/dialogs/Output.h"
#include "forms/dialogs/QHelp.h"

#include "DialogFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <QLabel>
#include <set>

namespace orv {
namespace {

using namespace test;

class WizardTest : public DialogTest {
protected:
    // Next is clicked until page 4, where it reads &Finish, then once more to finish.
    void Finish(TWizardForm& form)
    {
        while (form.Page() < 4)
            Child<QPushButton>(form, "NextBtn")->click();
        Child<QPushButton>(form, "NextBtn")->click();
    }
};

TEST_F(WizardTest, PictureFrameHoldsAPicture)
{
    TWizardForm form(*main);
    form.show();
    QApplication::processEvents();
    auto* picture = Child<QLabel>(form, "WizardPicture");
    const QImage shot = picture->grab().toImage();
    std::set<QRgb> colours;
    // Every third pixel inside a 4-pixel border is sampled. More than 10 distinct colours means a
    // picture rather than a flat fill.
    for (int y = 4; y < shot.height() - 4; y += 3)
        for (int x = 4; x < shot.width() - 4; x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 10u) << "the frame is not empty";
}

TEST_F(WizardTest, NextAndBackWalkThePagesAndRenameNext)
{
    TWizardForm form(*main);
    auto* back = Child<QPushButton>(form, "BackBtn");
    auto* next = Child<QPushButton>(form, "NextBtn");
    EXPECT_EQ(form.Page(), 0);
    EXPECT_FALSE(back->isEnabled());
    for (int page = 1; page <= 4; ++page) {
        next->click();
        EXPECT_EQ(form.Page(), page);
        EXPECT_TRUE(back->isEnabled());
        // Only the last page, 4, renames Next to &Finish.
        EXPECT_EQ(next->text(), page == 4 ? "&Finish" : "&Next >");
    }
    // Going back from page 4 restores the &Next > caption.
    back->click();
    EXPECT_EQ(next->text(), "&Next >");
    EXPECT_EQ(form.Page(), 3);
    back->click();
    back->click();
    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(form.Page(), 0);
    EXPECT_FALSE(back->isEnabled());
    // Walking the pages never accepts the dialog.
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(WizardTest, FinishAppliesTheInputAndOutputChoices)
{
    struct Case {
        const char *input, *output;
        InputKind kind;
        bool desktop;
        OutputKind out;
    };
    // Each case pairs an input radio and an output radio with the main-window input kind, output
    // kind and desktop flag they should produce.
    const Case cases[] = {
        { "Screen1", "Printer1", InputKind::Desktop, true, OutputKind::Printer },
        { "ActiveWindow1", "CatalogFolder1", InputKind::ActiveWindow, false, OutputKind::Catalog },
        { "Region1", "Clipboard1", InputKind::FixedRegion, false, OutputKind::Clipboard },
        { "Region1", "GraphicsFile1", InputKind::FixedRegion, false, OutputKind::File },
    };
    for (const Case& c : cases) {
        // Each case starts from the same main-window choices before its wizard is built.
        main->Action("Area1")->trigger();
        main->Action("Clipboard1")->trigger();
        TWizardForm form(*main);
        Child<QRadioButton>(form, c.input)->click();
        Child<QRadioButton>(form, c.output)->click();
        Finish(form);
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.input;
        // Exactly one of the five input kinds and one of the four output kinds must end up
        // checked.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(main->InputChecked(InputKind(k)), InputKind(k) == c.kind) << c.input << " " << k;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(main->OutputChecked(OutputKind(k)), OutputKind(k) == c.out) << c.output << " " << k;
        EXPECT_EQ(main->ScreenCapture().Desktop(), c.desktop) << c.input;
    }
    // The last case leaves FixedRegion in force, so status panel 1 shows its hotkey hint.
    EXPECT_EQ(main->StatusPanel(1), "Press Alt+F12 to capture the fixed region");
}

TEST_F(WizardTest, TheOutputChosenNowIsPreselected)
{
    for (const char* item : { "Clipboard1", "Catalog1", "File1" }) {
        main->Action(item)->trigger();
        TWizardForm form(*main);
        // The Catalog1 and File1 menu items match radios with other names, while Clipboard1 has
        // the same name in both places.
        const char* radio = std::string(item) == "Catalog1" ? "CatalogFolder1"
                          : std::string(item) == "File1"    ? "GraphicsFile1"
                                                            : item;
        EXPECT_TRUE(Child<QRadioButton>(form, radio)->isChecked()) << item;
        EXPECT_FALSE(Child<QRadioButton>(form, "Printer1")->isChecked()) << item;
    }
    TWizardForm form(*main);
    // The graphics-file radio names the current format, which is PNG in these settings.
    EXPECT_TRUE(Child<QRadioButton>(form, "GraphicsFile1")->text().contains("PNG"));
}

TEST_F(WizardTest, CancelAppliesNothing)
{
    TWizardForm form(*main);
    Child<QRadioButton>(form, "ActiveWindow1")->click();
    Child<QRadioButton>(form, "CatalogFolder1")->click();
    Child<QPushButton>(form, "CancelBtn")->click();
    // Desktop and File are the main window's starting choices, and Cancel leaves them unchanged.
    EXPECT_TRUE(main->InputChecked(InputKind::Desktop));
    EXPECT_TRUE(main->OutputChecked(OutputKind::File));
}

TEST_F(WizardTest, TheHotKeyLabelFollowsChangeHotkey)
{
    TWizardForm form(*main);
    auto* label = Child<QLabel>(form, "lblHotKey");
    EXPECT_EQ(label->text(), "Alt+F12");

    // The options dialog opened by Change Hotkey chooses F9, and the label keeps the Alt modifier.
    WhenShown<TOptionsForm>([](TOptionsForm& options) {
        Child<QComboBox>(options, "HotKey1")->setCurrentText("F9");
        Child<QPushButton>(options, "OKBtn")->click();
    });
    Child<QPushButton>(form, "ChgHotkeyBtn")->click();
    EXPECT_EQ(label->text(), "Alt+F9");

    // This key combination is marked as held elsewhere, so choosing F8 next fails to register and
    // Alt+F9 stays in force.
    hotKeys.heldElsewhere.insert({ MOD_ALT, 0x77 });
    WhenShown<TOptionsForm>([](TOptionsForm& options) {
        Child<QComboBox>(options, "HotKey1")->setCurrentText("F8");
        Child<QPushButton>(options, "OKBtn")->click();
    });
    Child<QPushButton>(form, "ChgHotkeyBtn")->click();
    EXPECT_EQ(label->text(), "Alt+F9") << "the refused key is not in force";

    // A hotkey of 0 means there is none, and a new wizard shows an empty label.
    main->ScreenCapture().SetHotKey(0);
    TWizardForm none(*main);
    EXPECT_EQ(Child<QLabel>(none, "lblHotKey")->text(), "");
}

TEST_F(WizardTest, MoreInfoButtonsShowTheirTexts)
{
    TWizardForm form(*main);
    for (const char* name : { "MoreInfo1Btn", "MoreInfo2Btn", "MoreInfo3Btn" })
        Child<QPushButton>(form, name)->click();
    ASSERT_EQ(messages.shown.size(), 3u);
    for (const auto& shown : messages.shown) {
        EXPECT_EQ(shown.caption, "More Information");
        EXPECT_EQ(shown.icon, MsgIcon::None);
    }
    // Only the first 34 characters are compared.
    EXPECT_EQ(messages.shown[0].text.substr(0, 34), "Captures are saved as PNG unless y");
    EXPECT_NE(
        messages.shown[1].text.find("Press the Change Hotkey button to modify these\r\nhotkeys."), std::string::npos);
    EXPECT_NE(messages.shown[2].text.find("to using Orvandel. Be sure to check it out."), std::string::npos);
}

TEST_F(WizardTest, QuickHelpNamesTheCaptureHotKeyOrAsksForOne)
{
    {
        TQuickHelpForm help(*main);
        // Step 3 names the current capture hotkey.
        EXPECT_EQ(Child<QLabel>(help, "Label4")->text(), "3.  To capture the selected input, press Alt+F12.");
        EXPECT_EQ(Child<QLabel>(help, "Label2")->text(),
            "1.  Select the input type you wish to capture from the INPUT menu.");
        EXPECT_TRUE(Child<QLabel>(help, "Label3")->text().contains("FILE writes a file at once only with Auto-save on"));
    }
    // With no hotkey set, step 3 asks the user to define one from the OPTIONS menu.
    main->ScreenCapture().SetHotKey(0);
    TQuickHelpForm help(*main);
    EXPECT_EQ(Child<QLabel>(help, "Label4")->text(),
        "3.  To capture the selected input, define a capture hotkey from the OPTIONS menu and press it.");
}

TEST_F(WizardTest, QuickHelpShowsAllOfItsSteps)
{
    TQuickHelpForm help(*main);
    help.show();
    for (const char* name : { "Label2", "Label3", "Label4" }) {
        QLabel* label = Child<QLabel>(help, name);
        // The height the label needs at its current width must fit its actual height, so no
        // wrapped line is cut off.
        EXPECT_LE(label->heightForWidth(label->contentsRect().width()), label->contentsRect().height()) << name;
    }
}

// Each command opens its dialog modally and the dialog closes with Cancel.
TEST_F(WizardTest, TheMainWindowOpensEveryDialog)
{
    // The null pointer only lets the lambda deduce the dialog type. The handler rejects the dialog
    // as soon as it is shown, so trigger returns.
    auto opens = [&](const char* action, auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        bool shown = false;
        WhenShown<T>([&shown](T& d) {
            shown = true;
            d.reject();
        });
        // A failed ASSERT here returns only from the lambda, not from the test.
        ASSERT_TRUE(main->Action(action)->isEnabled()) << action;
        main->Action(action)->trigger();
        EXPECT_TRUE(shown) << action;
    };
    opens("InputProperties1", static_cast<TInputForm*>(nullptr));
    opens("OutputProperties1", static_cast<TOutputForm*>(nullptr));
    opens("ProgramPreferences1", static_cast<TOptionsForm*>(nullptr));
    opens("WizardBtn", static_cast<TWizardForm*>(nullptr));
    opens("HelpBtn", static_cast<TQuickHelpForm*>(nullptr));
    opens("QuickHelp1", static_cast<TQuickHelpForm*>(nullptr));
}

} // namespace
} // namespace orv
