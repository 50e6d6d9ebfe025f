// SPDX-License-Identifier: MIT
#include "editing/SpatialEffects.h"

#include "editing/EffectReference.h"
#include "editing/ToneEffects.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace orv {
namespace {

using test::Chan;

// A grey image from rows of values.
TBitmap Grey(std::initializer_list<std::initializer_list<int>> rows)
{
    // The width is taken from the first row, so every row must be the same length.
    TBitmap b(int(rows.begin()->size()), int(rows.size()));
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (int v : row)
            b.SetPixel(x++, y, RGB(uint8_t(v), uint8_t(v), uint8_t(v)));
        ++y;
    }
    return b;
}

// Reads the red channel only, which is enough for the grey pictures Grey builds.
std::vector<std::vector<int>> GreyValues(const TBitmap& b)
{
    std::vector<std::vector<int>> rows(size_t(b.Height()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            rows[size_t(y)].push_back(GetRValue(b.Pixel(x, y)));
    return rows;
}

using Rows = std::vector<std::vector<int>>;

TEST(SplitBlur, InPlaceOrderFeedsRenewedPixels)
{
    // Row 0 reads itself above (its left pixels already renewed); row 1 reads
    // the renewed row 0 above and itself below (row H - y).
    TBitmap b = Grey({{0, 100, 200}, {40, 80, 120}});
    SplitBlurPixels(b, 1);
    EXPECT_EQ(GreyValues(b), (Rows{{55, 103, 91}, {69, 83, 93}}));
}

TEST(SplitBlur, ZeroAndNegativeAmountsChangeNothing)
{
    const TBitmap original = test::RandomImage(9, 7, 4);
    for (int a : {0, -3}) {
        TBitmap b = original;
        SplitBlurPixels(b, a);
        EXPECT_TRUE(b.SameImage(original)) << a;
    }
}

TEST(SplitBlur, MatchesReferenceIncludingAmountsPastTheImage)
{
    // Amounts at and past the width and height reach row H and column W,
    // which read the last row and column.
    const int sizes[][2] = {{1, 1}, {2, 3}, {7, 5}, {47, 33}, {130, 20}};
    // Includes the largest int, which must not overflow the distance arithmetic.
    const int amounts[] = {1, 2, 3, 4, 5, 7, 20, 47, 200, 2147483647};
    for (const auto& s : sizes)
        for (int a : amounts) {
            TBitmap fast = test::RandomImage(s[0], s[1], uint32_t(a) + uint32_t(s[0]));
            TBitmap slow = fast;
            SplitBlurPixels(fast, a);
            test::RefSplitBlur(slow, a);
            EXPECT_TRUE(fast.SameImage(slow)) << s[0] << "x" << s[1] << " amount " << a;
        }
}

TEST(GaussianBlur, RunsSplitBlurOfThreeNPlusOneTimes)
{
    const TBitmap original = test::RandomImage(40, 30, 5);
    for (int n : {-1, 0, 2}) {
        TBitmap fast = original, slow = original;
        GaussianBlurPixels(fast, n);
        // Runs n + 1 times, so n = -1 runs nothing and the picture must stay unchanged.
        for (int i = 0; i <= n; ++i)
            test::RefSplitBlur(slow, 3);
        EXPECT_TRUE(fast.SameImage(slow)) << n;
    }
}

TEST(AntiAlias, LeftAndAboveNeighboursAreAlreadyRenewed)
{
    TBitmap b = Grey({{0, 0, 0, 0}, {0, 100, 200, 40}, {0, 0, 0, 0}});
    AntiAliasPixels(b);
    EXPECT_EQ(GreyValues(b), (Rows{{0, 0, 0, 0}, {0, 50, 22, 40}, {0, 0, 0, 0}}));
}

TEST(AntiAlias, MatchesReferenceAndKeepsSmallImages)
{
    // Each size is run three times in a row, so the in-place results feed the next run in both
    // versions alike.
    for (auto [w, h] : {std::pair{2, 2}, {3, 3}, {2, 9}, {47, 33}, {64, 5}}) {
        TBitmap fast = test::RandomImage(w, h, uint32_t(w * h));
        TBitmap slow = fast;
        for (int run = 0; run < 3; ++run) {
            AntiAliasPixels(fast);
            test::RefAntiAlias(slow);
        }
        EXPECT_TRUE(fast.SameImage(slow)) << w << "x" << h;
    }
    const TBitmap two = test::RandomImage(2, 2, 6);
    TBitmap b = two;
    AntiAliasPixels(b);
    // A 2 x 2 picture is expected to come back unchanged.
    EXPECT_TRUE(b.SameImage(two));
}

TEST(AntiAlias, RectangleCornersInAnyOrderAreLimitedToTheInside)
{
    const TBitmap original = test::RandomImage(10, 8, 7);
    TBitmap whole = original, corners = original;
    AntiAliasPixels(whole);
    // Corners given out of order and outside the picture must act like the whole picture.
    AntiAliasPixels(corners, {50, -4}, {-9, 30});
    EXPECT_TRUE(corners.SameImage(whole));
    TBitmap part = original;
    // Reversed corners 6,5 and 3,2 cover columns 3 to 6 on row 3: column 2 and 7 stay, column 4
    // changes.
    AntiAliasPixels(part, {6, 5}, {3, 2});
    EXPECT_EQ(part.Pixel(2, 3), original.Pixel(2, 3));
    EXPECT_EQ(part.Pixel(7, 3), original.Pixel(7, 3));
    EXPECT_NE(part.Pixel(4, 3), original.Pixel(4, 3));
}

TEST(Emboss, FlatGreyAndSmallImages)
{
    TBitmap flat(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            flat.SetPixel(x, y, RGB(128, 128, 128));
    EmbossPixels(flat);
    // A flat 128 grey gives 127 in the top-left three columns of the first three rows and stays
    // 128 elsewhere.
    EXPECT_EQ(GreyValues(flat), (Rows{{127, 127, 127, 128, 128, 128},
                                     {127, 127, 127, 128, 128, 128},
                                     {127, 127, 127, 128, 128, 128},
                                     {128, 128, 128, 128, 128, 128}}));
    const TBitmap three = test::RandomImage(3, 3, 8);
    TBitmap b = three;
    EmbossPixels(b);
    // A 3 x 3 picture is expected to come back unchanged.
    EXPECT_TRUE(b.SameImage(three));
}

TEST(Emboss, ReadsTheLowerRowBeforeItIsRenewed)
{
    // Row 0 at x = 0 reads (3, 1), which row 1 renews later: 7 columns needed.
    for (auto [w, h] : {std::pair{7, 2}, {4, 2}, {47, 33}}) {
        TBitmap fast = test::RandomImage(w, h, uint32_t(w + h));
        TBitmap slow = fast;
        for (int run = 0; run < 4; ++run) {
            EmbossPixels(fast);
            test::RefEmboss(slow);
        }
        EXPECT_TRUE(fast.SameImage(slow)) << w << "x" << h;
    }
}

TEST(Mosaic, BlocksTakeTheirTopLeftColour)
{
    TBitmap b = Grey({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    MosaicPixels(b, 2);
    // Block size 2 from the top left: the full block takes 1, the cut-off column 2 takes 3 from
    // row 0, and row 2 takes 7. Sizes of 1 or less change nothing; the largest int makes one
    // block.
    EXPECT_EQ(GreyValues(b), (Rows{{1, 1, 3}, {1, 1, 3}, {7, 7, 9}}));
    for (int s : {-4, 0, 1}) {
        TBitmap same = Grey({{1, 2}, {3, 4}});
        MosaicPixels(same, s);
        EXPECT_EQ(GreyValues(same), (Rows{{1, 2}, {3, 4}})) << s;
    }
    TBitmap huge = Grey({{1, 2}, {3, 4}});
    MosaicPixels(huge, 2147483647);
    EXPECT_EQ(GreyValues(huge), (Rows{{1, 1}, {1, 1}}));
}

TEST(Trace, PaletteIndexIsTheNearestEntry)
{
    // Against the bitmap's own brute-force nearest-colour reduction.
    // Random colours, and every channel sum (the grey choice depends on it
    // alone) in three orders.
    TBitmap colours = test::RandomImage(256, 64, 9);
    for (int sum = 0; sum <= 765; ++sum) {
        // Splits the sum greedily: 600 gives 255, 255, 90; the third order spreads it evenly, 600
        // giving 200, 200, 200.
        const uint8_t r = uint8_t(std::min(sum, 255)), g = uint8_t(std::min(sum - r, 255)), b = uint8_t(sum - r - g);
        colours.SetPixel(sum % 256, 1 + sum / 256, RGB(r, g, b));
        colours.SetPixel(sum % 256, 4 + sum / 256, RGB(b, r, g));
        colours.SetPixel(sum % 256, 7 + sum / 256, RGB(uint8_t(sum / 3), uint8_t((sum + 1) / 3), uint8_t((sum + 2) / 3)));
    }
    TBitmap index = colours;
    // The 8-bit conversion's own nearest-colour choice is the expected index for every pixel.
    index.SetPixelFormat(PixelFormat::pf8bit);
    for (int y = 0; y < colours.Height(); ++y)
        for (int x = 0; x < colours.Width(); ++x) {
            TColor c = colours.Pixel(x, y);
            ASSERT_EQ(TracePaletteIndex(GetRValue(c), GetGValue(c), GetBValue(c)), index.RawPixel(x, y))
                << x << "," << y;
        }
}

TEST(Trace, RedAndBlueHalves)
{
    auto halves = [] {
        TBitmap b(6, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                b.SetPixel(x, y, x < 3 ? clRed : clBlue);
        return b;
    };
    const TBitmap original = halves();
    for (int passes : {1, 2, 3}) {
        TBitmap b = halves();
        TracePixels(b, passes);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                // One pass blackens column 2 on rows 0 to 2; from two passes on, row 3 is
                // blackened too.
                const bool edge = x == 2 && (y < 3 || passes >= 2);
                EXPECT_EQ(b.Pixel(x, y), edge ? clBlack : original.Pixel(x, y))
                    << passes << " passes at " << x << "," << y;
            }
    }
    TBitmap none = halves();
    TracePixels(none, 0);
    EXPECT_TRUE(none.SameImage(original));
}

TEST(Trace, MatchesReferenceOnSmallAndNarrowImages)
{
    // A one-pixel-wide image compares with a missing column 1: no difference.
    for (auto [w, h] : {std::pair{1, 6}, {2, 5}, {3, 1}, {23, 17}, {64, 40}, {150, 60}})
        for (int passes : {1, 2, 4}) {
            for (const TBitmap& image : {test::BlobImage(w, h, uint32_t(w * 31 + h)), test::AreaImage(w, h, 5)}) {
                TBitmap fast = image, slow = image;
                TracePixels(fast, passes);
                test::RefTrace(slow, passes);
                EXPECT_TRUE(fast.SameImage(slow)) << w << "x" << h << " passes " << passes;
            }
        }
}

TEST(Tile, GridOfShrunkCopies)
{
    TBitmap b = test::RandomImage(100, 60, 10);
    const TBitmap original = b;
    TilePixels(b, 3);
    // 100 / 3 = 33 and 60 / 3 = 20, so tiles are 33 x 20; column 99 is left over and keeps its
    // original colour.
    TBitmap tile(33, 20);
    SmoothShrink(original, tile);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            TColor expected = x == 99 ? original.Pixel(x, y) : tile.Pixel(x % 33, y % 20);
            ASSERT_EQ(b.Pixel(x, y), expected) << x << "," << y;
        }
    for (auto [w, a] : {std::pair{14, 3}, {100, 0}, {100, -2}}) {
        TBitmap same = test::RandomImage(w, 60, 11);
        const TBitmap before = same;
        // Expected unchanged for a 14-wide picture with amount 3 and for amounts 0 and -2.
        TilePixels(same, a);
        EXPECT_TRUE(same.SameImage(before)) << w << " wide, amount " << a;
    }
}

TEST(SmoothShrink, WeightsAddUpAndOnePixelWideSourcesStayInside)
{
    TBitmap flat(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            flat.SetPixel(x, y, RGB(200, 10, 255));
    TBitmap small(4, 3);
    SmoothShrink(flat, small);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(small.Pixel(x, y), RGB(200, 10, 255));
    TBitmap column = Grey({{10}, {20}, {30}, {40}});
    TBitmap out(3, 2);
    // One source column stretched over three: every output column is equal.
    SmoothShrink(column, out);
    // ys = 3 * 32768 / 2: rows 0 and 1.5 (half of 20, half of 30).
    EXPECT_EQ(GreyValues(out), (Rows{{10, 10, 10}, {25, 25, 25}}));
}

TEST(SplitLight, CurveAndRepeatedRuns)
{
    // Sample points of the curve; 0 and 255 map onto themselves.
    const std::pair<int, int> once[] = {{0, 0}, {10, 16}, {50, 77}, {100, 147}, {128, 181}, {200, 241}, {255, 255}};
    for (auto [in, out] : once)
        EXPECT_EQ(SplitLightCurve(uint8_t(in)), out) << in;
    TBitmap b = Grey({{10, 128, 0, 255}});
    SplitLightPixels(b, 2);
    // Two runs: 10 goes to 16, then to 25; 128 goes to 181, then to 229; 0 and 255 stay.
    EXPECT_EQ(GreyValues(b), (Rows{{25, 229, 0, 255}}));
    for (int count : {-1, 0}) {
        TBitmap same = Grey({{10, 128}});
        SplitLightPixels(same, count);
        EXPECT_EQ(GreyValues(same), (Rows{{10, 128}})) << count;
    }
    // Many runs: the same as running the curve that many times.
    TBitmap many = Grey({{1, 2, 10, 100}});
    // Compared with 300 applications of the curve, so the check relies on every value having
    // stopped changing by then.
    SplitLightPixels(many, 1000000);
    for (int x = 0; x < 4; ++x) {
        uint8_t v = uint8_t(GreyValues(Grey({{1, 2, 10, 100}}))[0][size_t(x)]);
        for (int i = 0; i < 300; ++i)
            v = SplitLightCurve(v);
        EXPECT_EQ(GreyValues(many)[0][size_t(x)], v);
    }
}

TEST(SpotLight, DarkensInsideTheCircleAndBlackensTheRest)
{
    TBitmap b = test::RandomImage(45, 40, 12);
    const TBitmap original = b;
    // The rectangle 10..30 gives a circle centred at 20,20 with radius 10, measured from pixel
    // centres. Inside 8.5 each channel loses v * 10 / 255, e.g. 200 becomes 193; the ring between
    // 8.5 and 10 is not checked here.
    SpotLightPixels(b, 10, TRect{10, 10, 30, 30});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 45; ++x) {
            const double dx = x + 0.5 - 20, dy = y + 0.5 - 20;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 10) {
                ASSERT_EQ(b.Pixel(x, y), clBlack) << x << "," << y;
            } else if (d < 8.5) {
                for (int c = 0; c < 3; ++c) {
                    const int v = Chan(const_cast<TBitmap&>(original), x, y, c);
                    ASSERT_EQ(Chan(b, x, y, c), v - (v * 10) / 255) << x << "," << y;
                }
            }
        }
    // The outline: the leftmost pixel in the circle's middle row is black.
    EXPECT_EQ(b.Pixel(10, 19), clBlack);
    EXPECT_NE(b.Pixel(11, 19), clBlack);
    TBitmap reversed = original;
    // Swapped corners must give the same circle.
    SpotLightPixels(reversed, 10, TRect{30, 30, 10, 10});
    EXPECT_TRUE(reversed.SameImage(b));
}

TEST(SpotLight, EmptyOrOutsideRectangleGivesBlack)
{
    // Amount 0 with an empty rectangle, one far past the picture and one left of it: every pixel
    // is expected black.
    for (TRect r : {TRect{0, 0, 0, 0}, TRect{500, 500, 600, 600}, TRect{-100, 5, -40, 30}}) {
        TBitmap b = test::RandomImage(20, 20, 13);
        SpotLightPixels(b, 0, r);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(b.Pixel(x, y), clBlack);
    }
}

} // namespace
} // namespace orv
