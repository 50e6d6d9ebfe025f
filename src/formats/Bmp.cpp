// SPDX-License-Identifier: MIT
#include "formats/Bmp.h"
#include "base/Messages.h"

#include "image/Dib.h"
#include "base/Error.h"
#include "formats/PictureCoders.h"

#include <cstring>
#include <vector>

namespace orv {

// The file header is 14 bytes: the BM mark, the file size, two reserved fields and, at byte 10,
// the pixel data offset from the start of the file; the DIB header follows it.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kEmbeddedJpeg = 4, kEmbeddedPng = 5;

namespace {

// Rows straight from the file. A row with padding goes through a buffer
// whose padding stays 0, as in a bitmap that ReadBmp fills.
class FileRows final : public RowSource {
public:
    // bits points into the caller's data and is not copied; fileStride separates stored rows, and
    // rowBytes_ is width times bits per pixel rounded up to whole bytes.
    FileRows(const uint8_t* bits, size_t fileStride, bool topDown, int width, int height, PixelFormat format,
             std::vector<RGBQuad> palette)
        : bits_(bits), fileStride_(fileStride), topDown_(topDown), width_(width), height_(height),
          format_(format), palette_(std::move(palette)),
          rowBytes_((size_t(width) * size_t(BitsPerPixel(format)) + 7) / 8)
    {
        if (rowBytes_ != Stride())
            row_.assign(Stride(), 0);
    }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    PixelFormat Format() const override { return format_; }
    const std::vector<RGBQuad>& Palette() const override { return palette_; }
    const uint8_t* Row(int y) override
    {
        // Bottom-up files store the last row first: with height 3, row 0 comes from stored row 2.
        const uint8_t* src = bits_ + size_t(topDown_ ? y : height_ - 1 - y) * fileStride_;
        if (row_.empty())
            return src;
        std::memcpy(row_.data(), src, rowBytes_);
        return row_.data();
    }

private:
    const uint8_t* bits_;
    size_t fileStride_;
    bool topDown_;
    int width_, height_;
    PixelFormat format_;
    std::vector<RGBQuad> palette_;
    size_t rowBytes_;
    std::vector<uint8_t> row_;
};

} // namespace

std::unique_ptr<RowSource> OpenBmpRows(std::span<const uint8_t> data, const std::string& /*name*/)
{
    // Only the plain case; ReadBmp's own checks give every message.
    if (data.size() < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return nullptr;
    const uint32_t offBits = Get32(data.data() + 10);
    if (offBits < kFileHeaderSize || offBits > data.size())
        return nullptr;
    const std::span<const uint8_t> dib = data.subspan(kFileHeaderSize);
    const uint32_t headerSize = Get32(dib.data());
    if (headerSize < kInfoHeaderSize || headerSize > dib.size())
        return nullptr;
    // The signed 32-bit width and height are held in 64 bits, so negating the height and forming
    // the area product cannot overflow; a negative height means top-down rows.
    const int64_t width = int32_t(Get32(dib.data() + 4));
    int64_t height = int32_t(Get32(dib.data() + 8));
    const int bits = Get16(dib.data() + 14);
    const uint32_t compression = Get32(dib.data() + 16);
    const uint32_t colorsUsed = Get32(dib.data() + 32);
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    // Only one plane, no compression, sides of 1 to 65535 and at most 2^28 pixels pass.
    if (Get16(dib.data() + 12) != 1 || compression != 0 || width <= 0 || height <= 0 || width > 65535 ||
        height > 65535 || width * height > (int64_t(1) << 28))
        return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return nullptr;
    size_t pos = headerSize;
    std::vector<RGBQuad> palette;
    // There are colorsUsed entries of four bytes, or 2^bits when that is 0. The first three bytes
    // of at most 2^bits entries are kept with a zero fourth, and zero entries pad the list to
    // 2^bits. With 4 bits and colorsUsed 3, 13 entries are padding and pos moves 12 bytes.
    if (bits <= 8) {
        const size_t most = size_t(1) << bits;
        const size_t entries = colorsUsed ? colorsUsed : most;
        if ((entries > most && entries > 256) || dib.size() < pos + entries * 4)
            return nullptr;
        for (size_t i = 0; i < entries && i < most; ++i)
            palette.push_back({dib[pos + 4 * i], dib[pos + 4 * i + 1], dib[pos + 4 * i + 2], 0});
        palette.resize(most, RGBQuad{});
        pos += entries * 4;
    }
    // A pixel offset past the file header wins; an offset of exactly 14 means the data follows the
    // palette.
    if (offBits > kFileHeaderSize)
        pos = offBits - kFileHeaderSize;
    const PixelFormat format = PixelFormatFromBits(bits);
    const size_t stride = TBitmap::StrideFor(int(width), format);
    const size_t rowBytes = (size_t(width) * size_t(bits) + 7) / 8;
    // The last row needs only its pixel bytes, so height 2 needs stride plus rowBytes bytes after
    // pos; testing pos first keeps the subtraction from wrapping.
    if (pos > dib.size() || dib.size() - pos < stride * size_t(height - 1) + rowBytes)
        return nullptr;
    return std::make_unique<FileRows>(dib.data() + pos, stride, topDown, int(width), int(height), format,
                                      std::move(palette));
}

TBitmap ReadBmp(std::span<const uint8_t> data, const std::string& name)
{
    if (data.size() < kFileHeaderSize || data[0] != 'B' || data[1] != 'M')
        throw Error(Compose(_("Invalid bitmap \"%1\": not a BMP file"), { name }));
    uint32_t offBits = Get32(data.data() + 10);
    if (offBits < kFileHeaderSize || offBits > data.size())
        throw Error(Compose(_("Invalid bitmap \"%1\": the pixel data offset is out of range"), { name }));
    const std::span<const uint8_t> dib = data.subspan(kFileHeaderSize);
    // Compression 4 and 5 of a Windows header hold a whole JPEG or PNG file
    // as the pixel data (OS/2's 64-byte header uses 4 for RLE24).
    if (dib.size() >= kInfoHeaderSize && Get32(dib.data()) >= kInfoHeaderSize && Get32(dib.data()) != 64) {
        const uint32_t compression = Get32(dib.data() + 16);
        if (compression == kEmbeddedJpeg || compression == kEmbeddedPng) {
            std::span<const uint8_t> embedded = data.subspan(offBits);
            // The image size at byte 20 trims the embedded file only when it is nonzero and
            // smaller than what follows the pixel offset.
            const uint32_t imageSize = Get32(dib.data() + 20);
            if (imageSize && imageSize < embedded.size())
                embedded = embedded.first(imageSize);
            const std::string inner = name + " (its embedded " + (compression == kEmbeddedJpeg ? "JPEG" : "PNG") + ")";
            return compression == kEmbeddedJpeg ? TheJpegCoder().read(embedded, inner) : ThePngCoder().read(embedded, inner);
        }
    }
    // Every other file goes to ImportDib, with the pixel offset counted from the start of the DIB
    // header.
    return ImportDib(dib, offBits - kFileHeaderSize, name);
}

void WriteBmp(RowSource& rows, ByteSink& sink)
{
    size_t headerSize, imageSize;
    GetDIBSizes(rows, headerSize, imageSize);
    sink.Put8('B');
    sink.Put8('M');
    // The whole file's size: file header, DIB header size and image size as GetDIBSizes reports
    // them; then both reserved fields as one zero word, and the offset of the pixel data.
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
