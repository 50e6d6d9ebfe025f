// SPDX-License-Identifier: MIT
#include "editing/WarpEffects.h"

#include "editing/EffectsCommon.h"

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

} // namespace

void SampleWrapped(const TBitmap& source, float sx, float sy, uint8_t out[3])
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

float PolarAngle(float y, float x)
{
    if (x == 0.0f)
        return y > 0.0f ? kHalfPi : -kHalfPi;
    const float angle = std::atan(y / x);
    return x < 0.0f ? angle + kPi : angle;
}

void FishEyeWarp(const TBitmap& source, TBitmap& dest, int a)
{
    Require24Bit(source);
    Require24Bit(dest);
    const int width = source.Width(), height = source.Height();
    const float cx = float(width) / 2.0f, cy = float(height) / 2.0f;
    const float R = float(a) * float(width);
    const float halfR = R / 2.0f;
    for (int y = 0; y < height; ++y) {
        uint8_t* out = dest.Scanline(y);
        const float dy = float(y) - cy;
        for (int x = 0; x < width; ++x, out += 3) {
            const float dx = float(x) - cx;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r == 0.0f) {
                SampleWrapped(source, cx, cy, out);
                continue;
            }
            const float denominator = 1.0f - r / R;
            if (denominator == 0.0f) {
                std::memcpy(out, source.Scanline(y) + size_t(x) * 3, 3);
                continue;
            }
            const float k = (1.0f / denominator - 1.0f) * halfR;
            SampleWrapped(source, dx * k / r + cx, dy * k / r + cy, out);
        }
    }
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
    for (int y = 0; y < height; ++y) {
        uint8_t* out = dest.Scanline(y);
        const float dy = float(y) - cy;
        for (int x = 0; x < width; ++x, out += 3) {
            const float dx = float(x) - cx;
            const float r = std::sqrt(dx * dx + dy * dy);
            float u = 0.0f, w = 0.0f;
            if (r != 0.0f) {
                const float t = PolarAngle(dy, dx) - r / fa + kHalfPi;
                u = std::cos(t) * r;
                w = std::sin(t) * r;
            }
            SampleWrapped(source, u + cx, w + cy, out);
        }
    }
}

} // namespace orv
