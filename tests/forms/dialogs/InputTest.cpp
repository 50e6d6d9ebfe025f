// SPDX-License-Identifier: MIT
#include "forms/dialogs/Input.h"

#include "DialogFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace orv {
namespace {

using namespace test;

// Adds a shortcut for looking up the dialog's line edits by object name.
class InputTest : public DialogTest {
protected:
    QLineEdit* Edit(QWidget& form, const char* name) { return Child<QLineEdit>(form, name); }
};

// Every setting is loaded into its control, and OK writes them all back unchanged except
// FrequencyType.
TEST_F(InputTest, LoadsTheSettingsAndAppliesThemBack)
{
    settings.RWidth = 10, settings.RHeight = 20, settings.StartingX = 3, settings.StartingY = 4;
    settings.BeepOnCapture = true;
    settings.RepaintTime = 35;
    settings.EnableTimer = true;
    settings.Frequency = 5;
    // 7 is not one of the choices, so the form shows Milliseconds and writes back 3 for it.
    settings.FrequencyType = 7;
    const CaptureSettings before = settings;
    TInputForm form(*main);
    EXPECT_EQ(Edit(form, "RWidth")->text(), "10");
    EXPECT_EQ(Edit(form, "StartingY")->text(), "4");
    EXPECT_EQ(Edit(form, "RepaintTime")->text(), "35");
    EXPECT_EQ(Edit(form, "CaptureTime")->text(), "5");
    EXPECT_TRUE(Child<QCheckBox>(form, "BeepOnCapture")->isChecked());
    // Label3 follows EnableTimer, which is true here.
    EXPECT_TRUE(Child<QLabel>(form, "Label3")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(form, "Milliseconds")->isChecked()) << "any other type counts as milliseconds";
    // Apply starts disabled because loading the settings counts as no change.
    EXPECT_FALSE(Child<QPushButton>(form, "ApplyBtn")->isEnabled());

    Child<QPushButton>(form, "OKBtn")->click();
    CaptureSettings expected = before;
    expected.FrequencyType = 3;
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The Monitors page lists the server's monitors in their order; the chosen
// one becomes the fixed region on Apply.
TEST_F(InputTest, MonitorsPageListsTheMonitorsAndFillsTheFixedRegion)
{
    // Each monitor's rectangle is left, top, right, bottom; "R" is (40,10) to (64,30), so it lists
    // as 24 x 20 at 40, 10 under its zero-based index 1.
    screen.monitors = { { "L", { 0, 0, 40, 48 } }, { "R", { 40, 10, 64, 30 } } };
    TInputForm form(*main);
    auto* list = Child<QListWidget>(form, "MonitorList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(1)->text().startsWith("1: 24 x 20 at 40, 10")) << list->item(1)->text().toStdString();
    list->setCurrentRow(1);
    // Using the monitor fills the region fields and enables Apply; the settings change only when
    // Apply is clicked.
    Child<QPushButton>(form, "UseMonitorBtn")->click();
    EXPECT_TRUE(Child<QPushButton>(form, "ApplyBtn")->isEnabled());
    Child<QPushButton>(form, "ApplyBtn")->click();
    EXPECT_EQ(settings.RWidth, 24);
    EXPECT_EQ(settings.RHeight, 20);
    EXPECT_EQ(settings.StartingX, 40);
    EXPECT_EQ(settings.StartingY, 10);
}

// Defaults clears the capture options such as HideOnCapture, but RepaintTime keeps its 50.
TEST_F(InputTest, ChangesEnableApplyAndDefaultsResetsOnlyTheCaptureOptions)
{
    settings.HideOnCapture = settings.BeepOnCapture = true;
    settings.RepaintTime = 50;
    TInputForm form(*main);
    auto* apply = Child<QPushButton>(form, "ApplyBtn");
    Child<QPushButton>(form, "DefaultsBtn")->click();
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(form, "HideOnCapture")->isChecked());
    EXPECT_EQ(Edit(form, "RepaintTime")->text(), "50");

    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(settings.HideOnCapture);
    for (const char* name : { "RWidth", "CaptureTime", "RepaintTime" }) {
        // Apply is disabled before each field so that the check proves this field's typing enabled
        // it.
        apply->setEnabled(false);
        Type(Edit(form, name), "7");
        EXPECT_TRUE(apply->isEnabled()) << name;
    }
    // Label3 is enabled and disabled in step with the EnableTimer box.
    Child<QCheckBox>(form, "EnableTimer")->click();
    EXPECT_TRUE(Child<QLabel>(form, "Label3")->isEnabled());
    Child<QCheckBox>(form, "EnableTimer")->click();
    EXPECT_FALSE(Child<QLabel>(form, "Label3")->isEnabled());
}

TEST_F(InputTest, NumericFieldsTakeOnlyDigitsAndBecomeZeroWhenLeftEmpty)
{
    TInputForm form(*main);
    for (const char* name : { "RepaintTime", "CaptureTime", "RWidth", "RHeight", "StartingX", "StartingY" }) {
        QLineEdit* edit = Edit(form, name);
        edit->clear();
        // The key filter drops every non-digit, so "1a-2 +3." leaves "123".
        Type(edit, "1a-2 +3.");
        EXPECT_EQ(edit->text(), "123") << name;
        // RepaintTime is left out here; the test further down shows that an empty one becomes 0
        // only when Apply is clicked.
        if (QString(name) != "RepaintTime") {
            edit->clear();
            Leave(edit);
            EXPECT_EQ(edit->text(), "0") << name;
        }
    }
}

TEST_F(InputTest, NavigationAndEditingKeysPassTheDigitFilter)
{
    // Each key carries the text a real keyboard would send, control characters included, so the
    // digit filter sees realistic events.
    auto press = [](QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(w, &e);
    };
    {
        // Tab leaves the field, so its range check runs.
        TInputForm form(*main);
        form.show();
        // The form must be the active window for focus and Tab to work.
        QApplication::setActiveWindow(&form);
        QLineEdit* width = Edit(form, "RWidth");
        width->setFocus(Qt::OtherFocusReason);
        width->setText("65");
        // 65 is above the 64-pixel screen width, so the range check run when Tab leaves the field
        // warns.
        press(width, Qt::Key_Tab, "\t");
        ASSERT_EQ(messages.shown.size(), 1u) << "Tab left the field";
        EXPECT_EQ(messages.shown[0].caption, "Warning");
        // Delete and Ctrl+A edit; a letter with Ctrl is no typing either.
        width->setCursorPosition(0);
        // Delete at position 0 removes the "6" of "65"; its text is character 127, which the
        // filter must let through.
        press(width, Qt::Key_Delete, QString(QChar(127)));
        EXPECT_EQ(width->text(), "5");
        // Ctrl+A carries character 1 and selects all instead of typing.
        press(width, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        EXPECT_EQ(width->selectedText(), "5");
    }
    {
        // Return presses the default button: OK applies and closes.
        TInputForm form(*main);
        form.show();
        Edit(form, "RepaintTime")->setText("44");
        // Return presses OK, the default button, which applies the 44 and accepts.
        press(Edit(form, "RepaintTime"), Qt::Key_Return, "\r");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(settings.RepaintTime, 44);
    }
    {
        TInputForm form(*main);
        form.show();
        Edit(form, "CaptureTime")->setText("9");
        // Esc rejects the dialog, and the 9 typed into CaptureTime is never applied.
        press(Edit(form, "CaptureTime"), Qt::Key_Escape, QString(QChar(27)));
        EXPECT_FALSE(form.isVisible()) << "Esc cancels";
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_NE(settings.Frequency, 9);
    }
}

TEST_F(InputTest, LeavingARegionFieldWarnsAboveTheScreenSize)
{
    struct Case {
        const char* field;
        const char* value;
        const char* warning; // empty when accepted
    };
    // Width and StartingX are checked against 64 and height and StartingY against 48; the upper
    // bound itself is allowed, so 64 passes and 65 warns.
    const Case cases[] = {
        { "RWidth", "64", "" },
        { "RWidth", "65", "You must enter a value between 0-64!" },
        { "StartingX", "100", "You must enter a value between 0-64!" },
        { "RHeight", "48", "" },
        { "StartingY", "49", "You must enter a value between 0-48!" },
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        TInputForm form(*main);
        QLineEdit* edit = Edit(form, c.field);
        edit->setText(c.value);
        Leave(edit);
        // An empty warning string means no message is expected.
        if (*c.warning == 0) {
            EXPECT_TRUE(messages.shown.empty()) << c.field << " " << c.value;
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u) << c.field << " " << c.value;
        EXPECT_EQ(messages.shown[0].caption, "Warning");
        EXPECT_EQ(messages.shown[0].text, c.warning);
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
        // The warning leaves the text as typed.
        EXPECT_EQ(edit->text(), c.value) << "left as typed";
    }
}

TEST_F(InputTest, AFieldWithoutAWholeNumberIsReportedAndNothingIsApplied)
{
    TInputForm form(*main);
    const CaptureSettings before = settings;
    Child<QCheckBox>(form, "HideOnCapture")->click();
    // setText goes around the key filter, so letters can reach the field.
    Edit(form, "StartingX")->setText("12a"); // pasted past the key filter
    Edit(form, "CaptureTime")->clear();
    Child<QPushButton>(form, "OKBtn")->click();
    // StartingX and CaptureTime are both bad, but only one error is shown, and it is for
    // StartingX.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Error");
    EXPECT_EQ(messages.shown[0].text, "'12a' is not a valid integer value");
    EXPECT_EQ(settings, before);
    EXPECT_NE(form.result(), QDialog::Accepted) << "the dialog stays open to mend the field";

    Edit(form, "StartingX")->setText("12");
    Child<QPushButton>(form, "ApplyBtn")->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "'' is not a valid integer value");
    // A failed Apply leaves Apply enabled.
    EXPECT_TRUE(Child<QPushButton>(form, "ApplyBtn")->isEnabled());

    Edit(form, "CaptureTime")->setText("3");
    Edit(form, "RepaintTime")->clear();
    Child<QPushButton>(form, "ApplyBtn")->click();
    // An empty RepaintTime is not an error: Apply writes 0 into the field and into the setting.
    EXPECT_EQ(Edit(form, "RepaintTime")->text(), "0");
    EXPECT_EQ(settings.RepaintTime, 0);
    EXPECT_EQ(settings.StartingX, 12);
    EXPECT_EQ(settings.Frequency, 3);
    // The HideOnCapture click from the first, failed attempt was kept and is applied now.
    EXPECT_TRUE(settings.HideOnCapture);
}

// Opens the dialog through the main window's action. Apply commits the timer settings, then Cancel
// throws away the later 9.
TEST_F(InputTest, CancelAfterApplyKeepsTheAppliedValuesAndTheTimerStarts)
{
    // The action runs the dialog modally and blocks, so the clicks are queued to run once the
    // dialog is visible.
    WhenShown<TInputForm>([](TInputForm& form) {
        Child<QCheckBox>(form, "EnableTimer")->click();
        Child<QLineEdit>(form, "CaptureTime")->setText("2");
        Child<QRadioButton>(form, "Seconds")->click();
        Child<QPushButton>(form, "ApplyBtn")->click();
        Child<QLineEdit>(form, "CaptureTime")->setText("9");
        Child<QPushButton>(form, "CancelBtn")->click();
    });
    main->Action("InputProperties1")->trigger();
    EXPECT_TRUE(settings.EnableTimer);
    EXPECT_EQ(settings.Frequency, 2);
    // The Seconds choice is stored as 2.
    EXPECT_EQ(settings.FrequencyType, 2);
    // Because EnableTimer is now set, the main window starts the capture timer after the dialog
    // closes.
    EXPECT_TRUE(main->CaptureTimerRunning()) << "the main window starts the timer after the dialog";
}

} // namespace
} // namespace orv
