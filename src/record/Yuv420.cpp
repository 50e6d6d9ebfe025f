// SPDX-License-Identifier: MIT
#include "record/Yuv420.h"

#include <cstring>

namespace orv {

namespace {

// Pixels as 32-bit words: blue in the low byte, then green, then red. Plain
// loops over words, one plane at a time, with sums that fit 16 bits (SSE2
// multiplies no wider lanes), are what the compiler vectorises.
// The rows are bytes: words are read with memcpy, which compiles to a load.
inline uint32_t Pixel(const uint8_t* row, int i)
{
    uint32_t p;
    std::memcpy(&p, row + 4 * i, 4);
    return p;
}

inline uint16_t Red(uint32_t p) { return uint16_t((p >> 16) & 0xFF); }
inline uint16_t Green(uint32_t p) { return uint16_t((p >> 8) & 0xFF); }
inline uint16_t Blue(uint32_t p) { return uint16_t(p & 0xFF); }

void LumaRow(const uint8_t* from, int width, uint8_t* y)
{
    for (int i = 0; i < width; ++i) {
        const uint32_t p = Pixel(from, i);
        // At most 220 x 255 + 128: within 16 bits.
        const uint16_t sum = uint16_t(66 * Red(p) + 129 * Green(p) + 25 * Blue(p) + 128);
        y[i] = uint8_t((sum >> 8) + 16);
    }
}

// Chroma of `pairs` 2 x 2 blocks from two rows, from the block's mean
// colour; offset by 128 << 8 so that the sums stay positive and in 16 bits.
void ChromaRow(const uint8_t* top, const uint8_t* bottom, int pairs, uint8_t* u, uint8_t* v)
{
    for (int i = 0; i < pairs; ++i) {
        const uint32_t a = Pixel(top, 2 * i), b = Pixel(top, 2 * i + 1), c = Pixel(bottom, 2 * i),
                       d = Pixel(bottom, 2 * i + 1);
        const uint16_t r = uint16_t((Red(a) + Red(b) + Red(c) + Red(d) + 2) >> 2);
        const uint16_t g = uint16_t((Green(a) + Green(b) + Green(c) + Green(d) + 2) >> 2);
        const uint16_t bl = uint16_t((Blue(a) + Blue(b) + Blue(c) + Blue(d) + 2) >> 2);
        u[i] = uint8_t(uint16_t(112 * bl + (128 << 8) + 128 - 38 * r - 74 * g) >> 8);
        v[i] = uint8_t(uint16_t(112 * r + (128 << 8) + 128 - 94 * g - 18 * bl) >> 8);
    }
}

} // namespace

void BgrxToYuv420(const uint8_t* pixels, ptrdiff_t stride, int width, int height, int outWidth, int outHeight,
                  uint8_t* planes)
{
    uint8_t* y = planes;
    uint8_t* u = y + size_t(outWidth) * size_t(outHeight);
    uint8_t* v = u + size_t(outWidth / 2) * size_t(outHeight / 2);
    const int pairs = width / 2;
    const bool oddColumn = outWidth > 2 * pairs;
    auto row = [&](int r) { return pixels + ptrdiff_t(r < height ? r : height - 1) * stride; };
    for (int r = 0; r < outHeight; ++r) {
        uint8_t* out = y + size_t(r) * size_t(outWidth);
        LumaRow(row(r), width, out);
        if (outWidth > width)
            out[width] = out[width - 1];
    }
    for (int r = 0; r < outHeight / 2; ++r) {
        const uint8_t* top = row(2 * r);
        const uint8_t* bottom = row(2 * r + 1);
        uint8_t* uo = u + size_t(r) * size_t(outWidth / 2);
        uint8_t* vo = v + size_t(r) * size_t(outWidth / 2);
        ChromaRow(top, bottom, pairs, uo, vo);
        if (oddColumn) {
            // The last column paired with its own copy.
            uint8_t edge[16];
            for (int k = 0; k < 4; ++k)
                std::memcpy(edge + 4 * k, (k < 2 ? top : bottom) + 4 * (width - 1), 4);
            ChromaRow(edge, edge + 8, 1, uo + pairs, vo + pairs);
        }
    }
}

} // namespace orv
