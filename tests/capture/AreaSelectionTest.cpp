// SPDX-License-Identifier: MIT
#include "capture/AreaSelection.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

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
    EXPECT_EQ(MagnifierPosition({100, 100}, overlay, panel), (TPoint{1780, 902}));
    EXPECT_EQ(MagnifierPosition({300, 100}, overlay, panel), (TPoint{8, 8}));
    EXPECT_EQ(MagnifierPosition({100, 300}, overlay, panel), (TPoint{8, 8}));
    EXPECT_EQ(NormalizedSelection({20, 30}, {10, 10}), (TRect{10, 10, 20, 30}));
    EXPECT_EQ(NormalizedSelection({10, 10}, {20, 30}), (TRect{10, 10, 20, 30}));
}

} // namespace
} // namespace orv
