// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <cstdint>

namespace orv {

// Geometric warps from a 24-bit source into a 24-bit destination of the same
// size; every destination pixel is written. Real intermediates are 32-bit
// floats, each operation rounded to float.

// Bilinear sample with wrap-around at the edges; sx and sy must be finite.
void SampleWrapped(const TBitmap& source, float sx, float sy, uint8_t out[3]);
// atan(Y / X) with pi added for X < 0; +-pi/2 as floats for X = 0.
float PolarAngle(float y, float x);

// Where 1 - r / R is exactly 0 (r equals R) the pixel keeps its own colour.
void FishEyeWarp(const TBitmap& source, TBitmap& dest, int a);
// An amount of 0 copies the source: the turn would divide by zero.
void TwistWarp(const TBitmap& source, TBitmap& dest, int a);

} // namespace orv
