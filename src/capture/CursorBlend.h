// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/Canvas.h"
#include "services/Screen.h"

#include <cstddef>
#include <cstdint>

namespace orv {

// Rows of 3- or 4-byte pixels (blue, green, red, unused): `first` is the top
// row, `stride` the step to the next row down (negative for bottom-up data).
struct PixelRows {
    uint8_t* first = nullptr;
    std::ptrdiff_t stride = 0;
    int bytesPerPixel = 4;
};

// Lays the pointer's picture over the part of it that falls inside `onScreen`,
// the rectangle of the screen the rows hold. Any piece of a frame can be
// passed: blending a frame strip by strip gives the frame blended whole.
void BlendCursor(const PixelRows& rows, const TRect& onScreen, const CursorImage& cursor);

// The same for a whole bitmap whose top-left pixel was the screen's `origin`;
// formats other than 24 and 32 bits go pixel by pixel.
void BlendCursor(TBitmap& image, TPoint origin, const CursorImage& cursor);

} // namespace orv
