// SPDX-License-Identifier: MIT
#include "settings/HotKeys.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// code is the packed hotkey: Alt is 0x8000, Ctrl 0x4000, Shift 0x2000, and the low byte is the
// key, as the defaults show (Alt+F12 is 0x807B).
struct TextCase {
    const char* name;
    const char* text;
    TShortCut code;
};

TEST(TextToHotKey, ParsesTheStoredForms)
{
    // Modifiers may repeat and come in any order, so Alt+Ctrl+alt+Shift+A is
    // 0x8000|0x4000|0x2000|0x41 = 0xE041. A modifier after the key, no key or an unknown name
    // gives 0.
    const TextCase cases[] = {
        {"capture default", "Alt+F12", 0x807B},
        {"hide default", "Alt+F11", 0x807A},
        {"repeat default", "Shift+Alt+F12", 0xA07B},
        {"lower case", "alt+f12", 0x807B},
        {"caret is ctrl", "^A", 0x4041},
        {"modifiers in any order, repeated", "Alt+Ctrl+alt+Shift+A", 0xE041},
        {"modifiers alone", "Ctrl+Shift+", 0},
        {"empty", "", 0},
        {"modifier after the key", "F12+Alt", 0},
        {"main digit before keypad digit", "1", 0x31},
        {"menu shortcut", "Ctrl+O", 0x404F},
        {"name with plus", "Ctrl+Num +", 0x406B},
        {"unknown name", "Alt+Hyper", 0},
        {"caps lock", "Shift+Caps Lock", 0x2014},
        {"keypad digit", "Num 7", 0xC8},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(TextToHotKey(c.text), c.code) << c.name;
}

TEST(HotKeyToText, NamesKeysWithModifiersInFixedOrder)
{
    // Text always orders Shift, Ctrl, Alt. A code with no key byte, or with an unnamed one, gives
    // empty text even when modifiers are set.
    const TextCase cases[] = {
        {"no hotkey", "", 0},
        {"modifiers without a key", "", 0x6000},
        {"order is shift ctrl alt", "Shift+Ctrl+Alt+A", 0xE041},
        {"keypad digit shares main name", "1", 0x61},
        {"f24", "F24", 0x87},
        {"backspace", "BkSp", 0x08},
        {"unnamed byte", "", 0x8007},
        {"num lock", "Alt+Num Lock", 0x8090},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(HotKeyToText(c.code), c.text) << c.name;
    // Parsing and then printing normalises the modifier order.
    EXPECT_EQ(HotKeyToText(TextToHotKey("Ctrl+Shift+A")), "Shift+Ctrl+A");
}

TEST(HotKeyList, EveryEntryIsAWorkingHotKeyThatRoundTrips)
{
    const auto& list = HotKeyList();
    // Each of the 66 names parses to a nonzero code that prints back as the same name, so the list
    // holds the canonical spellings.
    ASSERT_EQ(list.size(), 66u);
    EXPECT_EQ(list[0], "A");
    EXPECT_EQ(list[35], "0");
    EXPECT_EQ(list[50], "BkSp");
    EXPECT_EQ(list[65], "Caps Lock");
    for (const std::string& name : list) {
        TShortCut code = TextToHotKey(name);
        EXPECT_NE(code, 0) << name;
        EXPECT_EQ(HotKeyToText(code), name);
    }
}

TEST(HotKeyTo, SetsBoxesAndSelection)
{
    HotKeyGroup g;
    // HotKeyTo returns true when a modifier box changed. Going from Shift+Alt+F12 to Shift+Alt+F11
    // changes only the key, hence false.
    EXPECT_TRUE(HotKeyTo(g, 0xA07B));
    EXPECT_TRUE(g.Shift);
    EXPECT_TRUE(g.Alt);
    EXPECT_FALSE(g.Ctrl);
    EXPECT_EQ(HotKeyList()[size_t(g.ItemIndex)], "F12");
    EXPECT_EQ(ComposeHotKey(g), 0xA07B);
    EXPECT_FALSE(HotKeyTo(g, 0xA07A)) << "same boxes, only the key differs";

    // A key name that itself contains a plus sign.
    HotKeyTo(g, TextToHotKey("Ctrl+Num +"));
    EXPECT_EQ(HotKeyList()[size_t(g.ItemIndex)], "Num +");
    EXPECT_TRUE(g.Ctrl);

    // Code 0 clears every box and the selection (-1), and composing that gives 0 again.
    EXPECT_TRUE(HotKeyTo(g, 0));
    EXPECT_FALSE(g.Ctrl || g.Shift || g.Alt);
    EXPECT_EQ(g.ItemIndex, -1);
    EXPECT_EQ(ComposeHotKey(g), 0);
}

TEST(HotKeyEnablingRule, LockAndKeypadSignKeysRestrictModifiers)
{
    const auto index = [](const char* name) {
        const auto& list = HotKeyList();
        return int(std::find(list.begin(), list.end(), name) - list.begin());
    };
    HotKeyGroup g;
    g.Ctrl = g.Shift = true;
    g.ItemIndex = index("Caps Lock");
    // Caps Lock unchecks and disables Ctrl and its label but keeps Shift. Choosing A again
    // re-enables Ctrl without checking it. Num - clears and disables Shift. With no key selected,
    // everything is enabled and the checks stay.
    ApplyHotKeyEnablingRule(g);
    EXPECT_FALSE(g.Ctrl);
    EXPECT_FALSE(g.CtrlEnabled || g.CtrlLabelEnabled);
    EXPECT_TRUE(g.Shift && g.ShiftEnabled);

    g.ItemIndex = index("A");
    ApplyHotKeyEnablingRule(g);
    EXPECT_TRUE(g.CtrlEnabled && g.CtrlLabelEnabled);
    EXPECT_FALSE(g.Ctrl) << "re-enabled but left unchecked";

    g.ItemIndex = index("Num -");
    ApplyHotKeyEnablingRule(g);
    EXPECT_FALSE(g.Shift || g.ShiftEnabled || g.ShiftLabelEnabled);
    EXPECT_TRUE(g.CtrlEnabled);

    g.ItemIndex = -1;
    g.Shift = true;
    ApplyHotKeyEnablingRule(g);
    EXPECT_TRUE(g.ShiftEnabled && g.CtrlEnabled && g.Shift);
}

TEST(ComposeHotKey, BuildsFromFlagsAndName)
{
    // The third flag is Alt; an empty key name yields 0 whatever the flags.
    EXPECT_EQ(ComposeHotKey(true, true, false, "A"), 0x6041);
    EXPECT_EQ(ComposeHotKey(false, false, true, "Num Lock"), 0x8090);
    EXPECT_EQ(ComposeHotKey(true, false, false, ""), 0);
}

} // namespace
} // namespace orv
