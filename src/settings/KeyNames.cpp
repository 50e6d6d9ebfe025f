// SPDX-License-Identifier: MIT
#include "settings/KeyNames.h"

namespace orv {

std::string PlatformKeyName(uint8_t key)
{
    // Bytes not listed fall through to the keypad range or to an empty name.
    switch (key) {
    case 0x13: return "Pause";
    case 0x14: return "Caps Lock";
    case 0x2C: return "Print";
    case 0x6A: return "Num *";
    case 0x6B: return "Num +";
    case 0x6D: return "Num -";
    case 0x6E: return "Num Del";
    case 0x6F: return "Num /";
    case 0x90: return "Num Lock";
    case 0x91: return "Scroll Lock";
    default: break;
    }
    // The keypad digits sit at KeypadDigitByte(0) to (9): 0xC4 is 3 above 0xC1 and gives "Num 3".
    if (key >= KeypadDigitByte(0) && key <= KeypadDigitByte(9))
        return "Num " + std::to_string(key - KeypadDigitByte(0));
    return {};
}

} // namespace orv
