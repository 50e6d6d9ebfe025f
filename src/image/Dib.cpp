// SPDX-License-Identifier: MIT
#include "image/Dib.h"

#include "base/ByteSink.h"
#include "base/Error.h"

#include <bit>
#include <cstring>

namespace orv {

namespace {

constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

// A mask's shift and width, so a field can be widened to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(uint32_t m) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m >> shift);
        }
    }
    uint8_t Get(uint32_t v) const
    {
        if (!bits)
            return 0;
        uint32_t x = (v & mask) >> shift;
        if (bits >= 8)
            return uint8_t(x >> (bits - 8));
        // Repeat the bits so the top value becomes 255.
        uint32_t out = 0;
        int have = 0;
        while (have < 8) {
            out = (out << bits) | x;
            have += bits;
        }
        return uint8_t(out >> (have - 8));
    }
};

class DibReader {
public:
    DibReader(std::span<const uint8_t> data, size_t bitsOffset, const std::string& name)
        : data_(data), bitsOffset_(bitsOffset), name_(name)
    {
    }
    TBitmap Read();

private:
    [[noreturn]] void Fail(const std::string& fault) const { throw Error("Invalid bitmap \"" + name_ + "\": " + fault); }
    void ReadRle(TBitmap& bmp, std::span<const uint8_t> bits, bool fourBit, bool topDown);

    std::span<const uint8_t> data_;
    size_t bitsOffset_;
    const std::string& name_;
};

TBitmap DibReader::Read()
{
    if (data_.size() < 12)
        Fail("the header is truncated");
    uint32_t headerSize = Get32(data_.data());
    int64_t width, height;
    int bitCount;
    uint32_t compression = BI_RGB;
    uint32_t colorsUsed = 0;
    size_t entrySize = 4;
    if (headerSize == 12) {
        width = Get16(data_.data() + 4);
        height = int16_t(Get16(data_.data() + 6));
        if (Get16(data_.data() + 8) != 1)
            Fail("the plane count is not 1");
        bitCount = Get16(data_.data() + 10);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= data_.size()) {
        width = int32_t(Get32(data_.data() + 4));
        height = int32_t(Get32(data_.data() + 8));
        if (Get16(data_.data() + 12) != 1)
            Fail("the plane count is not 1");
        bitCount = Get16(data_.data() + 14);
        compression = Get32(data_.data() + 16);
        colorsUsed = Get32(data_.data() + 32);
    } else {
        Fail(headerSize < 40 && headerSize != 12 ? "unknown header size " + std::to_string(headerSize)
                                                  : "the header is truncated");
    }
    bool topDown = height < 0;
    height = topDown ? -height : height;
    if (width <= 0 || height <= 0)
        Fail("the size " + std::to_string(width) + " x " + std::to_string(height) + " is not valid");
    if (width > 65535 || height > 65535 || width * height > (int64_t(1) << 28))
        Fail("the size " + std::to_string(width) + " x " + std::to_string(height) + " is too large");

    size_t pos = headerSize;
    uint32_t masks[3] = {0, 0, 0};
    bool hasMasks = false;
    if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
        if (bitCount != 16 && bitCount != 32)
            Fail("bit-field masks need 16 or 32 bits per pixel");
        if (headerSize >= 52) {
            for (int i = 0; i < 3; ++i)
                masks[i] = Get32(data_.data() + 40 + 4 * i);
        } else {
            if (data_.size() < pos + 12)
                Fail("the colour masks are truncated");
            for (int i = 0; i < 3; ++i)
                masks[i] = Get32(data_.data() + pos + 4 * i);
            pos += compression == BI_ALPHABITFIELDS ? 16 : 12;
        }
        hasMasks = true;
    } else if (compression == BI_RLE8 && bitCount != 8) {
        Fail("RLE8 compression needs 8 bits per pixel");
    } else if (compression == BI_RLE4 && bitCount != 4) {
        Fail("RLE4 compression needs 4 bits per pixel");
    } else if (compression != BI_RGB && compression != BI_RLE8 && compression != BI_RLE4) {
        Fail("compression " + std::to_string(compression) + " is not supported");
    }
    if (topDown && (compression == BI_RLE8 || compression == BI_RLE4))
        Fail("compressed bitmaps cannot be top-down");

    PixelFormat format;
    switch (bitCount) {
    case 1: format = PixelFormat::pf1bit; break;
    case 4: format = PixelFormat::pf4bit; break;
    case 8: format = PixelFormat::pf8bit; break;
    case 16: format = PixelFormat::pf16bit; break;
    case 24: format = PixelFormat::pf24bit; break;
    case 32: format = PixelFormat::pf32bit; break;
    default: Fail(std::to_string(bitCount) + " bits per pixel are not supported");
    }

    std::vector<RGBQuad> palette;
    if (bitCount <= 8) {
        size_t maxEntries = size_t(1) << bitCount;
        size_t entries = colorsUsed ? colorsUsed : maxEntries;
        if (entries > maxEntries && entries > 256)
            Fail("the colour table has " + std::to_string(colorsUsed) + " entries");
        if (data_.size() < pos + entries * entrySize)
            Fail("the colour table is truncated");
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* p = data_.data() + pos + i * entrySize;
            if (i < maxEntries)
                palette.push_back({p[0], p[1], p[2], 0});
        }
        pos += entries * entrySize;
    }
    if (bitsOffset_) {
        if (bitsOffset_ > data_.size())
            Fail("the pixel data offset lies past the end of the file");
        pos = bitsOffset_;
    }

    // 16-bit defaults to 5-5-5, 32-bit to plain blue, green, red bytes.
    if (!hasMasks && bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    bool native565 = bitCount == 16 && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
    bool plain32 = bitCount == 32 && (!hasMasks || (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF));
    if (bitCount == 16 && !native565)
        format = PixelFormat::pf24bit;
    if (bitCount == 32 && !plain32)
        format = PixelFormat::pf32bit;

    TBitmap bmp(int(width), int(height), format);
    if (bitCount <= 8)
        bmp.SetPalette(palette);
    std::span<const uint8_t> bits = data_.subspan(pos);

    if (compression == BI_RLE8 || compression == BI_RLE4) {
        ReadRle(bmp, bits, compression == BI_RLE4, topDown);
        return bmp;
    }

    size_t srcStride = TBitmap::StrideFor(int(width), PixelFormatFromBits(bitCount));
    size_t rowBytes = (size_t(width) * size_t(bitCount) + 7) / 8;
    // A last row may lack its padding; any less is truncated.
    if (bits.size() < srcStride * size_t(height - 1) + rowBytes)
        Fail("the pixel data is truncated");
    Channel r(masks[0]), g(masks[1]), b(masks[2]);
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = bits.data() + size_t(row) * srcStride;
        uint8_t* dst = bmp.Scanline(int(topDown ? row : height - 1 - row));
        if (format == PixelFormatFromBits(bitCount) && (bitCount != 16 || native565) && (bitCount != 32 || plain32)) {
            std::memcpy(dst, src, rowBytes);
        } else if (bitCount == 16) {
            for (int64_t x = 0; x < width; ++x) {
                uint32_t v = Get16(src + 2 * x);
                dst[3 * x] = b.Get(v);
                dst[3 * x + 1] = g.Get(v);
                dst[3 * x + 2] = r.Get(v);
            }
        } else {
            for (int64_t x = 0; x < width; ++x) {
                uint32_t v = Get32(src + 4 * x);
                dst[4 * x] = b.Get(v);
                dst[4 * x + 1] = g.Get(v);
                dst[4 * x + 2] = r.Get(v);
                dst[4 * x + 3] = 0;
            }
        }
    }
    return bmp;
}

void DibReader::ReadRle(TBitmap& bmp, std::span<const uint8_t> bits, bool fourBit, bool /*topDown*/)
{
    // Rows run bottom-up; pixels the codes skip stay index 0.
    const int w = bmp.Width(), h = bmp.Height();
    int x = 0, y = 0;
    size_t i = 0;
    auto put = [&](uint32_t index) {
        if (x < w && y < h)
            bmp.SetRawPixel(x, h - 1 - y, index);
        ++x;
    };
    while (y < h) {
        if (i + 2 > bits.size())
            Fail("the compressed data is truncated");
        uint8_t count = bits[i], value = bits[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                put(fourBit ? ((k & 1) ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (i + 2 > bits.size())
                Fail("the compressed data is truncated");
            x += bits[i];
            y += bits[i + 1];
            i += 2;
        } else {
            size_t bytes = fourBit ? (value + 1) / 2 : value;
            if (i + bytes > bits.size())
                Fail("the compressed data is truncated");
            for (int k = 0; k < value; ++k) {
                uint8_t byte = bits[i + (fourBit ? k / 2 : k)];
                put(fourBit ? ((k & 1) ? byte & 0x0F : byte >> 4) : byte);
            }
            i += (bytes + 1) & ~size_t(1);
        }
    }
}

} // namespace

void GetDIBSizes(const RowSource& rows, size_t& infoHeaderSize, size_t& imageSize)
{
    infoHeaderSize = kInfoHeaderSize;
    if (IsIndexed(rows.Format()))
        infoHeaderSize += 4 * (size_t(1) << BitsPerPixel(rows.Format()));
    else if (rows.Format() == PixelFormat::pf16bit)
        infoHeaderSize += 12;
    imageSize = rows.Stride() * size_t(rows.Height());
}

void GetDIBSizes(const TBitmap& bitmap, size_t& infoHeaderSize, size_t& imageSize)
{
    GetDIBSizes(BitmapRows(bitmap), infoHeaderSize, imageSize);
}

void WriteDib(RowSource& rows, ByteSink& sink)
{
    size_t headerSize, imageSize;
    GetDIBSizes(rows, headerSize, imageSize);
    sink.Put32(kInfoHeaderSize);
    sink.Put32(uint32_t(rows.Width()));
    sink.Put32(uint32_t(rows.Height()));
    sink.Put16(1);
    sink.Put16(uint16_t(BitsPerPixel(rows.Format())));
    sink.Put32(rows.Format() == PixelFormat::pf16bit ? BI_BITFIELDS : BI_RGB);
    sink.Put32(uint32_t(imageSize));
    sink.Put32(3780); // 96 dpi in pixels per metre
    sink.Put32(3780);
    sink.Put32(0);
    sink.Put32(0);
    if (IsIndexed(rows.Format())) {
        for (const RGBQuad& q : rows.Palette())
            sink.Write(&q, 4);
    } else if (rows.Format() == PixelFormat::pf16bit) {
        sink.Put32(0xF800);
        sink.Put32(0x07E0);
        sink.Put32(0x001F);
    }
    const size_t stride = rows.Stride();
    for (int y = rows.Height() - 1; y >= 0; --y)
        sink.Write(rows.Row(y), stride);
}

void WriteDib(const TBitmap& bitmap, ByteSink& sink)
{
    BitmapRows rows(bitmap);
    WriteDib(rows, sink);
}

std::vector<uint8_t> ExportDib(const TBitmap& bitmap)
{
    size_t headerSize, imageSize;
    GetDIBSizes(bitmap, headerSize, imageSize);
    MemorySink sink;
    sink.bytes.reserve(headerSize + imageSize);
    WriteDib(bitmap, sink);
    return std::move(sink.bytes);
}

TBitmap ImportDib(std::span<const uint8_t> dib, size_t bitsOffset, const std::string& name)
{
    return DibReader(dib, bitsOffset, name).Read();
}

} // namespace orv
