// SPDX-License-Identifier: MIT
#include "editing/ResizeModel.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ResizeModel, OpensAtTheImageSize)
{
    ResizeModel m;
    m.Open(640, 480);
    EXPECT_EQ(m.Percent(), 100);
    EXPECT_EQ(m.Width(), 640);
    EXPECT_EQ(m.Height(), 480);
    EXPECT_EQ(m.MaxWidth(), 7040);
    EXPECT_EQ(m.WidthDigits(), 4);
    EXPECT_EQ(m.MaxHeight(), 5280);
}

TEST(ResizeModel, TrackBarMapsToPercent)
{
    struct Case {
        int position, percent, width;
    };
    // Width and height pull each other onto the kept ratio, so 99 % of 640
    // (633.6) settles at 633 once the height (475.2 -> 475) has answered.
    const Case cases[] = {{150, 600, 3840}, {99, 99, 633}, {101, 110, 704}, {1, 1, 7}, {200, 1100, 7040}};
    for (const Case& c : cases) {
        ResizeModel m;
        m.Open(640, 480);
        m.SetTrackBar(c.position);
        EXPECT_EQ(m.Percent(), c.percent) << c.position;
        EXPECT_EQ(m.Width(), c.width) << c.position;
        EXPECT_EQ(m.TrackBar(), c.position) << "the percentage maps back onto the same position";
    }
}

TEST(ResizeModel, KeptRatioCouplesWidthAndHeight)
{
    ResizeModel m;
    m.Open(640, 480);
    m.SetWidth(320);
    EXPECT_EQ(m.Height(), 240);
    m.SetKeepRatio(false);
    EXPECT_FALSE(m.PercentEnabled());
    m.SetWidth(100);
    EXPECT_EQ(m.Height(), 240) << "without the lock the height stays";
    m.SetKeepRatio(true);
    EXPECT_EQ(m.Height(), 75) << "locking again derives the height from the width";
}

TEST(ResizeModel, TheTypedBoxKeepsEachKeystroke)
{
    // Each key sets the box; the other box follows and never pulls it back
    // (30 once gave a height of 22, which turned the width into 29).
    struct Case {
        const char* name;
        int baseW, baseH;
        bool width;
        int keys[3];
        int w, h;
    };
    const Case cases[] = {
        {"width 300 of 600 x 450", 600, 450, true, {3, 30, 300}, 300, 225},
        {"height 300 of 600 x 450", 600, 450, false, {3, 30, 300}, 400, 300},
        {"width 101 of 640 x 480", 640, 480, true, {1, 10, 101}, 101, 76},
    };
    for (const Case& c : cases) {
        ResizeModel m;
        m.Open(c.baseW, c.baseH);
        for (int v : c.keys) {
            c.width ? m.SetWidth(v) : m.SetHeight(v);
            EXPECT_EQ(c.width ? m.Width() : m.Height(), v) << c.name;
        }
        EXPECT_EQ(m.Width(), c.w) << c.name;
        EXPECT_EQ(m.Height(), c.h) << c.name;
    }
}

TEST(ResizeModel, TypedPercentCanBePulledToANeighbour)
{
    ResizeModel m;
    m.Open(640, 480);
    m.SetTrackBar(50);
    m.SetPercent(105);
    EXPECT_EQ(m.Percent(), 100) << "the track bar lands on 100, which sets 100 %";
    EXPECT_EQ(m.Width(), 640);

    ResizeModel n;
    n.Open(640, 480);
    n.SetPercent(105);
    EXPECT_EQ(n.Percent(), 105) << "with the track bar already at 100 the value stays";
    EXPECT_EQ(n.Width(), 672);

    n.SetPercentText("12x");
    EXPECT_EQ(n.Percent(), 105) << "unreadable text is ignored";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// 9 / 100 in the 64-bit-mantissa format lies a hair above 0.09, so 9 % of
// 650 lands just above 58.5 and rounds up; in double it lands below and
// would give 58.
TEST(ResizeModel, PercentArithmeticUsesTheWideFormat)
{
    ResizeModel m;
    m.Open(650, 10);
    m.SetKeepRatio(false);
    m.SetPercent(9);
    EXPECT_EQ(m.Width(), 59);
}

} // namespace
} // namespace orv
