// SPDX-License-Identifier: MIT
#include "editing/SpatialEffects.h"

#include "editing/EffectsCommon.h"
#include "editing/ToneEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace orv {

namespace {

// The mirrored index of split blur: i - a, or i itself near the start; i + a,
// or n - i near the end, with n read as n - 1.
int64_t Before(int64_t i, int64_t a) { return i - a >= 0 ? i - a : i; }
int64_t After(int64_t i, int64_t a, int64_t n)
{
    if (i + a < n)
        return i + a;
    return i == 0 ? n - 1 : n - i;
}

// Split blur of columns [x0, x1) of a row, pixel by pixel, reading the
// values as they stand (the row may be its own upper or lower row).
void SplitBlurColumns(uint8_t* row, const uint8_t* up, const uint8_t* down, int width, int a, int x0, int x1)
{
    for (int x = x0; x < x1; ++x) {
        size_t l = size_t(Before(x, a)) * 3, r = size_t(After(x, a, width)) * 3;
        for (int c = 0; c < 3; ++c)
            row[3 * x + c] = uint8_t((up[l + c] + down[l + c] + up[r + c] + down[r + c]) >> 2);
    }
}

// Bytes [from, to) of a row that is neither its upper nor its lower row, with
// both partners shift bytes away.
ORV_PIXEL_LOOP void SplitBlurSpan(uint8_t* __restrict row, const uint8_t* up, const uint8_t* down, size_t from,
                                  size_t to, size_t shift)
{
    for (size_t i = from; i < to; ++i)
        row[i] = uint8_t((up[i - shift] + down[i - shift] + up[i + shift] + down[i + shift]) >> 2);
}

// above + below + right of every byte; none of them is renewed yet but above,
// which is final.
ORV_PIXEL_LOOP void AntiAliasSums(uint16_t* __restrict sums, const uint8_t* above, const uint8_t* below,
                                  const uint8_t* right, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        sums[i] = uint16_t(above[i] + below[i] + right[i]);
}

ORV_PIXEL_LOOP void EmbossRow(uint8_t* __restrict row, const uint8_t* next, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        row[i] = uint8_t((unsigned(row[i]) + 255u - next[i]) >> 1);
}

} // namespace

void SplitBlurPixels(TBitmap& bitmap, int a)
{
    Require24Bit(bitmap);
    if (a <= 0)
        return;
    const int width = bitmap.Width(), height = bitmap.Height();
    // Columns whose partners are x - a and x + a: [inFrom, inTo).
    const int inFrom = int(std::min<int64_t>(a, width));
    const int inTo = int(std::max<int64_t>(int64_t(width) - a, inFrom));
    for (int y = 0; y < height; ++y) {
        const int u = int(Before(y, a)), d = int(After(y, a, height));
        uint8_t* row = bitmap.Scanline(y);
        const uint8_t* up = bitmap.Scanline(u);
        const uint8_t* down = bitmap.Scanline(d);
        if (u == y || d == y) {
            SplitBlurColumns(row, up, down, width, a, 0, width);
            continue;
        }
        // Row y is not read by itself: the upper row is final and the lower
        // one is whatever it holds now, so the row can be computed at once.
        SplitBlurColumns(row, up, down, width, a, 0, inFrom);
        SplitBlurSpan(row, up, down, size_t(inFrom) * 3, size_t(inTo) * 3, size_t(a) * 3);
        SplitBlurColumns(row, up, down, width, a, inTo, width);
    }
}

void GaussianBlurPixels(TBitmap& bitmap, int n)
{
    for (int64_t i = 0; i <= int64_t(n); ++i)
        SplitBlurPixels(bitmap, 3);
}

void AntiAliasPixels(TBitmap& bitmap, TPoint p, TPoint q)
{
    Require24Bit(bitmap);
    const int x0 = std::max({std::min(p.X, q.X), 1}), x1 = std::min(std::max(p.X, q.X), bitmap.Width() - 2);
    const int y0 = std::max({std::min(p.Y, q.Y), 1}), y1 = std::min(std::max(p.Y, q.Y), bitmap.Height() - 2);
    if (x0 > x1 || y0 > y1)
        return;
    const size_t n = size_t(x1 - x0 + 1) * 3;
    std::vector<uint16_t> sums(n);
    for (int y = y0; y <= y1; ++y) {
        uint8_t* row = bitmap.Scanline(y) + size_t(x0) * 3;
        const uint8_t* above = bitmap.Scanline(y - 1) + size_t(x0) * 3;
        const uint8_t* below = bitmap.Scanline(y + 1) + size_t(x0) * 3;
        // Only the left neighbour chains along the row.
        uint16_t* s = sums.data();
        AntiAliasSums(s, above, below, row + 3, n);
        unsigned b = row[-3], g = row[-2], r = row[-1];
        for (size_t i = 0; i < n; i += 3) {
            b = (s[i] + b) >> 2;
            g = (s[i + 1] + g) >> 2;
            r = (s[i + 2] + r) >> 2;
            row[i] = uint8_t(b);
            row[i + 1] = uint8_t(g);
            row[i + 2] = uint8_t(r);
        }
    }
}

void AntiAliasPixels(TBitmap& bitmap)
{
    AntiAliasPixels(bitmap, {0, 0}, {bitmap.Width() - 1, bitmap.Height() - 1});
}

void EmbossPixels(TBitmap& bitmap)
{
    Require24Bit(bitmap);
    if (bitmap.Height() < 2 || bitmap.Width() < 4)
        return;
    // The lower row is not renewed yet when a row is done, so rows are independent.
    const size_t n = size_t(bitmap.Width() - 3) * 3;
    for (int y = 0; y + 1 < bitmap.Height(); ++y)
        EmbossRow(bitmap.Scanline(y), bitmap.Scanline(y + 1) + 9, n);
}

void MosaicPixels(TBitmap& bitmap, int s)
{
    Require24Bit(bitmap);
    if (s <= 1)
        return;
    const int64_t width = bitmap.Width(), height = bitmap.Height();
    const size_t bytes = size_t(width) * 3;
    for (int64_t top = 0; top < height; top += s) {
        uint8_t* first = bitmap.Scanline(int(top));
        for (int64_t left = 0; left < width; left += s) {
            const uint8_t* c = first + left * 3;
            const int64_t end = std::min(width, left + s);
            for (int64_t x = left + 1; x < end; ++x)
                std::memcpy(first + x * 3, c, 3);
        }
        const int64_t bottom = std::min(height, top + s);
        for (int64_t y = top + 1; y < bottom; ++y)
            std::memcpy(bitmap.Scanline(int(y)), first, bytes);
    }
}

namespace {

// The cube is a full product, so its nearest entry is the nearest level per
// channel. Every grey g is at the distance sum(c^2) - 2gS + 3g^2 for the
// channel sum S, so the nearest grey depends on S alone, and it is one of
// the two ramp steps around S / 3 (the lower one on a tie).
inline uint8_t NearestIndex(int r, int g, int b)
{
    const int lr = (r + 25) / 51, lg = (g + 25) / 51, lb = (b + 25) / 51;
    const int dr = r - 51 * lr, dg = g - 51 * lg, db = b - 51 * lb;
    const int cubeDist = dr * dr + dg * dg + db * db;
    const int sum = r + g + b, sumSquares = r * r + g * g + b * b;
    const int i0 = std::min(sum * 13 / 255, 39), i1 = std::min(i0 + 1, 39);
    const int g0 = (i0 * 255 + 19) / 39, g1 = (i1 * 255 + 19) / 39;
    const int cost0 = 3 * g0 * g0 - 2 * g0 * sum, cost1 = 3 * g1 * g1 - 2 * g1 * sum;
    const bool upper = cost1 < cost0;
    const int greyDist = sumSquares + (upper ? cost1 : cost0);
    return uint8_t(greyDist < cubeDist ? 216 + (upper ? i1 : i0) : (lr * 6 + lg) * 6 + lb);
}

ORV_PIXEL_LOOP void TraceIndexRow(const uint8_t* __restrict p, uint8_t* __restrict out, size_t width)
{
    for (size_t x = 0; x < width; ++x)
        out[x] = NearestIndex(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
}

} // namespace

uint8_t TracePaletteIndex(uint8_t red, uint8_t green, uint8_t blue)
{
    return NearestIndex(red, green, blue);
}

void TracePixels(TBitmap& bitmap, int passes)
{
    Require24Bit(bitmap);
    const int width = bitmap.Width(), height = bitmap.Height();
    if (passes <= 0 || width == 0 || height == 0)
        return;
    std::vector<uint8_t> index(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        TraceIndexRow(bitmap.Scanline(y), index.data() + size_t(y) * size_t(width), size_t(width));
    auto at = [&](int x, int y) { return index[size_t(y) * size_t(width) + size_t(x)]; };
    auto black = [&](int x, int y) { std::memset(bitmap.Scanline(y) + size_t(x) * 3, 0, 3); };
    bool seen = false;
    uint8_t remembered = 0;
    auto rule = [&](int px, int py, int qx, int qy) {
        const uint8_t ip = at(px, py), iq = at(qx, qy);
        if (ip == iq)
            return;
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
    // The index image never changes and the remembered state is fixed after
    // the first pass, so a third pass and later repeat the second exactly.
    const int effective = std::min(passes, 2);
    // Eight pixels whose pairs all agree change nothing and are skipped at once.
    auto same8 = [](const uint8_t* a, const uint8_t* b, const uint8_t* c) {
        uint64_t x, y, z;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        std::memcpy(&z, c, 8);
        return x == y && x == z;
    };
    for (int k = 1; k <= effective; ++k) {
        const int lastX = std::max(width - 3, 0);
        for (int y = 0; y + 1 < height; ++y) {
            const uint8_t* row = index.data() + size_t(y) * size_t(width);
            for (int x = 0; x <= lastX; ++x) {
                if (x + 7 <= lastX && same8(row + x, row + x + 1, row + width + x)) {
                    x += 7;
                    continue;
                }
                // A missing right neighbour (one-pixel-wide image) never differs.
                if (x + 1 < width)
                    rule(x, y, x + 1, y);
                rule(x, y, x, y + 1);
            }
        }
        if (k >= 2 && height >= 2) {
            for (int y = height - 1; y >= 1; --y) {
                const uint8_t* row = index.data() + size_t(y) * size_t(width);
                for (int x = width - 1; x >= 2; --x) {
                    if (x - 7 >= 2 && same8(row + x - 7, row + x - 8, row - width + x - 7)) {
                        x -= 7;
                        continue;
                    }
                    rule(x, y, x - 1, y);
                    rule(x, y, x, y - 1);
                }
            }
        }
    }
}

void SmoothShrink(const TBitmap& source, TBitmap& target)
{
    Require24Bit(source);
    Require24Bit(target);
    const int64_t ws = source.Width(), hs = source.Height();
    const int64_t wt = target.Width(), ht = target.Height();
    if (ws == 0 || hs == 0 || wt == 0 || ht == 0)
        return;
    const int64_t xs = ((ws - 1) * 32768) / wt, ys = ((hs - 1) * 32768) / ht;
    int64_t Y = 0;
    for (int64_t ty = 0; ty < ht; ++ty, Y += ys) {
        const int64_t iy = Y >> 15;
        const uint8_t* top = source.Scanline(int(iy));
        const uint8_t* bottom = source.Scanline(int(iy < hs - 1 ? iy + 1 : iy));
        const int64_t fy = Y & 32767, gy = 32768 - fy;
        uint8_t* out = target.Scanline(int(ty));
        int64_t X = 0;
        for (int64_t tx = 0; tx < wt; ++tx, X += xs, out += 3) {
            const int64_t ix = X >> 15, fx = X & 32767;
            const int64_t wTR = (fx * gy) >> 15, wTL = gy - wTR;
            const int64_t wBR = (fx * fy) >> 15, wBL = fy - wBR;
            // The right neighbour is missing only for a one-pixel-wide
            // source, where its weight is 0.
            const size_t l = size_t(ix) * 3, r = ix + 1 < ws ? l + 3 : l;
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t((top[r + c] * wTR + top[l + c] * wTL + bottom[l + c] * wBL + bottom[r + c] * wBR) >> 15);
        }
    }
}

void TilePixels(TBitmap& bitmap, int a)
{
    Require24Bit(bitmap);
    if (a <= 0)
        return;
    const int tw = bitmap.Width() / a, th = bitmap.Height() / a;
    if (tw < 5 || th < 5)
        return;
    TBitmap tile(tw, th);
    SmoothShrink(bitmap, tile);
    const size_t rowBytes = size_t(tw) * 3;
    for (int row = 0; row < a; ++row)
        for (int ty = 0; ty < th; ++ty) {
            uint8_t* out = bitmap.Scanline(row * th + ty);
            const uint8_t* in = tile.Scanline(ty);
            for (int col = 0; col < a; ++col)
                std::memcpy(out + size_t(col) * rowBytes, in, rowBytes);
        }
}

uint8_t SplitLightCurve(uint8_t v)
{
    const long double pi = std::numbers::pi_v<long double>;
    return uint8_t(std::nearbyint(255.0L * std::sin((long double)v / 255.0L * pi / 2.0L)));
}

void SplitLightPixels(TBitmap& bitmap, int count)
{
    if (count <= 0)
        return;
    uint8_t curve[256], table[256];
    for (int v = 0; v < 256; ++v)
        curve[v] = SplitLightCurve(uint8_t(v));
    // count runs of the curve as one table; it settles after a few dozen.
    std::memcpy(table, curve, 256);
    for (int i = 1; i < count; ++i) {
        bool changed = false;
        for (int v = 0; v < 256; ++v) {
            uint8_t next = curve[table[v]];
            changed |= next != table[v];
            table[v] = next;
        }
        if (!changed)
            break;
    }
    ApplyChannelTable(bitmap, table);
}

namespace {

// Columns [lo, hi] of the pixels whose centres lie in the ellipse inscribed
// in the normalised rectangle, for row y; lo > hi when none.
struct Span {
    int64_t lo, hi;
};

Span EllipseSpan(const TRect& r, int64_t y)
{
    // Half-pixel units, centred on the ellipse.
    const double w = double(r.Right) - r.Left, h = double(r.Bottom) - r.Top;
    if (w <= 0 || h <= 0)
        return {1, 0};
    const double dy = (2.0 * double(y) + 1.0 - (double(r.Top) + r.Bottom)) / h;
    const double t = 1.0 - dy * dy;
    if (t < 0)
        return {1, 0};
    const double half = w * std::sqrt(t), mid = double(r.Left) + r.Right - 1.0;
    return {int64_t(std::ceil((mid - half) / 2.0)), int64_t(std::floor((mid + half) / 2.0))};
}

} // namespace

void SpotLightPixels(TBitmap& bitmap, int a, const TRect& rect)
{
    Require24Bit(bitmap);
    const TRect r{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom), std::max(rect.Left, rect.Right),
                  std::max(rect.Top, rect.Bottom)};
    uint8_t table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = ClampByte(v - (int64_t(v) * a) / 255);
    const int64_t width = bitmap.Width();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const Span above = EllipseSpan(r, y - 1), here = EllipseSpan(r, y), below = EllipseSpan(r, y + 1);
        // Inside the ellipse and off its outline: all four neighbours inside too.
        const int64_t lo = std::max({here.lo + 1, above.lo, below.lo, int64_t(0)});
        const int64_t hi = std::min({here.hi - 1, above.hi, below.hi, width - 1});
        uint8_t* row = bitmap.Scanline(y);
        if (lo > hi) {
            std::memset(row, 0, size_t(width) * 3);
            continue;
        }
        std::memset(row, 0, size_t(lo) * 3);
        ApplyChannelTable(row + size_t(lo) * 3, size_t(hi - lo + 1) * 3, table);
        std::memset(row + size_t(hi + 1) * 3, 0, size_t(width - 1 - hi) * 3);
    }
}

} // namespace orv
