// SPDX-License-Identifier: MIT
#include "forms/dialogs/Options.h"

#include "base/ByteSink.h"

#include "DialogFixture.h"

#include <QListWidget>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace orv {
namespace {

using namespace test;

// The form is built over the default main window, and Apply is looked up once for every test.
class OptionsTest : public DialogTest {
protected:
    TOptionsForm form { *main };
    QPushButton* apply = Child<QPushButton>(form, "ApplyBtn");

    QCheckBox* Box(const char* name) { return Child<QCheckBox>(form, name); }
    // Hotkey groups are numbered from 1: group n uses the combo box HotKeyn and the boxes CTRLn,
    // SHIFTn and ALTn.
    QComboBox* List(int group) { return Child<QComboBox>(form, QString("HotKey%1").arg(group).toUtf8().constData()); }
    void Select(int group, const char* key) { List(group)->setCurrentText(key); }
};

// By default the capture key is Alt+F12, hide/unhide is Alt+F11 and the third group is
// Shift+Alt+F12.
TEST_F(OptionsTest, LoadsTheHotKeysAndOptionsWithApplyOff)
{
    EXPECT_FALSE(Box("CTRL1")->isChecked());
    EXPECT_FALSE(Box("SHIFT1")->isChecked());
    EXPECT_TRUE(Box("ALT1")->isChecked());
    EXPECT_EQ(List(1)->currentText(), "F12");
    EXPECT_EQ(List(2)->currentText(), "F11");
    EXPECT_TRUE(Box("SHIFT3")->isChecked());
    EXPECT_TRUE(Box("ALT3")->isChecked());
    EXPECT_EQ(List(3)->currentText(), "F12");
    EXPECT_TRUE(Box("AlwaysSaveSettings")->isChecked());
    EXPECT_FALSE(Box("UseTrayIcon")->isChecked());
    EXPECT_TRUE(Box("NotifyOnCapture")->isChecked());
    auto* pages = Child<QTabWidget>(form, "PageControl1");
    EXPECT_EQ(pages->tabText(2), "Desktop");
    EXPECT_EQ(Box("NotifyOnCapture")->text(), "Show a &notification after each capture");
    EXPECT_FALSE(apply->isEnabled());
    // The modifier boxes show "  +  " as their caption.
    EXPECT_EQ(Box("CTRL1")->text(), "  +  ");
}

TEST_F(OptionsTest, SaysWhyHotKeysCannotWorkOnlyWhereTheyCannot)
{
    // The note label exists only when the services supply a hotKeysNote; the default fixture gives
    // none.
    EXPECT_EQ(form.findChild<QLabel*>("HotKeysUnavailable"), nullptr);
    main->Services().hotKeysNote = "Hotkeys are not available in this session";
    TOptionsForm wayland(*main);
    auto* note = Child<QLabel>(wayland, "HotKeysUnavailable");
    EXPECT_EQ(note->text(), "Hotkeys are not available in this session");
}

// OK with no changes registers the same keys again without showing any message.
TEST_F(OptionsTest, OkWithoutChangesRegistersTheSameKeysSilently)
{
    const CaptureSettings before = settings;
    Child<QPushButton>(form, "OKBtn")->click();
    EXPECT_EQ(settings, before);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(main->ScreenCapture().HotKey(), TextToHotKey("Alt+F12"));
    EXPECT_EQ(main->FormHider().HotKey(), TextToHotKey("Alt+F11"));
    EXPECT_EQ(main->FormHotKeyHandler().HotKey(), TextToHotKey("Shift+Alt+F12"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(OptionsTest, EveryOptionBoxEnablesApplyAndApplyWritesIt)
{
    for (const char* name : { "AlwaysSaveSettings", "UseTrayIcon", "AutoSave", "WriteDateTime", "PromptForComment",
             "HideUnhide", "IncludeCursor", "NotifyOnCapture", "SyncWrites", "CTRL2", "SHIFT2", "ALT2" }) {
        apply->setEnabled(false);
        Box(name)->click();
        EXPECT_TRUE(apply->isEnabled()) << name;
    }
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    // AlwaysSaveSettings and NotifyOnCapture start checked, so one click turns them off; the other
    // boxes start unchecked and turn on.
    EXPECT_FALSE(settings.SaveOnExit);
    EXPECT_TRUE(settings.UseTrayIcon);
    EXPECT_TRUE(settings.AutoSave);
    EXPECT_TRUE(settings.WriteDateTime);
    EXPECT_TRUE(settings.PromptForComment);
    EXPECT_TRUE(settings.SoundOnHideUnhide);
    EXPECT_TRUE(settings.IncludeCursor);
    EXPECT_FALSE(settings.NotifyOnCapture);
    EXPECT_TRUE(settings.SyncWrites);
    EXPECT_TRUE(SyncWrites()) << "the process's files wait from now on";
    // SyncWrites is process-wide, so it is turned off again to keep it from reaching other tests.
    SetSyncWrites(false);
    // CTRL2 and SHIFT2 are added to Alt+F11, and the ALT2 click removes Alt, leaving
    // Ctrl+Shift+F11.
    EXPECT_EQ(settings.HideHotKey, TextToHotKey("Ctrl+Shift+F11"));
    EXPECT_EQ(main->FormHider().HotKey(), TextToHotKey("Ctrl+Shift+F11"));
}

// Choosing Caps Lock unchecks and disables Ctrl and its label before the key is composed, so Apply
// stores Alt+Caps Lock.
TEST_F(OptionsTest, KeyListAppliesTheEnablingRuleBeforeComposing)
{
    Box("CTRL1")->click();
    Select(1, "Caps Lock");
    EXPECT_FALSE(Box("CTRL1")->isChecked());
    EXPECT_FALSE(Box("CTRL1")->isEnabled());
    EXPECT_FALSE(Child<QLabel>(form, "Label1")->isEnabled());
    apply->click();
    EXPECT_EQ(settings.HotKey & scCtrl, 0);
    EXPECT_EQ(settings.HotKey, TextToHotKey("Alt+Caps Lock"));

    // Choosing A enables Ctrl again but does not check it again.
    Select(1, "A");
    EXPECT_TRUE(Box("CTRL1")->isEnabled());
    EXPECT_FALSE(Box("CTRL1")->isChecked());

    Box("SHIFT2")->click();
    // Num + disables Shift and Label5 in group 2 while Ctrl stays enabled.
    Select(2, "Num +");
    EXPECT_FALSE(Box("SHIFT2")->isChecked());
    EXPECT_FALSE(Box("SHIFT2")->isEnabled());
    EXPECT_FALSE(Child<QLabel>(form, "Label5")->isEnabled());
    EXPECT_TRUE(Box("CTRL2")->isEnabled());
}

TEST_F(OptionsTest, NoKeySelectedGivesCodeZero)
{
    // With no entry chosen, the code is 0, the capture key is released and the status panel says
    // no hotkey is defined.
    List(1)->setCurrentIndex(-1);
    apply->click();
    EXPECT_EQ(settings.HotKey, 0);
    EXPECT_EQ(main->ScreenCapture().HotKey(), 0);
    EXPECT_EQ(main->StatusPanel(1), "Unable to capture desktop because no hotkey is defined");
}

// Swapping the capture and hide keys gets a refusal from each. Both components keep their old
// keys, while the settings hold the swapped request.
TEST_F(OptionsTest, SwappedKeysAreRefusedAndTheCaptureGroupShowsTheKeyInForce)
{
    Select(1, "F11");
    Select(2, "F12");
    apply->click();
    ASSERT_EQ(messages.shown.size(), 2u) << "capture and hide/unhide each refuse";
    EXPECT_EQ(messages.shown[0].caption, "Hotkey Error");
    EXPECT_EQ(main->ScreenCapture().HotKey(), TextToHotKey("Alt+F12"));
    EXPECT_EQ(main->FormHider().HotKey(), TextToHotKey("Alt+F11"));
    EXPECT_EQ(settings.HotKey, TextToHotKey("Alt+F11")) << "the settings keep what was asked";
    EXPECT_EQ(settings.HideHotKey, TextToHotKey("Alt+F12"));
    // The capture group's list goes back to F12, the key in force, and the status panel names it.
    EXPECT_EQ(List(1)->currentText(), "F12");
    EXPECT_EQ(main->StatusPanel(1), "Press Alt+F12 to capture the desktop");
}

TEST_F(OptionsTest, AKeyHeldElsewhereKeepsThePreviousCodeAndShowsIt)
{
    // The combination added here is already held by another program, so registering it fails.
    hotKeys.heldElsewhere.insert({ MOD_CONTROL | MOD_ALT, 0x7B });
    Box("CTRL1")->click();
    apply->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(main->ScreenCapture().HotKey(), TextToHotKey("Alt+F12"));
    // The capture key stays Alt+F12, and CTRL1 is unchecked again to match it.
    EXPECT_FALSE(Box("CTRL1")->isChecked());
    // Unchecking the box again counts as a change, so Apply stays enabled.
    EXPECT_TRUE(apply->isEnabled()) << "the box changed back";
}

TEST_F(OptionsTest, ConsoleSwitchKeysAreRefusedWithTheReason)
{
    // Only the hide/unhide key, Ctrl+Alt+F11, is refused, with the reason given; the third group's
    // Shift+Ctrl+Alt+F1 is accepted, so there is one message.
    Box("CTRL2")->click(); // Ctrl+Alt+F11 for hide/unhide
    Select(3, "F1");
    Box("CTRL3")->click(); // Shift+Ctrl+Alt+F1 reaches programs
    apply->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Hotkey Error");
    EXPECT_NE(messages.shown[0].text.find("Ctrl+Alt+F11"), std::string::npos) << messages.shown[0].text;
    EXPECT_NE(messages.shown[0].text.find("text consoles"), std::string::npos) << "gives the reason";
    EXPECT_EQ(settings.HideHotKey, TextToHotKey("Alt+F11")) << "the previous key stays";
    EXPECT_EQ(main->FormHider().HotKey(), TextToHotKey("Alt+F11"));
    EXPECT_FALSE(Box("CTRL2")->isChecked()) << "the group shows the key in force";
    EXPECT_EQ(settings.RepeatHotKey, TextToHotKey("Shift+Ctrl+Alt+F1"));
}

TEST_F(OptionsTest, TrayIconSwitchesAtOnceAndSurvivesCancel)
{
    // The tray icon switches on in the main window as soon as the box is clicked.
    Box("UseTrayIcon")->click();
    EXPECT_TRUE(main->TrayIconWanted());
    Child<QPushButton>(form, "CancelBtn")->click();
    // Cancel leaves the icon on, but the UseTrayIcon setting stays false because it was never
    // applied.
    EXPECT_TRUE(main->TrayIconWanted());
    EXPECT_FALSE(settings.UseTrayIcon);
}

// The Text page, the fourth tab, sets group 5, the copy-text key, and the languages to use.
TEST_F(OptionsTest, TextPageSetsTheCopyTextHotKeyAndTheLanguages)
{
    auto* pages = Child<QTabWidget>(form, "PageControl1");
    EXPECT_EQ(pages->tabText(3), "Text");
    // No key by default.
    EXPECT_EQ(List(5)->currentIndex(), -1);
    EXPECT_EQ(main->TextHotKey()->HotKey(), 0);
    auto* languages = Child<QListWidget>(form, "TextLanguages");
    // setChecked and setCurrentIndex change the controls without clicks and still enable Apply.
    Box("CTRL5")->setChecked(true);
    Box("SHIFT5")->setChecked(false);
    List(5)->setCurrentIndex(List(5)->findText("F9"));
    for (int i = 0; i < languages->count(); ++i)
        languages->item(i)->setCheckState(Qt::Checked);
    EXPECT_TRUE(apply->isEnabled());
    Child<QPushButton>(form, "OKBtn")->click();
    EXPECT_EQ(settings.TextHotKey, TextToHotKey("Ctrl+F9"));
    EXPECT_EQ(main->TextHotKey()->HotKey(), TextToHotKey("Ctrl+F9"));
    EXPECT_TRUE(messages.shown.empty());
    // Every installed language, in the list's order; one alone is the default.
    QStringList all;
    for (int i = 0; i < languages->count(); ++i)
        all << languages->item(i)->text();
    if (all.size() > 1) {
        EXPECT_EQ(settings.TextLanguages, all.join('+').toStdString());
    }
    // Shown again as stored.
    TOptionsForm again(*main);
    EXPECT_EQ(Child<QComboBox>(again, "HotKey5")->currentText(), "F9");
    EXPECT_TRUE(Child<QCheckBox>(again, "CTRL5")->isChecked());
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The snap group starts on Print with no modifiers, yet its modifier boxes stay enabled.
TEST_F(OptionsTest, SnapGroupShowsPrintAndAppliesAnotherKeyToItsComponent)
{
    EXPECT_EQ(List(4)->currentText(), "Print");
    EXPECT_FALSE(Box("CTRL4")->isChecked() || Box("SHIFT4")->isChecked() || Box("ALT4")->isChecked());
    EXPECT_TRUE(Box("CTRL4")->isEnabled()) << "the list's last-entry rule is not for Print";
    // F9 with Alt is stored and registered without any message.
    Select(4, "F9");
    Box("ALT4")->click();
    apply->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(settings.SnapHotKey, TextToHotKey("Alt+F9"));
    EXPECT_EQ(main->SnapHotKey()->HotKey(), TextToHotKey("Alt+F9"));
}

// Group 6, the recording key, is set, stored, shown again and released in the same way as the
// other groups.
TEST_F(OptionsTest, RecordingHotKeyIsSetLikeTheOthers)
{
    // No key by default.
    EXPECT_EQ(List(6)->currentIndex(), -1);
    EXPECT_EQ(main->RecordHotKey()->HotKey(), 0);
    Box("CTRL6")->setChecked(true);
    Box("SHIFT6")->setChecked(true);
    List(6)->setCurrentIndex(List(6)->findText("F9"));
    EXPECT_TRUE(apply->isEnabled());
    Child<QPushButton>(form, "OKBtn")->click();
    EXPECT_EQ(settings.RecordHotKey, TextToHotKey("Ctrl+Shift+F9"));
    EXPECT_EQ(main->RecordHotKey()->HotKey(), TextToHotKey("Ctrl+Shift+F9"));
    EXPECT_TRUE(messages.shown.empty());
    TOptionsForm again(*main);
    EXPECT_EQ(Child<QComboBox>(again, "HotKey6")->currentText(), "F9");
    EXPECT_TRUE(Child<QCheckBox>(again, "SHIFT6")->isChecked());

    // Emptied again: the key is released.
    Child<QComboBox>(again, "HotKey6")->setCurrentIndex(-1);
    Child<QPushButton>(again, "OKBtn")->click();
    EXPECT_EQ(settings.RecordHotKey, 0);
    EXPECT_EQ(main->RecordHotKey()->HotKey(), 0);
}

} // namespace
} // namespace orv
