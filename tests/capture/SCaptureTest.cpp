// SPDX-License-Identifier: MIT
#include "capture/SCapture.h"

#include "support/Fakes.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::FakeClipboard;
using test::FakeHotKeys;
using test::ScriptedMessageBoxes;
using test::ScriptedScreen;

// Messages display this code as "Alt+F12". The fake's call log shows it as "register 1+123", with
// modifiers and key written in decimal (0x7B is 123).
constexpr TShortCut kAltF12 = scAlt | 0x7B;
constexpr TShortCut kCtrlA = scCtrl | 'A';
// The same tail ends every refused-registration message.
const std::string kRefusedTail =
    ".  It may be locked by another application.\r\rTry changing the hotkey or closing all other applications.";

class ScreenCaptureTest : public ::testing::Test {
protected:
    // PreviousHotKey is static, so each test starts it again from 0.
    ScreenCaptureTest() { TScreenCapture::PreviousHotKey = 0; }

    // A 32-bit gradient, so the tests can check that the grab keeps the display format.
    ScriptedScreen screen{test::Gradient(47, 33, PixelFormat::pf32bit)};
    FakeHotKeys hotKeys;
    ScriptedMessageBoxes messages;
    FakeClipboard clipboard;
    TScreenCapture capture{{hotKeys, messages, screen, clipboard}};
};

TEST_F(ScreenCaptureTest, LoadingRegistersCodeZeroThenANamedCodeReplacesIt)
{
    // Unlike the hider and the handler, TScreenCapture registers code 0 on Loaded (logged
    // "register 0+0") and counts that as registered.
    capture.Loaded();
    EXPECT_TRUE(capture.KeyRegistered());
    EXPECT_TRUE(messages.shown.empty());

    capture.SetHotKey(kAltF12);
    // Changing the code always unregisters the old combination before registering the new one.
    EXPECT_EQ(hotKeys.calls, (std::vector<std::string>{"register 0+0", "unregister", "register 1+123"}));
    EXPECT_EQ(capture.HotKey(), kAltF12);
    EXPECT_TRUE(capture.KeyRegistered());
    EXPECT_EQ(TScreenCapture::PreviousHotKey, 0);
}

TEST_F(ScreenCaptureTest, NamelessCodeChangesNothingWhileUnregisteredButIsRegisteredWhileRegistered)
{
    // While nothing is registered, setting 0 makes no registry call at all.
    capture.SetHotKey(0);
    EXPECT_TRUE(hotKeys.calls.empty());
    EXPECT_FALSE(capture.KeyRegistered());

    capture.SetHotKey(kAltF12);
    // While registered, setting 0 swaps the registration over to 0+0. The component stays
    // registered and Alt+F12 is released.
    capture.SetHotKey(0);
    EXPECT_EQ(hotKeys.calls, (std::vector<std::string>{"register 1+123", "unregister", "register 0+0"}));
    EXPECT_TRUE(capture.KeyRegistered());
    EXPECT_EQ(capture.HotKey(), 0);
    EXPECT_FALSE(hotKeys.Holds(MOD_ALT, 0x7B));
}

TEST_F(ScreenCaptureTest, RefusedCodeShowsOneMessageAndTheOldCodeIsRegisteredAgain)
{
    capture.SetHotKey(kCtrlA);
    hotKeys.heldElsewhere.insert({MOD_ALT, 0x7B});
    // Alt+F12 is refused, so one Error-icon message is shown, the code reverts to Ctrl+A and
    // Ctrl+A is registered again.
    capture.SetHotKey(kAltF12);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Hotkey Error");
    EXPECT_EQ(messages.shown[0].text, "Unable to register capture hotkey \"Alt+F12\"" + kRefusedTail);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(capture.HotKey(), kCtrlA);
    EXPECT_TRUE(capture.KeyRegistered());
    EXPECT_TRUE(hotKeys.Holds(MOD_CONTROL, 'A'));
}

TEST_F(ScreenCaptureTest, WhenThePreviousCodeIsRefusedTooASecondMessageNamesIt)
{
    capture.SetHotKey(kCtrlA);
    hotKeys.heldElsewhere.insert({MOD_ALT, 0x7B});
    hotKeys.heldElsewhere.insert({MOD_CONTROL, 'A'});
    // Both the new and the old combination are refused. A second message names Ctrl+A, and the
    // component ends unregistered while still reporting Ctrl+A as its code.
    capture.SetHotKey(kAltF12);

    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "Unable to register capture hotkey \"Ctrl+A\"" + kRefusedTail);
    EXPECT_FALSE(capture.KeyRegistered());
    EXPECT_EQ(capture.HotKey(), kCtrlA);
}

TEST_F(ScreenCaptureTest, FailedReleaseDropsTheNewCode)
{
    capture.SetHotKey(kAltF12);
    hotKeys.failReleases = true;
    // Alt+F12 cannot be released. The message names it, the code stays Alt+F12, and the component
    // is marked unregistered.
    capture.SetHotKey(kCtrlA);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Unable to unregister capture hotkey \"Alt+F12\".\r\rAnother application may "
                                      "have locked it.  Try closing all other applications.");
    EXPECT_FALSE(capture.KeyRegistered());
    EXPECT_EQ(capture.HotKey(), kAltF12);
}

TEST_F(ScreenCaptureTest, PressesCaptureOnlyWhileActiveAndEndTimedCapturesFirst)
{
    int captures = 0;
    capture.OnCapture = [&](TScreenCapture&) { ++captures; };
    capture.SetDesktop(true);
    capture.SetHotKey(kAltF12);

    // Press returns true because the fake holds this combination, even though the inactive
    // component does not capture.
    ASSERT_TRUE(hotKeys.Press(MOD_ALT, 0x7B));
    EXPECT_EQ(captures, 0) << "inactive";

    capture.SetActive(true);
    // While a timed capture is running, the first press only ends it: TimerActivated becomes false
    // and nothing is captured. Only the next press captures.
    capture.SetTimerActivated(true);
    hotKeys.Press(MOD_ALT, 0x7B);
    EXPECT_EQ(captures, 0);
    EXPECT_FALSE(capture.TimerActivated());

    hotKeys.Press(MOD_ALT, 0x7B);
    EXPECT_EQ(captures, 1);
    // A hotkey message carrying another identifier is ignored.
    capture.HotKeyMessage(7);
    EXPECT_EQ(captures, 1) << "another identifier";
}

TEST_F(ScreenCaptureTest, DesktopGrabIsTheWholeScreenInTheDisplayFormat)
{
    // The working bitmap already has the display's 32-bit format before any capture.
    EXPECT_EQ(capture.Bitmap().Format(), PixelFormat::pf32bit);
    std::vector<std::string> events;
    capture.OnBeforeCapture = [&](TScreenCapture& c) {
        events.push_back("before, copies " + std::to_string(screen.copies));
        EXPECT_EQ(&c, &capture);
    };
    capture.OnCapture = [&](TScreenCapture&) { events.push_back("capture, copies " + std::to_string(screen.copies)); };
    capture.SetDesktop(true);
    capture.Capture();

    // OnBeforeCapture runs before the screen is copied (copies 0). OnCapture runs after exactly
    // one copy.
    EXPECT_EQ(events, (std::vector<std::string>{"before, copies 0", "capture, copies 1"}));
    EXPECT_TRUE(capture.Bitmap().SameImage(screen.image));
    // With autocopy off, the clipboard is never set.
    EXPECT_EQ(clipboard.sets, 0);
}

TEST_F(ScreenCaptureTest, ForegroundGrabHasTheWindowsWholeRectangleAndBlackBeyondTheScreen)
{
    // The rectangle is Left, Top, Right, Bottom, so the grab is 10×6 starting at (40, 30) on the
    // 47×33 screen.
    screen.windows[42] = {40, 30, 50, 36}; // reaches past the right and bottom edges
    screen.foreground = 42;
    capture.SetDesktop(false);
    capture.Capture();

    const TBitmap& b = capture.Bitmap();
    ASSERT_EQ(b.Width(), 10);
    ASSERT_EQ(b.Height(), 6);
    EXPECT_EQ(b.Pixel(0, 0), screen.image.Pixel(40, 30));
    // Bitmap column 6 maps to screen x 46 and row 2 to screen y 32, the last column and row on the
    // screen. Column 7 and row 3 lie beyond it and are black.
    EXPECT_EQ(b.Pixel(6, 2), screen.image.Pixel(46, 32));
    EXPECT_EQ(b.Pixel(7, 2), clBlack);
    EXPECT_EQ(b.Pixel(6, 3), clBlack);
}

TEST_F(ScreenCaptureTest, AutocopyPutsTheGrabOnTheClipboardBeforeOnCapture)
{
    bool onClipboard = false;
    // The clipboard must already hold the grab when OnCapture runs.
    capture.OnCapture = [&](TScreenCapture& c) { onClipboard = clipboard.image.SameImage(c.Bitmap()); };
    capture.SetDesktop(true);
    capture.SetAutocopy(true);
    capture.Capture();
    EXPECT_TRUE(onClipboard);
    EXPECT_EQ(clipboard.sets, 1);
}

TEST_F(ScreenCaptureTest, PrepareReadiesAWholeScreenFrameOnceWithoutCapturing)
{
    int events = 0;
    capture.OnBeforeCapture = [&](TScreenCapture&) { ++events; };
    capture.OnCapture = [&](TScreenCapture&) { ++events; };
    capture.SetAutocopy(true);
    screen.foreground = 42;
    screen.windows[42] = {5, 6, 15, 12};

    // Prepare sizes the bitmap to the whole 47×33 screen in the display format and tells the
    // screen once. It does not copy, fire events or touch the clipboard, even though a foreground
    // window is set.
    capture.Prepare();
    EXPECT_EQ(capture.Bitmap().Width(), 47);
    EXPECT_EQ(capture.Bitmap().Height(), 33);
    EXPECT_EQ(capture.Bitmap().Format(), PixelFormat::pf32bit);
    ASSERT_EQ(screen.prepared.size(), 1u);
    EXPECT_EQ(screen.prepared[0].cx, 47);
    EXPECT_EQ(screen.copies, 0);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(clipboard.sets, 0);

    // A grab of another size still gets its own; once anything was grabbed,
    // preparing again leaves the working image alone.
    capture.Capture();
    // The 10×6 window grab still replaces the prepared frame. After that, Prepare changes nothing
    // and does not call the screen again.
    EXPECT_EQ(capture.Bitmap().Width(), 10);
    capture.Prepare();
    EXPECT_EQ(capture.Bitmap().Width(), 10);
    EXPECT_EQ(screen.prepared.size(), 1u);
}

} // namespace
} // namespace orv
