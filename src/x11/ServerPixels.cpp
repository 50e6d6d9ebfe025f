// SPDX-License-Identifier: MIT
#include "x11/ServerPixels.h"

#include <immintrin.h>

#include <bit>
#include <cstring>

namespace orv {

namespace {

// Matches little-endian pixels with blue, green and red at byte offsets 0, 1 and 2, the B,G,R
// order the bitmap keeps. The bit depth is not tested here, so each caller checks it, and the test
// serves 24- and 32-bit layouts alike.
bool IsStandard32(const ServerPixelLayout& l)
{
    return !l.msbFirst && l.redMask == 0xFF0000 && l.greenMask == 0xFF00 && l.blueMask == 0xFF;
}

// Matches little-endian 5-6-5 pixels, which a pf16bit bitmap stores unchanged, so
// ConvertServerPixels copies their rows whole.
bool Is565(const ServerPixelLayout& l)
{
    return l.bitsPerPixel == 16 && !l.msbFirst && l.redMask == 0xF800 && l.greenMask == 0x07E0 && l.blueMask == 0x001F;
}

// Four 32-bit pixels become twelve B,G,R bytes with one byte shuffle; each
// 16-byte store reaches 4 bytes into the next group, so the groups near the
// end of the row go the slow way and nothing past the row is written.
__attribute__((target("ssse3"))) int Pack32To24Ssse3(const uint8_t* s, uint8_t* d, int width)
{
    // Takes bytes 0 to 2 of each of the four pixels into the first twelve bytes. The -1 entries
    // zero the last four, which the next group's store then overwrites.
    const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    // Each store ends 16 bytes past d, that is 16/3 pixels, so a group runs only while six pixels
    // remain. With a width of 10, the groups at 0 and 4 run, the second writing bytes 12 to 27 of
    // 30, and 8 is returned.
    for (; x + 6 <= width; x += 4, s += 16, d += 12)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), order));
    return x;
}

// Four 32-bit pixels become twelve B,G,R bytes with three word stores.
void Pack32To24(const uint8_t* s, uint8_t* d, int width)
{
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    int x = 0;
    if (ssse3) {
        x = Pack32To24Ssse3(s, d, width);
        s += 4 * x;
        d += 3 * x;
    }
    for (; x + 4 <= width; x += 4, s += 16, d += 12) {
        uint32_t p[4];
        std::memcpy(p, s, 16);
        // On this little-endian target the three words hold B0 G0 R0 B1, G1 R1 B2 G2 and R2 B3 G3
        // R3, with each pixel's fourth byte dropped.
        uint32_t w[3] = {(p[0] & 0xFFFFFF) | (p[1] << 24), ((p[1] >> 8) & 0xFFFF) | (p[2] << 16),
                         ((p[2] >> 16) & 0xFF) | (p[3] << 8)};
        std::memcpy(d, w, 12);
    }
    // The last zero to three pixels, a byte at a time.
    for (; x < width; ++x, s += 4, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

// One colour channel scaled to 8 bits by repeating its bits, as 5-6-5 pixels are read elsewhere.
uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8)
        return uint8_t(v >> (bits - 8));
    uint32_t out = 0;
    // The value is repeated until eight bits or more are filled, then the surplus low bits are
    // dropped. A 5-bit 22 (10110) makes 1011010110, shifted right by 10 - 8 = 2 to 181 (10110101),
    // and a 5-bit 31 gives 255.
    for (int filled = 0; filled < 8; filled += bits)
        out = (out << bits) | v;
    return uint8_t(out >> ((8 + bits - 1) / bits * bits - 8));
}

uint32_t ReadPixel(const uint8_t* p, int bitsPerPixel, bool msbFirst)
{
    switch (bitsPerPixel) {
    case 8: return p[0];
    case 16: return msbFirst ? uint32_t(p[0] << 8 | p[1]) : uint32_t(p[1] << 8 | p[0]);
    case 24: return msbFirst ? uint32_t(p[0] << 16 | p[1] << 8 | p[2]) : uint32_t(p[2] << 16 | p[1] << 8 | p[0]);
    default:
        // The top byte is widened before its shift, because a byte of 128 or more shifted 24
        // places overflows an int.
        return msbFirst ? uint32_t(p[0]) << 24 | uint32_t(p[1] << 16 | p[2] << 8 | p[3])
                        : uint32_t(p[3]) << 24 | uint32_t(p[2] << 16 | p[1] << 8 | p[0]);
    }
}

} // namespace

// Palette layouts of up to 8 bits keep their indices and wider ones become 24-bit colour. 5-6-5
// stays 16-bit and the standard masks at 32 bits stay 32-bit. Every other true-colour layout, the
// standard 24-bit one included, goes to 24-bit.
PixelFormat NativeFormat(const ServerPixelLayout& layout)
{
    if (layout.IsIndexed())
        return layout.bitsPerPixel <= 8 ? PixelFormat::pf8bit : PixelFormat::pf24bit;
    if (Is565(layout))
        return PixelFormat::pf16bit;
    if (IsStandard32(layout) && layout.bitsPerPixel == 32)
        return PixelFormat::pf32bit;
    return PixelFormat::pf24bit;
}

void ConvertServerPixels(const uint8_t* src, size_t srcStride, int width, int height, const ServerPixelLayout& layout,
                         TBitmap& target, int dx, int dy)
{
    const PixelFormat tf = target.Format();
    const int bpp = layout.bitsPerPixel;
    const bool standard = IsStandard32(layout);
    if (layout.IsIndexed() && IsIndexed(tf) && !layout.colormap.empty())
        target.SetPalette(layout.colormap);

    for (int y = 0; y < height; ++y) {
        const uint8_t* s = src + size_t(y) * srcStride;
        uint8_t* row = target.Scanline(dy + y);
        // The branches before the per-pixel loop copy rows whose bytes already match the target's
        // format, each copy starting dx pixels into the target row.
        if (standard && bpp == 32 && tf == PixelFormat::pf32bit) {
            std::memcpy(row + size_t(dx) * 4, s, size_t(width) * 4);
        } else if (standard && bpp == 32 && tf == PixelFormat::pf24bit) {
            Pack32To24(s, row + size_t(dx) * 3, width);
        } else if (standard && bpp == 24 && tf == PixelFormat::pf24bit) {
            std::memcpy(row + size_t(dx) * 3, s, size_t(width) * 3);
        } else if (Is565(layout) && tf == PixelFormat::pf16bit) {
            std::memcpy(row + size_t(dx) * 2, s, size_t(width) * 2);
        } else if (layout.IsIndexed() && tf == PixelFormat::pf8bit && bpp == 8) {
            std::memcpy(row + dx, s, size_t(width));
        } else {
            // Any other pairing goes pixel by pixel through SetPixel, which converts the colour to
            // the target's format.
            const int step = bpp / 8;
            for (int x = 0; x < width; ++x, s += step) {
                uint32_t v = ReadPixel(s, bpp, layout.msbFirst);
                TColor c;
                if (layout.IsIndexed()) {
                    // An index past the colormap becomes the zeroed RGBQuad.
                    RGBQuad q = v < layout.colormap.size() ? layout.colormap[v] : RGBQuad{};
                    c = RGB(q.red, q.green, q.blue);
                } else {
                    c = RGB(Channel(v, layout.redMask), Channel(v, layout.greenMask), Channel(v, layout.blueMask));
                }
                target.SetPixel(dx + x, dy + y, c);
            }
        }
    }
}

} // namespace orv
