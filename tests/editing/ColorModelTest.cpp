// SPDX-License-Identifier: MIT
#include "editing/ColorModel.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace orv {
namespace {

TEST(HlsToRgb, ClassicColourDialogModel)
{
    struct Case {
        const char* name;
        int h, l, s;
        TColor rgb;
    };
    // Hue, luminance and saturation run on a 0 to 240 scale. Hue 80 is a third of the way round,
    // and 240 wraps to red. Half luminance with no saturation gives 127, not 128.
    const Case cases[] = {
        {"red", 0, 120, 240, RGB(255, 0, 0)},
        {"green", 80, 120, 240, RGB(0, 255, 0)},
        {"blue", 160, 120, 240, RGB(0, 0, 255)},
        {"grey without saturation", 40, 120, 0, RGB(127, 127, 127)},
        {"full luminance is white", 40, 240, 240, clWhite},
        {"no luminance is black", 200, 0, 240, clBlack},
        {"hue wraps past 240", 240, 120, 240, RGB(255, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HlsToRgb(c.h, c.l, c.s), c.rgb) << c.name;
}

TEST(Spectrum, HueAcrossSaturationDown)
{
    // Hue goes across and saturation down at fixed luminance 120. By the test's numbers, (12, 9)
    // has hue 12 x 240 / 24 = 120 and saturation 240 - 9 x 240 / 10 = 24.
    TBitmap s = Spectrum(24, 10, 120);
    EXPECT_EQ(s.Pixel(0, 0), HlsToRgb(0, 120, 240));
    EXPECT_EQ(s.Pixel(12, 9), HlsToRgb(120, 120, 24));
}

TEST(ReduceColors, KeepsFewColoursExactlyAndFitsTheFormat)
{
    TBitmap three(5, 3);
    const TColor colours[] = {clRed, clBlue, RGB(10, 200, 30)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            three.SetPixel(x, y, colours[(x + y) % 3]);
    // Three colours fit a 16-colour palette, so the result is 4-bit and every pixel keeps its
    // exact colour.
    TBitmap r = ReduceColors(three, 16);
    EXPECT_EQ(r.Format(), PixelFormat::pf4bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(r.Pixel(x, y), three.Pixel(x, y)) << x << "," << y;

    TBitmap g = test::Gradient(33, 17);
    // Two colours give 1-bit pixels with a two-entry palette, and 256 give 8-bit pixels.
    TBitmap mono = ReduceColors(g, 2);
    EXPECT_EQ(mono.Format(), PixelFormat::pf1bit);
    EXPECT_EQ(mono.Palette().size(), 2u);
    TBitmap many = ReduceColors(g, 256);
    EXPECT_EQ(many.Format(), PixelFormat::pf8bit);
    std::set<uint32_t> used;
    for (int y = 0; y < many.Height(); ++y)
        for (int x = 0; x < many.Width(); ++x)
            used.insert(many.RawPixel(x, y));
    EXPECT_GT(used.size(), 16u) << "an optimised palette uses many entries on a gradient";
}

} // namespace
} // namespace orv
