// SPDX-License-Identifier: MIT
#include "x11/ServerPixels.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// One parameter row: the layout and the bytes of a single server pixel, the bitmap format it is
// written into, the colour that must be read back, and the format NativeFormat must report for
// that layout.
struct Case {
    const char* name;
    ServerPixelLayout layout;
    std::vector<uint8_t> pixel; // one server pixel as bytes
    PixelFormat target;
    TColor expected;
    PixelFormat native;
};

// Builds a layout from bits per pixel, byte order and the three channel masks, leaving every other
// field of ServerPixelLayout at its default.
ServerPixelLayout Layout(int bpp, bool msb, uint32_t r, uint32_t g, uint32_t b)
{
    ServerPixelLayout l;
    l.bitsPerPixel = bpp;
    l.msbFirst = msb;
    l.redMask = r;
    l.greenMask = g;
    l.blueMask = b;
    return l;
}

// An 8-bit indexed layout with zero masks and a 256-entry colormap in which only entry 7 is set;
// the palette cases send index 7 and expect RGB(30, 20, 10) from the entry {10, 20, 30, 0}, so the
// entry holds its channels in the reverse of RGB's argument order.
ServerPixelLayout Indexed()
{
    ServerPixelLayout l = Layout(8, false, 0, 0, 0);
    l.colormap.resize(256);
    l.colormap[7] = {10, 20, 30, 0};
    return l;
}

class ServerPixelsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ServerPixelsTest, ConvertsOnePixelBesideUntouchedNeighbours)
{
    const Case& c = GetParam();
    // The native format may differ from the target: a 32-bit layout converted into a 24-bit bitmap
    // still reports pf32bit.
    EXPECT_EQ(NativeFormat(c.layout), c.native);
    TBitmap target(3, 2, c.target);
    // A 1 x 1 source written at (1, 1) of a 3 x 2 bitmap, so the pixels on either side of it in
    // the same row can be checked.
    ConvertServerPixels(c.pixel.data(), c.pixel.size(), 1, 1, c.layout, target, 1, 1);
    EXPECT_EQ(target.Pixel(1, 1), c.expected);
    // Pixel (0, 0) is never written, so it holds the bitmap's initial value and any stray write
    // beside the target shows as a difference.
    EXPECT_EQ(target.Pixel(0, 1), target.Pixel(0, 0)) << "the pixel to the left is not written";
    EXPECT_EQ(target.Pixel(2, 1), target.Pixel(0, 0)) << "the pixel to the right is not written";
}

// Red 0x12, green 0x34, blue 0x56 in the layouts servers use.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ServerPixelsTest,
    ::testing::Values(
        Case{"depth24_32bpp_to_32", Layout(32, false, 0xFF0000, 0xFF00, 0xFF), {0x56, 0x34, 0x12, 0}, PixelFormat::pf32bit,
             RGB(0x12, 0x34, 0x56), PixelFormat::pf32bit},
        Case{"depth24_32bpp_packed_to_24", Layout(32, false, 0xFF0000, 0xFF00, 0xFF), {0x56, 0x34, 0x12, 0},
             PixelFormat::pf24bit, RGB(0x12, 0x34, 0x56), PixelFormat::pf32bit},
        Case{"depth24_24bpp", Layout(24, false, 0xFF0000, 0xFF00, 0xFF), {0x56, 0x34, 0x12}, PixelFormat::pf24bit,
             RGB(0x12, 0x34, 0x56), PixelFormat::pf24bit},
        Case{"msb_first_32bpp", Layout(32, true, 0xFF0000, 0xFF00, 0xFF), {0, 0x12, 0x34, 0x56}, PixelFormat::pf24bit,
             RGB(0x12, 0x34, 0x56), PixelFormat::pf24bit},
        Case{"red_and_blue_swapped", Layout(32, false, 0xFF, 0xFF00, 0xFF0000), {0x12, 0x34, 0x56, 0},
             PixelFormat::pf24bit, RGB(0x12, 0x34, 0x56), PixelFormat::pf24bit},
        // 5-6-5 red 2, green 13, blue 10 widens by repeating the top bits.
        Case{"depth16_565", Layout(16, false, 0xF800, 0x07E0, 0x001F), {0xAA, 0x11}, PixelFormat::pf24bit,
             RGB(0x10, 0x34, 0x52), PixelFormat::pf16bit},
        Case{"depth15_555", Layout(16, false, 0x7C00, 0x03E0, 0x001F), {0x4A, 0x08}, PixelFormat::pf24bit,
             RGB(0x10, 0x10, 0x52), PixelFormat::pf24bit},
        Case{"palette_to_8bit", Indexed(), {7}, PixelFormat::pf8bit, RGB(30, 20, 10), PixelFormat::pf8bit},
        Case{"palette_to_24bit", Indexed(), {7}, PixelFormat::pf24bit, RGB(30, 20, 10), PixelFormat::pf8bit}),
    [](const auto& info) { return std::string(info.param.name); });

// 21 pixels are five groups of four plus a tail of one, so both paths of the packing run.
TEST(ServerPixelsPacking, WideRowsPackTo24BitsWithoutTouchingThePadding)
{
    // 21 pixels: the fast groups of four and a tail.
    const int w = 21;
    std::vector<uint8_t> row(size_t(w) * 4);
    for (int x = 0; x < w; ++x) {
        row[size_t(x) * 4] = uint8_t(x);
        row[size_t(x) * 4 + 1] = uint8_t(100 + x);
        row[size_t(x) * 4 + 2] = uint8_t(200 + x);
        // The fourth byte of each source pixel is 0xEE and must not reach the output.
        row[size_t(x) * 4 + 3] = 0xEE;
    }
    TBitmap target(w, 1, PixelFormat::pf24bit);
    // The last byte of the row's stride is marked so the check after the conversion shows it was
    // left alone.
    target.Scanline(0)[target.Stride() - 1] = 0x77;
    // A default-constructed layout; the expected colours show the bytes x, 100 + x and 200 + x
    // being read as blue, green and red, with the fourth byte dropped.
    ConvertServerPixels(row.data(), row.size(), w, 1, ServerPixelLayout{}, target, 0, 0);
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(target.Pixel(x, 0), RGB(uint8_t(200 + x), uint8_t(100 + x), uint8_t(x))) << x;
    EXPECT_EQ(target.Scanline(0)[target.Stride() - 1], 0x77);
}

} // namespace
} // namespace orv
