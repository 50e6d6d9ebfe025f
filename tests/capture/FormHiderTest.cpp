// SPDX-License-Identifier: MIT
#include "capture/FormHider.h"
#include "capture/HKHandler.h"

#include "support/Fakes.h"
#include "support/ScreenFakes.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::FakeHotKeys;
using test::FakeProgramWindows;
using test::ScriptedMessageBoxes;

constexpr TShortCut kAltF11 = scAlt | 0x7A;
constexpr TShortCut kShiftAltF12 = scShift | scAlt | 0x7B;

class HotKeyComponentsTest : public ::testing::Test {
protected:
    HotKeyComponentsTest()
    {
        // PreviousHotKey is assigned through the class name, so it is static and would carry over
        // from one test to the next unless it is reset here.
        TFormHider::PreviousHotKey = 0;
        TFormHotKeyHandler::PreviousHotKey = 0;
        // This identifier becomes part of every handler error message ("Unable to register repeat
        // last capture hotkey ..."). The hider's messages use its own "hide/unhide" wording.
        handler.SetIdString("repeat last capture");
    }

    FakeHotKeys hotKeys;
    ScriptedMessageBoxes messages;
    FakeProgramWindows windows;
    // Both components share one fake hotkey registry. That is how the last test can see the
    // hider's combination blocking the handler's.
    TFormHider hider{hotKeys, messages, windows};
    TFormHotKeyHandler handler{hotKeys, messages};
};

// While the code is 0, Loaded registers nothing and the component reports itself unregistered. A
// named code set afterwards is registered at once.
TEST_F(HotKeyComponentsTest, CodeWithoutANameIsNeverRegistered)
{
    hider.Loaded();
    handler.Loaded();
    EXPECT_TRUE(hotKeys.calls.empty());
    EXPECT_FALSE(hider.KeyRegistered());

    hider.SetHotKey(kAltF11);
    EXPECT_TRUE(hider.KeyRegistered());
    EXPECT_TRUE(hotKeys.Holds(MOD_ALT, 0x7A));
}

TEST_F(HotKeyComponentsTest, SwitchingOffWithZeroAndBackOnNeedsNoMessage)
{
    handler.SetHotKey(kShiftAltF12);
    // Switching to 0 releases Shift+Alt+F12 without registering anything. No registration failed,
    // so the registered flag stays true.
    handler.SetHotKey(0);
    EXPECT_TRUE(handler.KeyRegistered()) << "nothing registered, the flag is kept";
    EXPECT_FALSE(hotKeys.Holds(MOD_ALT | MOD_SHIFT, 0x7B));

    handler.SetHotKey(kShiftAltF12);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(handler.KeyRegistered());
    EXPECT_TRUE(hotKeys.Holds(MOD_ALT | MOD_SHIFT, 0x7B));
    // A switch that succeeds leaves the static PreviousHotKey at 0.
    EXPECT_EQ(TFormHotKeyHandler::PreviousHotKey, 0);
}

// Four failures in sequence. Both registrations are refused while the combinations are held
// elsewhere. Then Ctrl+R and Ctrl+H register silently. Then, with releases failing, switching back
// cannot free them. Each failure yields exactly one message, in this order.
TEST_F(HotKeyComponentsTest, RefusalsAndFailedReleasesNameTheirHotKey)
{
    const std::string refused =
        ".  It may be locked by another application.\r\rTry changing the hotkey or closing all other applications.";
    const std::string unreleased = ".\r\rAnother application may have locked it.  Try closing all other applications.";
    hotKeys.heldElsewhere.insert({MOD_ALT | MOD_SHIFT, 0x7B});
    hotKeys.heldElsewhere.insert({MOD_ALT, 0x7A});
    handler.SetHotKey(kShiftAltF12);
    hider.SetHotKey(kAltF11);
    hotKeys.heldElsewhere.clear();
    // This registration succeeds without a message, although the refused attempt before it left
    // the handler unregistered.
    handler.SetHotKey(scCtrl | 'R');
    hider.SetHotKey(scCtrl | 'H');
    hotKeys.failReleases = true;
    handler.SetHotKey(kShiftAltF12);
    hider.SetHotKey(kAltF11);

    std::vector<std::string> texts;
    for (const auto& m : messages.shown) {
        EXPECT_EQ(m.caption, "Hotkey Error");
        texts.push_back(m.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Unable to register repeat last capture hotkey \"Shift+Alt+F12\"" + refused,
                         "Unable to register hide/unhide hotkey \"Alt+F11\"" + refused,
                         "Unable to unregister repeat last capture hotkey \"Ctrl+R\"" + unreleased,
                         "Unable to unregister hide/unhide hotkey \"Ctrl+H\"" + unreleased,
                     }));
    // After a failed release the handler counts as unregistered. The hider keeps its old code,
    // Ctrl+H, rather than taking Alt+F11.
    EXPECT_FALSE(handler.KeyRegistered());
    EXPECT_EQ(hider.HotKey(), scCtrl | 'H');
}

TEST_F(HotKeyComponentsTest, TwoPressesHideAndShowTheProgram)
{
    std::vector<std::string> events;
    // OnBeforeAction reads FormIsHidden before the state flips. The first press therefore logs
    // "before hidden", because the form is still shown at that point.
    hider.OnBeforeAction = [&](TFormHider& h) { events.push_back(h.FormIsHidden() ? "before shown" : "before hidden"); };
    hider.OnAfterAction = [&](TFormHider& h) { events.push_back(h.FormIsHidden() ? "after hidden" : "after shown"); };
    hider.SetHotKey(kAltF11);

    // Presses are ignored until SetActive(true): the form state does not change and no window call
    // is made.
    hotKeys.Press(MOD_ALT, 0x7A);
    EXPECT_FALSE(hider.FormIsHidden()) << "inactive";
    EXPECT_TRUE(windows.log.empty());

    hider.SetActive(true);
    hotKeys.Press(MOD_ALT, 0x7A);
    EXPECT_TRUE(hider.FormIsHidden());
    EXPECT_FALSE(windows.mainVisible);
    hotKeys.Press(MOD_ALT, 0x7A);
    EXPECT_FALSE(hider.FormIsHidden());
    // Hiding works on the main window and then the application. Showing reverses that order and
    // then restores the window and brings it to the front.
    EXPECT_EQ(windows.log, (std::vector<std::string>{"hide main", "hide application", "show application", "show main",
                                                     "restore", "bring to front"}));
    EXPECT_EQ(events, (std::vector<std::string>{"before hidden", "after hidden", "before shown", "after shown"}));
}

// One press fires the three callbacks in the fixed order before, action, after. Nothing fires
// while the handler is inactive.
TEST_F(HotKeyComponentsTest, HandlerFiresItsThreeEventsInOrderWhileActive)
{
    std::string order;
    handler.OnBeforeAction = [&](TFormHotKeyHandler&) { order += "b"; };
    handler.OnAction = [&](TFormHotKeyHandler&) { order += "a"; };
    handler.OnAfterAction = [&](TFormHotKeyHandler&) { order += "f"; };
    handler.SetHotKey(kShiftAltF12);
    hotKeys.Press(MOD_ALT | MOD_SHIFT, 0x7B);
    EXPECT_EQ(order, "");
    handler.SetActive(true);
    hotKeys.Press(MOD_ALT | MOD_SHIFT, 0x7B);
    EXPECT_EQ(order, "baf");
}

TEST_F(HotKeyComponentsTest, OurOwnComponentsCannotShareACombination)
{
    hider.SetHotKey(kAltF11);
    // Alt+F11 is already held through the shared registry, so this registration is refused with a
    // single message. The handler falls back to its previous code, 0, and stays unregistered.
    handler.SetHotKey(kAltF11);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(handler.KeyRegistered());
    EXPECT_EQ(handler.HotKey(), 0);
}

} // namespace
} // namespace orv
