// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "base/ByteSink.h"
#include "image/RowSource.h"

#include <cstdint>
#include <span>
#include <string>

namespace orv {

// Uncompressed, single-strip, little-endian TIFF in one of three fixed
// layouts chosen by the bit count: bilevel (1), palette (4, 8) and RGB
// (24, 32). 16-bit bitmaps are widened to 24 bits and written as RGB.
// The stream must be empty: every offset in the file is a stream position.
// An empty bitmap writes nothing. Wider or taller than 65535 pixels raises
// an Error, since the width and length fields are 16 bits.
void WriteTiffStream(ByteSink& stream, const TBitmap& graphic);
// The same from rows asked top-down; 16-bit rows are refused.
void WriteTiffStream(ByteSink& stream, RowSource& rows);

// The same from a packed DIB (40-byte header, colour table, rows bottom-up or,
// with a negative height, top-down), as a clipboard or an export holds it.
void WriteTiffDib(ByteSink& stream, std::span<const uint8_t> dib);

// Replaces the file atomically: on failure an earlier file stays as it was.
void WriteTiffFile(const std::string& fileName, const TBitmap& graphic);

} // namespace orv
