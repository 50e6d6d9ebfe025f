// SPDX-License-Identifier: MIT
#include "editing/ToneEffects.h"

#include "editing/EffectsCommon.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace orv {

namespace {

template <typename F> void FillTable(uint8_t table[256], F f)
{
    for (int v = 0; v < 256; ++v)
        table[v] = f(int64_t(v));
}

// The grey value at a tie, where the real value is q + 0.5 and the long
// double rounding error decides. Compared with the half directly, which is
// what rounding to nearest-even does and avoids a library call.
uint8_t GrayValueAtTie(unsigned r, unsigned g, unsigned b, unsigned q)
{
    const long double x = 0.3L * (long double)r + 0.59L * (long double)g + 0.11L * (long double)b;
    const long double half = (long double)q + 0.5L;
    if (x == half)
        return uint8_t(q % 2 == 0 ? q : q + 1);
    return uint8_t(x < half ? q : q + 1);
}

// Channel tables, looked up 64 bytes at a time where the processor has byte
// permutes. Elsewhere the arithmetic forms below run on the row's bytes as
// one array (every channel alike) and vectorise; each covers the amounts for
// which its 16-bit intermediates cannot overflow, the table covers the rest.
// x / 255 for x < 65535 is exact in 16 bits.

ORV_PIXEL_LOOP void LightnessRow(uint8_t* p, size_t n, uint16_t a)
{
    for (size_t i = 0; i < n; ++i)
        p[i] = uint8_t(p[i] + uint16_t((255 - p[i]) * a) / 255);
}

ORV_PIXEL_LOOP void DarknessRow(uint8_t* p, size_t n, uint16_t a)
{
    for (size_t i = 0; i < n; ++i)
        p[i] = uint8_t(p[i] - uint16_t(p[i] * a) / 255);
}

ORV_PIXEL_LOOP void ContrastRow(uint8_t* p, size_t n, uint16_t a)
{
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

void TableRowScalar(uint8_t* out, const uint8_t* in, size_t n, const uint8_t* table)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = table[in[i]];
}

// Two 128-entry byte permutes and a blend on the top bit look up 64 bytes
// at once.
#define ORV_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

ORV_VBMI inline __m512i Lookup64(__m512i x, const __m512i t[4])
{
    const __m512i low = _mm512_permutex2var_epi8(t[0], x, t[1]);
    const __m512i high = _mm512_permutex2var_epi8(t[2], x, t[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
}

ORV_VBMI void TableRowVbmi(uint8_t* out, const uint8_t* in, size_t n, const uint8_t* table)
{
    const __m512i t[4] = {_mm512_loadu_si512(table), _mm512_loadu_si512(table + 64),
                          _mm512_loadu_si512(table + 128), _mm512_loadu_si512(table + 192)};
    size_t i = 0;
    for (; i + 64 <= n; i += 64)
        _mm512_storeu_si512(out + i, Lookup64(_mm512_loadu_si512(in + i), t));
    if (i < n) {
        const __mmask64 k = (uint64_t(1) << (n - i)) - 1;
        _mm512_mask_storeu_epi8(out + i, k, Lookup64(_mm512_maskz_loadu_epi8(k, in + i), t));
    }
}

// Byte indices for de-interleaving 64 pixels (192 bytes in three registers)
// into one channel plane and for spreading a plane back over three bytes.
struct PlaneIndices {
    alignas(64) uint8_t fromPair[3][64];  // 3x + c within the first 128 bytes
    alignas(64) uint8_t fromThird[3][64]; // 3x + c - 128 within the last 64
    uint64_t inThird[3];                  // pixels whose byte lies in the last 64
    alignas(64) uint8_t spread[3][64];    // output byte j of chunk k is plane[(64k + j) / 3]
    PlaneIndices()
    {
        for (int c = 0; c < 3; ++c) {
            inThird[c] = 0;
            for (int x = 0; x < 64; ++x) {
                const int i = 3 * x + c;
                fromPair[c][x] = uint8_t(i & 127);
                fromThird[c][x] = uint8_t(i & 63);
                if (i >= 128)
                    inThird[c] |= uint64_t(1) << x;
            }
            for (int j = 0; j < 64; ++j)
                spread[c][j] = uint8_t((64 * c + j) / 3);
        }
    }
};

ORV_VBMI inline __m512i Plane(__m512i a, __m512i b, __m512i c, const PlaneIndices& t, int channel)
{
    const __m512i pair = _mm512_permutex2var_epi8(a, _mm512_load_si512(t.fromPair[channel]), b);
    const __m512i third = _mm512_maskz_permutexvar_epi8(~__mmask64(0), _mm512_load_si512(t.fromThird[channel]), c);
    return _mm512_mask_blend_epi8(t.inThird[channel], pair, third);
}

// Grey values of 32 pixels in 16-bit lanes: n = 30r + 59g + 11b, n div 100
// by a multiply (exact for n <= 25500), up past a remainder of 50; ties
// (remainder 50) are marked with 1.
ORV_VBMI inline __m512i Grey16(__m512i red, __m512i green, __m512i blue, __m512i& tie)
{
    const __m512i n = _mm512_add_epi16(
        _mm512_add_epi16(_mm512_mullo_epi16(red, _mm512_set1_epi16(30)), _mm512_mullo_epi16(green, _mm512_set1_epi16(59))),
        _mm512_mullo_epi16(blue, _mm512_set1_epi16(11)));
    const __m512i q = _mm512_srli_epi16(_mm512_mulhi_epu16(n, _mm512_set1_epi16(int16_t(41944))), 6);
    const __m512i rem = _mm512_sub_epi16(n, _mm512_mullo_epi16(q, _mm512_set1_epi16(100)));
    const __m512i fifty = _mm512_set1_epi16(50), one = _mm512_set1_epi16(1);
    tie = _mm512_maskz_mov_epi16(_mm512_cmpeq_epi16_mask(rem, fifty), one);
    return _mm512_mask_add_epi16(q, _mm512_cmpgt_epu16_mask(rem, fifty), q, one);
}

// Grey scale of the whole 64-pixel blocks of a row; returns the pixels done.
// Unpacking against zero and packing back keep the pixel order.
ORV_VBMI size_t GrayBlocksVbmi(uint8_t* p, size_t width)
{
    static const PlaneIndices t;
    const __m512i zero = _mm512_setzero_si512();
    size_t x = 0;
    for (; x + 64 <= width; x += 64) {
        uint8_t* block = p + 3 * x;
        const __m512i a = _mm512_loadu_si512(block), b = _mm512_loadu_si512(block + 64),
                      c = _mm512_loadu_si512(block + 128);
        const __m512i blue = Plane(a, b, c, t, 0), green = Plane(a, b, c, t, 1), red = Plane(a, b, c, t, 2);
        __m512i tieLow, tieHigh;
        const __m512i low = Grey16(_mm512_unpacklo_epi8(red, zero), _mm512_unpacklo_epi8(green, zero),
                                   _mm512_unpacklo_epi8(blue, zero), tieLow);
        const __m512i high = Grey16(_mm512_unpackhi_epi8(red, zero), _mm512_unpackhi_epi8(green, zero),
                                    _mm512_unpackhi_epi8(blue, zero), tieHigh);
        __m512i grey = _mm512_packus_epi16(low, high);
        const __m512i tieBytes = _mm512_packus_epi16(tieLow, tieHigh);
        const __mmask64 ties = _mm512_test_epi8_mask(tieBytes, tieBytes);
        if (ties) {
            alignas(64) uint8_t values[64];
            _mm512_store_si512(values, grey);
            for (uint64_t m = ties; m; m &= m - 1) {
                const int i = __builtin_ctzll(m);
                const uint8_t* px = block + 3 * i;
                const unsigned sum = 30u * px[2] + 59u * px[1] + 11u * px[0];
                values[i] = GrayValueAtTie(px[2], px[1], px[0], sum / 100);
            }
            grey = _mm512_load_si512(values);
        }
        for (int k = 0; k < 3; ++k)
            _mm512_storeu_si512(block + 64 * k,
                                _mm512_maskz_permutexvar_epi8(~__mmask64(0), _mm512_load_si512(t.spread[k]), grey));
    }
    return x;
}

bool HaveVbmi()
{
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vbmi");
    return have;
}

void TableRow(uint8_t* out, const uint8_t* in, size_t n, const uint8_t* table)
{
    if (HaveVbmi())
        TableRowVbmi(out, in, n, table);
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
    for (size_t x = 0; x < width; ++x)
        sums[x] = uint16_t(30 * p[3 * x + 2] + 59 * p[3 * x + 1] + 11 * p[3 * x]);
}

// Rounded grey values, and for each pixel whether it lies at a tie.
ORV_PIXEL_LOOP void GrayRound(const uint16_t* __restrict sums, uint8_t* __restrict grey, uint8_t* __restrict tie,
                              size_t width)
{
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
    for (size_t i = 0; i < n; ++i) {
        const int v = p[i] + int(draws[i]) - half;
        p[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

ORV_PIXEL_LOOP void AddMonoNoise(uint8_t* p, const uint32_t* draws, size_t width, int half)
{
    for (size_t x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) {
            const int v = p[3 * x + c] + int(draws[x]) - half;
            p[3 * x + c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
}

template <typename Row> void ForEachRow(TBitmap& bitmap, Row row)
{
    Require24Bit(bitmap);
    const size_t n = size_t(bitmap.Width()) * 3;
    for (int y = 0; y < bitmap.Height(); ++y)
        row(bitmap.Scanline(y), n);
}

} // namespace

void ApplyChannelTable(TBitmap& bitmap, const uint8_t table[256])
{
    ForEachRow(bitmap, [table](uint8_t* p, size_t n) { TableRow(p, p, n, table); });
}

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
    unsigned q = n / 100, rem = n % 100;
    if (rem != 50)
        return uint8_t(q + (rem > 50));
    return GrayValueAtTie(red, green, blue, q);
}

void GrayScalePixels(TBitmap& bitmap)
{
    Require24Bit(bitmap);
    const size_t width = size_t(bitmap.Width());
    std::vector<uint16_t> sums(width);
    std::vector<uint8_t> grey(width + 8), tie(width + 8);
    const bool vbmi = HaveVbmi();
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* row = bitmap.Scanline(y);
        const size_t done = vbmi ? GrayBlocksVbmi(row, width) : 0;
        uint8_t* p = row + 3 * done;
        const size_t rest = width - done;
        GraySums(p, sums.data(), rest);
        GrayRound(sums.data(), grey.data(), tie.data(), rest);
        // Ties are about one pixel in a hundred: skip eight flags at a time.
        for (size_t x = 0; x < rest; x += 8) {
            uint64_t flags;
            std::memcpy(&flags, tie.data() + x, 8);
            if (!flags)
                continue;
            for (size_t i = x; i < std::min(rest, x + 8); ++i)
                if (tie[i])
                    grey[i] = GrayValueAtTie(p[3 * i + 2], p[3 * i + 1], p[3 * i], sums[i] / 100);
        }
        GrayWrite(p, grey.data(), rest);
    }
}

void ContrastPixels(TBitmap& bitmap, int a)
{
    // The shift d stays below 256 up to 509.
    if (a >= 0 && a <= 509 && !HaveVbmi()) {
        ForEachRow(bitmap, [a](uint8_t* p, size_t n) { ContrastRow(p, n, uint16_t(a)); });
        return;
    }
    uint8_t table[256];
    FillTable(table, [a](int64_t v) {
        int64_t d = ((v > 127 ? v - 127 : 127 - v) * a) / 255;
        return v > 127 ? ClampByte(v + d) : ClampByte(v - d);
    });
    ApplyChannelTable(bitmap, table);
}

void LightnessPixels(TBitmap& bitmap, int a)
{
    if (a >= 0 && a <= 255 && !HaveVbmi()) {
        ForEachRow(bitmap, [a](uint8_t* p, size_t n) { LightnessRow(p, n, uint16_t(a)); });
        return;
    }
    uint8_t table[256];
    FillTable(table, [a](int64_t v) { return ClampByte(v + ((255 - v) * a) / 255); });
    ApplyChannelTable(bitmap, table);
}

void DarknessPixels(TBitmap& bitmap, int a)
{
    if (a >= 0 && a <= 255 && !HaveVbmi()) {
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
    if (a >= 0 && a <= 255) {
        for (int y = 0; y < bitmap.Height(); ++y)
            SaturationRow16(bitmap.Scanline(y), size_t(bitmap.Width()), uint16_t(a));
        return;
    }
    // 255 x 65535 still fits 32 bits.
    if (a >= -65535 && a <= 65535) {
        for (int y = 0; y < bitmap.Height(); ++y)
            SaturationRow(bitmap.Scanline(y), size_t(bitmap.Width()), a);
        return;
    }
    // (v - m) * a div 255 by difference; limited to +-512, which clamps alike
    // since the mean lies in 0..255.
    int16_t scaled[511];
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

void SolorizePixels(const TBitmap& source, TBitmap& dest, int t)
{
    Require24Bit(source);
    Require24Bit(dest);
    for (int y = 0; y < source.Height(); ++y) {
        const uint8_t* s = source.Scanline(y);
        uint8_t* d = dest.Scanline(y);
        if (s != d)
            std::memcpy(d, s, size_t(source.Width()) * 3);
        SolorizeRow(d, size_t(source.Width()), t);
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

void ColorNoisePixels(TBitmap& bitmap, int a)
{
    Require24Bit(bitmap);
    const int64_t half = a / 2;
    const uint32_t n = uint32_t(a);
    const size_t bytes = size_t(bitmap.Width()) * 3;
    std::vector<uint32_t> draws(bytes);
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.Scanline(y);
        RandomBelowMany(n, draws.data(), bytes);
        if (a >= 0 && a <= 32767) {
            AddNoise(p, draws.data(), bytes, int(half));
        } else {
            for (size_t i = 0; i < bytes; ++i)
                p[i] = ClampByte(p[i] + int64_t(draws[i]) - half);
        }
    }
}

void MonoNoisePixels(TBitmap& bitmap, int a)
{
    Require24Bit(bitmap);
    const int64_t half = a / 2;
    const uint32_t n = uint32_t(a);
    const size_t width = size_t(bitmap.Width());
    std::vector<uint32_t> draws(width);
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.Scanline(y);
        RandomBelowMany(n, draws.data(), width);
        if (a >= 0 && a <= 32767) {
            AddMonoNoise(p, draws.data(), width, int(half));
        } else {
            for (size_t x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    p[3 * x + c] = ClampByte(p[3 * x + c] + int64_t(draws[x]) - half);
        }
    }
}

} // namespace orv
