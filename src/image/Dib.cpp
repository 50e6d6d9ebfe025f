// SPDX-License-Identifier: MIT
#include "image/Dib.h"
#include "base/Messages.h"

#include "base/ByteSink.h"
#include "base/Error.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orv {

namespace {

// Compression codes as written in DIB headers. Value 6 uses four masks, the fourth being alpha.
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

// A mask's shift and width, so a field can be widened to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // Example: mask 0x7C00 gives shift 10 and 5 bits. A zero mask leaves bits at 0, and Get then
    // returns 0.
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
        // Wider fields keep their top 8 bits. Narrower ones repeat their bits until there are at
        // least 8: a 5-bit 31 becomes 1023 >> 2 = 255, and 16 becomes 528 >> 2 = 132.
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
    [[noreturn]] void Fail(const std::string& fault) const
    {
        throw Error(Compose(_("Invalid bitmap \"%1\": %2"), { name_, fault }));
    }
    void ReadRle(TBitmap& bmp, std::span<const uint8_t> bits, int depth);

    std::span<const uint8_t> data_;
    size_t bitsOffset_;
    // A reference to the caller's name, so a reader lasts only as long as the ImportDib call that
    // makes it.
    const std::string& name_;
};

TBitmap DibReader::Read()
{
    // Twelve bytes cover the smallest header; the size field decides how much more is read.
    if (data_.size() < 12)
        Fail("the header is truncated");
    uint32_t headerSize = Get32(data_.data());
    // OS/2 2.x headers run from 16 to 64 bytes and hold the fields of the
    // Windows header as far as they go; Windows' own are 40, 52, 56, 108 and 124.
    const bool os2 = headerSize == 64 || (headerSize >= 16 && headerSize < 40);
    int64_t width, height;
    int bitCount;
    uint32_t compression = BI_RGB;
    uint32_t colorsUsed = 0;
    size_t entrySize = 4;
    // The 12-byte core header has 16-bit sizes, with only the height signed, and 3-byte colour
    // entries.
    if (headerSize == 12) {
        width = Get16(data_.data() + 4);
        height = int16_t(Get16(data_.data() + 6));
        if (Get16(data_.data() + 8) != 1)
            Fail("the plane count is not 1");
        bitCount = Get16(data_.data() + 10);
        entrySize = 3;
    } else if ((os2 || headerSize >= 40) && headerSize <= data_.size()) {
        width = int32_t(Get32(data_.data() + 4));
        height = int32_t(Get32(data_.data() + 8));
        if (Get16(data_.data() + 12) != 1)
            Fail("the plane count is not 1");
        bitCount = Get16(data_.data() + 14);
        if (headerSize >= 20)
            compression = Get32(data_.data() + 16);
        if (headerSize >= 36)
            colorsUsed = Get32(data_.data() + 32);
    } else {
        // A header size below 40 other than 12 is reported as unknown; any other failure here is
        // reported as truncation.
        Fail(headerSize < 40 && headerSize != 12 ? "unknown header size " + std::to_string(headerSize)
                                                  : "the header is truncated");
    }
    // A negative height marks rows stored top to bottom; the sign is dropped after this.
    bool topDown = height < 0;
    height = topDown ? -height : height;
    if (width <= 0 || height <= 0)
        Fail("the size " + std::to_string(width) + " x " + std::to_string(height) + " is not valid");
    // Each side may be at most 65535 and the area at most 2^28 pixels. The int64 product cannot
    // overflow with those limits.
    if (width > 65535 || height > 65535 || width * height > (int64_t(1) << 28))
        Fail("the size " + std::to_string(width) + " x " + std::to_string(height) + " is too large");

    // OS/2 numbers its compressions 3 (Huffman) and 4 (RLE24) where Windows
    // has bit fields and embedded JPEG.
    const bool rle24 = os2 && compression == 4;
    if (os2 && compression == 3)
        Fail("OS/2 Huffman compression is not supported");
    size_t pos = headerSize;
    uint32_t masks[4] = {0, 0, 0, 0};
    bool hasMasks = false;
    if (rle24) {
        if (bitCount != 24)
            Fail("RLE24 compression needs 24 bits per pixel");
    } else if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
        if (bitCount != 16 && bitCount != 32)
            Fail("bit-field masks need 16 or 32 bits per pixel");
        // Headers of 52 bytes or more hold the masks at offset 40, alpha at 52 from 56 on. Shorter
        // headers are followed by the masks: a 40-byte header with BI_BITFIELDS reads them at 40,
        // 44 and 48, and the pixels then start at 52.
        if (headerSize >= 52) {
            for (int i = 0; i < 3; ++i)
                masks[i] = Get32(data_.data() + 40 + 4 * i);
            if (headerSize >= 56)
                masks[3] = Get32(data_.data() + 52);
        } else {
            const size_t count = compression == BI_ALPHABITFIELDS ? 4 : 3;
            if (data_.size() < pos + 4 * count)
                Fail("the colour masks are truncated");
            for (size_t i = 0; i < count; ++i)
                masks[i] = Get32(data_.data() + pos + 4 * i);
            pos += 4 * count;
        }
        hasMasks = true;
    } else if (compression == BI_RLE8 && bitCount != 8) {
        Fail("RLE8 compression needs 8 bits per pixel");
    } else if (compression == BI_RLE4 && bitCount != 4) {
        Fail("RLE4 compression needs 4 bits per pixel");
    } else if (compression != BI_RGB && compression != BI_RLE8 && compression != BI_RLE4) {
        Fail("compression " + std::to_string(compression) + " is not supported");
    }
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4 || rle24;
    if (topDown && rle)
        Fail("compressed bitmaps cannot be top-down");

    // 2-bit pixels (Windows CE) are widened to 4 bits.
    PixelFormat format;
    switch (bitCount) {
    case 1: format = PixelFormat::pf1bit; break;
    case 2:
    case 4: format = PixelFormat::pf4bit; break;
    case 8: format = PixelFormat::pf8bit; break;
    case 16: format = PixelFormat::pf16bit; break;
    case 24: format = PixelFormat::pf24bit; break;
    case 32: format = PixelFormat::pf32bit; break;
    default: Fail(std::to_string(bitCount) + " bits per pixel are not supported");
    }

    std::vector<RGBQuad> palette;
    if (bitCount <= 8) {
        // A longer table than the pixels can index: its first entries count,
        // and the pixels are found by the file's offset.
        const size_t maxEntries = size_t(1) << bitCount;
        // colorsUsed of 0 means a full table. Example: 8 bits with colorsUsed 300 keeps 256
        // entries, but without a pixel offset the pixels are taken to start after all 300 entries.
        const uint64_t entries = colorsUsed ? colorsUsed : maxEntries;
        const size_t used = size_t(std::min<uint64_t>(entries, maxEntries));
        // The size check comes first, so the subtraction cannot wrap around.
        if (data_.size() < pos || (data_.size() - pos) / entrySize < used)
            Fail("the colour table is truncated");
        for (size_t i = 0; i < used; ++i) {
            const uint8_t* p = data_.data() + pos + i * entrySize;
            palette.push_back({p[0], p[1], p[2], 0});
        }
        if (!bitsOffset_ && (data_.size() - pos) / entrySize < entries)
            Fail("the colour table is truncated");
        if (!bitsOffset_)
            pos += size_t(entries) * entrySize;
    }
    // A nonzero offset is measured from the start of data_ and replaces the position reached by
    // walking the header and table.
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
    // Pixels with an alpha mask are laid on white, as PNG pictures are.
    const bool alpha = masks[3] != 0;
    // Only the 5-6-5 layout with no alpha matches pf16bit exactly. Every other 16-bit layout, and
    // every picture with alpha, is converted to 24 bits.
    bool native565 = bitCount == 16 && !alpha && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
    bool plain32 = bitCount == 32 && !alpha &&
                   (!hasMasks || (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF));
    if ((bitCount == 16 && !native565) || alpha)
        format = PixelFormat::pf24bit;
    else if (bitCount == 32 && !plain32)
        format = PixelFormat::pf32bit;

    std::span<const uint8_t> bits = data_.subspan(pos);
    // Source rows are padded to 32 bits. Width 3 at 24 bits gives a stride of 12 and 9 data bytes,
    // so a height of 2 needs 12 + 9 = 21 bytes.
    const size_t srcStride = (size_t(width) * size_t(bitCount) + 31) / 32 * 4;
    const size_t rowBytes = (size_t(width) * size_t(bitCount) + 7) / 8;
    // A last row may lack its padding; any less is truncated. Checked before
    // the bitmap is made, so a small file cannot claim a huge picture.
    if (!rle && bits.size() < srcStride * size_t(height - 1) + rowBytes)
        Fail("the pixel data is truncated");

    TBitmap bmp(int(width), int(height), format);
    if (bitCount <= 8)
        bmp.SetPalette(palette);

    if (rle) {
        ReadRle(bmp, bits, rle24 ? 24 : compression == BI_RLE4 ? 4 : 8);
        return bmp;
    }

    Channel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
    // Without alpha the masks' channels are widened into blue, green and red bytes. With alpha
    // each channel is blended over 255 and rounded: opacity 128 on 0 gives (255 * 127 + 127) / 255
    // = 127.
    auto put = [&](uint8_t* dst, uint32_t v) {
        if (!alpha) {
            dst[0] = b.Get(v);
            dst[1] = g.Get(v);
            dst[2] = r.Get(v);
            return;
        }
        const unsigned opacity = a.Get(v);
        const uint8_t c[3] = {b.Get(v), g.Get(v), r.Get(v)};
        for (int k = 0; k < 3; ++k)
            dst[k] = uint8_t((c[k] * opacity + 255 * (255 - opacity) + 127) / 255);
    };
    const int outStep = BitsPerPixel(format) / 8;
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = bits.data() + size_t(row) * srcStride;
        // File row 0 is the bottom scanline unless the picture is top-down.
        uint8_t* dst = bmp.Scanline(int(topDown ? row : height - 1 - row));
        // Each 2-bit value goes into a nibble, high nibble first. The row is zeroed because the
        // nibbles are ORed in. x = 5 reads bits 5..4 of source byte 1 and sets the low nibble of
        // destination byte 2.
        if (bitCount == 2) {
            std::memset(dst, 0, bmp.Stride());
            for (int64_t x = 0; x < width; ++x) {
                const unsigned v = (src[x >> 2] >> (6 - 2 * (x & 3))) & 3;
                dst[x >> 1] |= uint8_t((x & 1) ? v : v << 4);
            }
        } else if (format == PixelFormatFromBits(bitCount) && (bitCount != 16 || native565) &&
                   (bitCount != 32 || plain32)) {
            // Layouts that match the bitmap's format are copied as they are, data bytes only. The
            // 24-bit order is blue, green, red in both.
            std::memcpy(dst, src, rowBytes);
        } else if (bitCount == 16) {
            for (int64_t x = 0; x < width; ++x)
                put(dst + outStep * x, Get16(src + 2 * x));
        } else {
            for (int64_t x = 0; x < width; ++x) {
                put(dst + outStep * x, Get32(src + 4 * x));
                // 32-bit output keeps its unused fourth byte at zero after repacking through the
                // masks.
                if (outStep == 4)
                    dst[4 * x + 3] = 0;
            }
        }
    }
    return bmp;
}

// Run-length codes for 4, 8 and (OS/2) 24 bits: a count and a value, or an
// escape (end of line, end of bitmap, delta, or a run of literal pixels,
// padded to a 16-bit boundary). Rows run bottom-up; skipped pixels stay 0.
void DibReader::ReadRle(TBitmap& bmp, std::span<const uint8_t> bits, int depth)
{
    const int w = bmp.Width(), h = bmp.Height();
    // Only RLE24 runs carry a 3-byte value; 4- and 8-bit runs use one byte. With 4 bits that byte
    // holds two alternating nibbles.
    const size_t unit = depth == 24 ? 3 : 1; // bytes a run's value takes
    int x = 0, y = 0;
    size_t i = 0;
    auto put = [&](const uint8_t* value, int k) {
        // Pixels beyond the bitmap are dropped, but x still advances, so later codes stay aligned.
        if (x < w && y < h) {
            if (depth == 24)
                std::memcpy(bmp.Scanline(h - 1 - y) + 3 * x, value, 3);
            else
                bmp.SetRawPixel(x, h - 1 - y, depth == 4 ? ((k & 1) ? *value & 0x0F : *value >> 4) : *value);
        }
        ++x;
    };
    // Decoding ends at the end-of-bitmap code or once y passes the last row; bytes after that are
    // ignored.
    while (y < h) {
        // Every code is at least two bytes.
        if (i + 2 > bits.size())
            Fail("the compressed data is truncated");
        const uint8_t count = bits[i];
        if (count > 0) {
            if (i + 1 + unit > bits.size())
                Fail("the compressed data is truncated");
            const uint8_t* value = &bits[i + 1];
            for (int k = 0; k < count; ++k)
                put(value, k);
            i += 1 + unit;
            continue;
        }
        const uint8_t code = bits[i + 1];
        i += 2;
        if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            if (i + 2 > bits.size())
                Fail("the compressed data is truncated");
            // A delta moves right and up (y counts rows from the bottom) by two unsigned bytes.
            // The pixels passed over keep the zero the bitmap was created with.
            x += bits[i];
            y += bits[i + 1];
            i += 2;
        } else {
            // Literal runs are padded to an even byte count: three 8-bit pixels take 3 bytes plus
            // one pad, three RLE24 pixels 9 plus one.
            const size_t bytes = depth == 4 ? (code + 1) / 2 : code * unit;
            if (i + bytes > bits.size())
                Fail("the compressed data is truncated");
            for (int k = 0; k < code; ++k)
                put(&bits[i + (depth == 4 ? size_t(k) / 2 : size_t(k) * unit)], k);
            i += (bytes + 1) & ~size_t(1);
        }
    }
}

} // namespace

void GetDIBSizes(const RowSource& rows, size_t& infoHeaderSize, size_t& imageSize)
{
    infoHeaderSize = kInfoHeaderSize;
    // An indexed format adds a full table of 4 * 2^bpp bytes, 1024 for 8 bits; pf16bit adds its
    // three 4-byte masks. imageSize counts padded rows.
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
    // A positive height makes the written DIB bottom-up, which is why the rows below are written
    // from the last to the first.
    sink.Put32(kInfoHeaderSize);
    sink.Put32(uint32_t(rows.Width()));
    sink.Put32(uint32_t(rows.Height()));
    sink.Put16(1);
    sink.Put16(uint16_t(BitsPerPixel(rows.Format())));
    // 16-bit pixels are written with BI_BITFIELDS and the 5-6-5 masks, which ImportDib copies back
    // without conversion.
    sink.Put32(rows.Format() == PixelFormat::pf16bit ? BI_BITFIELDS : BI_RGB);
    sink.Put32(uint32_t(imageSize));
    sink.Put32(3780); // 96 dpi in pixels per metre
    sink.Put32(3780);
    // Zero colours used and zero important colours, so readers expect a full table of 2^bpp
    // entries.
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
    // Reserving the computed size means the sink holds the whole DIB in one allocation. The bytes
    // begin with the info header.
    sink.bytes.reserve(headerSize + imageSize);
    WriteDib(bitmap, sink);
    return std::move(sink.bytes);
}

TBitmap ImportDib(std::span<const uint8_t> dib, size_t bitsOffset, const std::string& name)
{
    // A bitsOffset of 0 means the pixels follow the header, masks and colour table directly.
    return DibReader(dib, bitsOffset, name).Read();
}

} // namespace orv
