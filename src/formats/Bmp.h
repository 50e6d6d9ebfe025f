// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "base/ByteSink.h"
#include "image/RowSource.h"

#include <memory>
#include <span>
#include <string>

namespace orv {

// Reads a Windows bitmap file: 1 to 32 bits, bottom-up or top-down, RLE4,
// RLE8, bit-field masks, and the old 12-byte core header. Faults raise an
// Error naming the file.
TBitmap ReadBmp(std::span<const uint8_t> data, const std::string& name);
// The rows of an uncompressed 1, 4, 8, 24 or 32-bit file, read in place, as
// ReadBmp would give them; null for anything else (compressed, bit fields,
// 16 bits, the core header, a fault), which ReadBmp then decodes or refuses.
// The data must outlive the rows.
std::unique_ptr<RowSource> OpenBmpRows(std::span<const uint8_t> data, const std::string& name);
// Writes the bitmap in its own format (16 bits as 5-6-5 bit fields).
void WriteBmp(const TBitmap& bitmap, ByteSink& sink);
void WriteBmp(RowSource& rows, ByteSink& sink);

} // namespace orv
