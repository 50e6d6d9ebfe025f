// SPDX-License-Identifier: MIT
#include "editing/ToneEffects.h"

#include "editing/EffectsCommon.h"

#include <cmath>
#include <cstring>

namespace orv {

namespace {

template <typename F> void FillTable(uint8_t table[256], F f)
{
    for (int v = 0; v < 256; ++v)
        table[v] = f(int64_t(v));
}

// The exact grey value in long double; only needed at ties.
uint8_t GrayValueLong(unsigned r, unsigned g, unsigned b)
{
    long double x = 0.3L * (long double)r + 0.59L * (long double)g + 0.11L * (long double)b;
    return uint8_t(std::nearbyint(x));
}

} // namespace

void ApplyChannelTable(TBitmap& bitmap, const uint8_t table[256])
{
    Require24Bit(bitmap);
    const size_t n = size_t(bitmap.Width()) * 3;
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.Scanline(y);
        for (size_t i = 0; i < n; ++i)
            p[i] = table[p[i]];
    }
}

void InvertPixels(TBitmap& bitmap)
{
    Require24Bit(bitmap);
    const size_t n = size_t(bitmap.Width()) * 3;
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.Scanline(y);
        for (size_t i = 0; i < n; ++i)
            p[i] = uint8_t(~p[i]);
    }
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
    return GrayValueLong(red, green, blue);
}

void GrayScalePixels(TBitmap& bitmap)
{
    Require24Bit(bitmap);
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.Scanline(y);
        for (int x = 0; x < bitmap.Width(); ++x, p += 3) {
            uint8_t g = GrayValue(p[2], p[1], p[0]);
            p[0] = p[1] = p[2] = g;
        }
    }
}

void ContrastPixels(TBitmap& bitmap, int a)
{
    uint8_t table[256];
    FillTable(table, [a](int64_t v) {
        int64_t d = ((v > 127 ? v - 127 : 127 - v) * a) / 255;
        return v > 127 ? ClampByte(v + d) : ClampByte(v - d);
    });
    ApplyChannelTable(bitmap, table);
}

void LightnessPixels(TBitmap& bitmap, int a)
{
    uint8_t table[256];
    FillTable(table, [a](int64_t v) { return ClampByte(v + ((255 - v) * a) / 255); });
    ApplyChannelTable(bitmap, table);
}

void DarknessPixels(TBitmap& bitmap, int a)
{
    uint8_t table[256];
    FillTable(table, [a](int64_t v) { return ClampByte(v - (v * a) / 255); });
    ApplyChannelTable(bitmap, table);
}

void SaturationPixels(TBitmap& bitmap, int a)
{
    Require24Bit(bitmap);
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
        for (int x = 0; x < source.Width(); ++x, s += 3, d += 3) {
            int m = (s[0] + s[1] + s[2]) / 3;
            uint8_t flip = m > t ? 0xFF : 0;
            d[0] = s[0] ^ flip;
            d[1] = s[1] ^ flip;
            d[2] = s[2] ^ flip;
        }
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
        for (size_t i = 0; i < n; ++i)
            d[i] = table[s[i]];
    }
}

void ColorNoisePixels(TBitmap& bitmap, int a)
{
    Require24Bit(bitmap);
    const int64_t half = a / 2;
    const uint32_t n = uint32_t(a);
    const size_t bytes = size_t(bitmap.Width()) * 3;
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.Scanline(y);
        for (size_t i = 0; i < bytes; ++i)
            p[i] = ClampByte(p[i] + int64_t(RandomBelow(n)) - half);
    }
}

void MonoNoisePixels(TBitmap& bitmap, int a)
{
    Require24Bit(bitmap);
    const int64_t half = a / 2;
    const uint32_t n = uint32_t(a);
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* p = bitmap.Scanline(y);
        for (int x = 0; x < bitmap.Width(); ++x, p += 3) {
            int64_t noise = int64_t(RandomBelow(n)) - half;
            p[0] = ClampByte(p[0] + noise);
            p[1] = ClampByte(p[1] + noise);
            p[2] = ClampByte(p[2] + noise);
        }
    }
}

} // namespace orv
