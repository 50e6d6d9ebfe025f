// SPDX-License-Identifier: MIT
#include "editing/WarpEffects.h"

#include "editing/EffectReference.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::Chan;

TEST(Warps, OnePixelImageIsUnchanged)
{
    const TBitmap one = test::RandomImage(1, 1, 20);
    for (int a : {1, 5, 201}) {
        TBitmap fish(1, 1), twist(1, 1);
        FishEyeWarp(one, fish, a);
        TwistWarp(one, twist, a);
        // With one pixel, every sample position wraps back onto that pixel for any amount.
        EXPECT_TRUE(fish.SameImage(one)) << a;
        EXPECT_TRUE(twist.SameImage(one)) << a;
    }
}

TEST(FishEye, CentreOfAnEvenImageKeepsItsColour)
{
    const TBitmap s = test::RandomImage(10, 8, 21);
    TBitmap d(10, 8);
    FishEyeWarp(s, d, 3);
    // (5, 4) is the centre of the 10 x 8 image.
    EXPECT_EQ(d.Pixel(5, 4), s.Pixel(5, 4));
}

TEST(FishEye, MagnifiesTowardsTheCentre)
{
    // Blue holds 2 x column: destination (60, 50) samples near (55.56, 50),
    // 110 x 0.444 + 112 x 0.556 = 111.1.
    TBitmap s(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            s.SetPixel(x, y, RGB(0, uint8_t(y), uint8_t(2 * x)));
    TBitmap d(100, 100);
    FishEyeWarp(s, d, 1);
    EXPECT_EQ(d.Pixel(60, 50), RGB(0, 50, 111));
}

TEST(FishEye, RadiusEqualToRKeepsThePixel)
{
    // W = 2, a = 1: R = 2, and (1, 6) and (1, 2) lie at r = 2 from (1, 4).
    const TBitmap s = test::RandomImage(2, 8, 22);
    TBitmap d(2, 8);
    FishEyeWarp(s, d, 1);
    EXPECT_EQ(d.Pixel(1, 6), s.Pixel(1, 6));
    EXPECT_EQ(d.Pixel(1, 2), s.Pixel(1, 2));
}

TEST(FishEye, ExtremeAmountsStayInsideTheImage)
{
    const TBitmap s = test::RandomImage(7, 30, 23);
    for (int a : {0, -1, -2147483647 - 1, 2147483647}) {
        TBitmap d(7, 30);
        // There is no expectation here: the test passes if the warp returns for zero, INT_MIN and
        // INT_MAX amounts.
        FishEyeWarp(s, d, a);
    }
}

TEST(Twist, HugeAmountIsAQuarterTurn)
{
    const TBitmap s = test::RandomImage(3, 3, 24);
    TBitmap d(3, 3);
    TwistWarp(s, d, 2147483647);
    // Corners move to the next corner and the centre (1, 1) stays put, which is a quarter turn
    // about the centre.
    EXPECT_EQ(d.Pixel(0, 0), s.Pixel(2, 0));
    EXPECT_EQ(d.Pixel(2, 0), s.Pixel(2, 2));
    EXPECT_EQ(d.Pixel(1, 1), s.Pixel(1, 1));
}

TEST(Twist, AmountZeroCopiesTheImage)
{
    const TBitmap s = test::RandomImage(9, 6, 25);
    TBitmap d(9, 6);
    TwistWarp(s, d, 0);
    EXPECT_TRUE(d.SameImage(s));
    // These amounts are only run, with no check on the result.
    for (int a : {1, -1, -2147483647 - 1})
        TwistWarp(s, d, a);
}

TEST(SampleWrapped, PositionsLeftAndAboveWrapAround)
{
    TBitmap s(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            s.SetPixel(x, y, RGB(uint8_t(40 * x), uint8_t(50 * y), 7));
    uint8_t out[3];
    // Truncation -1 maps to column W - 2 (weight 0.75) beside W - 1 (0.25).
    SampleWrapped(s, -1.75f, 0.0f, out);
    EXPECT_EQ(out[2], 130); // 0.75 x 120 + 0.25 x 160
    // Past the right edge: column W - 1 pairs with column 0.
    SampleWrapped(s, 4.5f, 1.0f, out);
    // 4.5 weights column 4 (red 160) and column 0 (red 0) by half each, giving 80. Row 1 gives
    // green 50.
    EXPECT_EQ(out[2], 80);
    EXPECT_EQ(out[1], 50);
    // Far away on both sides, as whole numbers past the int range.
    SampleWrapped(s, 1e20f, -3e12f, out);
    SampleWrapped(s, -1e30f, 7e9f, out);
}

TEST(PolarAngle, Quadrants)
{
    // Angles are not limited to (-pi, pi]: (-1, -1) gives 5pi/4. Both the origin and a negative
    // first argument on the axis give -pi/2.
    EXPECT_EQ(PolarAngle(1.0f, 0.0f), 1.5707964f);
    EXPECT_EQ(PolarAngle(0.0f, 0.0f), -1.5707964f);
    EXPECT_EQ(PolarAngle(-2.0f, 0.0f), -1.5707964f);
    EXPECT_FLOAT_EQ(PolarAngle(-1.0f, -1.0f), 3.9269908f);
    EXPECT_FLOAT_EQ(PolarAngle(1.0f, 1.0f), 0.78539819f);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST(Warps, MatchLiteralFloatReading)
{
    // Tall images reach r = R and far wrap-arounds; 200 rows use both threads.
    const int sizes[][2] = {{5, 3}, {16, 40}, {120, 200}, {301, 77}};
    for (const auto& size : sizes) {
        const TBitmap s = test::RandomImage(size[0], size[1], uint32_t(size[0] * size[1]));
        for (int a : {1, 2, 6, 11, 201, 57, -3, 100000}) {
            TBitmap fast(size[0], size[1]), slow(size[0], size[1]);
            FishEyeWarp(s, fast, a);
            test::RefFishEye(s, slow, a);
            EXPECT_TRUE(fast.SameImage(slow)) << "fish eye " << size[0] << "x" << size[1] << " amount " << a;
            // Twist reuses the fast and slow bitmaps, overwriting the fish-eye results just
            // compared.
            TwistWarp(s, fast, a);
            test::RefTwist(s, slow, a);
            EXPECT_TRUE(fast.SameImage(slow)) << "twist " << size[0] << "x" << size[1] << " amount " << a;
        }
    }
}

} // namespace
} // namespace orv
