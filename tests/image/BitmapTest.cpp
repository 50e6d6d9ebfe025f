// SPDX-License-Identifier: MIT
#include "image/Bitmap.h"

#include "base/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Each expected stride is the row's bit count rounded up to a multiple of four bytes: 47 one-bit
// pixels take 6 bytes and pad to 8, 3 four-bit pixels take 2 bytes and pad to 4, and 47 24-bit
// pixels take 141 bytes and pad to 144.
TEST(Bitmap, RowsArePaddedToFourBytes)
{
    struct Case {
        const char* name;
        int width;
        PixelFormat format;
        size_t stride;
    };
    const Case cases[] = {
        {"1-bit 47 pixels", 47, PixelFormat::pf1bit, 8},
        {"4-bit 3 pixels", 3, PixelFormat::pf4bit, 4},
        {"8-bit 5 pixels", 5, PixelFormat::pf8bit, 8},
        {"16-bit 3 pixels", 3, PixelFormat::pf16bit, 8},
        {"24-bit 47 pixels", 47, PixelFormat::pf24bit, 144},
        {"32-bit 1 pixel", 1, PixelFormat::pf32bit, 4},
    };
    for (const Case& c : cases) {
        TBitmap b(c.width, 2, c.format);
        EXPECT_EQ(b.Stride(), c.stride) << c.name;
        // With two rows, the pointer gap between them checks a second time that Scanline steps by
        // Stride.
        EXPECT_EQ(b.Scanline(1) - b.Scanline(0), ptrdiff_t(c.stride)) << c.name;
    }
}

TEST(Bitmap, CopiesAreDeep)
{
    TBitmap a = test::RedFOnBlue();
    TBitmap b = a;
    b.SetPixel(0, 0, clLime);
    EXPECT_EQ(a.Pixel(0, 0), clRed);
    EXPECT_EQ(b.Pixel(0, 0), clLime);
    // After the move, the source must be empty rather than share the pixels.
    TBitmap moved = std::move(b);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(moved.Pixel(0, 0), clLime);
}

TEST(Bitmap, ConversionsKeepColoursThatTheTargetHolds)
{
    TBitmap f = test::RedFOnBlue();
    // Each pass converts a copy down to the target format and back to 24 bits. SameImage holds
    // only if every colour of RedFOnBlue survives the smaller format.
    for (PixelFormat to : {PixelFormat::pf32bit, PixelFormat::pf16bit, PixelFormat::pf8bit, PixelFormat::pf4bit}) {
        TBitmap c = f;
        c.SetPixelFormat(to);
        EXPECT_EQ(c.Format(), to);
        c.SetPixelFormat(PixelFormat::pf24bit);
        EXPECT_TRUE(c.SameImage(f)) << "through " << BitsPerPixel(to) << " bits";
    }
    TBitmap mono = f;
    mono.SetPixelFormat(PixelFormat::pf1bit);
    EXPECT_EQ(mono.Pixel(0, 0), clBlack) << "pure red is nearer black than white";

    TBitmap wide = test::Gradient(47, 33);
    TBitmap grey = wide;
    grey.SetPixelFormat(PixelFormat::pf16bit);
    // In 5-6-5 the red and blue channels drop three low bits, so no channel can be off by more
    // than 7.
    EXPECT_LE(test::MaxChannelDiff(grey, wide), 7) << "5-6-5 keeps the top bits";
}

TEST(Bitmap, SubByteFormatsPackLeftPixelHigh)
{
    TBitmap b(3, 1, PixelFormat::pf4bit);
    // Pixels 0 and 1 share the first byte, high nibble first, which gives 0xA5. The third pixel
    // starts the second byte in its high nibble.
    b.SetRawPixel(0, 0, 0xA);
    b.SetRawPixel(1, 0, 0x5);
    b.SetRawPixel(2, 0, 0xF);
    EXPECT_EQ(b.Scanline(0)[0], 0xA5);
    EXPECT_EQ(b.Scanline(0)[1], 0xF0);
    TBitmap m(9, 1, PixelFormat::pf1bit);
    // Pixel 8 is the ninth bit, so it lands in the top bit of the second byte.
    m.SetRawPixel(0, 0, 1);
    m.SetRawPixel(8, 0, 1);
    EXPECT_EQ(m.Scanline(0)[0], 0x80);
    EXPECT_EQ(m.Scanline(0)[1], 0x80);
}

TEST(Bitmap, RefusesBadSizesAndPalettes)
{
    EXPECT_THROW(TBitmap(-1, 5), Error);
    TBitmap rgb(2, 2);
    EXPECT_THROW(rgb.SetPalette({}), Error);
    EXPECT_THROW(PixelFormatFromBits(12), Error);
    TBitmap pal(2, 2, PixelFormat::pf8bit);
    pal.SetPalette({{1, 2, 3, 0}});
    // A one-entry palette on an 8-bit bitmap is grown to 256 entries.
    EXPECT_EQ(pal.Palette().size(), 256u) << "short palettes are filled up";
}

} // namespace
} // namespace orv
