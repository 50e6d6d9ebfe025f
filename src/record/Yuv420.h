// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

// Bytes of a yuv420p picture of an even size: the luma plane, then the two
// chroma planes of a quarter of its size each, rows packed.
inline size_t Yuv420Bytes(int width, int height)
{
    return size_t(width) * size_t(height) * 3 / 2;
}

// Converts screen pixels (blue, green, red, unused) to yuv420p, BT.601 in
// the limited range that H.264 and VP9 players assume; each chroma sample
// is the average of its 2 x 2 block. `outWidth` and `outHeight` are even and
// at most one more than the picture's: the extra column or row repeats the
// edge. Done in the grab thread, so that a queued frame takes 1.5 bytes a
// pixel instead of 4.
void BgrxToYuv420(const uint8_t* pixels, ptrdiff_t stride, int width, int height, int outWidth, int outHeight,
                  uint8_t* planes);

} // namespace orv
