// SPDX-License-Identifier: MIT
#include "services/Screen.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Corners are left, top, right, bottom. The 1280 x 960 window at 1400,600 overlaps the first area
// by 520 x 480 and the second by 760 x 480, so it lands on the second: slid right to x 1920, and
// up until its bottom meets 1080, giving top 120.
TEST(FitPlacement, RememberedPlacementsLandOnAScreen)
{
    // Two 1920 x 1080 monitors side by side; the first keeps 30 pixels for a panel.
    const std::vector<TRect> areas = {{0, 30, 1920, 1080}, {1920, 0, 3840, 1080}};
    struct Case {
        const char* name;
        TRect stored;
        // nullopt means no area can take the stored rectangle, whether it lies off every area or
        // has zero width.
        std::optional<TRect> placed;
    } cases[] = {
        {"inside: unchanged", {100, 100, 900, 700}, TRect{100, 100, 900, 700}},
        {"hanging off the bottom right: moved in", {1400, 600, 2680, 1560}, TRect{1920, 120, 3200, 1080}},
        {"mostly on the first: stays there", {1000, 100, 2100, 500}, TRect{820, 100, 1920, 500}},
        {"larger than the screen: shrunk", {-50, 0, 2000, 1200}, TRect{0, 30, 1920, 1080}},
        {"above the panel: moved below it", {10, 0, 410, 300}, TRect{10, 30, 410, 330}},
        {"on no screen", {5000, 5000, 5400, 5300}, std::nullopt},
        {"empty", {10, 10, 10, 300}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPlacement(c.stored, areas), c.placed) << c.name;
}

} // namespace
} // namespace orv
