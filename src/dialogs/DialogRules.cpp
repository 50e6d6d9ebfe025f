// SPDX-License-Identifier: MIT
#include "dialogs/DialogRules.h"
#include "base/Messages.h"

#include "settings/HotKeys.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace orv {

bool DigitKeyAllowed(char32_t ch)
{
    // Characters below 0x20 and DEL (0x7f) pass along with the digits.
    return (ch >= U'0' && ch <= U'9') || ch < 0x20 || ch == 0x7f;
}

std::optional<std::string> UnusableHotKeyReason(uint16_t code)
{
    constexpr uint16_t kF1 = 0x70, kF12 = 0x7B;
    // The low byte is the key. Masking keeps only Shift, Ctrl and Alt, and the test needs exactly
    // Ctrl+Alt: Ctrl+Alt+F3 (key 0x72) is reported, but Ctrl+Alt+Shift+F3 is not.
    const uint16_t key = code & 0xFF, modifiers = code & (scShift | scCtrl | scAlt);
    if (modifiers == (scCtrl | scAlt) && key >= kF1 && key <= kF12)
        return Compose(_("%1 can never be a hotkey: the X server keeps Ctrl+Alt+F1 to F12 for switching to the text "
                         "consoles, so no program ever sees these keys."),
            { HotKeyToText(code) });
    return std::nullopt;
}

std::optional<int32_t> WholeNumber(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // One leading '+' is skipped because from_chars does not accept it; a '-' is left for
    // from_chars. "+" alone becomes empty and gives nullopt.
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // Trailing text, as in "12a", and values that do not fit in 32 bits, such as "3000000000",
    // both give nullopt.
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::string NotAWholeNumberText(const std::string& text)
{
    return Compose(_("'%1' is not a valid integer value"), { text });
}

std::optional<std::string> RangeWarning(const std::string& text, int limit)
{
    std::optional<int32_t> value = WholeNumber(text);
    // Any number up to the limit, negative ones included, gives no warning.
    if (!value || *value <= limit)
        return std::nullopt;
    return Compose(_("You must enter a value between 0-%1!"), { std::to_string(limit) });
}

std::string FormatExtension(int position)
{
    static const char* const names[4] = { "BMP", "JPG", "TIF", "PNG" };
    // Positions outside 0..3 give an empty string.
    return position >= 0 && position < 4 ? names[position] : "";
}

bool FolderExists(const std::string& path)
{
    std::error_code ec;
    // The error_code overload makes a failure return false instead of throwing.
    return std::filesystem::is_directory(path, ec);
}

bool CreateFolderPath(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path built;
    // The path is walked one element at a time: "/a/b" builds "/", "/a", "/a/b". An empty element,
    // such as the one a trailing slash gives, is skipped.
    for (const std::filesystem::path& part : std::filesystem::path(path)) {
        built /= part;
        if (part.empty() || std::filesystem::is_directory(built, ec))
            continue;
        // create_directory also returns false when the folder exists already, so the rechecked
        // is_directory accepts a folder that appeared in the meantime.
        if (!std::filesystem::create_directory(built, ec) && !std::filesystem::is_directory(built, ec))
            return false;
    }
    // The result comes from checking the whole path again, not from the loop.
    return FolderExists(path);
}

} // namespace orv
