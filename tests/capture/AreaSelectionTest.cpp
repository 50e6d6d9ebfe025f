// SPDX-License-Identifier: MIT
#include "capture/AreaSelection.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Drawing a 4 x 3 rectangle visits 14 edge points. The colour follows a repeating pattern of five
// white points then three red ones, starting after the phase shift. Tick moves BandPhase from 128
// to 32, then after two more ticks to 2, and a fourth tick wraps it back to 128.
TEST(MarchingBand, FiveWhiteThenThreeRedAcrossTheEdges)
{
    MarchingBand band;
    std::string seen;
    band.Draw({0, 0}, {4, 3}, [&](int, int, bool red) { seen += red ? 'R' : 'w'; });
    // 4 + 3 + 4 + 3 points; the first point already shifts the phase 128 to 1.
    EXPECT_EQ(seen, "wwwwwRRRwwwwwR");
    band.Tick();
    EXPECT_EQ(band.BandPhase, 32);
    band.Tick();
    band.Tick();
    EXPECT_EQ(band.BandPhase, 2);
    band.Tick();
    EXPECT_EQ(band.BandPhase, 128);
}

TEST(AreaSelection, MagnifierAvoidsThePointerAndSelectionsNormalise)
{
    const TSize overlay{1920, 1080}, panel{132, 170};
    // A pointer near the top-left corner pushes the panel to the bottom right, keeping an 8-pixel
    // margin: 1920 - 132 - 8 = 1780 and 1080 - 170 - 8 = 902. A pointer 300 away on either axis
    // leaves the panel at (8, 8).
    EXPECT_EQ(MagnifierPosition({100, 100}, overlay, panel), (TPoint{1780, 902}));
    EXPECT_EQ(MagnifierPosition({300, 100}, overlay, panel), (TPoint{8, 8}));
    EXPECT_EQ(MagnifierPosition({100, 300}, overlay, panel), (TPoint{8, 8}));
    // NormalizedSelection orders the two corners, so dragging in either direction gives the same
    // rectangle.
    EXPECT_EQ(NormalizedSelection({20, 30}, {10, 10}), (TRect{10, 10, 20, 30}));
    EXPECT_EQ(NormalizedSelection({10, 10}, {20, 30}), (TRect{10, 10, 20, 30}));
}

// A 1280 x 1024 monitor beside a smaller one placed lower: the panel follows
// the pointer's monitor and never lands where no monitor is.
TEST(AreaSelection, MagnifierStaysOnThePointersMonitor)
{
    const TSize panel{132, 170};
    // A covers 0..1280 x 0..1024, and B covers 1280..1920 x 300..780.
    const std::vector<MonitorInfo> monitors = {{"A", {0, 0, 1280, 1024}}, {"B", {1280, 300, 1920, 780}}};
    struct Case {
        const char* name;
        TPoint pointer;
        TPoint expected;
    } cases[] = {
        {"near A's corner: A's bottom right", {100, 100}, {1140, 846}},
        {"elsewhere on A: A's top left", {700, 600}, {8, 8}},
        {"near B's corner: B's bottom right", {1300, 320}, {1780, 602}},
        {"elsewhere on B: B's top left", {1700, 700}, {1288, 308}},
        {"above B, on no monitor: the nearest, B", {1700, 100}, {1288, 308}},
    };
    // For the pointer at (1300, 320) on B, the panel goes to (1920 - 140, 780 - 178) = (1780,
    // 602). B's top left plus the margin is (1288, 308).
    for (const Case& c : cases)
        EXPECT_EQ(MagnifierPosition(c.pointer, monitors, panel), c.expected) << c.name;
    // One monitor filling the screen keeps the single-screen rule.
    const std::vector<MonitorInfo> one = {{"screen", {0, 0, 1920, 1080}}};
    // With a single monitor the size of the overlay, the monitor-list overload must agree with the
    // size overload.
    for (TPoint p : {TPoint{100, 100}, TPoint{300, 100}, TPoint{100, 300}})
        EXPECT_EQ(MagnifierPosition(p, one, panel), MagnifierPosition(p, TSize{1920, 1080}, panel));
}

// ToDevice computes origin + (logical - origin) * scale. For the second monitor this gives 1920 +
// 50 * 2 = 2020 and 10 * 2 = 20. In the 1.25 and 1.5 cases, the quotient times the scale can land
// a hair below the integer, so those cases also test how the result is rounded.
TEST(AreaSelection, ScaledDisplaysMapToDevicePixels)
{
    struct Case {
        const char* name;
        ScreenScale scale;
        double x, y;
        TPoint device;
    } cases[] = {
        {"unscaled", {{0, 0}, 1}, 401, 33, {401, 33}},
        {"scale 2", {{0, 0}, 2}, 200, 160, {400, 320}},
        {"scale 1.25, an odd device pixel", {{0, 0}, 1.25}, 801 / 1.25, 3 / 1.25, {801, 3}},
        {"scale 1.5", {{0, 0}, 1.5}, 1919 / 1.5, 1079 / 1.5, {1919, 1079}},
        {"second monitor at 1920: its origin is not scaled", {{1920, 0}, 2}, 1920 + 50, 10, {2020, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.scale.ToDevice(c.x, c.y), c.device) << c.name;

    EXPECT_EQ((ScreenScale{{0, 0}, 2}).ToLogical({0, 0, 1920, 1080}), (TRect{0, 0, 960, 540}));
    // 1366 / 1.5 = 910.67 becomes 911, so the logical rectangle rounds its far edge outward and
    // still covers the whole device rectangle.
    EXPECT_EQ((ScreenScale{{0, 0}, 1.5}).ToLogical({0, 0, 1366, 768}), (TRect{0, 0, 911, 512})) << "covers the edge";
    // Logical x is origin + (device - origin) / scale. Device 0 maps to 1920 - 960 = 960, and
    // device 3840 maps to 1920 + 960 = 2880.
    EXPECT_EQ((ScreenScale{{1920, 0}, 2}).ToLogical({0, 0, 3840, 1080}), (TRect{960, 0, 2880, 540}));
}

} // namespace
} // namespace orv
