// SPDX-License-Identifier: MIT
#include "settings/ScreenCastToken.h"
#include "settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ScreenCastToken, ANewTokenReplacesTheOldAndNoneForgetsIt)
{
    test::TempDir dir;
    const std::string path = dir / "Orvandel.ini";
    // A missing file reads as an empty token.
    EXPECT_EQ(LoadScreenCastToken(path), "");
    // Nothing to forget writes no file.
    EXPECT_TRUE(SaveScreenCastToken(path, ""));
    EXPECT_FALSE(std::filesystem::exists(path));
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
        // Another value is stored first, to show below that saving and clearing the token leave it
        // in place.
        store.WriteString("Input", "Desktop", "1");
    }
    // Each save replaces the previous token rather than adding a second one.
    ASSERT_TRUE(SaveScreenCastToken(path, "a1"));
    ASSERT_TRUE(SaveScreenCastToken(path, "b2"));
    EXPECT_EQ(LoadScreenCastToken(path), "b2");
    // Saving an empty token removes the stored one, which then loads as empty.
    ASSERT_TRUE(SaveScreenCastToken(path, ""));
    EXPECT_EQ(LoadScreenCastToken(path), "");
    // The other settings stay.
    SettingsStore store(path);
    ASSERT_TRUE(store.OpenKey(SettingsKeyPath, false));
    EXPECT_EQ(store.ReadString("Input", "Desktop", ""), "1");
}

} // namespace
} // namespace orv
