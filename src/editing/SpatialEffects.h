// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/Canvas.h"

#include <cstdint>

namespace orv {

// Neighbourhood and position routines on 24-bit bitmaps. Those marked in
// place let pixels already renewed feed the later ones, in visiting order.

// In place. Amounts of 0 or less change nothing. Where the mirrored row or
// column would be row H or column W (amount at least the height or width),
// the last row or column is read instead.
void SplitBlurPixels(TBitmap& bitmap, int a);
// SplitBlurPixels(3), n + 1 times; nothing for n < 0.
void GaussianBlurPixels(TBitmap& bitmap, int n);
// In place over the rectangle with the corners p and q (inclusive, in any
// order), limited to rows 1..H-2 and columns 1..W-2.
void AntiAliasPixels(TBitmap& bitmap, TPoint p, TPoint q);
void AntiAliasPixels(TBitmap& bitmap);
// In place.
void EmbossPixels(TBitmap& bitmap);
void MosaicPixels(TBitmap& bitmap, int s);

// The fixed 256-colour palette of trace (the 8-bit default palette: a
// 6 x 6 x 6 colour cube, then a 40-step grey ramp) and the nearest entry of
// it by squared distance, the lower index winning ties.
uint8_t TracePaletteIndex(uint8_t red, uint8_t green, uint8_t blue);
void TracePixels(TBitmap& bitmap, int passes);

// Bilinear shrink with 15-bit weights into target, which has its size already.
void SmoothShrink(const TBitmap& source, TBitmap& target);
// The tiles are made from the unchanged image before any is drawn, so the
// routine can draw over its own source.
void TilePixels(TBitmap& bitmap, int a);

uint8_t SplitLightCurve(uint8_t v);
void SplitLightPixels(TBitmap& bitmap, int count);

// Darkens by a, then blackens everything but the inside of the ellipse
// inscribed in rect (right and bottom exclusive, corners in any order). A
// pixel lies in the ellipse when its centre does; the outline is the ring of
// ellipse pixels with a 4-neighbour outside it.
void SpotLightPixels(TBitmap& bitmap, int a, const TRect& rect);

} // namespace orv
