// SPDX-License-Identifier: MIT
#include "formats/Bmp.h"

#include "image/Dib.h"
#include "base/Error.h"

namespace orv {

constexpr size_t kFileHeaderSize = 14;

TBitmap ReadBmp(std::span<const uint8_t> data, const std::string& name)
{
    if (data.size() < kFileHeaderSize || data[0] != 'B' || data[1] != 'M')
        throw Error("Invalid bitmap \"" + name + "\": not a BMP file");
    uint32_t offBits = Get32(data.data() + 10);
    if (offBits < kFileHeaderSize || offBits > data.size())
        throw Error("Invalid bitmap \"" + name + "\": the pixel data offset is out of range");
    return ImportDib(data.subspan(kFileHeaderSize), offBits - kFileHeaderSize, name);
}

void WriteBmp(RowSource& rows, ByteSink& sink)
{
    size_t headerSize, imageSize;
    GetDIBSizes(rows, headerSize, imageSize);
    sink.Put8('B');
    sink.Put8('M');
    sink.Put32(uint32_t(kFileHeaderSize + headerSize + imageSize));
    sink.Put32(0);
    sink.Put32(uint32_t(kFileHeaderSize + headerSize));
    WriteDib(rows, sink);
}

void WriteBmp(const TBitmap& bitmap, ByteSink& sink)
{
    BitmapRows rows(bitmap);
    WriteBmp(rows, sink);
}

} // namespace orv
