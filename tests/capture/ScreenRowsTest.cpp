// SPDX-License-Identifier: MIT
#include "capture/ScreenRows.h"

#include "formats/Picture.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orv {
namespace {

// Odd sizes, so that strips never divide the picture evenly.
constexpr int kWidth = 61, kHeight = 47;
// Room for 5 rows of 32-bit pixels and a little more: strips of 5 rows.
size_t StripBytes(const TRect& r) { return 5 * size_t(r.Width()) * 4 + 3; }

// Reference crop for the expected rows. TRect is Left, Top, Right, Bottom, and pixels off the
// screen are black.
TBitmap Cut(const TBitmap& screen, TRect r)
{
    TBitmap out(r.Width(), r.Height());
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            const int sx = r.Left + x, sy = r.Top + y;
            const bool inside = sx >= 0 && sy >= 0 && sx < screen.Width() && sy < screen.Height();
            out.SetPixel(x, y, inside ? screen.Pixel(sx, sy) : clBlack);
        }
    return out;
}

// Copies Width×3 bytes per row because rows come as 24-bit pixels. When upwards is set, the last
// row is read first, so strips are entered from the bottom.
TBitmap Collect(ScreenRows& rows, bool upwards)
{
    TBitmap out(rows.Width(), rows.Height());
    for (int i = 0; i < rows.Height(); ++i) {
        const int y = upwards ? rows.Height() - 1 - i : i;
        std::memcpy(out.Scanline(y), rows.Row(y), size_t(rows.Width()) * 3);
    }
    return out;
}

TEST(ScreenRows, RowsComeStripByStripInEitherDirection)
{
    test::ScriptedScreen screen(test::Gradient(kWidth, kHeight));
    const struct {
        const char* name;
        TRect rect;
    } cases[] = {
        {"the whole screen", {0, 0, kWidth, kHeight}},
        {"a region inside", {3, 4, 40, 33}},
        {"a region reaching off every edge, black there", {-5, -7, kWidth + 4, kHeight + 9}},
        {"a region lower than one strip", {10, 10, 20, 13}},
    };
    for (const auto& c : cases) {
        for (bool upwards : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (upwards ? ", bottom-up" : ", top-down"));
            // Cases traced: 47 rows give 10 strips, {3,4,40,33} gives 29 rows and 6 strips, the
            // off-edge rect gives 63 rows and 13 strips, and {10,10,20,13} gives 3 rows and a
            // single strip.
            ScreenRows rows(screen, c.rect, StripBytes(c.rect));
            EXPECT_EQ(rows.Format(), PixelFormat::pf24bit);
            EXPECT_TRUE(Collect(rows, upwards).SameImage(Cut(screen.image, c.rect)));
            // This is the number of rows rounded up to a multiple of five, divided by five.
            const int strips = (c.rect.Height() + 4) / 5;
            // Reading bottom-up must not re-read a strip for each row; later rows in the same
            // strip come from the strip already read.
            EXPECT_EQ(rows.StripsRead(), strips) << "each strip is read once";
        }
    }
}

TEST(ScreenRows, StripStepsSeeEachStripAtItsPlaceOnTheScreen)
{
    test::ScriptedScreen screen(test::Gradient(kWidth, kHeight));
    const TRect rect{2, 3, 50, 40};
    ScreenRows rows(screen, rect, StripBytes(rect));
    // Marks screen pixel (20, 30) white, whichever strip holds it.
    std::vector<TPoint> origins;
    // Each step receives the strip bitmap and its top-left screen position. Whatever the step
    // writes into the strip shows up in the rows.
    rows.AddStripStep([&](TBitmap& strip, TPoint origin) {
        origins.push_back(origin);
        EXPECT_EQ(strip.Width(), rect.Width());
        const int y = 30 - origin.Y;
        if (y >= 0 && y < strip.Height())
            strip.SetPixel(20 - origin.X, y, clWhite);
    });
    int allRead = 0;
    rows.WhenAllRead([&] { ++allRead; });
    TBitmap expected = Cut(screen.image, rect);
    // Screen pixel (20, 30) minus the rect's origin (2, 3) gives (18, 27) in the collected image.
    expected.SetPixel(18, 27, clWhite);
    TBitmap got = Collect(rows, true);
    EXPECT_TRUE(got.SameImage(expected));
    EXPECT_EQ(allRead, 1);
    // Bottom-up: the strips end at the rows asked, the top one is clamped.
    ASSERT_EQ(origins.size(), 8u);
    EXPECT_EQ(origins.front().Y, 3 + 37 - 5);
    EXPECT_EQ(origins.back().Y, 3);
    EXPECT_EQ(origins.back().X, 2);
}

TEST(ScreenRows, TheLastStripIsWhatEndsTheRead)
{
    test::ScriptedScreen screen(test::Gradient(kWidth, kHeight));
    ScreenRows rows(screen, {0, 0, kWidth, kHeight}, StripBytes({0, 0, kWidth, kHeight}));
    int allRead = 0;
    rows.WhenAllRead([&] { ++allRead; });
    // Rows 0–41 lie in the strips starting at rows 0 to 40, nine of the ten. Only Row(46) reads
    // the strip starting at row 45, which ends the read.
    for (int y = 0; y + 5 < kHeight; ++y)
        rows.Row(y);
    EXPECT_EQ(allRead, 0);
    rows.Row(kHeight - 1);
    EXPECT_EQ(allRead, 1);
    rows.Row(0);
    rows.Row(kHeight - 1);
    // Reading rows again after everything was read does not fire the callback a second time.
    EXPECT_EQ(allRead, 1) << "once";
}

TEST(ScreenRows, AFailedReadIsBlackNotTheStripBefore)
{
    // A screen whose reads fail after the first leave the target alone.
    class FailingScreen final : public IScreen {
    public:
        TSize ScreenSize() override { return {8, 8}; }
        PixelFormat DisplayFormat() override { return PixelFormat::pf24bit; }
        WindowHandle DesktopWindow() override { return 1; }
        WindowHandle ForegroundWindow() override { return 1; }
        WindowHandle WindowFromPoint(TPoint) override { return 1; }
        TPoint CursorPos() override { return {}; }
        TRect WindowRect(WindowHandle) override { return {0, 0, 8, 8}; }
        void CopyRect(int, int, TBitmap& target) override
        {
            // Only the first copy paints the target white. Later copies return without writing.
            if (reads++ == 0)
                for (int y = 0; y < target.Height(); ++y)
                    for (int x = 0; x < target.Width(); ++x)
                        target.SetPixel(x, y, clWhite);
        }
        bool IsPaletteDevice() override { return false; }
        std::vector<RGBQuad> SystemPalette() override { return {}; }
        int reads = 0;
    } screen;
    // 128 bytes hold exactly 4 rows of 8 32-bit pixels, so row 4 begins the second strip. Its
    // failed read must come out black (0x00), not the white left over from the first strip.
    ScreenRows rows(screen, {0, 0, 8, 8}, 8 * 4 * 4);
    EXPECT_EQ(rows.Row(0)[0], 0xFF);
    EXPECT_EQ(rows.Row(4)[0], 0x00);
}

TEST(ScreenRows, EveryFormatWritesTheSameFileAsFromTheWholeBitmap)
{
    test::ScriptedScreen screen(test::Gradient(kWidth, kHeight));
    const TRect rect{1, 2, 58, 45};
    const TBitmap whole = Cut(screen.image, rect);
    test::TempDir dir;
    for (const char* ext : {"bmp", "jpg", "tif", "pcx", "png"}) {
        SCOPED_TRACE(ext);
        const std::string fromRows = dir / (std::string("rows.") + ext), fromBitmap = dir / (std::string("b.") + ext);
        ScreenRows rows(screen, rect, StripBytes(rect));
        SavePicture(rows, fromRows);
        SavePicture(whole, fromBitmap);
        // For every format, saving straight from the rows must produce a file byte-for-byte
        // identical to saving the cropped 57×43 bitmap.
        EXPECT_EQ(ReadWholeFile(fromRows), ReadWholeFile(fromBitmap));
    }
}

} // namespace
} // namespace orv
