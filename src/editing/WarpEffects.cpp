// SPDX-License-Identifier: MIT
#include "editing/WarpEffects.h"

#include "editing/EffectsCommon.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orv {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.14159274f;

// The wrapped integer position. Truncated floats beyond the int range are
// whole numbers, and fmod of them is exact.
int WrapIndex(float truncated, int n)
{
    const double d = truncated;
    if (d < 0)
        return (n - 1) - int(std::fmod(-d, double(n)));
    if (d > n - 1)
        return int(std::fmod(d, double(n)));
    return int(d);
}

inline float Angle(float y, float x)
{
    if (x == 0.0f)
        return y > 0.0f ? kHalfPi : -kHalfPi;
    const float angle = std::atan(y / x);
    return x < 0.0f ? angle + kPi : angle;
}

// The literal sample: truncation and rounding through libm, any finite position.
void SampleWrappedGeneral(const TBitmap& source, float sx, float sy, uint8_t out[3])
{
    const int width = source.Width(), height = source.Height();
    const float tx = std::trunc(sx), ty = std::trunc(sy);
    float wx[2], wy[2];
    if (sx >= 0) {
        wx[1] = sx - tx;
        wx[0] = 1.0f - wx[1];
    } else {
        wx[0] = tx - sx;
        wx[1] = 1.0f - wx[0];
    }
    if (sy >= 0) {
        wy[1] = sy - ty;
        wy[0] = 1.0f - wy[1];
    } else {
        wy[0] = ty - sy;
        wy[1] = 1.0f - wy[0];
    }
    const int ix = WrapIndex(tx, width), iy = WrapIndex(ty, height);
    const int cols[2] = {ix, ix + 1 >= width ? width - ix - 1 : ix + 1};
    const uint8_t* rows[2] = {source.Scanline(iy), source.Scanline(iy + 1 >= height ? height - iy - 1 : iy + 1)};
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const float w = wx[i] * wy[j];
            const uint8_t* p = rows[j] + size_t(cols[i]) * 3;
            for (int c = 0; c < 3; ++c)
                sum[c] += float(p[c]) * w;
        }
    for (int c = 0; c < 3; ++c)
        out[c] = uint8_t(std::nearbyint(sum[c]));
}

// WrapIndex for an int, without a division for positions less than one image
// size away.
inline int WrapNear(int i, int n)
{
    if (i < 0)
        return -i < n ? (n - 1) + i : (n - 1) - (-i) % n;
    if (i > n - 1)
        return i - n < n ? i - n : i % n;
    return i;
}

// The three channels of a pixel as floats in lanes 0..2 (lane 3 is 0).
inline __m128 PixelLanes(const uint8_t* p)
{
    const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(int(v));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// The same sample without libm calls for positions within +-2^30, where
// conversion to int truncates exactly as trunc does. The three channel sums
// run in SSE lanes with the same float operations in the same order.
inline void Sample(const TBitmap& source, float sx, float sy, uint8_t out[3])
{
    constexpr float kLimit = 1073741824.0f;
    if (!(sx > -kLimit && sx < kLimit && sy > -kLimit && sy < kLimit)) {
        SampleWrappedGeneral(source, sx, sy, out);
        return;
    }
    const int width = source.Width(), height = source.Height();
    int ix = int(sx), iy = int(sy);
    const float tx = float(ix), ty = float(iy);
    float wx0, wx1, wy0, wy1;
    if (sx >= 0) {
        wx1 = sx - tx;
        wx0 = 1.0f - wx1;
    } else {
        wx0 = tx - sx;
        wx1 = 1.0f - wx0;
    }
    if (sy >= 0) {
        wy1 = sy - ty;
        wy0 = 1.0f - wy1;
    } else {
        wy0 = ty - sy;
        wy1 = 1.0f - wy0;
    }
    ix = WrapNear(ix, width);
    iy = WrapNear(iy, height);
    const int ix1 = ix + 1 >= width ? width - ix - 1 : ix + 1;
    const uint8_t* row0 = source.Scanline(iy);
    const uint8_t* row1 = source.Scanline(iy + 1 >= height ? height - iy - 1 : iy + 1);
    // Sums start at +0, and 0 + x is x for the non-negative products.
    __m128 sum = _mm_mul_ps(PixelLanes(row0 + size_t(ix) * 3), _mm_set1_ps(wx0 * wy0));
    sum = _mm_add_ps(sum, _mm_mul_ps(PixelLanes(row1 + size_t(ix) * 3), _mm_set1_ps(wx0 * wy1)));
    sum = _mm_add_ps(sum, _mm_mul_ps(PixelLanes(row0 + size_t(ix1) * 3), _mm_set1_ps(wx1 * wy0)));
    sum = _mm_add_ps(sum, _mm_mul_ps(PixelLanes(row1 + size_t(ix1) * 3), _mm_set1_ps(wx1 * wy1)));
    // Round half to even: the sums lie in [0, 256), and adding 2^23 leaves
    // no fraction bits.
    const __m128 magic = _mm_set1_ps(8388608.0f);
    const __m128i rounded = _mm_cvttps_epi32(_mm_sub_ps(_mm_add_ps(sum, magic), magic));
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(rounded, rounded), rounded);
    const uint32_t v = uint32_t(_mm_cvtsi128_si32(packed));
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
    out[2] = uint8_t(v >> 16);
}

// Calls f(y, x0, x1) for every destination row piece, tile by tile: a warp
// that turns the image reads the source down its columns, and small tiles
// keep those reads in cache. Every destination pixel depends on the source
// alone, so the order is free and bands of tiles are shared with the
// helper thread.
constexpr int kTileRows = 32, kTileColumns = 128;

template <typename F> void ForEachTile(int width, int height, F f)
{
    auto bands = [&](int y0, int y1) {
        for (int top = y0; top < y1; top += kTileRows)
            for (int left = 0; left < width; left += kTileColumns)
                for (int y = top; y < std::min(y1, top + kTileRows); ++y)
                    f(y, left, std::min(width, left + kTileColumns));
    };
    if (height < 2 * kTileRows) {
        bands(0, height);
        return;
    }
    const RowsCall call = [](void* f, int first, int last) { (*static_cast<decltype(bands)*>(f))(first, last); };
    if (!ShareRows(height, kTileRows, call, &bands))
        bands(0, height);
}

} // namespace

void SampleWrapped(const TBitmap& source, float sx, float sy, uint8_t out[3])
{
    SampleWrappedGeneral(source, sx, sy, out);
}

float PolarAngle(float y, float x) { return Angle(y, x); }

void FishEyeWarp(const TBitmap& source, TBitmap& dest, int a)
{
    Require24Bit(source);
    Require24Bit(dest);
    const int width = source.Width(), height = source.Height();
    const float cx = float(width) / 2.0f, cy = float(height) / 2.0f;
    const float R = float(a) * float(width);
    const float halfR = R / 2.0f;
    // The positions of a row piece first, four pixels at a time through the
    // same float operations in SSE lanes; then the samples, with the lanes
    // at r = 0 or r = R taken apart.
    const __m128 vcx = _mm_set1_ps(cx), vcy = _mm_set1_ps(cy), vR = _mm_set1_ps(R), vHalfR = _mm_set1_ps(halfR);
    const __m128 one = _mm_set1_ps(1.0f);
    ForEachTile(width, height, [&](int y, int left, int right) {
        constexpr int kMax = kTileColumns + 4;
        alignas(16) float r[kMax], den[kMax], sx[kMax], sy[kMax];
        const __m128 dy = _mm_set1_ps(float(y) - cy);
        const __m128 dy2 = _mm_mul_ps(dy, dy);
        for (int i = 0; i < right - left; i += 4) {
            const int x0 = left + i;
            const __m128 dx = _mm_sub_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x0, x0 + 1, x0 + 2, x0 + 3)), vcx);
            const __m128 vr = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), dy2));
            const __m128 vden = _mm_sub_ps(one, _mm_div_ps(vr, vR));
            const __m128 k = _mm_mul_ps(_mm_sub_ps(_mm_div_ps(one, vden), one), vHalfR);
            _mm_store_ps(r + i, vr);
            _mm_store_ps(den + i, vden);
            _mm_store_ps(sx + i, _mm_add_ps(_mm_div_ps(_mm_mul_ps(dx, k), vr), vcx));
            _mm_store_ps(sy + i, _mm_add_ps(_mm_div_ps(_mm_mul_ps(dy, k), vr), vcy));
        }
        uint8_t* out = dest.Scanline(y) + size_t(left) * 3;
        for (int i = 0; i < right - left; ++i, out += 3) {
            if (r[i] == 0.0f)
                Sample(source, cx, cy, out);
            else if (den[i] == 0.0f)
                std::memcpy(out, source.Scanline(y) + size_t(left + i) * 3, 3);
            else
                Sample(source, sx[i], sy[i], out);
        }
    });
}

void TwistWarp(const TBitmap& source, TBitmap& dest, int a)
{
    Require24Bit(source);
    Require24Bit(dest);
    const int width = source.Width(), height = source.Height();
    if (a == 0) {
        for (int y = 0; y < height; ++y)
            std::memcpy(dest.Scanline(y), source.Scanline(y), size_t(width) * 3);
        return;
    }
    const float cx = float(width - 1) / 2.0f, cy = float(height - 1) / 2.0f;
    const float fa = float(a);
    // In stages over a row piece, so that the long chain of one pixel (root,
    // arc tangent, sine and cosine, sample) overlaps with its neighbours'.
    ForEachTile(width, height, [&](int y, int left, int right) {
        constexpr int kMax = kTileColumns;
        alignas(16) float rs[kMax], ts[kMax], us[kMax], ws[kMax];
        const int n = right - left;
        const float dy = float(y) - cy;
        for (int i = 0; i < n; ++i) {
            const float dx = float(left + i) - cx;
            rs[i] = std::sqrt(dx * dx + dy * dy);
            ts[i] = rs[i] == 0.0f ? 0.0f : Angle(dy, dx) - rs[i] / fa + kHalfPi;
        }
        for (int i = 0; i < n; ++i) {
            if (rs[i] == 0.0f) {
                us[i] = ws[i] = 0.0f;
                continue;
            }
            // glibc's sincosf gives exactly sinf and cosf, in one call.
            float sine, cosine;
            sincosf(ts[i], &sine, &cosine);
            us[i] = cosine * rs[i];
            ws[i] = sine * rs[i];
        }
        uint8_t* out = dest.Scanline(y) + size_t(left) * 3;
        for (int i = 0; i < n; ++i, out += 3)
            Sample(source, us[i] + cx, ws[i] + cy, out);
    });
}

} // namespace orv
