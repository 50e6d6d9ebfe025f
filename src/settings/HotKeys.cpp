// SPDX-License-Identifier: MIT
#include "settings/HotKeys.h"

#include "settings/KeyNames.h"

#include <algorithm>
#include <cctype>

namespace orv {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // Compared as unsigned char, since std::tolower of a negative char is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Digits and letters name themselves; keypad bytes 0x60-0x69 get plain digits, so 0x63 gives "3"
// like 0x33; 0x70-0x87 are F1 to F24 (0x87 - 0x6F = 24).
std::string FixedKeyName(uint8_t key)
{
    switch (key) {
    case 0x08: return "BkSp";
    case 0x09: return "Tab";
    case 0x0D: return "Enter";
    case 0x1B: return "Esc";
    case 0x20: return "Space";
    case 0x21: return "PgUp";
    case 0x22: return "PgDn";
    case 0x23: return "End";
    case 0x24: return "Home";
    case 0x25: return "Left";
    case 0x26: return "Up";
    case 0x27: return "Right";
    case 0x28: return "Down";
    case 0x2D: return "Ins";
    case 0x2E: return "Del";
    default: break;
    }
    if (key >= 0x30 && key <= 0x39)
        return std::string(1, char(key));
    if (key >= 0x41 && key <= 0x5A)
        return std::string(1, char(key));
    if (key >= 0x60 && key <= 0x69)
        return std::string(1, char('0' + key - 0x60));
    if (key >= 0x70 && key <= 0x87)
        return "F" + std::to_string(key - 0x6F);
    return {};
}

bool IsFixedRow(uint8_t key)
{
    // Byte 0 counts as fixed though it has no name, so it never reaches the platform table.
    return !FixedKeyName(key).empty() || key == 0;
}

} // namespace

std::string KeyName(uint8_t keyByte)
{
    if (keyByte == 0)
        return {};
    if (IsFixedRow(keyByte))
        return FixedKeyName(keyByte);
    return PlatformKeyName(keyByte);
}

std::string HotKeyToText(TShortCut code)
{
    // The modifiers go Shift, Ctrl, Alt: 0x8000 | 0x7B gives "Alt+F12" and 0x6000 | 0x41 gives
    // "Shift+Ctrl+A"; a nameless key byte gives empty text whatever the modifiers.
    std::string name = KeyName(uint8_t(code & 0xFF));
    if (name.empty())
        return {};
    std::string text;
    if (code & scShift)
        text += "Shift+";
    if (code & scCtrl)
        text += "Ctrl+";
    if (code & scAlt)
        text += "Alt+";
    return text + name;
}

TShortCut TextToHotKey(const std::string& text)
{
    std::string_view rest = text;
    TShortCut modifiers = 0;
    // Modifier prefixes may come in any order and case, with "^" meaning Ctrl; a repeated one
    // changes nothing.
    for (;;) {
        if (StartsWithNoCase(rest, "Shift+")) {
            rest.remove_prefix(6);
            modifiers |= scShift;
        } else if (StartsWithNoCase(rest, "^")) {
            rest.remove_prefix(1);
            modifiers |= scCtrl;
        } else if (StartsWithNoCase(rest, "Ctrl+")) {
            rest.remove_prefix(5);
            modifiers |= scCtrl;
        } else if (StartsWithNoCase(rest, "Alt+")) {
            rest.remove_prefix(4);
            modifiers |= scAlt;
        } else {
            break;
        }
    }
    // Modifiers alone, as in "Alt+", give 0. Bytes are then tried upward, so a name two bytes
    // share takes the lower: "3" gives 0x33, not 0x63.
    if (rest.empty())
        return 0;
    // Values up to 0x255 are searched, but above 255 they repeat the names of
    // their low byte, so the first match always lies in 8..255.
    for (unsigned key = 8; key <= 255; ++key)
        if (EqualNoCase(rest, HotKeyToText(TShortCut(key))))
            return TShortCut(key | modifiers);
    // An unknown name gives 0, and its modifiers are dropped.
    return 0;
}

TShortCut ComposeHotKey(bool ctrl, bool shift, bool alt, const std::string& keyName)
{
    // No key name means no hotkey, whatever the boxes say.
    if (keyName.empty())
        return 0;
    // Written Ctrl, Shift, Alt, unlike HotKeyToText's order; TextToHotKey takes either.
    std::string text;
    if (ctrl)
        text += "Ctrl+";
    if (shift)
        text += "Shift+";
    if (alt)
        text += "Alt+";
    return TextToHotKey(text + keyName);
}

const std::array<std::string, kHotKeyListSize>& HotKeyList()
{
    // Built once on first use: 26 letters, 10 digits, F1-F12, 3 editing keys, "Num 1" to "Num 9"
    // and 6 more, 66 in all; the last six sit at 60 to 65.
    static const std::array<std::string, kHotKeyListSize> list = [] {
        std::array<std::string, kHotKeyListSize> l;
        size_t i = 0;
        for (char c = 'A'; c <= 'Z'; ++c)
            l[i++] = std::string(1, c);
        for (char c = '1'; c <= '9'; ++c)
            l[i++] = std::string(1, c);
        l[i++] = "0";
        for (int f = 1; f <= 12; ++f)
            l[i++] = "F" + std::to_string(f);
        for (const char* s : {"Ins", "Del", "BkSp"})
            l[i++] = s;
        for (char c = '1'; c <= '9'; ++c)
            l[i++] = std::string("Num ") + c;
        for (const char* s : {"Num 0", "Num *", "Num -", "Num +", "Num Lock", "Caps Lock"})
            l[i++] = s;
        return l;
    }();
    return list;
}

bool HotKeyTo(HotKeyGroup& group, TShortCut code)
{
    std::string text = HotKeyToText(code);
    // The boxes are read from the text, e.g. "Shift+Alt+F12" sets Shift and Alt; only a box change
    // counts as changed, not the list.
    bool ctrl = text.find("Ctrl+") != std::string::npos;
    bool shift = text.find("Shift+") != std::string::npos;
    bool alt = text.find("Alt+") != std::string::npos;
    bool changed = ctrl != group.Ctrl || shift != group.Shift || alt != group.Alt;
    group.Ctrl = ctrl;
    group.Shift = shift;
    group.Alt = alt;

    std::string_view name = text;
    for (;;) {
        if (name.starts_with("Shift+"))
            name.remove_prefix(6);
        else if (name.starts_with("Ctrl+"))
            name.remove_prefix(5);
        else if (name.starts_with("Alt+"))
            name.remove_prefix(4);
        else
            break;
    }
    const auto& list = HotKeyList();
    group.ItemIndex = -1;
    // Matched case-insensitively; a key outside the list, such as "Tab" or a nameless code, leaves
    // -1.
    if (!name.empty())
        for (size_t i = 0; i < list.size(); ++i)
            if (EqualNoCase(name, list[i])) {
                group.ItemIndex = int(i);
                break;
            }
    return changed;
}

void ApplyHotKeyEnablingRule(HotKeyGroup& group)
{
    const int n = int(kHotKeyListSize);
    const int p = group.ItemIndex;
    // With 66 entries, index 64 or 65 ("Num Lock", "Caps Lock") clears and disables Ctrl; 62 or 63
    // ("Num -", "Num +") clears and disables Shift; every other index, -1 included, enables both.
    // Alt is never touched.
    if (p > n - 3) {
        group.Ctrl = false;
        group.CtrlEnabled = group.CtrlLabelEnabled = false;
        group.ShiftEnabled = group.ShiftLabelEnabled = true;
    } else if (p > n - 5) {
        group.Shift = false;
        group.ShiftEnabled = group.ShiftLabelEnabled = false;
        group.CtrlEnabled = group.CtrlLabelEnabled = true;
    } else {
        group.CtrlEnabled = group.CtrlLabelEnabled = true;
        group.ShiftEnabled = group.ShiftLabelEnabled = true;
    }
}

TShortCut ComposeHotKey(const HotKeyGroup& group)
{
    const auto& list = HotKeyList();
    // An index outside the list gives an empty name and so code 0.
    std::string name = group.ItemIndex >= 0 && size_t(group.ItemIndex) < list.size() ? list[size_t(group.ItemIndex)] : "";
    return ComposeHotKey(group.Ctrl, group.Shift, group.Alt, name);
}

} // namespace orv
