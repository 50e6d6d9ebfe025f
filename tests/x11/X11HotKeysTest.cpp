// SPDX-License-Identifier: MIT
#include "capture/FormHider.h"
#include "capture/HKHandler.h"
#include "capture/SCapture.h"
#include "qt/X11HotKeys.h"
#include "x11/X11Screen.h"
#include "qt/X11Services.h"

#include "support/Fakes.h"
#include "support/ScreenFakes.h"
#include "x11/X11Support.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace orv {
namespace {

// Each code ORs a modifier flag with a key byte, and the key byte sits in the low eight bits: the
// grab-all test reads it back with `code & 0xFF`.
constexpr TShortCut kAltF12 = scAlt | 0x7B;
constexpr TShortCut kAltF11 = scAlt | 0x7A;
constexpr TShortCut kCtrlA = scCtrl | 'A';

// Wires a real X11 hotkey backend and screen into a TScreenCapture. A separate test::Client sends
// the key presses, so they arrive from outside the program's own connection.
class X11HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_DISPLAY();
        // PreviousHotKey is a class-wide static on each of the three components. Resetting them
        // keeps one test's leftover code from carrying into the next.
        TScreenCapture::PreviousHotKey = 0;
        TFormHider::PreviousHotKey = 0;
        TFormHotKeyHandler::PreviousHotKey = 0;
        // hotKeys and screen are built from *display, and capture from hotKeys and screen, so
        // display has to come first.
        display = std::make_unique<X11Display>();
        hotKeys = std::make_unique<X11HotKeys>(*display);
        screen = std::make_unique<X11Screen>(*display);
        capture = std::make_unique<TScreenCapture>(TScreenCapture::Services{*hotKeys, messages, *screen, clipboard});
        // Each capture a hotkey triggers bumps `captures`, which the Press predicates poll.
        capture->OnCapture = [this](TScreenCapture&) { ++captures; };
        // Desktop mode plus active means a matching press grabs the whole screen; tests that need
        // otherwise switch these off themselves.
        capture->SetDesktop(true);
        capture->SetActive(true);
    }

    // Presses a chord as another program would and runs the event loop until
    // `arrived` holds, or for a while when a press must change nothing.
    void Press(const std::vector<unsigned long>& keys, const std::function<bool()>& arrived = nullptr)
    {
        test::PressChord(other.Get(), keys);
        // With no predicate, waiting on a condition that never holds just pumps events for 200 ms,
        // so a press that wrongly fires still shows up in `captures` before the next check.
        if (arrived)
            EXPECT_TRUE(test::WaitUntil(arrived));
        else
            test::WaitUntil([] { return false; }, 200);
    }

    // A connection of its own, apart from `display`, through which XTest presses are sent.
    test::Client other;
    // Records every message box; tests expect `shown` to be empty or to hold the exact error text.
    test::ScriptedMessageBoxes messages;
    test::FakeClipboard clipboard;
    // Members are destroyed in reverse order of declaration, so capture goes first and the display
    // it depends on goes last.
    std::unique_ptr<X11Display> display;
    std::unique_ptr<X11HotKeys> hotKeys;
    std::unique_ptr<X11Screen> screen;
    std::unique_ptr<TScreenCapture> capture;
    int captures = 0;
};

TEST_F(X11HotKeysTest, PressesReachCaptureWhateverLockIsOn)
{
    // Loaded registers the current code, which is still 0 here, and that empty code still counts
    // as registered.
    capture->Loaded();
    EXPECT_TRUE(capture->KeyRegistered()) << "code 0 is accepted";
    capture->SetHotKey(kAltF12);
    ASSERT_TRUE(capture->KeyRegistered());

    // One Alt+F12 must give exactly one capture, as wide as the screen.
    Press({XK_Alt_L, XK_F12}, [&] { return captures == 1; });
    EXPECT_EQ(capture->Bitmap().Width(), screen->ScreenSize().cx);

    // F12 alone and Ctrl+Alt+F12 must not fire, because the grab matches only Alt with F12; the
    // plain waits leave time for a stray capture to arrive.
    Press({XK_F12});
    Press({XK_Control_L, XK_Alt_L, XK_F12});
    EXPECT_EQ(captures, 1) << "other modifiers are other hotkeys";

    Display* d = other.Get();
    // Caps Lock and Num Lock add modifier bits to the key state. XkbKeysymToModifiers finds which
    // Mod bit Num Lock is mapped to on this server, so each lock is tried on its own.
    unsigned num = XkbKeysymToModifiers(d, XK_Num_Lock);
    for (unsigned lock : {unsigned(LockMask), num}) {
        XkbLockModifiers(d, XkbUseCoreKbd, lock, lock);
        int before = captures;
        Press({XK_Alt_L, XK_F12}, [&] { return captures == before + 1; });
        // Unlocking after each pass, and syncing so the server has done it, keeps the next lock
        // and later tests free of the previous one.
        XkbLockModifiers(d, XkbUseCoreKbd, lock, 0);
        XSync(d, False);
    }
    // One capture from the first press plus one per lock: 1 + 2 = 3.
    EXPECT_EQ(captures, 3);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(X11HotKeysTest, InactiveIgnoresPressesAndTimedCapturesEndWithoutAGrab)
{
    capture->SetHotKey(kAltF12);
    // While inactive, a matching press must not capture.
    capture->SetActive(false);
    Press({XK_Alt_L, XK_F12});
    EXPECT_EQ(captures, 0);

    capture->SetActive(true);
    // With timer activation on, a press is expected to switch TimerActivated off again without
    // running OnCapture.
    capture->SetTimerActivated(true);
    Press({XK_Alt_L, XK_F12}, [&] { return !capture->TimerActivated(); });
    EXPECT_FALSE(capture->TimerActivated());
    EXPECT_EQ(captures, 0);
}

TEST_F(X11HotKeysTest, KeyHeldByAnotherClientIsRefusedAndThePreviousCodeWorksAgain)
{
    X11Display holder;
    Display* h = holder.Get();
    KeyCode f12 = XKeysymToKeycode(h, XK_F12);
    // A second connection grabs Alt+F12 on the root first, so the capture's own grab of that
    // combination is refused.
    XGrabKey(h, f12, Mod1Mask, DefaultRootWindow(h), False, GrabModeAsync, GrabModeAsync);
    XSync(h, False);

    // Ctrl+A is set first so there is a previous code to fall back to when Alt+F12 fails.
    capture->SetHotKey(kCtrlA);
    capture->SetHotKey(kAltF12);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Hotkey Error");
    EXPECT_EQ(messages.shown[0].text,
              "Unable to register capture hotkey \"Alt+F12\".  It may be locked by another application.\r\rTry "
              "changing the hotkey or closing all other applications.");
    // After the refusal the code stays Ctrl+A, and pressing it still captures.
    EXPECT_EQ(capture->HotKey(), kCtrlA);
    Press({XK_Control_L, XK_a}, [&] { return captures == 1; });

    XUngrabKey(h, f12, Mod1Mask, DefaultRootWindow(h));
    XSync(h, False);
    // With the holder's grab gone, the same request now succeeds and shows no new message box.
    capture->SetHotKey(kAltF12);
    EXPECT_EQ(messages.shown.size(), 1u);
    // The replaced Ctrl+A must no longer fire, so the count reaches 2 only through Alt+F12.
    Press({XK_Control_L, XK_a});
    Press({XK_Alt_L, XK_F12}, [&] { return captures == 2; });
    EXPECT_EQ(captures, 2) << "Ctrl+A was released";

    // Released keys are free for other programs.
    capture->SetHotKey(kCtrlA);
    // After moving to Ctrl+A, the capture must have ungrabbed Alt+F12. Sync returning 0 means the
    // holder's new grab raised no X error.
    XErrorTrap trap(holder);
    XGrabKey(h, f12, Mod1Mask, DefaultRootWindow(h), False, GrabModeAsync, GrabModeAsync);
    EXPECT_EQ(trap.Sync(), 0);
}

TEST_F(X11HotKeysTest, OurOwnComponentsRefuseACombinationAnotherOneHolds)
{
    test::FakeProgramWindows windows;
    TFormHider hider(*hotKeys, messages, windows);
    TFormHotKeyHandler handler(*hotKeys, messages);
    handler.SetIdString("repeat last capture");
    hider.SetHotKey(kAltF11);
    // Both components share one X11HotKeys. The hider takes Alt+F11 first, so the handler is
    // refused with a message naming its id string, and only the hider stays registered.
    handler.SetHotKey(kAltF11);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.starts_with("Unable to register repeat last capture hotkey \"Alt+F11\"."));
    EXPECT_TRUE(hider.KeyRegistered());
    EXPECT_FALSE(handler.KeyRegistered());
}

TEST_F(X11HotKeysTest, EveryKeyOfTheHotKeyListAndF13ToF24CanBeGrabbed)
{
    // A no-op callback is enough, since only Register and Unregister are checked.
    int target = hotKeys->CreateTarget([](int) {});
    for (const std::string& name : HotKeyList()) {
        // Each list name is parsed as Ctrl+Shift plus that key, and its key byte must map to a
        // keysym before the grab is tried.
        TShortCut code = TextToHotKey("Ctrl+Shift+" + name);
        unsigned key = code & 0xFF;
        ASSERT_NE(key, 0u) << name;
        EXPECT_NE(KeySymForKeyByte(key), 0u) << name;
        EXPECT_TRUE(hotKeys->Register(target, -1, MOD_CONTROL | MOD_SHIFT, key)) << name;
        EXPECT_TRUE(hotKeys->Unregister(target, -1)) << name;
    }
    // Unregister on an id with nothing registered reports false.
    EXPECT_FALSE(hotKeys->Unregister(target, -1)) << "nothing left to release";
    // Key bytes 0x7C to 0x87 are reported as F13 to F24: for 0x7C, 0x7C - 0x6F = 13.
    for (unsigned key = 0x7C; key <= 0x87; ++key) {
        EXPECT_TRUE(hotKeys->Register(target, -1, MOD_ALT, key)) << "F" << key - 0x6F;
        EXPECT_TRUE(hotKeys->Unregister(target, -1));
    }
    hotKeys->DestroyTarget(target);
}

TEST_F(X11HotKeysTest, HiderPressesHideAndShowTheProgram)
{
    QWidget main, other;
    main.setWindowTitle("main");
    other.setWindowTitle("other");
    main.show();
    other.show();
    ASSERT_TRUE(test::WaitUntil([&] { return main.isVisible() && other.isVisible(); }));
    // Only main is handed to QtProgramWindows, yet each press is expected to hide, then show, both
    // top-level widgets.
    QtProgramWindows windows;
    windows.SetMainWindow(&main);
    TFormHider hider(*hotKeys, messages, windows);
    hider.SetActive(true);
    hider.SetHotKey(kAltF11);

    Press({XK_Alt_L, XK_F11}, [&] { return hider.FormIsHidden(); });
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(other.isVisible());

    Press({XK_Alt_L, XK_F11}, [&] { return !hider.FormIsHidden(); });
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(other.isVisible());
}

} // namespace
} // namespace orv
