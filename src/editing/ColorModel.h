// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

namespace orv {

// Hue, luminance and saturation in 0..240 to a colour, in the integer model
// of the classic colour dialog.
TColor HlsToRgb(int hue, int luminance, int saturation);

// The colour selector's spectrum: hue left to right, saturation falling from
// full at the top, all at one luminance.
TBitmap Spectrum(int width, int height, int luminance);

// An optimised palette of at most `colours` entries (median cut) and the
// image mapped onto it with Floyd-Steinberg error diffusion, in the indexed
// format of that many colours (2, 16 or 256).
TBitmap ReduceColors(const TBitmap& source, int colours);

} // namespace orv
