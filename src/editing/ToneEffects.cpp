// SPDX-License-Identifier: MIT
#include "editing/ToneEffects.h"

#include "editing/EffectsCommon.h"
#include "editing/ToneBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace orv {

namespace {

// Passes v as int64_t, so the callers' products such as v * a cannot overflow int for any int
// amount. Each result is stored as a byte.
template <typename F> void FillTable(uint8_t table[256], F f)
{
    for (int v = 0; v < 256; ++v)
        table[v] = f(int64_t(v));
}

// Channel tables, looked up 64 bytes at a time where the processor has byte
// permutes. Elsewhere the arithmetic forms below run on the row's bytes as
// one array (every channel alike) and vectorise; each covers the amounts for
// which its 16-bit intermediates cannot overflow, the table covers the rest.
// x / 255 for x < 65535 is exact in 16 bits.

ORV_PIXEL_LOOP void LightnessRow(uint8_t* p, size_t n, uint16_t a)
{
    // For a in 0..255, (255 - v) * a is at most 65025 and fits 16 bits. The result stays within
    // 0..255 without a clamp. Example: v = 100, a = 128 gives 155 * 128 / 255 = 77, so 177.
    for (size_t i = 0; i < n; ++i)
        p[i] = uint8_t(p[i] + uint16_t((255 - p[i]) * a) / 255);
}

ORV_PIXEL_LOOP void DarknessRow(uint8_t* p, size_t n, uint16_t a)
{
    // For a in 0..255, v * a is at most 65025, and v * a / 255 never exceeds v, so the byte cannot
    // go below 0.
    for (size_t i = 0; i < n; ++i)
        p[i] = uint8_t(p[i] - uint16_t(p[i] * a) / 255);
}

ORV_PIXEL_LOOP void ContrastRow(uint8_t* p, size_t n, uint16_t a)
{
    // The distance from 127 is at most 128, and 128 * 509 = 65152 still fits 16 bits. Raising
    // detects byte wraparound instead of widening. Example: v = 200, a = 300 gives d = 73 * 300 /
    // 255 = 85; 200 + 85 wraps to 29, which is below v, so the result is 255.
    for (size_t i = 0; i < n; ++i) {
        const uint8_t v = p[i];
        const bool up = v > 127;
        const uint8_t distance = up ? uint8_t(v - 127) : uint8_t(127 - v);
        const uint8_t d = uint8_t(uint16_t(distance * a) / 255);
        const uint8_t raised = uint8_t(v + d) < v ? 255 : uint8_t(v + d);
        const uint8_t lowered = v > d ? uint8_t(v - d) : 0;
        p[i] = up ? raised : lowered;
    }
}

// Fallback lookup for processors without the byte permutes; out may be in, since each byte is read
// before it is written.
void TableRowScalar(uint8_t* out, const uint8_t* in, size_t n, const uint8_t* table)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = table[in[i]];
}

// The header allows out to equal in, and both branches accept that.
void TableRow(uint8_t* out, const uint8_t* in, size_t n, const uint8_t* table)
{
    if (HaveByteShuffles())
        TableRowShuffled(out, in, n, table);
    else
        TableRowScalar(out, in, n, table);
}

ORV_PIXEL_LOOP void InvertRow(uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        p[i] = uint8_t(~p[i]);
}

// 30 red + 59 green + 11 blue: the grey value times 100.
ORV_PIXEL_LOOP void GraySums(const uint8_t* __restrict p, uint16_t* __restrict sums, size_t width)
{
    // The sum is at most 100 * 255 = 25500, so it fits 16 bits.
    for (size_t x = 0; x < width; ++x)
        sums[x] = uint16_t(30 * p[3 * x + 2] + 59 * p[3 * x + 1] + 11 * p[3 * x]);
}

// Rounded grey values, and for each pixel whether it lies at a tie.
ORV_PIXEL_LOOP void GrayRound(const uint16_t* __restrict sums, uint8_t* __restrict grey, uint8_t* __restrict tie,
                              size_t width)
{
    // Adding 49 rounds remainders above 50 up and remainders up to 50 down. A remainder of exactly
    // 50 is flagged so the caller can decide it. Example: 12351 gives 124; 12350 gives 123 and a
    // tie.
    for (size_t x = 0; x < width; ++x) {
        grey[x] = uint8_t((sums[x] + 49) / 100);
        tie[x] = sums[x] % 100 == 50;
    }
}

ORV_PIXEL_LOOP void GrayWrite(uint8_t* __restrict p, const uint8_t* __restrict grey, size_t width)
{
    for (size_t x = 0; x < width; ++x)
        p[3 * x] = p[3 * x + 1] = p[3 * x + 2] = grey[x];
}

// With |a| up to 65535, (v - m) * a fits 32 bits. The division truncates toward zero, and the
// clamp bounds the result to a byte.
ORV_PIXEL_LOOP void SaturationRow(uint8_t* p, size_t width, int a)
{
    for (size_t x = 0; x < width; ++x) {
        const int m = (p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3;
        for (int c = 0; c < 3; ++c) {
            const int v = m + ((p[3 * x + c] - m) * a) / 255;
            p[3 * x + c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
}

// The same for 0 <= a <= 255 in 16 bits: the quotient truncates toward zero,
// so it is the quotient of the magnitude with the sign put back.
ORV_PIXEL_LOOP void SaturationRow16(uint8_t* p, size_t width, uint16_t a)
{
    // Both the mean and |v - m| are at most 255, so the product with a up to 255 fits 16 bits. m +
    // q reaches at most 510 and m - q at least -255, both within int16. Example: v = 200, m = 100,
    // a = 128 gives q = 50, so 150.
    for (size_t x = 0; x < width; ++x) {
        const uint16_t m = uint16_t((p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3);
        for (int c = 0; c < 3; ++c) {
            const uint16_t v = p[3 * x + c];
            const bool above = v >= m;
            const uint16_t q = uint16_t(uint16_t(above ? v - m : m - v) * a) / 255;
            const int16_t r = int16_t(above ? m + q : m - q);
            p[3 * x + c] = uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
        }
    }
}

// XOR with 0xFF is 255 - v. A threshold of -1 inverts every pixel; 255 inverts none.
ORV_PIXEL_LOOP void SolorizeRow(uint8_t* p, size_t width, int t)
{
    for (size_t x = 0; x < width; ++x) {
        const int m = (p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3;
        const uint8_t flip = m > t ? 0xFF : 0;
        p[3 * x] ^= flip;
        p[3 * x + 1] ^= flip;
        p[3 * x + 2] ^= flip;
    }
}

// v + draw - half for amounts whose draws and halves stay within +-32767.
ORV_PIXEL_LOOP void AddNoise(uint8_t* p, const uint32_t* draws, size_t n, int half)
{
    // Draws lie below a, so v + draw - half fits int here. Example: a = 10 gives half 5 and
    // offsets -5..4.
    for (size_t i = 0; i < n; ++i) {
        const int v = p[i] + int(draws[i]) - half;
        p[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

// One draw per pixel, added to all three channels, keeps the noise grey.
ORV_PIXEL_LOOP void AddMonoNoise(uint8_t* p, const uint32_t* draws, size_t width, int half)
{
    for (size_t x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) {
            const int v = p[3 * x + c] + int(draws[x]) - half;
            p[3 * x + c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
}

// Checks the format first, then hands each scanline over as one array of 3 * Width bytes.
template <typename Row> void ForEachRow(TBitmap& bitmap, Row row)
{
    Require24Bit(bitmap);
    const size_t n = size_t(bitmap.Width()) * 3;
    for (int y = 0; y < bitmap.Height(); ++y)
        row(bitmap.Scanline(y), n);
}

} // namespace

// Every byte is looked up in the same table, so all three channels change alike.
void ApplyChannelTable(TBitmap& bitmap, const uint8_t table[256])
{
    ForEachRow(bitmap, [table](uint8_t* p, size_t n) { TableRow(p, p, n, table); });
}

// Applies the table to a bare byte array in place, with no bitmap involved.
void ApplyChannelTable(uint8_t* bytes, size_t n, const uint8_t table[256])
{
    TableRow(bytes, bytes, n, table);
}

void InvertPixels(TBitmap& bitmap)
{
    ForEachRow(bitmap, [](uint8_t* p, size_t n) { InvertRow(p, n); });
}

uint8_t GrayValue(uint8_t red, uint8_t green, uint8_t blue)
{
    // The real value is N / 100. Away from a tie it lies at least 0.01 from
    // a half, far beyond the error of long double, so integers decide; at a
    // tie the long double rounding error decides, so compute it exactly so.
    unsigned n = 30u * red + 59u * green + 11u * blue;
    // Example of a tie: r = g = 0, b = 50 gives n = 550, remainder 50, q = 5. The real value 5.5
    // is then decided by GrayValueAtTie.
    unsigned q = n / 100, rem = n % 100;
    if (rem != 50)
        return uint8_t(q + (rem > 50));
    return GrayValueAtTie(red, green, blue, q);
}

void GrayScalePixels(TBitmap& bitmap)
{
    Require24Bit(bitmap);
    const size_t width = size_t(bitmap.Width());
    const bool vbmi = HaveByteShuffles();
    const uint8_t* tieBits = GrayTieBits();
    // Each row range gets its own buffers. grey and tie have 8 spare bytes so the 8-byte flag read
    // below stays inside the vector near the row's end.
    SplitRows(bitmap.Height(), 3 * width, [&](int first, int last) {
        std::vector<uint16_t> sums(width);
        std::vector<uint8_t> grey(width + 8), tie(width + 8);
        for (int y = first; y < last; ++y) {
            uint8_t* row = bitmap.Scanline(y);
            // The block routine finishes whole 64-pixel blocks. The scalar steps then start 3 *
            // done bytes in.
            const size_t done = vbmi ? GrayBlocks(row, width) : 0;
            uint8_t* p = row + 3 * done;
            const size_t rest = width - done;
            GraySums(p, sums.data(), rest);
            GrayRound(sums.data(), grey.data(), tie.data(), rest);
            // Ties are about one pixel in a hundred: skip eight flags at a time.
            for (size_t x = 0; x < rest; x += 8) {
                uint64_t flags;
                // Bytes at or past rest may hold flags left from an earlier row. The inner loop is
                // bounded by rest, so they are never acted on.
                std::memcpy(&flags, tie.data() + x, 8);
                if (!flags)
                    continue;
                for (size_t i = x; i < std::min(rest, x + 8); ++i)
                    if (tie[i])
                        grey[i] = uint8_t(grey[i] + GrayTieRoundsUp(tieBits, p[3 * i + 2], p[3 * i + 1], p[3 * i]));
            }
            GrayWrite(p, grey.data(), rest);
        }
    });
}

void ContrastPixels(TBitmap& bitmap, int a)
{
    // The shift d stays below 256 up to 509.
    if (a >= 0 && a <= 509 && !HaveByteShuffles()) {
        // The arithmetic form runs only without byte permutes. Where the permutes exist, the table
        // is always used because it is looked up 64 bytes at a time.
        ForEachRow(bitmap, [a](uint8_t* p, size_t n) { ContrastRow(p, n, uint16_t(a)); });
        return;
    }
    uint8_t table[256];
    FillTable(table, [a](int64_t v) {
        // Negative amounts pull values toward 127 and can cross it. ClampByte bounds the result.
        // Example: a = -255, v = 200 gives d = -73, so 127.
        int64_t d = ((v > 127 ? v - 127 : 127 - v) * a) / 255;
        return v > 127 ? ClampByte(v + d) : ClampByte(v - d);
    });
    ApplyChannelTable(bitmap, table);
}

void LightnessPixels(TBitmap& bitmap, int a)
{
    // Same split as ContrastPixels: the 16-bit form covers a in 0..255 only when the table cannot
    // be looked up in blocks.
    if (a >= 0 && a <= 255 && !HaveByteShuffles()) {
        ForEachRow(bitmap, [a](uint8_t* p, size_t n) { LightnessRow(p, n, uint16_t(a)); });
        return;
    }
    uint8_t table[256];
    FillTable(table, [a](int64_t v) { return ClampByte(v + ((255 - v) * a) / 255); });
    ApplyChannelTable(bitmap, table);
}

void DarknessPixels(TBitmap& bitmap, int a)
{
    if (a >= 0 && a <= 255 && !HaveByteShuffles()) {
        ForEachRow(bitmap, [a](uint8_t* p, size_t n) { DarknessRow(p, n, uint16_t(a)); });
        return;
    }
    uint8_t table[256];
    FillTable(table, [a](int64_t v) { return ClampByte(v - (v * a) / 255); });
    ApplyChannelTable(bitmap, table);
}

void SaturationPixels(TBitmap& bitmap, int a)
{
    Require24Bit(bitmap);
    // The scaled table holds d * a / 255 for differences 0..255, and the block routine uses it.
    // The remaining pixels of each row use the 16-bit form.
    if (a >= 0 && a <= 255) {
        const bool vbmi = HaveByteShuffles();
        const size_t width = size_t(bitmap.Width());
        uint8_t scaled[256];
        FillTable(scaled, [a](int64_t d) { return uint8_t(d * a / 255); });
        SplitRows(bitmap.Height(), 3 * width, [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                uint8_t* row = bitmap.Scanline(y);
                const size_t done = vbmi ? SaturationBlocks(row, width, scaled) : 0;
                SaturationRow16(row + 3 * done, width - done, uint16_t(a));
            }
        });
        return;
    }
    // 255 x 65535 still fits 32 bits.
    if (a >= -65535 && a <= 65535) {
        // This middle range runs serially, on the 32-bit form.
        for (int y = 0; y < bitmap.Height(); ++y)
            SaturationRow(bitmap.Scanline(y), size_t(bitmap.Width()), a);
        return;
    }
    // (v - m) * a div 255 by difference; limited to +-512, which clamps alike
    // since the mean lies in 0..255.
    int16_t scaled[511];
    // The index d + 255 covers differences -255..255. Example: a = 100000 gives 392 for d = 1 and
    // 784, capped to 512, for d = 2.
    for (int d = -255; d <= 255; ++d) {
        int64_t s = (int64_t(d) * a) / 255;
        scaled[d + 255] = int16_t(s > 512 ? 512 : s < -512 ? -512 : s);
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.Scanline(y);
        for (int x = 0; x < bitmap.Width(); ++x, p += 3) {
            int m = (p[0] + p[1] + p[2]) / 3;
            for (int c = 0; c < 3; ++c)
                p[c] = ClampByte(m + scaled[p[c] - m + 255]);
        }
    }
}

// dest is read with the source's sizes, so it must be at least as wide and as tall. The same
// bitmap may be passed twice; when its rows coincide, the copy is skipped.
void SolorizePixels(const TBitmap& source, TBitmap& dest, int t)
{
    Require24Bit(source);
    Require24Bit(dest);
    const bool vbmi = HaveByteShuffles();
    const size_t width = size_t(source.Width());
    for (int y = 0; y < source.Height(); ++y) {
        const uint8_t* s = source.Scanline(y);
        uint8_t* d = dest.Scanline(y);
        if (s != d)
            std::memcpy(d, s, size_t(source.Width()) * 3);
        // Means lie in 0..255, so thresholds beyond that act as -1 or 255.
        const size_t done = vbmi ? SolorizeBlocks(d, width, std::clamp(t, -1, 255)) : 0;
        // The scalar part takes t unclamped, which flips the same pixels.
        SolorizeRow(d + 3 * done, width - done, t);
    }
}

void PosterizePixels(const TBitmap& source, TBitmap& dest, int a)
{
    Require24Bit(source);
    Require24Bit(dest);
    uint8_t table[256];
    FillTable(table, [a](int64_t v) {
        if (a == 0)
            return uint8_t(v);
        // In the default rounding mode, nearbyint rounds halves to even. Example: a = 64, v = 96
        // gives 1.5, then 2, then 128; v = 240 gives 4, then 256, capped to 255. An amount of 0
        // leaves bytes unchanged.
        long double q = std::nearbyint((long double)v / (long double)a);
        int64_t product = int64_t(a) * int64_t(q);
        return product > 255 ? uint8_t(255) : uint8_t(product);
    });
    const size_t n = size_t(source.Width()) * 3;
    for (int y = 0; y < source.Height(); ++y) {
        const uint8_t* s = source.Scanline(y);
        uint8_t* d = dest.Scanline(y);
        TableRow(d, s, n, table);
    }
}

// The rows are split between threads; each part starts its own generator
// state at its first draw, so the picture and the final seed are those of
// the serial run.
void ColorNoisePixels(TBitmap& bitmap, int a)
{
    Require24Bit(bitmap);
    const int64_t half = a / 2;
    const uint32_t n = uint32_t(a);
    const size_t bytes = size_t(bitmap.Width()) * 3;
    const uint32_t start = RandomSeed();
    // Only non-negative amounts use the block routine.
    const bool blocks = a >= 0 && HaveByteShuffles();
    SplitRows(bitmap.Height(), bytes, [&](int first, int last) {
        // There is one draw per byte, so a part starting at row first begins first * bytes draws
        // after the start.
        uint32_t state = RandomJump::Steps(uint64_t(first) * bytes)(start);
        std::vector<uint32_t> draws(bytes);
        for (int y = first; y < last; ++y) {
            uint8_t* row = bitmap.Scanline(y);
            const size_t done = blocks ? ColorNoiseBlocks(row, bytes, state, n) : 0;
            uint8_t* p = row + done;
            const size_t rest = bytes - done;
            // Continues from the state the block routine left, so the draws of a row stay in
            // serial order.
            state = RandomBelowMany(state, n, draws.data(), rest);
            // Within this range the int form cannot overflow; other amounts use 64-bit sums.
            if (a >= 0 && a <= 32767) {
                AddNoise(p, draws.data(), rest, int(half));
            } else {
                for (size_t i = 0; i < rest; ++i)
                    p[i] = ClampByte(p[i] + int64_t(draws[i]) - half);
            }
        }
    });
    // The seed is left after every draw of the image, as a serial run would leave it.
    SetRandomSeed(RandomJump::Steps(uint64_t(bitmap.Height()) * bytes)(start));
}

void MonoNoisePixels(TBitmap& bitmap, int a)
{
    Require24Bit(bitmap);
    const int64_t half = a / 2;
    const uint32_t n = uint32_t(a);
    const size_t width = size_t(bitmap.Width());
    const uint32_t start = RandomSeed();
    const bool blocks = a >= 0 && HaveByteShuffles();
    SplitRows(bitmap.Height(), 3 * width, [&](int first, int last) {
        // There is one draw per pixel here, so the jump is first * width draws.
        uint32_t state = RandomJump::Steps(uint64_t(first) * width)(start);
        std::vector<uint32_t> draws(width);
        for (int y = first; y < last; ++y) {
            uint8_t* row = bitmap.Scanline(y);
            const size_t done = blocks ? MonoNoiseBlocks(row, width, state, n) : 0;
            uint8_t* p = row + 3 * done;
            const size_t rest = width - done;
            state = RandomBelowMany(state, n, draws.data(), rest);
            if (a >= 0 && a <= 32767) {
                AddMonoNoise(p, draws.data(), rest, int(half));
            } else {
                for (size_t x = 0; x < rest; ++x)
                    for (int c = 0; c < 3; ++c)
                        p[3 * x + c] = ClampByte(p[3 * x + c] + int64_t(draws[x]) - half);
            }
        }
    });
    // The final seed advances by Height * width draws, one per pixel.
    SetRandomSeed(RandomJump::Steps(uint64_t(bitmap.Height()) * width)(start));
}

} // namespace orv
