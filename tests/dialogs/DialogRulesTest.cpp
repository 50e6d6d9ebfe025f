// SPDX-License-Identifier: MIT
#include "dialogs/DialogRules.h"
#include "settings/HotKeys.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Accepts an optional sign and decimal digits only, with no spaces, and only values that fit
// int32_t. 2147483647 is the largest accepted; one more is refused.
TEST(DialogRulesTest, WholeNumbersAreThirtyTwoBitDecimals)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        { "0", 0 },
        { "1024", 1024 },
        { "+7", 7 },
        { "-3", -3 },
        { "", std::nullopt },
        { "12a", std::nullopt },
        { " 5", std::nullopt },
        { "2147483647", 2147483647 },
        { "2147483648", std::nullopt },
        { "99999999999", std::nullopt },
    };
    // The text is printed in quotes so the empty and leading-space cases can be told apart in a
    // failure.
    for (const Case& c : cases)
        EXPECT_EQ(WholeNumber(c.text), c.value) << '"' << c.text << '"';
}

// A value equal to the limit gets no warning and one above it gets the message. Text that is not a
// number gets none here.
TEST(DialogRulesTest, RangeWarningAcceptsTheLimitItself)
{
    EXPECT_EQ(RangeWarning("1024", 1024), std::nullopt);
    EXPECT_EQ(RangeWarning("1025", 1024), "You must enter a value between 0-1024!");
    EXPECT_EQ(RangeWarning("x", 1024), std::nullopt);
}

// Ctrl+Alt with F1 to F12 is refused. Adding Shift, leaving out a modifier, F13 or a letter key is
// allowed, as is empty text.
TEST(DialogRulesTest, OnlyConsoleSwitchKeysAreUnusableHotKeys)
{
    for (const char* key : { "Ctrl+Alt+F1", "Ctrl+Alt+F7", "Ctrl+Alt+F12" })
        EXPECT_TRUE(UnusableHotKeyReason(TextToHotKey(key))) << key;
    for (const char* key : { "Alt+F12", "Ctrl+F1", "Shift+Ctrl+Alt+F1", "Ctrl+Alt+F13", "Ctrl+Alt+A", "" })
        EXPECT_FALSE(UnusableHotKeyReason(TextToHotKey(key))) << key;
}

TEST(DialogRulesTest, KeyFilterDropsPrintableNonDigitsOnly)
{
    // Backspace, Tab, Return, Esc, Delete and Ctrl+V (22) are keys, not typing.
    for (char32_t c : { U'0', U'5', U'9', char32_t(8), U'\t', U'\r', char32_t(27), char32_t(127), char32_t(22) })
        EXPECT_TRUE(DigitKeyAllowed(c)) << unsigned(c);
    // Only ASCII digits count: U+0663, a digit in another script, is refused like any other
    // printable character.
    for (char32_t c : { U'a', U'-', U'+', U' ', U'.', U'\u0663' })
        EXPECT_FALSE(DigitKeyAllowed(c)) << unsigned(c);
}

} // namespace
} // namespace orv
