// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orv {

// A hotkey: virtual key in the low byte, Shift 0x2000, Ctrl 0x4000, Alt 0x8000;
// 0 is no hotkey. Stored in the settings as text, never renumbered.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// The name of a key byte: the fixed rows, then the platform's names; empty
// when the byte has no name.
std::string KeyName(uint8_t keyByte);

std::string HotKeyToText(TShortCut code);
TShortCut TextToHotKey(const std::string& text);
// "Ctrl+", "Shift+", "Alt+" as asked, then the key name, through TextToHotKey.
TShortCut ComposeHotKey(bool ctrl, bool shift, bool alt, const std::string& keyName);

// The 66 entries of each hotkey group's key list, in order.
constexpr size_t kHotKeyListSize = 66;
const std::array<std::string, kHotKeyListSize>& HotKeyList();

// One hotkey group of the Program Preferences dialog as plain state: the
// dialog binds it to its CTRL, SHIFT and ALT boxes, their labels and the list.
struct HotKeyGroup {
    bool Ctrl = false, Shift = false, Alt = false;
    bool CtrlEnabled = true, ShiftEnabled = true;
    bool CtrlLabelEnabled = true, ShiftLabelEnabled = true;
    int ItemIndex = -1; // selected list entry, -1 for none
};

// Sets the boxes and the list from a code. Returns true when a box changed
// state: its click handler then marks the dialog as changed. Selecting the
// list entry does not fire the list's change handler.
bool HotKeyTo(HotKeyGroup& group, TShortCut code);
// The list's change handler minus the final "mark changed", which is the caller's.
void ApplyHotKeyEnablingRule(HotKeyGroup& group);
// The code the group's controls describe.
TShortCut ComposeHotKey(const HotKeyGroup& group);

} // namespace orv
