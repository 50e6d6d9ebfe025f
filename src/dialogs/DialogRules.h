// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// Numeric edit fields drop typed printable characters other than digits.
// Control characters pass: backspace, and the Tab, Return, Esc, Delete and
// Ctrl keys the field or the dialog must still see.
bool DigitKeyAllowed(char32_t ch);

// A whole number as the fields hold it: an optional sign, then digits, in
// 32 bits. nullopt for anything else, the empty text included.
std::optional<int32_t> WholeNumber(const std::string& text);
std::string NotAWholeNumberText(const std::string& text);

// The warning for a fixed-region value above the screen size `limit`; nullopt
// when the value is within 0..limit (or is no number: that has its own error).
std::optional<std::string> RangeWarning(const std::string& text, int limit);

// Why `code` can never fire as a hotkey, or nullopt when it can: the X
// server keeps Ctrl+Alt+F1 to F12 for switching to the text consoles.
std::optional<std::string> UnusableHotKeyReason(uint16_t code);

// "BMP", "JPG", "TIF" or "PNG" for the file format list position 0 to 3.
std::string FormatExtension(int position);

// Creates every missing folder of `path`, from the top down; true when the
// whole path exists at the end.
bool CreateFolderPath(const std::string& path);
bool FolderExists(const std::string& path);

} // namespace orv
