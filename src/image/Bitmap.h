// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace orv {

// Stored in DIB headers and used as bits per pixel; never renumber.
enum class PixelFormat : uint8_t {
    pf1bit = 1,
    pf4bit = 4,
    pf8bit = 8,
    pf16bit = 16, // 5-6-5, blue in the low bits
    pf24bit = 24, // blue, green, red bytes
    pf32bit = 32, // blue, green, red, unused
};

int BitsPerPixel(PixelFormat format);
bool IsIndexed(PixelFormat format);
// Throws for anything but 1, 4, 8, 16, 24 or 32.
PixelFormat PixelFormatFromBits(int bits);

// A colour as the Windows COLORREF: red in the low byte, then green, then blue.
using TColor = uint32_t;
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (uint32_t(b) << 16); }
constexpr uint8_t GetRValue(TColor c) { return c & 0xFF; }
constexpr uint8_t GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr uint8_t GetBValue(TColor c) { return (c >> 16) & 0xFF; }
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);

// A colour-table entry, laid out as in a DIB.
struct RGBQuad {
    uint8_t blue = 0, green = 0, red = 0, reserved = 0;
    bool operator==(const RGBQuad&) const = default;
};

// The program's bitmap: rows top to bottom, each padded to 4 bytes, a palette
// for the indexed formats. Copies are deep; images never share pixels.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height, PixelFormat format = PixelFormat::pf24bit);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(TBitmap&& other) noexcept;
    ~TBitmap() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    PixelFormat Format() const { return format_; }
    int BitsPerPixel() const { return orv::BitsPerPixel(format_); }
    // Bytes from one row to the next; always a multiple of 4.
    size_t Stride() const { return stride_; }
    size_t ImageSize() const { return stride_ * size_t(height_); }

    uint8_t* Scanline(int y) { return pixels_.get() + size_t(y) * stride_; }
    const uint8_t* Scanline(int y) const { return pixels_.get() + size_t(y) * stride_; }
    uint8_t* Bits() { return pixels_.get(); }
    const uint8_t* Bits() const { return pixels_.get(); }

    // New size, same format; the contents become zero (black or palette entry 0).
    void SetSize(int width, int height);
    // Converts the pixels in place. To an indexed format each pixel takes the
    // nearest colour of DefaultPalette(format).
    void SetPixelFormat(PixelFormat format);
    // A copy in `format`, made in one pass over the pixels.
    TBitmap Converted(PixelFormat format) const;

    // 2, 16 or 256 entries for indexed formats, empty otherwise.
    const std::vector<RGBQuad>& Palette() const { return palette_; }
    void SetPalette(std::vector<RGBQuad> palette);

    // Slow per-pixel access in any format, for tests and rare paths.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    // The palette index (indexed formats) or the packed pixel value.
    uint32_t RawPixel(int x, int y) const;
    void SetRawPixel(int x, int y, uint32_t value);

    // Same size, format, palette and pixels (padding bytes ignored).
    bool SameImage(const TBitmap& other) const;

    static size_t StrideFor(int width, PixelFormat format);

private:
    struct Free {
        size_t bytes;
        void operator()(uint8_t* p) const;
    };
    using Buffer = std::unique_ptr<uint8_t[], Free>;
    static Buffer Allocate(size_t bytes);
    void Reset(int width, int height, PixelFormat format);
    int NearestPaletteIndex(TColor color) const;

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::pf24bit;
    size_t stride_ = 0;
    Buffer pixels_{nullptr, Free{0}};
    std::vector<RGBQuad> palette_;
};

// Black and white for 1 bit, the 16 VGA colours for 4 bits, and for 8 bits the
// 6x6x6 colour cube followed by a 40-step grey ramp.
std::vector<RGBQuad> DefaultPalette(PixelFormat format);

} // namespace orv
