// SPDX-License-Identifier: MIT
#include "record/Yuv420.h"

namespace orv {

namespace {

inline uint8_t Luma(int r, int g, int b)
{
    return uint8_t(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
}

// From the sums of four pixels' components.
inline uint8_t ChromaU(int r4, int g4, int b4)
{
    return uint8_t(((-38 * r4 - 74 * g4 + 112 * b4 + 512) >> 10) + 128);
}

inline uint8_t ChromaV(int r4, int g4, int b4)
{
    return uint8_t(((112 * r4 - 94 * g4 - 18 * b4 + 512) >> 10) + 128);
}

// One pair of output rows from two source rows; `pairs` whole column pairs,
// then the odd last column paired with itself.
void RowPair(const uint8_t* top, const uint8_t* bottom, int pairs, bool oddColumn, uint8_t* y0, uint8_t* y1,
             uint8_t* u, uint8_t* v)
{
    for (int i = 0; i < pairs; ++i) {
        const uint8_t* a = top + 8 * i;
        const uint8_t* b = bottom + 8 * i;
        y0[2 * i] = Luma(a[2], a[1], a[0]);
        y0[2 * i + 1] = Luma(a[6], a[5], a[4]);
        y1[2 * i] = Luma(b[2], b[1], b[0]);
        y1[2 * i + 1] = Luma(b[6], b[5], b[4]);
        const int r = a[2] + a[6] + b[2] + b[6], g = a[1] + a[5] + b[1] + b[5], bl = a[0] + a[4] + b[0] + b[4];
        u[i] = ChromaU(r, g, bl);
        v[i] = ChromaV(r, g, bl);
    }
    if (oddColumn) {
        const uint8_t* a = top + 8 * pairs;
        const uint8_t* b = bottom + 8 * pairs;
        y0[2 * pairs] = y0[2 * pairs + 1] = Luma(a[2], a[1], a[0]);
        y1[2 * pairs] = y1[2 * pairs + 1] = Luma(b[2], b[1], b[0]);
        const int r = 2 * (a[2] + b[2]), g = 2 * (a[1] + b[1]), bl = 2 * (a[0] + b[0]);
        u[pairs] = ChromaU(r, g, bl);
        v[pairs] = ChromaV(r, g, bl);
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
    for (int row = 0; row < outHeight / 2; ++row) {
        const int r0 = 2 * row < height ? 2 * row : height - 1;
        const int r1 = 2 * row + 1 < height ? 2 * row + 1 : height - 1;
        RowPair(pixels + r0 * stride, pixels + r1 * stride, pairs, oddColumn, y + size_t(2 * row) * size_t(outWidth),
                y + size_t(2 * row + 1) * size_t(outWidth), u + size_t(row) * size_t(outWidth / 2),
                v + size_t(row) * size_t(outWidth / 2));
    }
}

} // namespace orv
