// SPDX-License-Identifier: MIT
#include "formats/Png.h"

#include "base/Error.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace orv {

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

// One chunk: length, type, data, CRC of type and data.
void WriteChunk(ByteSink& sink, const char type[4], const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFF)
        throw Error("Cannot write PNG: the picture is too large");
    std::vector<uint8_t> head;
    PutBig32(head, uint32_t(size));
    head.insert(head.end(), type, type + 4);
    uint32_t crc = libdeflate_crc32(0, type, 4);
    sink.Write(head.data(), head.size());
    if (size) {
        crc = libdeflate_crc32(crc, data, size);
        sink.Write(data, size);
    }
    std::vector<uint8_t> tail;
    PutBig32(tail, crc);
    sink.Write(tail.data(), tail.size());
}

// Written with selects only, so the compiler can vectorise the row loop.
inline uint8_t Paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int bc = pb <= pc ? b : c;
    return uint8_t(pa <= pb && pa <= pc ? a : bc);
}

// One RGB row, Paeth-filtered against the row above. Restrict-qualified so
// the byte loop vectorises (uint8_t pointers may otherwise alias anything).
void PaethRow(const uint8_t* __restrict cur, const uint8_t* __restrict up, uint8_t* __restrict out, size_t n)
{
    for (size_t i = 0; i < 3; ++i)
        out[i] = uint8_t(cur[i] - up[i]);
    for (size_t i = 3; i < n; ++i)
        out[i] = uint8_t(cur[i] - Paeth(cur[i - 3], up[i], up[i - 3]));
}

// Bitmap row y as PNG samples: RGB for 16, 24 and 32 bits, the packed
// indices (same bit order as PNG) for the palette formats.
void RowSamples(const TBitmap& b, int y, uint8_t* out)
{
    const uint8_t* src = b.Scanline(y);
    const int w = b.Width();
    switch (b.Format()) {
    case PixelFormat::pf16bit:
        for (int x = 0; x < w; ++x, out += 3) {
            const unsigned v = unsigned(src[2 * x]) | (unsigned(src[2 * x + 1]) << 8);
            const unsigned bl = v & 31, g = (v >> 5) & 63, r = v >> 11;
            out[0] = uint8_t((r << 3) | (r >> 2));
            out[1] = uint8_t((g << 2) | (g >> 4));
            out[2] = uint8_t((bl << 3) | (bl >> 2));
        }
        break;
    case PixelFormat::pf24bit:
        for (int x = 0; x < w; ++x, out += 3, src += 3) {
            out[0] = src[2];
            out[1] = src[1];
            out[2] = src[0];
        }
        break;
    case PixelFormat::pf32bit:
        for (int x = 0; x < w; ++x, out += 3, src += 4) {
            out[0] = src[2];
            out[1] = src[1];
            out[2] = src[0];
        }
        break;
    default:
        std::memcpy(out, src, (size_t(w) * size_t(b.BitsPerPixel()) + 7) / 8);
        break;
    }
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

} // namespace

bool LooksLikePng(std::span<const uint8_t> data)
{
    return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

void WritePng(const TBitmap& bitmap, ByteSink& sink, int level)
{
    if (bitmap.Empty())
        throw Error("Cannot write an empty picture as PNG");
    const bool indexed = IsIndexed(bitmap.Format());
    const int depth = indexed ? bitmap.BitsPerPixel() : 8;
    const size_t rowBytes = indexed ? (size_t(bitmap.Width()) * size_t(depth) + 7) / 8 : size_t(bitmap.Width()) * 3;
    const size_t height = size_t(bitmap.Height());

    // Palette indices do not predict; colour rows take the Paeth filter,
    // which handles flat areas, text and photos about as well as choosing
    // a filter per row, at a fraction of the time. Rows filter independently,
    // so the two halves of the picture go to two threads.
    const size_t filteredSize = (rowBytes + 1) * height;
    std::unique_ptr<uint8_t[]> filtered(new uint8_t[filteredSize]);
    auto filterRows = [&](size_t first, size_t last) {
        std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(rowBytes), std::vector<uint8_t>(rowBytes)};
        if (!indexed && first > 0)
            RowSamples(bitmap, int(first - 1), rows[(first + 1) & 1].data());
        for (size_t y = first; y < last; ++y) {
            uint8_t* out = filtered.get() + y * (rowBytes + 1);
            if (indexed) {
                out[0] = 0;
                RowSamples(bitmap, int(y), out + 1);
                continue;
            }
            std::vector<uint8_t>& cur = rows[y & 1];
            const uint8_t* c = cur.data();
            const uint8_t* u = rows[(y + 1) & 1].data();
            RowSamples(bitmap, int(y), cur.data());
            out[0] = 4;
            ++out;
            if (y == 0) {
                // Paeth on the first row is Sub.
                for (size_t i = 0; i < rowBytes; ++i)
                    out[i] = uint8_t(c[i] - (i >= 3 ? c[i - 3] : 0));
                continue;
            }
            PaethRow(c, u, out, rowBytes);
        }
    };
    const size_t half = height / 2;
    if (filteredSize >= (size_t(1) << 20)) {
        std::thread lower(filterRows, half, height);
        filterRows(0, half);
        lower.join();
    } else {
        filterRows(0, height);
    }

    std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(std::clamp(level, 0, 9)));
    if (!compressor)
        throw Error("Cannot write PNG: out of memory");
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredSize);
    std::unique_ptr<uint8_t[]> idat(new uint8_t[bound]);
    const size_t packed = libdeflate_zlib_compress(compressor.get(), filtered.get(), filteredSize, idat.get(), bound);
    if (packed == 0)
        throw Error("Cannot write PNG: compression failed");

    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    sink.Write(kSignature, sizeof kSignature);
    std::vector<uint8_t> ihdr;
    PutBig32(ihdr, uint32_t(bitmap.Width()));
    PutBig32(ihdr, uint32_t(bitmap.Height()));
    // Depth, colour type (3 palette, 2 RGB), deflate, adaptive filtering, no interlace.
    ihdr.insert(ihdr.end(), {uint8_t(depth), uint8_t(indexed ? 3 : 2), 0, 0, 0});
    WriteChunk(sink, "IHDR", ihdr.data(), ihdr.size());
    if (indexed) {
        // Every index the depth can hold names a colour, even with a short palette.
        std::vector<uint8_t> plte(size_t(3) << depth, 0);
        const std::vector<RGBQuad>& pal = bitmap.Palette();
        for (size_t i = 0; i < pal.size() && i < (size_t(1) << depth); ++i) {
            plte[3 * i] = pal[i].red;
            plte[3 * i + 1] = pal[i].green;
            plte[3 * i + 2] = pal[i].blue;
        }
        WriteChunk(sink, "PLTE", plte.data(), plte.size());
    }
    WriteChunk(sink, "IDAT", idat.get(), packed);
    WriteChunk(sink, "IEND", nullptr, 0);
}

TBitmap ReadPng(std::span<const uint8_t> data, const std::string& name)
{
    // The simplified API does its own error handling: no longjmp reaches us.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    auto fail = [&](const char* why) {
        std::string text = std::string("Cannot read PNG image \"") + name + "\": " + why;
        png_image_free(&image);
        throw Error(text);
    };
    if (!LooksLikePng(data))
        fail("not a PNG file");
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
        fail(image.message);
    // A screen is at most a few tens of thousands of pixels wide; refuse
    // sizes whose buffers could not be allocated anyway.
    if (image.width > 65535 || image.height > 65535 || uint64_t(image.width) * image.height > (uint64_t(1) << 26))
        fail("the picture is too large");
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> bgra(size_t(image.width) * image.height * 4);
    if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr))
        fail(image.message);
    png_image_free(&image);
    // Laid on white in the stored values, as other viewers show it (libpng
    // itself would blend in linear light and come out lighter).
    TBitmap bmp(int(image.width), int(image.height), PixelFormat::pf24bit);
    const uint8_t* src = bgra.data();
    for (int y = 0; y < bmp.Height(); ++y) {
        uint8_t* dst = bmp.Scanline(y);
        for (int x = 0; x < bmp.Width(); ++x, src += 4, dst += 3) {
            const unsigned a = src[3];
            for (int c = 0; c < 3; ++c)
                dst[c] = uint8_t((src[c] * a + 255 * (255 - a) + 127) / 255);
        }
    }
    return bmp;
}

} // namespace orv
