// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "base/ByteSink.h"
#include "image/RowSource.h"

#include <span>
#include <string>

namespace orv {

struct JpegOptions {
    int quality = 90; // clamped to 1..100
    bool grayscale = false;
    bool progressive = false;
};

// Baseline, progressive and grayscale JPEG into a 24-bit bitmap.
TBitmap ReadJpeg(std::span<const uint8_t> data, const std::string& name);
// Any bitmap format; indexed and 16-bit ones are widened to 24 bits first.
void WriteJpeg(const TBitmap& bitmap, ByteSink& sink, const JpegOptions& options);
// From 24 or 32-bit rows, asked top-down.
void WriteJpeg(RowSource& rows, ByteSink& sink, const JpegOptions& options);

} // namespace orv
