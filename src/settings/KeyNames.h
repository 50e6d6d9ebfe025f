// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The platform's names for key bytes outside the fixed rows of the hotkey
// names (letters, digits, F-keys, navigation keys). Empty for unnamed bytes.
//
// Windows takes these from the keyboard layout; here they are a fixed table
// chosen so that every entry of the hotkey list names a working key:
//   0x14 "Caps Lock", 0x90 "Num Lock", 0x91 "Scroll Lock", 0x13 "Pause",
//   0x2C "Print", 0x6A "Num *", 0x6B "Num +", 0x6D "Num -", 0x6E "Num Del",
//   0x6F "Num /", and 0xC1 to 0xCA "Num 0" to "Num 9": the keypad digits'
//   own bytes 0x60-0x69 keep their fixed names "0"-"9", so the keypad keys
//   with Num Lock on get bytes from a range Windows leaves unassigned.
std::string PlatformKeyName(uint8_t keyByte);

// Byte of the keypad digit n (0 to 9) in the table above.
constexpr uint8_t KeypadDigitByte(int n) { return uint8_t(0xC1 + n); }

} // namespace orv
