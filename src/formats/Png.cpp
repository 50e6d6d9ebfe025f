// SPDX-License-Identifier: MIT
#include "formats/Png.h"
#include "base/Messages.h"

#include "formats/PictureCoders.h"

#include "base/Error.h"
#include "base/Memory.h"
#include "formats/DeflateJoin.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace orv {

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

// One chunk: length, type, data (given in parts), CRC of type and data.
void WriteChunk(ByteSink& sink, const char type[4], std::initializer_list<std::span<const uint8_t>> parts)
{
    size_t size = 0;
    for (auto part : parts)
        size += part.size();
    if (size > 0x7FFFFFFF)
        throw Error(_("Cannot write PNG: the picture is too large"));
    std::vector<uint8_t> head;
    PutBig32(head, uint32_t(size));
    head.insert(head.end(), type, type + 4);
    uint32_t crc = libdeflate_crc32(0, type, 4);
    sink.Write(head.data(), head.size());
    for (auto part : parts) {
        if (part.empty())
            continue;
        crc = libdeflate_crc32(crc, part.data(), part.size());
        sink.Write(part.data(), part.size());
    }
    std::vector<uint8_t> tail;
    PutBig32(tail, crc);
    sink.Write(tail.data(), tail.size());
}

void WriteChunk(ByteSink& sink, const char type[4], const uint8_t* data, size_t size)
{
    WriteChunk(sink, type, {std::span<const uint8_t>(data, size)});
}

inline int16_t Abs16(int16_t v) { return v < 0 ? int16_t(-v) : v; }

// One RGB row, Paeth-filtered against the row above. Restrict-qualified so
// the byte loop vectorises (uint8_t pointers may otherwise alias anything),
// and in 16-bit lanes with selects only: in int lanes it runs eight times
// slower, the largest part of writing a screenshot.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
PaethRow(const uint8_t* __restrict cur, const uint8_t* __restrict up, uint8_t* __restrict out, size_t n)
{
    for (size_t i = 0; i < 3; ++i)
        out[i] = uint8_t(cur[i] - up[i]);
    for (size_t i = 3; i < n; ++i) {
        const int16_t a = cur[i - 3], b = up[i], c = up[i - 3];
        const int16_t pa = Abs16(int16_t(b - c)), pb = Abs16(int16_t(a - c)), pc = Abs16(int16_t(a + b - 2 * c));
        const int16_t bc = pb <= pc ? b : c;
        const int16_t predicted = pa <= pb && pa <= pc ? a : bc;
        out[i] = uint8_t(cur[i] - uint8_t(predicted));
    }
}

// Indexed and restrict-qualified, so that the byte shuffles vectorise: a
// pointer walk runs ten times slower.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
BgrToRgb(const uint8_t* __restrict src, int w, uint8_t* __restrict out)
{
    for (int x = 0; x < w; ++x) {
        out[3 * x] = src[3 * x + 2];
        out[3 * x + 1] = src[3 * x + 1];
        out[3 * x + 2] = src[3 * x];
    }
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
BgrxToRgb(const uint8_t* __restrict src, int w, uint8_t* __restrict out)
{
    for (int x = 0; x < w; ++x) {
        out[3 * x] = src[4 * x + 2];
        out[3 * x + 1] = src[4 * x + 1];
        out[3 * x + 2] = src[4 * x];
    }
}

// A row as PNG samples: RGB for 16, 24 and 32 bits, the packed indices
// (same bit order as PNG) for the palette formats.
void RowSamples(const uint8_t* src, PixelFormat format, int w, uint8_t* out)
{
    switch (format) {
    case PixelFormat::pf16bit:
        for (int x = 0; x < w; ++x, out += 3) {
            const unsigned v = unsigned(src[2 * x]) | (unsigned(src[2 * x + 1]) << 8);
            const unsigned bl = v & 31, g = (v >> 5) & 63, r = v >> 11;
            out[0] = uint8_t((r << 3) | (r >> 2));
            out[1] = uint8_t((g << 2) | (g >> 4));
            out[2] = uint8_t((bl << 3) | (bl >> 2));
        }
        break;
    case PixelFormat::pf24bit: BgrToRgb(src, w, out); break;
    case PixelFormat::pf32bit: BgrxToRgb(src, w, out); break;
    default:
        std::memcpy(out, src, (size_t(w) * size_t(BitsPerPixel(format)) + 7) / 8);
        break;
    }
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

Compressor NewCompressor(int level)
{
    Compressor c(libdeflate_alloc_compressor(level));
    if (!c)
        throw Error(_("Cannot write PNG: out of memory"));
    return c;
}

// Filtered rows are packed in pieces of about this size, each on its own
// and on whichever core is free, then joined into one stream; a piece stays
// in the cache while it is filtered, and starting afresh every half
// megabyte costs well under one percent of the file's size.
constexpr size_t kPieceBytes = 512 * 1024;

struct Piece {
    PageBuffer input; // filtered rows
    size_t size = 0;
    bool last = false;
    PageBuffer output; // raw deflate, ending on a byte boundary
    size_t outputSize = 0;
    bool done = false;
};

// Room for a piece of `bytes` packed: what libdeflate may need, and stored
// blocks with the sync flush after them.
size_t PackedRoom(size_t bytes)
{
    return bytes + 5 * (bytes / 4096 + 2) + 16 + kSyncFlushRoom;
}

// Packs one piece; every piece but the last ends with a sync flush so that
// the next one can follow it. A piece the join cannot walk is stored instead.
void Pack(Piece& piece, libdeflate_compressor* compressor)
{
    uint8_t* out = piece.output.data();
    size_t n = libdeflate_deflate_compress(compressor, piece.input.data(), piece.size, out,
                                           piece.output.size() - kSyncFlushRoom);
    if (n && !piece.last)
        n = EndWithSyncFlush(out, n);
    if (n) {
        piece.outputSize = n;
        return;
    }
    // Stored blocks: BFINAL and BTYPE 00, padding, LEN, NLEN, bytes.
    size_t at = 0;
    do {
        const size_t len = std::min<size_t>(piece.size - at, 65535);
        const bool final = piece.last && at + len == piece.size;
        for (uint8_t b : {uint8_t(final), uint8_t(len), uint8_t(len >> 8), uint8_t(~len), uint8_t(~len >> 8)})
            out[n++] = b;
        std::memcpy(out + n, piece.input.data() + at, len);
        n += len;
        at += len;
    } while (at < piece.size);
    if (!piece.last)
        for (uint8_t b : {0x00, 0x00, 0x00, 0xFF, 0xFF})
            out[n++] = b;
    piece.outputSize = n;
}

// Threads that pack pieces handed over in order; the caller collects them in
// the same order. Joined on destruction, also when a write fails.
class Packers {
public:
    Packers(int level, unsigned threads)
    {
        try {
            for (unsigned i = 0; i < threads; ++i)
                threads_.emplace_back([this, level] { Run(level); });
        } catch (...) {
            Stop();
            throw;
        }
    }
    ~Packers() { Stop(); }
    void Submit(Piece* piece)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(piece);
        }
        wake_.notify_one();
    }
    void Wait(Piece* piece)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return piece->done; });
    }

private:
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    void Run(int level)
    {
        Compressor compressor(libdeflate_alloc_compressor(level));
        for (;;) {
            Piece* piece;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
                if (queue_.empty())
                    return;
                piece = queue_.front();
                queue_.pop_front();
            }
            if (compressor)
                Pack(*piece, compressor.get());
            {
                std::lock_guard<std::mutex> lock(mutex_);
                piece->done = true;
            }
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Piece*> queue_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// The two bytes before the deflate data, with the level hint zlib gives.
std::array<uint8_t, 2> ZlibHeader(int level)
{
    const unsigned hint = level < 2 ? 0 : level < 6 ? 1 : level < 8 ? 2 : 3;
    unsigned header = (0x78u << 8) | (hint << 6);
    header += 31 - header % 31;
    return {uint8_t(header >> 8), uint8_t(header)};
}

} // namespace

bool LooksLikePng(std::span<const uint8_t> data)
{
    return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

void WritePng(const TBitmap& bitmap, ByteSink& sink, int level)
{
    BitmapRows rows(bitmap);
    WritePng(rows, sink, level);
}

void WritePng(RowSource& source, ByteSink& sink, int level)
{
    if (source.Empty())
        throw Error(_("Cannot write an empty picture as PNG"));
    level = std::clamp(level, 0, 9);
    const PixelFormat format = source.Format();
    const bool indexed = IsIndexed(format);
    const int width = source.Width();
    const int depth = indexed ? BitsPerPixel(format) : 8;
    const size_t rowBytes = indexed ? (size_t(width) * size_t(depth) + 7) / 8 : size_t(width) * 3;
    const size_t height = size_t(source.Height());
    const size_t rowsPerPiece = std::max<size_t>(1, kPieceBytes / (rowBytes + 1));
    const size_t pieces = (height + rowsPerPiece - 1) / rowsPerPiece;
    const size_t pieceBytes = std::min(rowsPerPiece, height) * (rowBytes + 1);

    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    sink.Write(kSignature, sizeof kSignature);
    std::vector<uint8_t> ihdr;
    PutBig32(ihdr, uint32_t(width));
    PutBig32(ihdr, uint32_t(height));
    // Depth, colour type (3 palette, 2 RGB), deflate, adaptive filtering, no interlace.
    ihdr.insert(ihdr.end(), {uint8_t(depth), uint8_t(indexed ? 3 : 2), 0, 0, 0});
    WriteChunk(sink, "IHDR", ihdr.data(), ihdr.size());
    if (indexed) {
        // Every index the depth can hold names a colour, even with a short palette.
        std::vector<uint8_t> plte(size_t(3) << depth, 0);
        const std::vector<RGBQuad>& pal = source.Palette();
        for (size_t i = 0; i < pal.size() && i < (size_t(1) << depth); ++i) {
            plte[3 * i] = pal[i].red;
            plte[3 * i + 1] = pal[i].green;
            plte[3 * i + 2] = pal[i].blue;
        }
        WriteChunk(sink, "PLTE", plte.data(), plte.size());
    }

    // Palette indices do not predict; colour rows take the Paeth filter,
    // which handles flat areas, text and photos about as well as choosing
    // a filter per row, at a fraction of the time. The rows are filtered
    // here in order, as the source hands them out, while other threads pack
    // the pieces already filtered; a few pieces are in flight at most.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = pieces > 1 ? std::min<unsigned>(cores, unsigned(pieces)) : 0;
    const size_t inFlight = size_t(threads) + 1;
    std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(rowBytes), std::vector<uint8_t>(rowBytes)};
    std::deque<std::unique_ptr<Piece>> queue;
    std::vector<std::unique_ptr<Piece>> spare;
    const std::array<uint8_t, 2> zlibHeader = ZlibHeader(level);
    uint32_t adler = 1;
    bool first = true;
    Compressor inlineCompressor = threads ? nullptr : NewCompressor(level);
    auto emit = [&](Piece& piece) {
        if (piece.outputSize == 0)
            throw Error(_("Cannot write PNG: compression failed"));
        std::span<const uint8_t> head = first ? std::span<const uint8_t>(zlibHeader) : std::span<const uint8_t>();
        std::vector<uint8_t> tail;
        if (piece.last)
            PutBig32(tail, adler);
        WriteChunk(sink, "IDAT", {head, std::span<const uint8_t>(piece.output.data(), piece.outputSize), tail});
        first = false;
    };
    std::optional<Packers> packers;
    if (threads)
        packers.emplace(level, threads);
    size_t y = 0;
    for (size_t p = 0; p < pieces; ++p) {
        std::unique_ptr<Piece> piece;
        if (!spare.empty()) {
            piece = std::move(spare.back());
            spare.pop_back();
        } else {
            piece = std::make_unique<Piece>();
            piece->input = PageBuffer(pieceBytes);
            piece->output = PageBuffer(PackedRoom(pieceBytes));
        }
        const size_t n = std::min(rowsPerPiece, height - y);
        piece->size = n * (rowBytes + 1);
        piece->last = p + 1 == pieces;
        piece->done = false;
        for (size_t i = 0; i < n; ++i, ++y) {
            uint8_t* out = piece->input.data() + i * (rowBytes + 1);
            if (indexed) {
                out[0] = 0;
                RowSamples(source.Row(int(y)), format, width, out + 1);
                continue;
            }
            std::vector<uint8_t>& cur = rows[y & 1];
            const uint8_t* c = cur.data();
            const uint8_t* u = rows[(y + 1) & 1].data();
            RowSamples(source.Row(int(y)), format, width, cur.data());
            out[0] = 4;
            ++out;
            if (y == 0) {
                // Paeth on the first row is Sub.
                for (size_t k = 0; k < rowBytes; ++k)
                    out[k] = uint8_t(c[k] - (k >= 3 ? c[k - 3] : 0));
                continue;
            }
            PaethRow(c, u, out, rowBytes);
        }
        adler = libdeflate_adler32(adler, piece->input.data(), piece->size);
        if (!packers) {
            Pack(*piece, inlineCompressor.get());
            emit(*piece);
            spare.push_back(std::move(piece));
            continue;
        }
        packers->Submit(piece.get());
        queue.push_back(std::move(piece));
        while (queue.size() >= inFlight || (p + 1 == pieces && !queue.empty())) {
            packers->Wait(queue.front().get());
            emit(*queue.front());
            spare.push_back(std::move(queue.front()));
            queue.pop_front();
        }
    }
    WriteChunk(sink, "IEND", nullptr, 0);
}

namespace {

// What the reader's callbacks fill in. Only plain data crosses libpng's
// longjmp: the vector lives in ReadPng's frame, which is never jumped over.
struct PngInput {
    std::vector<uint8_t>* bgra = nullptr;
    uint32_t width = 0, height = 0;
    bool tooLarge = false;
    bool noMemory = false;
    bool extraData = false; // the image data inflates past the last row
    bool ended = false;     // IEND reached
    char message[256] = {};
};

void ReadError(png_structp png, png_const_charp message)
{
    auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(in->message, sizeof in->message, "%s", message);
    png_longjmp(png, 1);
}

void ReadWarning(png_structp png, png_const_charp message)
{
    // The progressive reader stops inflating at the first byte past the last
    // row and says so here; the rest of the data is never inflated.
    if (std::strncmp(message, "Extra compressed data", 21) == 0)
        static_cast<PngInput*>(png_get_error_ptr(png))->extraData = true;
}

bool Allocate(std::vector<uint8_t>& bgra, size_t bytes)
{
    try {
        bgra.assign(bytes, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void ReadInfo(png_structp png, png_infop info)
{
    auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
    png_uint_32 width, height;
    int depth, colorType, interlace;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    // A screen is at most a few tens of thousands of pixels wide; refuse
    // sizes whose buffers could not be allocated anyway.
    if (width > 65535 || height > 65535 || uint64_t(width) * height > (uint64_t(1) << 26)) {
        in->tooLarge = true;
        png_error(png, "the picture is too large");
    }
    // Everything becomes 8-bit blue, green, red, alpha. Samples of 16 bits
    // are scaled, not taken as linear light: a file without colour
    // information is sRGB. A gAMA chunk (without sRGB) is honoured.
    png_set_expand(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    double gamma = 0;
    if (!png_get_valid(png, info, PNG_INFO_sRGB) && png_get_gAMA(png, info, &gamma) && gamma > 0)
        png_set_gamma(png, PNG_DEFAULT_sRGB, gamma);
    png_set_scale_16(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected row layout");
    in->width = width;
    in->height = height;
    if (!Allocate(*in->bgra, size_t(width) * height * 4)) {
        in->noMemory = true;
        png_error(png, "out of memory");
    }
}

void ReadRow(png_structp png, png_bytep row, png_uint_32 number, int /*pass*/)
{
    auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
    if (row && number < in->height)
        png_progressive_combine_row(png, in->bgra->data() + size_t(number) * in->width * 4, row);
}

void ReadEnd(png_structp png, png_infop)
{
    static_cast<PngInput*>(png_get_error_ptr(png))->ended = true;
}

// Plain C data only between setjmp and the library calls.
bool Decode(png_structp png, png_infop info, const uint8_t* data, size_t size)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Text, profiles and the other ancillary chunks are skipped unread;
    // only transparency and gamma change what the pixels look like.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static const png_byte kWanted[] = "gAMA\0sRGB";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kWanted, 2);
    png_set_progressive_read_fn(png, nullptr, ReadInfo, ReadRow, ReadEnd);
    png_process_data(png, info, const_cast<png_bytep>(data), size);
    return true;
}

// Every chunk must fit in the bytes that remain, checked before libpng
// sees a length and allocates for it. Returns the fault, or empty.
std::string CheckChunks(std::span<const uint8_t> data)
{
    size_t at = 8;
    while (at < data.size()) {
        if (data.size() - at < 8)
            return "the file ends inside a chunk header";
        const uint32_t length = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
                                uint32_t(data[at + 2]) << 8 | data[at + 3];
        const std::string type(reinterpret_cast<const char*>(data.data() + at + 4), 4);
        const size_t left = data.size() - at - 8;
        if (length > 0x7FFFFFFF || left < 4 || length > left - 4) {
            std::string shown;
            for (char c : type)
                shown += std::isalpha(static_cast<unsigned char>(c)) ? c : '?';
            return "the " + shown + " chunk declares " + std::to_string(length) + " bytes, but only " +
                   std::to_string(left < 4 ? 0 : left - 4) + " remain";
        }
        at += 12 + size_t(length);
        if (type == "IEND")
            break;
    }
    return {};
}

} // namespace

TBitmap ReadPng(std::span<const uint8_t> data, const std::string& name)
{
    auto fail = [&](const std::string& why) {
        throw Error(Compose(_("Cannot read PNG image \"%1\": %2"), { name, why }));
    };
    if (!LooksLikePng(data))
        fail("not a PNG file");
    if (std::string fault = CheckChunks(data); !fault.empty())
        fail(fault);
    std::vector<uint8_t> bgra;
    PngInput in;
    in.bgra = &bgra;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, ReadError, ReadWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        fail("out of memory");
    }
    const bool decoded = Decode(png, info, data.data(), data.size());
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded)
        fail(in.message);
    if (in.extraData)
        fail("the image data is longer than the picture needs (the file is corrupt)");
    if (bgra.empty() || !in.ended)
        fail("the file ends before its image data");
    // Laid on white in the stored values, as other viewers show it.
    TBitmap bmp(int(in.width), int(in.height), PixelFormat::pf24bit);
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

namespace {
// Wherever this file is linked, the picture table calls it directly.
const bool kLinked = LinkPngCoder({ReadPng, static_cast<void (*)(const TBitmap&, ByteSink&, int)>(WritePng),
                                   static_cast<void (*)(RowSource&, ByteSink&, int)>(WritePng)});
} // namespace

} // namespace orv
