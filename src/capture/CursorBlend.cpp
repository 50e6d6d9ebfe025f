// SPDX-License-Identifier: MIT
#include "capture/CursorBlend.h"

#include <algorithm>

namespace orv {

namespace {

// x / 255 rounded, exact for x up to 255 * 255.
inline uint32_t Div255(uint32_t x)
{
    // Rounded division by 255 without a divide. For example, 65025 becomes 65153; adding 65153 >>
    // 8 = 254 gives 65407, and shifting that right by 8 gives 255.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Premultiplied "over": the cursor's channel plus what shows through.
inline uint8_t Over(uint32_t cursorChannel, uint8_t below, uint32_t alpha)
{
    // The clamp keeps the sum in a byte when a cursor channel exceeds its alpha.
    return uint8_t(std::min<uint32_t>(255, cursorChannel + Div255(below * (255 - alpha))));
}

// The cursor's pixels that fall inside `onScreen`, as a rectangle of the screen.
TRect Overlap(const TRect& onScreen, const CursorImage& c)
{
    // With no overlap the rectangle is empty or inverted, and the loops below then run zero times.
    TRect r { std::max(onScreen.Left, c.origin.X), std::max(onScreen.Top, c.origin.Y),
        std::min(onScreen.Right, c.origin.X + c.width), std::min(onScreen.Bottom, c.origin.Y + c.height) };
    return r;
}

} // namespace

void BlendCursor(const PixelRows& rows, const TRect& onScreen, const CursorImage& c)
{
    // Cursor data shorter than width x height, or a pixel size other than 3 or 4 bytes, is left
    // unblended.
    if (c.argb.size() < size_t(c.width) * size_t(c.height) || (rows.bytesPerPixel != 3 && rows.bytesPerPixel != 4))
        return;
    const TRect r = Overlap(onScreen, c);
    for (int y = r.Top; y < r.Bottom; ++y) {
        // Rows are indexed from onScreen.Top, so a strip can be passed with its own rectangle.
        uint8_t* row = rows.first + std::ptrdiff_t(y - onScreen.Top) * rows.stride;
        const uint32_t* src = c.argb.data() + size_t(y - c.origin.Y) * size_t(c.width);
        for (int x = r.Left; x < r.Right; ++x) {
            const uint32_t p = src[x - c.origin.X];
            const uint32_t a = p >> 24;
            // Only fully transparent black pixels are skipped. A zero-alpha pixel with colour
            // still adds that colour to what is below.
            if (a == 0 && (p & 0xFFFFFF) == 0)
                continue;
            uint8_t* d = row + size_t(x - onScreen.Left) * size_t(rows.bytesPerPixel);
            // The lowest byte of the ARGB value is blue, which matches the rows' blue-first byte
            // order.
            d[0] = Over(p & 0xFF, d[0], a);
            d[1] = Over((p >> 8) & 0xFF, d[1], a);
            d[2] = Over((p >> 16) & 0xFF, d[2], a);
        }
    }
}

void BlendCursor(TBitmap& image, TPoint origin, const CursorImage& c)
{
    if (image.Empty())
        return;
    const TRect onScreen { origin.X, origin.Y, origin.X + image.Width(), origin.Y + image.Height() };
    if (image.Format() == PixelFormat::pf24bit || image.Format() == PixelFormat::pf32bit) {
        BlendCursor({ image.Scanline(0), std::ptrdiff_t(image.Stride()), image.BitsPerPixel() / 8 }, onScreen, c);
        return;
    }
    // Palette and 16-bit grabs: blend through a 24-bit copy of the pixels the
    // cursor covers.
    const TRect r = Overlap(onScreen, c);
    // A cursor entirely outside the image leaves it untouched.
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    TBitmap patch(r.Width(), r.Height(), PixelFormat::pf24bit);
    // Only the covered pixels are copied out to the 24-bit patch, blended there at screen
    // rectangle r, and then written back.
    for (int y = 0; y < patch.Height(); ++y)
        for (int x = 0; x < patch.Width(); ++x)
            patch.SetPixel(x, y, image.Pixel(r.Left - origin.X + x, r.Top - origin.Y + y));
    BlendCursor({ patch.Scanline(0), std::ptrdiff_t(patch.Stride()), 3 }, r, c);
    for (int y = 0; y < patch.Height(); ++y)
        for (int x = 0; x < patch.Width(); ++x)
            image.SetPixel(r.Left - origin.X + x, r.Top - origin.Y + y, patch.Pixel(x, y));
}

} // namespace orv
