// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <cstdint>
#include <vector>

namespace orv {

// A picture's rows handed to a writer one at a time, so that a picture can
// be written without ever existing whole (a screen read in strips).
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual PixelFormat Format() const = 0;
    // 2, 16 or 256 entries for indexed formats, empty otherwise.
    virtual const std::vector<RGBQuad>& Palette() const = 0;
    // Row y (0 is the top) laid out as a TBitmap row of Format(); valid until
    // the next call. Writers ask top-down or bottom-up, one row after another.
    virtual const uint8_t* Row(int y) = 0;

    bool Empty() const { return Width() == 0 || Height() == 0; }
    size_t Stride() const { return TBitmap::StrideFor(Width(), Format()); }
};

// The rows of a bitmap, read in place.
class BitmapRows final : public RowSource {
public:
    explicit BitmapRows(const TBitmap& bitmap) : bitmap_(bitmap) {}
    int Width() const override { return bitmap_.Width(); }
    int Height() const override { return bitmap_.Height(); }
    PixelFormat Format() const override { return bitmap_.Format(); }
    const std::vector<RGBQuad>& Palette() const override { return bitmap_.Palette(); }
    const uint8_t* Row(int y) override { return bitmap_.Scanline(y); }

private:
    const TBitmap& bitmap_;
};

} // namespace orv
