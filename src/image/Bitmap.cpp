// SPDX-License-Identifier: MIT
#include "image/Bitmap.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <string>

namespace orv {

namespace {

// Frames this large come straight from mmap, zeroed, with huge pages where the
// kernel grants them: first touch of 4 KiB pages costs more than any pixel loop.
constexpr size_t kMapThreshold = 1 << 20;

// Freed frames are kept for the next bitmap of the same size: an effect
// preview or a repeated capture then reuses warm pages instead of faulting
// in fresh ones.
class FrameCache {
public:
    // Takes only a frame of exactly `bytes` bytes and empties its slot, so a frame is never handed
    // out twice. It returns null when no frame matches.
    uint8_t* Take(size_t bytes)
    {
        std::lock_guard lock(mutex_);
        for (auto& slot : slots_)
            if (slot.data && slot.bytes == bytes) {
                uint8_t* p = slot.data;
                slot = {};
                return p;
            }
        return nullptr;
    }
    // False when the cache is full; the caller unmaps then.
    bool Give(uint8_t* data, size_t bytes)
    {
        std::lock_guard lock(mutex_);
        for (auto& slot : slots_)
            if (!slot.data) {
                slot = {data, bytes};
                return true;
            }
        return false;
    }

private:
    struct Slot {
        uint8_t* data = nullptr;
        size_t bytes = 0;
    };
    std::mutex mutex_;
    // At most four freed frames are kept; Give refuses once all four slots are taken.
    Slot slots_[4];
};

FrameCache& Frames()
{
    static FrameCache* cache = new FrameCache; // outlives every static bitmap
    return *cache;
}

// Widens a 5-bit channel to 8 bits by repeating its top bits in the low bits: 31 gives 248|7 =
// 255, 16 gives 128|4 = 132, 0 stays 0.
uint8_t Expand5(unsigned v) { return uint8_t((v << 3) | (v >> 2)); }
// Same for a 6-bit channel: 63 gives 252|3 = 255.
uint8_t Expand6(unsigned v) { return uint8_t((v << 2) | (v >> 4)); }

} // namespace

// The PixelFormat values are their bit counts, as PixelFormatFromBits shows, so the cast alone
// gives the depth.
int BitsPerPixel(PixelFormat format) { return static_cast<int>(format); }

// Only the 1, 4 and 8-bit formats use a palette.
bool IsIndexed(PixelFormat format) { return BitsPerPixel(format) <= 8; }

PixelFormat PixelFormatFromBits(int bits)
{
    switch (bits) {
    case 1: return PixelFormat::pf1bit;
    case 4: return PixelFormat::pf4bit;
    case 8: return PixelFormat::pf8bit;
    case 16: return PixelFormat::pf16bit;
    case 24: return PixelFormat::pf24bit;
    case 32: return PixelFormat::pf32bit;
    default:
        throw Error(Compose(_("Unsupported pixel format: %1 bits per pixel"), { std::to_string(bits) }));
    }
}

std::vector<RGBQuad> DefaultPalette(PixelFormat format)
{
    // RGBQuad is filled as blue, green, red, reserved, which is why the VGA rows below are pushed
    // reversed.
    std::vector<RGBQuad> pal;
    switch (format) {
    case PixelFormat::pf1bit:
        pal = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        break;
    case PixelFormat::pf4bit: {
        // The VGA order: dark colours, light grey, then the bright ones.
        static const uint8_t vga[16][3] = {
            {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
            {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},
            {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (auto& c : vga)
            pal.push_back({c[2], c[1], c[0], 0});
        break;
    }
    case PixelFormat::pf8bit:
        // A 6×6×6 colour cube in steps of 51 (0 to 255) gives 216 entries. The 40 greys after it
        // bring the palette to 256 entries; grey i=0 is 0, i=1 is (255+19)/39 = 7, and i=39 is
        // 255.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    pal.push_back({uint8_t(b * 51), uint8_t(g * 51), uint8_t(r * 51), 0});
        for (int i = 0; i < 40; ++i) {
            auto v = uint8_t((i * 255 + 19) / 39);
            pal.push_back({v, v, v, 0});
        }
        break;
    // The 16, 24 and 32-bit formats get an empty palette.
    default:
        break;
    }
    return pal;
}

void TBitmap::Free::operator()(uint8_t* p) const
{
    if (!p)
        return;
    // Chooses the same way Allocate did, by the requested size, so a mapped frame is never passed
    // to free.
    if (bytes >= kMapThreshold) {
        if (!Frames().Give(p, bytes))
            munmap(p, bytes);
    } else
        std::free(p);
}

TBitmap::Buffer TBitmap::Allocate(size_t bytes)
{
    // A zero-byte image holds a null buffer, which is why the copy code below guards its memcpy.
    if (bytes == 0)
        return Buffer(nullptr, Free{0});
    if (bytes >= kMapThreshold) {
        if (uint8_t* reused = Frames().Take(bytes)) {
            // A reused frame still holds old pixels. Zeroing it gives the same all-zero start that
            // a fresh mapping or calloc gives.
            std::memset(reused, 0, bytes);
            return Buffer(reused, Free{bytes});
        }
        // Huge pages need 2 MiB alignment: map more, then trim both ends.
        constexpr size_t kHuge = size_t(2) << 20;
        // Maps 2 MiB more than needed so a 2 MiB boundary falls inside the mapping. For example,
        // if mmap returns an address 1 MiB past a boundary, the first 1 MiB is trimmed, the frame
        // starts at the next boundary, and the spare 1 MiB after the rounded frame is trimmed too.
        size_t mapped = bytes + kHuge;
        void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        auto start = reinterpret_cast<uintptr_t>(p);
        // Rounds `start` up to the next multiple of 2 MiB.
        uintptr_t aligned = (start + kHuge - 1) & ~(kHuge - 1);
        // Rounds the frame up to whole 4 KiB pages; only this range is kept mapped.
        size_t pages = (bytes + 4095) & ~size_t(4095);
        if (aligned > start)
            munmap(p, aligned - start);
        if (start + mapped > aligned + pages)
            munmap(reinterpret_cast<void*>(aligned + pages), start + mapped - (aligned + pages));
        // This is advice only; the result is ignored and the frame works without huge pages.
        madvise(reinterpret_cast<void*>(aligned), pages, MADV_HUGEPAGE);
        // Fault the frame in with one call: a fault per page costs a trap each,
        // which on these virtual machines outweighs zeroing the page. Older
        // kernels refuse the advice and the pages fault in on first touch.
        madvise(reinterpret_cast<void*>(aligned), pages, MADV_POPULATE_WRITE);
        // The deleter records the requested `bytes`, not the trimmed `pages`, so the cache matches
        // frames by requested size.
        return Buffer(reinterpret_cast<uint8_t*>(aligned), Free{bytes});
    }
    // calloc zeroes the memory, so every path returns a zeroed frame.
    void* p = std::calloc(bytes, 1);
    if (!p)
        throw std::bad_alloc();
    return Buffer(static_cast<uint8_t*>(p), Free{bytes});
}

size_t TBitmap::StrideFor(int width, PixelFormat format)
{
    // Rows are padded to whole 32-bit words. For example, 3 pixels at 24 bits is 72 bits, which
    // rounds to 3 words (12 bytes); 10 pixels at 1 bit is 1 word (4 bytes).
    return ((size_t(width) * size_t(orv::BitsPerPixel(format)) + 31) / 32) * 4;
}

TBitmap::TBitmap(int width, int height, PixelFormat format) { Reset(width, height, format); }

// The new object starts with no pixels, so the assignment below always goes through Reset.
TBitmap::TBitmap(const TBitmap& other) { *this = other; }

TBitmap& TBitmap::operator=(const TBitmap& other)
{
    if (this == &other)
        return *this;
    // Same size and format: the frame is overwritten in place, no fresh pages.
    if (!pixels_ || width_ != other.width_ || height_ != other.height_ || format_ != other.format_)
        Reset(other.width_, other.height_, other.format_);
    // Skipped for an empty image, whose buffer is null.
    if (ImageSize())
        std::memcpy(pixels_.get(), other.pixels_.get(), ImageSize());
    // Copied after Reset, because Reset may have put in a default palette.
    palette_ = other.palette_;
    return *this;
}

TBitmap::TBitmap(TBitmap&& other) noexcept { *this = std::move(other); }

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept
{
    if (this == &other)
        return *this;
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    stride_ = other.stride_;
    pixels_ = std::move(other.pixels_);
    palette_ = std::move(other.palette_);
    // The moved-from bitmap becomes 0×0 with no pixels and no palette; its format is left
    // unchanged.
    other.width_ = other.height_ = 0;
    other.stride_ = 0;
    other.palette_.clear();
    return *this;
}

void TBitmap::Reset(int width, int height, PixelFormat format)
{
    if (width < 0 || height < 0)
        throw Error(Compose(_("Invalid bitmap size %1 x %2"), { std::to_string(width), std::to_string(height) }));
    size_t stride = StrideFor(width, format);
    // Guards `stride * height` against overflowing size_t before it is allocated.
    if (height > 0 && stride > std::numeric_limits<size_t>::max() / size_t(height))
        throw Error(_("Bitmap too large"));
    width_ = width;
    height_ = height;
    format_ = format;
    stride_ = stride;
    // The new frame is allocated before the old one is released, so this call cannot reuse the
    // frame it replaces. The old pixels are discarded, not carried over.
    pixels_ = Allocate(stride * size_t(height));
    // A palette is kept only for an indexed format whose current palette has the default's size.
    // Resizing an 8-bit bitmap therefore keeps its custom palette, while changing to 4 bits or to
    // a direct format replaces it.
    if (palette_.size() != DefaultPalette(format).size() || !IsIndexed(format))
        palette_ = DefaultPalette(format);
}

// Keeps the format, but Reset gives a new zeroed frame.
void TBitmap::SetSize(int width, int height) { Reset(width, height, format_); }

void TBitmap::SetPalette(std::vector<RGBQuad> palette)
{
    if (!IsIndexed(format_))
        throw Error(_("A palette needs a 1, 4 or 8-bit bitmap"));
    // Pads with zeroed entries or truncates to exactly 2^bits entries. For example, three colours
    // given to a 4-bit bitmap become 16 entries, the last 13 all zero.
    palette.resize(size_t(1) << BitsPerPixel(), RGBQuad{});
    palette_ = std::move(palette);
}

// `x` and `y` must lie inside the bitmap; rows and pixels are read without checks.
uint32_t TBitmap::RawPixel(int x, int y) const
{
    const uint8_t* row = Scanline(y);
    switch (format_) {
    // The leftmost pixel is the high bit: x=10 reads byte 1, bit 5.
    case PixelFormat::pf1bit: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    // Even `x` is the high nibble, odd `x` the low one.
    case PixelFormat::pf4bit: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case PixelFormat::pf8bit: return row[x];
    case PixelFormat::pf16bit: return row[2 * x] | (row[2 * x + 1] << 8);
    // Bytes are stored blue, green, red, so the raw value is B | G<<8 | R<<16.
    case PixelFormat::pf24bit: return row[3 * x] | (row[3 * x + 1] << 8) | (uint32_t(row[3 * x + 2]) << 16);
    case PixelFormat::pf32bit:
        return row[4 * x] | (row[4 * x + 1] << 8) | (uint32_t(row[4 * x + 2]) << 16) |
               (uint32_t(row[4 * x + 3]) << 24);
    }
    return 0;
}

void TBitmap::SetRawPixel(int x, int y, uint32_t v)
{
    uint8_t* row = Scanline(y);
    switch (format_) {
    case PixelFormat::pf1bit: {
        uint8_t mask = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = (v & 1) ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask);
        break;
    }
    case PixelFormat::pf4bit:
        if (x & 1)
            row[x >> 1] = uint8_t((row[x >> 1] & 0xF0) | (v & 0x0F));
        else
            row[x >> 1] = uint8_t((row[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
        break;
    case PixelFormat::pf8bit: row[x] = uint8_t(v); break;
    case PixelFormat::pf16bit:
        row[2 * x] = uint8_t(v);
        row[2 * x + 1] = uint8_t(v >> 8);
        break;
    case PixelFormat::pf24bit:
        row[3 * x] = uint8_t(v);
        row[3 * x + 1] = uint8_t(v >> 8);
        row[3 * x + 2] = uint8_t(v >> 16);
        break;
    case PixelFormat::pf32bit:
        row[4 * x] = uint8_t(v);
        row[4 * x + 1] = uint8_t(v >> 8);
        row[4 * x + 2] = uint8_t(v >> 16);
        row[4 * x + 3] = uint8_t(v >> 24);
        break;
    }
}

TColor TBitmap::Pixel(int x, int y) const
{
    uint32_t v = RawPixel(x, y);
    switch (format_) {
    case PixelFormat::pf1bit:
    case PixelFormat::pf4bit:
    case PixelFormat::pf8bit: {
        // `v` is at most 2^bits − 1, and indexed palettes hold 2^bits entries after Reset or
        // SetPalette.
        const RGBQuad& q = palette_[v];
        return RGB(q.red, q.green, q.blue);
    }
    case PixelFormat::pf16bit:
        // Unpacks 5-6-5: 0xF800 gives red 31 → 255, with green and blue 0.
        return RGB(Expand5((v >> 11) & 31), Expand6((v >> 5) & 63), Expand5(v & 31));
    case PixelFormat::pf24bit:
    case PixelFormat::pf32bit:
        // The fourth byte of a 32-bit pixel is ignored.
        return RGB(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    }
    return 0;
}

// Uses squared RGB distance; the first entry wins a tie, and an exact match stops the search. An
// empty palette returns index 0.
int TBitmap::NearestPaletteIndex(TColor c) const
{
    int best = 0;
    long bestDist = std::numeric_limits<long>::max();
    for (size_t i = 0; i < palette_.size(); ++i) {
        long dr = long(palette_[i].red) - GetRValue(c);
        long dg = long(palette_[i].green) - GetGValue(c);
        long db = long(palette_[i].blue) - GetBValue(c);
        long d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = int(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

void TBitmap::SetPixel(int x, int y, TColor c)
{
    switch (format_) {
    case PixelFormat::pf1bit:
    case PixelFormat::pf4bit:
    case PixelFormat::pf8bit: SetRawPixel(x, y, uint32_t(NearestPaletteIndex(c))); break;
    case PixelFormat::pf16bit:
        // Keeps the top 5, 6 and 5 bits: (200,100,50) becomes 25<<11 | 25<<5 | 6.
        SetRawPixel(x, y, ((GetRValue(c) >> 3) << 11) | ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3));
        break;
    case PixelFormat::pf24bit:
    case PixelFormat::pf32bit:
        // For 32 bits the fourth byte is written as 0.
        SetRawPixel(x, y, GetBValue(c) | (GetGValue(c) << 8) | (uint32_t(GetRValue(c)) << 16));
        break;
    }
}

void TBitmap::SetPixelFormat(PixelFormat format)
{
    if (format != format_)
        *this = Converted(format);
}

TBitmap TBitmap::Converted(PixelFormat format) const
{
    if (format == format_)
        return *this;
    TBitmap out(width_, height_, format);
    // These two fast paths copy the blue, green and red bytes directly; 32 to 24 drops the fourth
    // byte, and 24 to 32 sets it to 0.
    if (format_ == PixelFormat::pf32bit && format == PixelFormat::pf24bit) {
        for (int y = 0; y < height_; ++y) {
            const uint8_t* s = Scanline(y);
            uint8_t* d = out.Scanline(y);
            for (int x = 0; x < width_; ++x, s += 4, d += 3) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
    } else if (format_ == PixelFormat::pf24bit && format == PixelFormat::pf32bit) {
        for (int y = 0; y < height_; ++y) {
            const uint8_t* s = Scanline(y);
            uint8_t* d = out.Scanline(y);
            for (int x = 0; x < width_; ++x, s += 3, d += 4) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 0;
            }
        }
    } else {
        // Every other pair goes pixel by pixel through TColor. An indexed target gets the nearest
        // palette entry, and a 16-bit target gets truncated channels.
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                out.SetPixel(x, y, Pixel(x, y));
    }
    return out;
}

bool TBitmap::SameImage(const TBitmap& other) const
{
    if (width_ != other.width_ || height_ != other.height_ || format_ != other.format_ ||
        palette_ != other.palette_)
        return false;
    // Compares only the bits that hold pixels, skipping row padding. For example, a 10-pixel 1-bit
    // row uses 2 bytes: the first byte is compared whole, and in the second only the top two bits
    // (mask 0xC0) are compared.
    size_t used = (size_t(width_) * size_t(BitsPerPixel()) + 7) / 8;
    unsigned tailBits = unsigned(size_t(width_) * size_t(BitsPerPixel()) % 8);
    for (int y = 0; y < height_; ++y) {
        const uint8_t* a = Scanline(y);
        const uint8_t* b = other.Scanline(y);
        size_t full = tailBits ? used - 1 : used;
        if (std::memcmp(a, b, full) != 0)
            return false;
        if (tailBits) {
            uint8_t mask = uint8_t(0xFF00 >> tailBits);
            if ((a[full] & mask) != (b[full] & mask))
                return false;
        }
    }
    return true;
}

} // namespace orv
