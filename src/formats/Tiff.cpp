// SPDX-License-Identifier: MIT
#include "formats/Tiff.h"
#include "base/Messages.h"

#include "image/Dib.h"
#include "base/Error.h"
#include "base/Product.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace orv {

namespace {

constexpr uint16_t kAscii = 2, kShort = 3, kLong = 4, kRational = 5;
// The Software value: the product's name and the NUL that ASCII fields end with.
constexpr std::string_view kSoftware{product::kTitle, std::char_traits<char>::length(product::kTitle) + 1};
constexpr uint32_t kSoftwareCount = uint32_t(kSoftware.size());
// Rows are gathered into blocks of about this size before they are written.
constexpr size_t kBlockBytes = 256 * 1024;

struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
};

// The device-independent view the writer works on: size, depth, colour table
// and a way to reach image row y, top row first, without copying the pixels.
struct DibView {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<RGBQuad> colors;
    const uint8_t* top = nullptr; // image row 0
    ptrdiff_t step = 0;           // from one image row to the next below it
    RowSource* rows = nullptr;    // instead of top and step
    const uint8_t* Row(int y) const { return rows ? rows->Row(y) : top + ptrdiff_t(y) * step; }
};

void WriteHeader(ByteSink& out)
{
    static const uint8_t header[8] = {0x49, 0x49, 0x2A, 0x00, 8, 0, 0, 0};
    out.Write(header, sizeof header);
}

void WriteRational(ByteSink& out)
{
    // 87.7 dots per inch.
    out.Put32(877);
    out.Put32(10);
}

void WriteSoftware(ByteSink& out) { out.Write(kSoftware.data(), kSoftware.size()); }

// The last byte of a packed row with its bits past the width cleared.
uint8_t LastByteMask(int width, int bits)
{
    const int used = int((int64_t(width) * bits) % 8);
    return used ? uint8_t(0xFF << (8 - used)) : 0xFF;
}

void CopyPackedRow(const uint8_t* src, uint8_t* dst, size_t r, uint8_t lastMask)
{
    std::memcpy(dst, src, r);
    dst[r - 1] &= lastMask;
}

void WriteDirectory(ByteSink& out, const std::vector<Entry>& entries)
{
    uint64_t q = out.Position();
    if (q > UINT32_MAX)
        throw Error(_("The image is too large for a TIFF file"));
    std::vector<uint8_t> dir(2 + 12 * entries.size() + 4);
    uint8_t* p = dir.data();
    auto put16 = [&](uint16_t v) { *p++ = uint8_t(v); *p++ = uint8_t(v >> 8); };
    auto put32 = [&](uint32_t v) { put16(uint16_t(v)); put16(uint16_t(v >> 16)); };
    put16(uint16_t(entries.size()));
    for (const Entry& e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        put32(e.value);
    }
    put32(0);
    out.Write(dir.data(), dir.size());
    uint8_t offset[4] = {uint8_t(q), uint8_t(q >> 8), uint8_t(q >> 16), uint8_t(q >> 24)};
    out.WriteAt(4, offset, 4);
}

// Writes `rows` rows of `rowBytes` each, made by `fill(y, dst)`, in large blocks.
template <typename Fill> void WriteRows(ByteSink& out, int rows, size_t rowBytes, Fill fill)
{
    if (rowBytes == 0)
        return;
    size_t perBlock = std::max<size_t>(1, kBlockBytes / rowBytes);
    std::vector<uint8_t> block(std::min<size_t>(perBlock, size_t(rows)) * rowBytes);
    for (int y = 0; y < rows;) {
        size_t n = std::min<size_t>(perBlock, size_t(rows - y));
        for (size_t i = 0; i < n; ++i)
            fill(y + int(i), block.data() + i * rowBytes);
        out.Write(block.data(), n * rowBytes);
        y += int(n);
    }
}

uint32_t PixelBytes(uint64_t rowBytes, int height)
{
    uint64_t total = rowBytes * uint64_t(height);
    if (total > UINT32_MAX - 4096)
        throw Error(_("The image is too large for a TIFF file"));
    return uint32_t(total);
}

bool SameColor(const RGBQuad& a, uint8_t red, uint8_t green, uint8_t blue)
{
    return a.red == red && a.green == green && a.blue == blue;
}

void WritePalette(ByteSink& out, const DibView& dib);

// Black and white tables go out as bilevel files, black first or white
// first; any other two colours need a colour map.
void WriteBilevel(ByteSink& out, const DibView& dib)
{
    const RGBQuad black{0, 0, 0, 0};
    const RGBQuad first = dib.colors.size() > 0 ? dib.colors[0] : black;
    const RGBQuad second = dib.colors.size() > 1 ? dib.colors[1] : black;
    uint32_t photometric;
    if (SameColor(first, 0, 0, 0) && SameColor(second, 255, 255, 255))
        photometric = 1; // BlackIsZero
    else if (SameColor(first, 255, 255, 255) && SameColor(second, 0, 0, 0))
        photometric = 0; // WhiteIsZero
    else {
        WritePalette(out, dib);
        return;
    }
    const size_t r = (size_t(dib.width) + 7) / 8;
    const uint8_t lastMask = LastByteMask(dib.width, 1);
    const uint32_t stripBytes = PixelBytes(r, dib.height);
    WriteHeader(out);
    WriteRows(out, dib.height, r, [&](int y, uint8_t* dst) { CopyPackedRow(dib.Row(y), dst, r, lastMask); });
    uint32_t xres = uint32_t(out.Position());
    WriteRational(out);
    uint32_t yres = uint32_t(out.Position());
    WriteRational(out);
    uint32_t software = uint32_t(out.Position());
    WriteSoftware(out);
    WriteDirectory(out, {
        {254, kLong, 1, 0},
        {256, kShort, 1, uint32_t(dib.width)},
        {257, kShort, 1, uint32_t(dib.height)},
        {258, kShort, 1, 1},
        {259, kShort, 1, 1},
        {262, kShort, 1, photometric},
        {273, kLong, 1, 8},
        {277, kShort, 1, 1},
        {278, kLong, 1, uint32_t(dib.height)},
        {279, kLong, 1, stripBytes},
        {282, kRational, 1, xres},
        {283, kRational, 1, yres},
        {296, kShort, 1, 2},
        {305, kAscii, kSoftwareCount, software},
    });
}

// 1, 4 and 8 bits with a colour map. Every column is kept; a row ends in
// zero bits where the width leaves part of its last byte unused.
void WritePalette(ByteSink& out, const DibView& dib)
{
    const int bits = dib.bits;
    const size_t n = size_t(1) << bits;
    const size_t r = (size_t(dib.width) * size_t(bits) + 7) / 8;
    const uint8_t lastMask = LastByteMask(dib.width, bits);
    const uint32_t stripBytes = PixelBytes(r, dib.height);

    WriteHeader(out);
    // ColorMap: all reds, then greens, then blues; the 8-bit component in the
    // high byte. Entries the colour table lacks are black.
    std::vector<uint8_t> map(6 * n, 0);
    for (size_t i = 0; i < n && i < dib.colors.size(); ++i) {
        map[2 * i + 1] = dib.colors[i].red;
        map[2 * (n + i) + 1] = dib.colors[i].green;
        map[2 * (2 * n + i) + 1] = dib.colors[i].blue;
    }
    out.Write(map.data(), map.size());
    uint32_t xres = uint32_t(out.Position());
    WriteRational(out);
    uint32_t yres = uint32_t(out.Position());
    WriteRational(out);
    uint32_t software = uint32_t(out.Position());
    WriteSoftware(out);
    uint32_t strip = uint32_t(out.Position());
    WriteRows(out, dib.height, r, [&](int y, uint8_t* dst) { CopyPackedRow(dib.Row(y), dst, r, lastMask); });
    WriteDirectory(out, {
        {254, kLong, 1, 0},
        {256, kShort, 1, uint32_t(dib.width)},
        {257, kShort, 1, uint32_t(dib.height)},
        {258, kShort, 1, uint32_t(bits)},
        {259, kShort, 1, 1},
        {262, kShort, 1, 3},
        {273, kLong, 1, strip},
        {277, kShort, 1, 1},
        {278, kLong, 1, uint32_t(dib.height)},
        {279, kLong, 1, stripBytes},
        {282, kRational, 1, xres},
        {283, kRational, 1, yres},
        {296, kShort, 1, 2},
        {305, kAscii, kSoftwareCount, software},
        {320, kShort, uint32_t(3 * n), 8},
    });
}

// One row of blue-green-red pixels (3 bytes, or 4 with an unused byte) as
// red-green-blue triples.
void SwapRowPlain(const uint8_t* src, uint8_t* dst, int from, int w, int step)
{
    for (int x = from; x < w; ++x) {
        dst[3 * x] = src[step * x + 2];
        dst[3 * x + 1] = src[step * x + 1];
        dst[3 * x + 2] = src[step * x];
    }
}

#if defined(__x86_64__) || defined(__i386__)
// One byte shuffle moves five 24-bit or four 32-bit pixels. Loads and stores
// are 16 bytes wide, so the last few pixels of a row go the plain way.
__attribute__((target("ssse3"))) void SwapRowShuffle(const uint8_t* src, uint8_t* dst, int w, bool packed)
{
    int x = 0;
    if (packed) {
        const __m128i mask = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
        for (; x + 6 <= w; x += 5) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi8(v, mask));
        }
        SwapRowPlain(src, dst, x, w, 3);
    } else {
        const __m128i mask = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
        for (; x + 6 <= w; x += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi8(v, mask));
        }
        SwapRowPlain(src, dst, x, w, 4);
    }
}

void SwapRow(const uint8_t* src, uint8_t* dst, int w, bool packed)
{
    static const bool shuffle = __builtin_cpu_supports("ssse3");
    if (shuffle)
        SwapRowShuffle(src, dst, w, packed);
    else
        SwapRowPlain(src, dst, 0, w, packed ? 3 : 4);
}
#else
void SwapRow(const uint8_t* src, uint8_t* dst, int w, bool packed) { SwapRowPlain(src, dst, 0, w, packed ? 3 : 4); }
#endif

void WriteRgb(ByteSink& out, const DibView& dib)
{
    const size_t r = size_t(dib.width) * 3;
    const uint32_t stripBytes = PixelBytes(r, dib.height);
    WriteHeader(out);
    WriteRational(out); // at 8
    WriteRational(out); // at 16
    out.Put16(8);       // BitsPerSample values at 24
    out.Put16(8);
    out.Put16(8);
    WriteSoftware(out); // at 30
    // Blue, green, red (and unused) become red, green, blue; the bitmap itself is not touched.
    const int w = dib.width;
    const bool packed = dib.bits == 24;
    WriteRows(out, dib.height, r, [&](int y, uint8_t* dst) { SwapRow(dib.Row(y), dst, w, packed); });
    WriteDirectory(out, {
        {254, kLong, 1, 0},
        {256, kShort, 1, uint32_t(dib.width)},
        {257, kShort, 1, uint32_t(dib.height)},
        {258, kShort, 3, 24},
        {259, kShort, 1, 1},
        {262, kShort, 1, 2},
        {273, kLong, 1, uint32_t(30 + kSoftware.size())},
        {277, kShort, 1, 3},
        {278, kLong, 1, uint32_t(dib.height)},
        {279, kLong, 1, stripBytes},
        {282, kRational, 1, 8},
        {283, kRational, 1, 16},
        {284, kShort, 1, 1},
        {296, kShort, 1, 2},
        {305, kAscii, kSoftwareCount, 30},
    });
}

void WriteView(ByteSink& out, const DibView& dib)
{
    if (dib.width <= 0 || dib.height <= 0)
        return;
    if (out.Position() != 0)
        throw Error(_("A TIFF file must start at the beginning of its stream"));
    if (dib.width > 65535 || dib.height > 65535)
        throw Error(Compose(_("A TIFF file of this kind holds at most 65535 x 65535 pixels, not %1 x %2"),
            { std::to_string(dib.width), std::to_string(dib.height) }));
    switch (dib.bits) {
    case 1: WriteBilevel(out, dib); break;
    case 4:
    case 8: WritePalette(out, dib); break;
    case 24:
    case 32: WriteRgb(out, dib); break;
    default: break;
    }
}

} // namespace

void WriteTiffStream(ByteSink& stream, RowSource& rows)
{
    if (rows.Empty())
        return;
    if (rows.Format() == PixelFormat::pf16bit)
        throw Error(_("TIFF rows of 16 bits must be widened first"));
    DibView dib;
    dib.width = rows.Width();
    dib.height = rows.Height();
    dib.bits = BitsPerPixel(rows.Format());
    dib.colors = rows.Palette();
    dib.rows = &rows;
    WriteView(stream, dib);
}

void WriteTiffStream(ByteSink& stream, const TBitmap& graphic)
{
    if (graphic.Empty())
        return;
    if (graphic.Format() == PixelFormat::pf16bit) {
        TBitmap wide = graphic;
        wide.SetPixelFormat(PixelFormat::pf24bit);
        WriteTiffStream(stream, wide);
        return;
    }
    // The bitmap's rows are the DIB export's rows in top-down order.
    DibView dib;
    dib.width = graphic.Width();
    dib.height = graphic.Height();
    dib.bits = graphic.BitsPerPixel();
    dib.colors = graphic.Palette();
    dib.top = graphic.Scanline(0);
    dib.step = ptrdiff_t(graphic.Stride());
    WriteView(stream, dib);
}

void WriteTiffDib(ByteSink& stream, std::span<const uint8_t> dib)
{
    if (dib.size() < kInfoHeaderSize || Get32(dib.data()) < kInfoHeaderSize || Get32(dib.data()) > dib.size())
        throw Error(_("Invalid bitmap: the header is truncated"));
    const uint32_t headerSize = Get32(dib.data());
    const int32_t width = int32_t(Get32(dib.data() + 4));
    const int32_t biHeight = int32_t(Get32(dib.data() + 8));
    const int bits = Get16(dib.data() + 14);
    const uint32_t compression = Get32(dib.data() + 16);
    if (bits == 16 || compression != 0) {
        // Bit fields and compressed rows: decode, then write the result.
        WriteTiffStream(stream, ImportDib(dib));
        return;
    }
    if (width <= 0 || biHeight == 0 || biHeight == INT32_MIN)
        return;
    DibView view;
    view.width = width;
    view.height = biHeight < 0 ? -biHeight : biHeight;
    view.bits = bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return;
    size_t pos = headerSize;
    if (bits <= 8) {
        uint32_t used = Get32(dib.data() + 32);
        size_t entries = used ? used : size_t(1) << bits;
        if (entries > 256 || dib.size() < pos + 4 * entries)
            throw Error(_("Invalid bitmap: the colour table is truncated"));
        for (size_t i = 0; i < entries; ++i)
            view.colors.push_back({dib[pos + 4 * i], dib[pos + 4 * i + 1], dib[pos + 4 * i + 2], 0});
        pos += 4 * entries;
    }
    const size_t pitch = (size_t(width) * size_t(bits) + 31) / 32 * 4;
    if (dib.size() < pos || (dib.size() - pos) / pitch < size_t(view.height))
        throw Error(_("Invalid bitmap: the pixel data is truncated"));
    const uint8_t* base = dib.data() + pos;
    if (biHeight > 0) {
        view.top = base + (size_t(view.height) - 1) * pitch;
        view.step = -ptrdiff_t(pitch);
    } else {
        view.top = base;
        view.step = ptrdiff_t(pitch);
    }
    WriteView(stream, view);
}

void WriteTiffFile(const std::string& fileName, const TBitmap& graphic)
{
    AtomicFileSink sink(fileName);
    WriteTiffStream(sink, graphic);
    sink.Commit();
}

} // namespace orv
