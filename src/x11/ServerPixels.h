// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

// How a display server lays out the pixels of a grab.
struct ServerPixelLayout {
    int bitsPerPixel = 32; // 8, 16, 24 or 32
    bool msbFirst = false; // byte order of a pixel
    // Colour masks of a true-colour visual; all 0 on a palette visual.
    uint32_t redMask = 0xFF0000, greenMask = 0x00FF00, blueMask = 0x0000FF;
    // Colours of the pixel values on a palette visual.
    std::vector<RGBQuad> colormap;

    bool IsIndexed() const { return redMask == 0 && greenMask == 0 && blueMask == 0; }
};

// The bitmap format that holds a layout's pixels without loss.
PixelFormat NativeFormat(const ServerPixelLayout& layout);

// Copies `width` x `height` server pixels into `target` at (dx, dy),
// converting to the target's format. A palette target gets the colormap as
// its palette when the layout is indexed.
void ConvertServerPixels(const uint8_t* src, size_t srcStride, int width, int height, const ServerPixelLayout& layout,
                         TBitmap& target, int dx, int dy);

} // namespace orv
