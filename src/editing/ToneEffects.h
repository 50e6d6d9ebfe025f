// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <cstddef>
#include <cstdint>

namespace orv {

// Per-pixel tone and colour routines on 24-bit bitmaps. Amounts are the
// effect methods' own arguments.

void InvertPixels(TBitmap& bitmap);
// Round(0.3 red + 0.59 green + 0.11 blue) in 64-bit-mantissa floating point.
uint8_t GrayValue(uint8_t red, uint8_t green, uint8_t blue);
void GrayScalePixels(TBitmap& bitmap);
void ContrastPixels(TBitmap& bitmap, int a);
void LightnessPixels(TBitmap& bitmap, int a);
void DarknessPixels(TBitmap& bitmap, int a);
void SaturationPixels(TBitmap& bitmap, int a);
// Source and destination have the same size; they may be the same bitmap.
void SolorizePixels(const TBitmap& source, TBitmap& dest, int t);
// A step of 0 would divide by zero: the image is copied unchanged.
void PosterizePixels(const TBitmap& source, TBitmap& dest, int a);
// Draws from RandomBelow in visiting order: blue, green, red per pixel.
void ColorNoisePixels(TBitmap& bitmap, int a);
// One draw per pixel, added to all three channels.
void MonoNoisePixels(TBitmap& bitmap, int a);

// A 256-entry channel table applied to every channel of every pixel, or to
// n bytes of a row.
void ApplyChannelTable(TBitmap& bitmap, const uint8_t table[256]);
void ApplyChannelTable(uint8_t* bytes, size_t n, const uint8_t table[256]);

} // namespace orv
