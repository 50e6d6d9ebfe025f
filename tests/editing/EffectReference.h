// SPDX-License-Identifier: MIT
// Slow, literal versions of the effect routines: one pixel and one channel
// at a time, reading the bitmap as it stands. The fast routines must match
// them bit for bit.
#pragma once

#include "editing/EffectsCommon.h"
#include "image/Bitmap.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace orv::test {

// Returns channel c of pixel x in row y, three bytes to a pixel. It is a reference, so the
// routines below write into the bitmap they are still reading, and later pixels see earlier
// results.
inline uint8_t& Chan(TBitmap& b, int x, int y, int c) { return b.Scanline(y)[3 * x + c]; }

inline TBitmap RandomImage(int width, int height, uint32_t seed)
{
    // A fixed seed gives the same image on every run.
    std::mt19937 rng(seed);
    TBitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            b.Scanline(y)[x] = uint8_t(rng());
    return b;
}

// Few distinct colours in blobs, so trace finds edges and runs.
inline TBitmap BlobImage(int width, int height, uint32_t seed)
{
    std::mt19937 rng(seed);
    TBitmap b(width, height);
    const uint8_t colours[4][3] = {{0, 0, 255}, {255, 0, 0}, {40, 200, 90}, {250, 250, 250}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Bands are 3 pixels wide and move three colours every 4 rows. One pixel in four steps
            // one colour further, roughening the edges. For x = 7, y = 5 without the step: (2 + 3)
            // % 4 = 1, which is red.
            int k = ((x / 3 + (rng() % 4 == 0)) + (y / 4) * 3) % 4;
            for (int c = 0; c < 3; ++c)
                Chan(b, x, y, c) = colours[k][c];
        }
    return b;
}

// Wide areas of one colour with scattered odd pixels: long runs without edges.
inline TBitmap AreaImage(int width, int height, uint32_t seed)
{
    std::mt19937 rng(seed);
    TBitmap b(width, height);
    const TColor colours[4] = {clRed, clBlue, RGB(40, 200, 90), clWhite};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, rng() % 97 == 0 ? colours[rng() % 4] : colours[(x / 21 + y / 13) % 4]);
    return b;
}

inline uint8_t RefGray(int r, int g, int b)
{
    // The weights are long double, rounded by nearbyint in the current rounding mode. (10, 20, 30)
    // gives 3 + 11.8 + 3.3 = 18.1, so 18.
    return uint8_t(std::nearbyint(0.3L * r + 0.59L * g + 0.11L * b));
}

inline void RefSplitBlur(TBitmap& b, int a)
{
    if (a <= 0)
        return;
    const int W = b.Width(), H = b.Height();
    for (int y = 0; y < H; ++y) {
        // Rows a above and below are used, or the row itself above when out of range. Below, past
        // the bottom, falls back to H - y: H = 10, a = 3, y = 8 gives 2. Only y = 0 with a of H or
        // more makes that H, which is clamped to H - 1. int64_t keeps y + a from overflowing.
        int up = y - a >= 0 ? y - a : y;
        int down = int64_t(y) + a < H ? y + a : H - y;
        if (down == H)
            down = H - 1;
        for (int x = 0; x < W; ++x) {
            int left = x - a >= 0 ? x - a : x;
            int right = int64_t(x) + a < W ? x + a : W - x;
            if (right == W)
                right = W - 1;
            for (int c = 0; c < 3; ++c)
                Chan(b, x, y, c) = uint8_t((Chan(b, left, up, c) + Chan(b, left, down, c) + Chan(b, right, up, c) +
                                            Chan(b, right, down, c)) >> 2);
        }
    }
}

inline void RefAntiAlias(TBitmap& b)
{
    // Only interior pixels change, each set to the floored mean of its four neighbours. The border
    // stays, and the left and upper neighbours are already new values.
    for (int y = 1; y <= b.Height() - 2; ++y)
        for (int x = 1; x <= b.Width() - 2; ++x)
            for (int c = 0; c < 3; ++c)
                Chan(b, x, y, c) = uint8_t((Chan(b, x, y - 1, c) + Chan(b, x, y + 1, c) + Chan(b, x - 1, y, c) +
                                            Chan(b, x + 1, y, c)) >> 2);
}

inline void RefEmboss(TBitmap& b)
{
    for (int y = 0; y <= b.Height() - 2; ++y)
        for (int x = 0; x <= b.Width() - 4; ++x)
            for (int c = 0; c < 3; ++c)
                Chan(b, x, y, c) = uint8_t(((255 - Chan(b, x + 3, y + 1, c)) + Chan(b, x, y, c)) >> 1);
}

// Trace with the index image made by the bitmap's own nearest-colour mapping.
inline void RefTrace(TBitmap& b, int passes)
{
    // Colours are matched through their 8-bit palette indices. Blackening b later never changes
    // index, so every decision rests on the starting colours.
    TBitmap index = b;
    index.SetPixelFormat(PixelFormat::pf8bit);
    const int W = b.Width(), H = b.Height();
    bool seen = false;
    uint32_t remembered = 0;
    auto black = [&](int x, int y) { b.SetPixel(x, y, clBlack); };
    // qx >= W can only happen on a one-pixel-wide bitmap, where x + 1 runs off the row.
    auto rule = [&](int px, int py, int qx, int qy) {
        if (qx >= W)
            return;
        uint32_t ip = index.RawPixel(px, py), iq = index.RawPixel(qx, qy);
        if (ip == iq)
            return;
        // The first differing pair anywhere sets the remembered index and blackens p. After that,
        // p is blackened unless its index is the remembered one, in which case q is. seen is never
        // reset, so this holds across all passes.
        if (!seen) {
            remembered = iq;
            seen = true;
            black(px, py);
        } else if (ip != remembered) {
            black(px, py);
        } else {
            black(qx, qy);
        }
    };
    for (int k = 1; k <= passes; ++k) {
        for (int y = 0; y <= H - 2; ++y)
            for (int x = 0; x <= std::max(W - 3, 0); ++x) {
                rule(x, y, x + 1, y);
                rule(x, y, x, y + 1);
            }
        // From the second pass on, a backward sweep follows, stopping at column 2.
        if (k >= 2 && H >= 2)
            for (int y = H - 1; y >= 1; --y)
                for (int x = W - 1; x >= 2; --x) {
                    rule(x, y, x - 1, y);
                    rule(x, y, x, y - 1);
                }
    }
}

inline void RefColorNoise(TBitmap& b, int a)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            for (int c = 0; c < 3; ++c)
                Chan(b, x, y, c) = ClampByte(Chan(b, x, y, c) + int64_t(RandomBelow(uint32_t(a))) - a / 2);
}

inline void RefMonoNoise(TBitmap& b, int a)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            // Draws once per pixel and adds that to all three channels, so the noise shifts
            // brightness without tinting.
            int64_t n = int64_t(RandomBelow(uint32_t(a))) - a / 2;
            for (int c = 0; c < 3; ++c)
                Chan(b, x, y, c) = ClampByte(Chan(b, x, y, c) + n);
        }
}

} // namespace orv::test

#include "editing/WarpEffects.h"

namespace orv::test {

inline void RefFishEye(const TBitmap& s, TBitmap& d, int a)
{
    // The centre is at half the width and height. R, a times the width, is the radius at which the
    // formula below would divide by zero.
    const float cx = float(s.Width()) / 2.0f, cy = float(s.Height()) / 2.0f, R = float(a) * float(s.Width());
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            uint8_t* out = d.Scanline(y) + 3 * x;
            const float dx = float(x) - cx, dy = float(y) - cy;
            const float r = sqrtf(dx * dx + dy * dy);
            if (r == 0.0f) {
                SampleWrapped(s, cx, cy, out);
            } else if (1.0f - r / R == 0.0f) {
                for (int c = 0; c < 3; ++c)
                    out[c] = s.Scanline(y)[3 * x + c];
            } else {
                // Samples along the same direction at distance k. With a = 1 and width 100, R =
                // 100: r = 50 gives k = 50, its own place, while r = 25 gives about 16.7, pulling
                // from nearer the centre.
                const float k = (1.0f / (1.0f - r / R) - 1.0f) * (R / 2.0f);
                SampleWrapped(s, dx * k / r + cx, dy * k / r + cy, out);
            }
        }
}

inline void RefTwist(const TBitmap& s, TBitmap& d, int a)
{
    // The centre is at (W - 1) / 2, the middle pixel, unlike the fish eye's W / 2.
    const float cx = float(s.Width() - 1) / 2.0f, cy = float(s.Height() - 1) / 2.0f;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const float dx = float(x) - cx, dy = float(y) - cy;
            const float r = sqrtf(dx * dx + dy * dy);
            float u = 0.0f, w = 0.0f;
            if (r != 0.0f) {
                // The angle drops by r / a, so each a pixels further out turn one radian more.
                // 1.5707964 is pi / 2 in float. At r = 0, u and w stay 0 and the centre is
                // sampled.
                const float t = PolarAngle(dy, dx) - r / float(a) + 1.5707964f;
                u = cosf(t) * r;
                w = sinf(t) * r;
            }
            SampleWrapped(s, u + cx, w + cy, d.Scanline(y) + 3 * x);
        }
}

} // namespace orv::test
