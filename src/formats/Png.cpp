// SPDX-License-Identifier: MIT
#include "formats/Png.h"

#include "base/Error.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace orv {

namespace {

// libpng reports faults by longjmp. Only Encode() calls into the library and
// it holds nothing with a destructor; errors travel back as plain text.
struct WriteState {
    ByteSink* sink;
    std::exception_ptr sinkError; // a failed write of the sink (disk full...)
    char message[256];
};

void OnError(png_structp png, png_const_charp text)
{
    auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, size_t size)
{
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    try {
        state->sink->Write(data, size);
    } catch (...) {
        state->sinkError = std::current_exception();
        png_error(png, "write failed");
    }
}

void OnFlush(png_structp) {}

// The rows handed to libpng: the bitmap's own, or 16-bit rows widened to BGR.
struct Rows {
    const TBitmap* bitmap;
    std::vector<uint8_t> widened; // one row, for 16 bits
};

const uint8_t* RowOf(Rows* rows, int y)
{
    const TBitmap& b = *rows->bitmap;
    if (b.Format() != PixelFormat::pf16bit)
        return b.Scanline(y);
    const uint8_t* src = b.Scanline(y);
    uint8_t* out = rows->widened.data();
    for (int x = 0; x < b.Width(); ++x) {
        unsigned v = unsigned(src[2 * x]) | (unsigned(src[2 * x + 1]) << 8);
        unsigned bl = v & 31, g = (v >> 5) & 63, r = v >> 11;
        out[3 * x] = uint8_t((bl << 3) | (bl >> 2));
        out[3 * x + 1] = uint8_t((g << 2) | (g >> 4));
        out[3 * x + 2] = uint8_t((r << 3) | (r >> 2));
    }
    return out;
}

bool Encode(WriteState* state, Rows* rows, const png_color* palette, int paletteSize, int level)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, OnError, OnWarning);
    if (!png) {
        std::snprintf(state->message, sizeof state->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const TBitmap& b = *rows->bitmap;
    png_set_write_fn(png, state, OnWrite, OnFlush);
    const bool indexed = palette != nullptr;
    const int depth = indexed ? b.BitsPerPixel() : 8;
    png_set_IHDR(png, info, png_uint_32(b.Width()), png_uint_32(b.Height()), depth,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed)
        png_set_PLTE(png, info, palette, paletteSize);
    png_set_compression_level(png, level);
    // Palette indices do not predict; for colour, Paeth alone handles flat
    // areas, text and photos about as well as trying all five filters on
    // every row, at a third of the time. Levels 6 and up try them all.
    if (level == 0 || indexed)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    else if (level < 6)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_write_info(png, info);
    if (!indexed) {
        png_set_bgr(png);
        if (b.Format() == PixelFormat::pf32bit)
            png_set_filler(png, 0, PNG_FILLER_AFTER); // drops the fourth byte
    }
    for (int y = 0; y < b.Height(); ++y)
        png_write_row(png, RowOf(rows, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool LooksLikePng(std::span<const uint8_t> data)
{
    return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

void WritePng(const TBitmap& bitmap, ByteSink& sink, int level)
{
    if (bitmap.Empty())
        throw Error("Cannot write an empty picture as PNG");
    WriteState state{&sink, nullptr, {}};
    Rows rows{&bitmap, {}};
    if (bitmap.Format() == PixelFormat::pf16bit)
        rows.widened.resize(size_t(bitmap.Width()) * 3);
    std::vector<png_color> palette;
    if (IsIndexed(bitmap.Format())) {
        for (const RGBQuad& q : bitmap.Palette())
            palette.push_back({q.red, q.green, q.blue});
        // Indices beyond a short palette must still name a colour.
        palette.resize(size_t(1) << bitmap.BitsPerPixel(), png_color{0, 0, 0});
    }
    if (!Encode(&state, &rows, palette.empty() ? nullptr : palette.data(), int(palette.size()),
                std::clamp(level, 0, 9))) {
        if (state.sinkError)
            std::rethrow_exception(state.sinkError);
        throw Error(std::string("Cannot write PNG: ") + state.message);
    }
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
