// SPDX-License-Identifier: MIT
#include "capture/CursorBlend.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

using test::Gradient;

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// A 3 x 2 cursor: opaque red, half-covering white (premultiplied 128), clear;
// opaque black, a quarter-covering blue, clear.
CursorImage SmallCursor(TPoint origin)
{
    return { 3, 2, origin,
        { Argb(255, 255, 0, 0), Argb(128, 128, 128, 128), 0, Argb(255, 0, 0, 0), Argb(64, 0, 0, 64), 0 } };
}

TBitmap Filled(int w, int h, TColor c, PixelFormat f = PixelFormat::pf24bit)
{
    TBitmap b(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, c);
    return b;
}

TEST(CursorBlend, PremultipliedOverAtTheCursorsScreenPosition)
{
    for (PixelFormat f : { PixelFormat::pf24bit, PixelFormat::pf32bit, PixelFormat::pf16bit }) {
        // The frame's top-left pixel was screen (100, 50); the cursor's top
        // left is screen (102, 51), so frame (2, 1).
        TBitmap frame = Filled(6, 4, RGB(0, 100, 200), f);
        const TBitmap before = frame;
        BlendCursor(frame, { 100, 50 }, SmallCursor({ 102, 51 }));
        const TColor under = before.Pixel(0, 0);
        auto over = [&](int part, int alpha, int channel) { return part + (channel * (255 - alpha) + 127) / 255; };
        EXPECT_EQ(frame.Pixel(2, 1), RGB(255, 0, 0)) << int(f);
        // 5-6-5 pixels lose the low bits of a partial blend; the shape still shows.
        if (f != PixelFormat::pf16bit) {
            EXPECT_EQ(frame.Pixel(3, 1),
                RGB(over(128, 128, GetRValue(under)), over(128, 128, GetGValue(under)),
                    over(128, 128, GetBValue(under))))
                << int(f);
        }
        EXPECT_EQ(frame.Pixel(4, 1), under) << "clear pixels leave the frame";
        EXPECT_EQ(frame.Pixel(2, 2), RGB(0, 0, 0)) << int(f);
        if (f != PixelFormat::pf16bit) {
            EXPECT_EQ(frame.Pixel(3, 2),
                RGB(over(0, 64, GetRValue(under)), over(0, 64, GetGValue(under)), over(64, 64, GetBValue(under))))
                << int(f);
        }
        // Nothing outside the cursor's 3 x 2 pixels changes.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                if (x < 2 || x > 3 || y < 1 || y > 2) {
                    EXPECT_EQ(frame.Pixel(x, y), under) << x << "," << y;
                }
    }
}

// The cursor hanging over each edge, or wholly outside: only the part over
// the frame is drawn, and nothing is written outside the frame's rows.
TEST(CursorBlend, ClipsAtTheFramesEdges)
{
    struct Case {
        const char* name;
        TPoint cursorOnScreen;
        TPoint redAt; // in the frame; x < 0 when the red pixel is off the frame
    } cases[] = {
        { "over the left edge", { 9, 21 }, { -1, 0 } },
        { "over the top edge", { 12, 19 }, { -1, 0 } },
        { "over the right edge", { 14, 21 }, { 4, 1 } },
        { "over the bottom edge", { 11, 24 }, { 1, 4 } },
        { "left of the frame", { 0, 21 }, { -1, 0 } },
        { "below the frame", { 11, 40 }, { -1, 0 } },
    };
    for (const Case& c : cases) {
        // A 5 x 5 frame at screen (10, 20) inside a guard band of 2 pixels.
        TBitmap guarded = Filled(9, 9, RGB(1, 2, 3));
        PixelRows rows { guarded.Scanline(2) + 2 * 3, std::ptrdiff_t(guarded.Stride()), 3 };
        BlendCursor(rows, { 10, 20, 15, 25 }, SmallCursor(c.cursorOnScreen));
        int changedOutside = 0, changedInside = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool inside = x >= 2 && x < 7 && y >= 2 && y < 7;
                if (guarded.Pixel(x, y) != RGB(1, 2, 3))
                    ++(inside ? changedInside : changedOutside);
            }
        EXPECT_EQ(changedOutside, 0) << c.name;
        if (c.redAt.X >= 0) {
            EXPECT_EQ(guarded.Pixel(c.redAt.X + 2, c.redAt.Y + 2), RGB(255, 0, 0)) << c.name;
        }
        const TPoint o = c.cursorOnScreen;
        const bool overlaps = o.X < 15 && o.X + 3 > 10 && o.Y < 25 && o.Y + 2 > 20;
        EXPECT_EQ(changedInside > 0, overlaps) << c.name;
    }
}

// Strips of any height, top-down or bottom-up, give the frame blended whole.
TEST(CursorBlend, StripByStripEqualsWholeFrame)
{
    const TBitmap screen = Gradient(47, 33, PixelFormat::pf32bit);
    // A 16 x 16 cursor with soft edges, straddling strip boundaries.
    CursorImage cursor { 16, 16, { 20, 5 }, {} };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t a = uint32_t((x + y) * 8);
            cursor.argb.push_back(Argb(a, a * 3 / 4, a / 2, a / 4));
        }
    TBitmap whole = screen;
    BlendCursor(whole, { 0, 0 }, cursor);
    for (int stripHeight : { 1, 4, 7, 33 }) {
        TBitmap strips = screen;
        for (int top = 0; top < strips.Height(); top += stripHeight) {
            const int bottom = std::min(top + stripHeight, strips.Height());
            BlendCursor({ strips.Scanline(top), std::ptrdiff_t(strips.Stride()), 4 }, { 0, top, 47, bottom }, cursor);
        }
        EXPECT_TRUE(strips.SameImage(whole)) << "strips of " << stripHeight;
    }
    // Bottom-up rows, as a BMP file holds them: the screen's top row is the
    // buffer's last, and the next row down lies one stride before it.
    auto flip = [](const TBitmap& b) {
        TBitmap f(b.Width(), b.Height(), b.Format());
        for (int y = 0; y < b.Height(); ++y)
            std::copy_n(b.Scanline(b.Height() - 1 - y), b.Stride(), f.Scanline(y));
        return f;
    };
    TBitmap upside = flip(screen);
    BlendCursor({ upside.Scanline(32), -std::ptrdiff_t(upside.Stride()), 4 }, { 0, 0, 47, 33 }, cursor);
    EXPECT_TRUE(flip(upside).SameImage(whole));
}

} // namespace
} // namespace orv
