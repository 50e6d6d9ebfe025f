// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/RowSource.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv {

// The device-independent form shared by BMP files, the clipboard, TIFF and AVI:
// a 40-byte BITMAPINFOHEADER, the colour table (2^bits entries for 1/4/8 bits,
// three BI_BITFIELDS masks for 16 bits), then bottom-up rows padded to 4 bytes.
constexpr size_t kInfoHeaderSize = 40;

// Header plus colour table, and the pixel bytes, as GetDIBSizes gives them.
void GetDIBSizes(const TBitmap& bitmap, size_t& infoHeaderSize, size_t& imageSize);
void GetDIBSizes(const RowSource& rows, size_t& infoHeaderSize, size_t& imageSize);
// The packed DIB in the bitmap's own format.
std::vector<uint8_t> ExportDib(const TBitmap& bitmap);
// The same bytes, streamed: writers of large files avoid the extra copy.
class ByteSink;
void WriteDib(const TBitmap& bitmap, ByteSink& sink);
// From rows asked bottom-up, as the file holds them.
void WriteDib(RowSource& rows, ByteSink& sink);

// Reads a packed DIB (info header of 12, 40 or more bytes, colour table, bits).
// `bitsOffset` is where the pixels start counted from the header, or 0 when
// they follow the colour table directly. `name` appears in error messages.
// 1, 4, 8, 24 and 32-bit DIBs keep their format; 16-bit ones become pf16bit
// when their masks are 5-6-5, otherwise 24 bits.
TBitmap ImportDib(std::span<const uint8_t> dib, size_t bitsOffset = 0, const std::string& name = "bitmap");

} // namespace orv
