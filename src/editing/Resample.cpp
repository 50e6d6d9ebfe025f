// SPDX-License-Identifier: MIT
#include "editing/Resample.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "base/Memory.h"
#include "editing/EffectsCommon.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orv {

namespace {

int ClampByte(int x) { return x > 255 ? 255 : x < 0 ? 0 : x; }

// Contributors of every destination pixel of one pass, flattened: pixel i
// uses entries first[i] .. first[i + 1] - 1.
struct ContributorList {
    std::vector<int> first;
    std::vector<int> weight;
    std::vector<int> index;
};

// Single mirroring at the edges. Positions that a small source leaves outside
// even after mirroring take the nearest edge pixel instead of being read.
int Mirror(int j, int size)
{
    if (j < 0)
        j = -j;
    else if (j >= size)
        j = 2 * size - j - 1;
    return std::clamp(j, 0, size - 1);
}

float Scale(int dst, int src)
{
    // One destination pixel from many: the first/last mapping would give a
    // scale of 0; the plain ratio makes the pixel filter the whole line.
    if (src == 1 || dst == 1)
        return float(dst) / float(src);
    return float(dst - 1) / float(src - 1);
}

ContributorList Contributors(Kernel kernel, int dstSize, int srcSize, float radius)
{
    ContributorList list;
    list.first.reserve(size_t(dstSize) + 1);
    const float scale = Scale(dstSize, srcSize);
    for (int i = 0; i < dstSize; ++i) {
        list.first.push_back(int(list.weight.size()));
        // A single destination pixel sits on the middle of the source.
        float centre = dstSize == 1 && srcSize > 1 ? float(srcSize - 1) / 2.0f : float(i) / scale;
        if (scale < 1.0f) {
            float w = radius / scale;
            int lo = int(std::floor(centre - w)), hi = int(std::ceil(centre + w));
            for (int j = lo; j <= hi; ++j) {
                float k = kernel((centre - float(j)) * scale) * scale * 256.0f;
                int weight = int(std::nearbyint(k));
                if (weight != 0) {
                    list.weight.push_back(weight);
                    list.index.push_back(Mirror(j, srcSize));
                }
            }
        } else {
            int lo = int(std::floor(centre - radius)), hi = int(std::ceil(centre + radius));
            for (int j = lo; j <= hi; ++j) {
                int weight = int(std::nearbyint(kernel(centre - float(j)) * 256.0f));
                if (weight != 0) {
                    list.weight.push_back(weight);
                    list.index.push_back(Mirror(j, srcSize));
                }
            }
        }
    }
    list.first.push_back(int(list.weight.size()));
    return list;
}

// One output pixel from its channel sums and weight total.
inline void Store(uint8_t* out, int32_t b, int32_t g, int32_t r, int32_t total)
{
    if (total != 0) {
        out[0] = uint8_t(ClampByte(b / total));
        out[1] = uint8_t(ClampByte(g / total));
        out[2] = uint8_t(ClampByte(r / total));
    } else {
        // Shifted as unsigned: a negative sum gives a huge value, hence 255.
        out[0] = uint8_t(ClampByte(int(std::min<uint32_t>(uint32_t(b) >> 8, 256))));
        out[1] = uint8_t(ClampByte(int(std::min<uint32_t>(uint32_t(g) >> 8, 256))));
        out[2] = uint8_t(ClampByte(int(std::min<uint32_t>(uint32_t(r) >> 8, 256))));
    }
    out[3] = 0;
}

// ClampByte(x / total) by a multiply, for totals from 1 to 65535: below
// 256 x total the numerator is under 2^24 and the product's error under
// 2^-16 of a unit, so the quotient is exact; at or above it the byte is 255.
// A divide per channel took most of the two passes' time.
struct Divider {
    int32_t total;
    uint64_t reciprocal;
    explicit Divider(int32_t t) : total(t), reciprocal(t > 0 ? (uint64_t(1) << 40) / uint64_t(t) + 1 : 0) {}
    bool Exact() const { return total > 0 && total < 65536; }
    uint8_t operator()(int32_t x) const
    {
        return x <= 0 ? 0 : x >= 256 * total ? 255 : uint8_t((uint64_t(x) * reciprocal) >> 40);
    }
};

inline void Store(uint8_t* out, int32_t b, int32_t g, int32_t r, const Divider& divide)
{
    if (!divide.Exact()) {
        Store(out, b, g, r, divide.total);
        return;
    }
    out[0] = divide(b);
    out[1] = divide(g);
    out[2] = divide(r);
    out[3] = 0;
}

ORV_PIXEL_LOOP void AddWeighted(int32_t* __restrict acc, const uint8_t* __restrict row, size_t n, int32_t w)
{
    for (size_t i = 0; i < n; ++i)
        acc[i] += w * row[i];
}

ORV_PIXEL_LOOP void DivideRow(uint8_t* __restrict out, const int32_t* __restrict acc, size_t n, Divider divide)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = divide(acc[i]);
}

} // namespace

ResampleFilter FilterFromIndex(int index)
{
    return index >= 0 && index < kResampleFilterCount ? ResampleFilter(index) : ResampleFilter::Box;
}

const char* FilterName(ResampleFilter filter)
{
    static const char* names[] = {"Box", "Triangle", "Hermite", "Bell", "Spline", "Lanczos 3", "Mitchell"};
    return names[int(filter)];
}

float BoxKernel(float x) { return x > -0.5f && x <= 0.5f ? 1.0f : 0.0f; }

float TriangleKernel(float x)
{
    float a = std::fabs(x);
    return a < 1.0f ? 1.0f - a : 0.0f;
}

float HermiteKernel(float x)
{
    float a = std::fabs(x);
    return a < 1.0f ? (2.0f * a - 3.0f) * a * a + 1.0f : 0.0f;
}

float BellKernel(float x)
{
    float a = std::fabs(x);
    if (a < 0.5f)
        return 0.75f - a * a;
    if (a < 1.5f) {
        float t = a - 1.5f;
        return 0.5f * t * t;
    }
    return 0.0f;
}

float SplineKernel(float x)
{
    float a = std::fabs(x);
    if (a < 1.0f)
        return 0.5f * a * a * a - a * a + 2.0f / 3.0f;
    if (a < 2.0f) {
        float t = 2.0f - a;
        return t * t * t / 6.0f;
    }
    return 0.0f;
}

namespace {
float Sinc(float t)
{
    if (t == 0.0f)
        return 1.0f;
    float p = std::numbers::pi_v<float> * t;
    return std::sin(p) / p;
}
} // namespace

float Lanczos3Kernel(float x)
{
    float a = std::fabs(x);
    return a < 3.0f ? Sinc(a) * Sinc(a / 3.0f) : 0.0f;
}

float MitchellKernel(float x)
{
    float a = std::fabs(x);
    if (a < 1.0f)
        return (7.0f * a * a * a - 12.0f * a * a + 16.0f / 3.0f) / 6.0f;
    if (a < 2.0f)
        return (-(7.0f / 3.0f) * a * a * a + 12.0f * a * a - 20.0f * a + 32.0f / 3.0f) / 6.0f;
    return 0.0f;
}

Kernel KernelOf(ResampleFilter filter)
{
    static const Kernel kernels[] = {BoxKernel,   TriangleKernel, HermiteKernel, BellKernel,
                                     SplineKernel, Lanczos3Kernel, MitchellKernel};
    return kernels[int(filter)];
}

float DefaultSupport(ResampleFilter filter)
{
    static const float supports[] = {0.5f, 1.0f, 1.0f, 1.5f, 2.0f, 3.0f, 2.0f};
    return supports[int(filter)];
}

namespace {

// The first pass: the source's rows resampled to the new width, into a
// 32-bit intermediate of the source's height.
TBitmap ColumnPass(Kernel kernel, const TBitmap& s, int dw, float radius)
{
    const int sw = s.Width(), sh = s.Height();
    TBitmap t(dw, sh, PixelFormat::pf32bit);
    const size_t step = s.Format() == PixelFormat::pf24bit ? 3 : 4;

    // Rows into the intermediate.
    // Both passes split their rows over two threads; every output pixel is
    // an exact integer sum of its own, so any split gives the same picture.
    const ContributorList h = Contributors(kernel, dw, sw, radius);
    std::vector<Divider> columns;
    columns.reserve(size_t(dw));
    for (int i = 0; i < dw; ++i) {
        int32_t total = 0;
        for (int c = h.first[size_t(i)]; c < h.first[size_t(i) + 1]; ++c)
            total += h.weight[size_t(c)];
        columns.emplace_back(total);
    }
    SplitRows(sh, size_t(dw) * 4, [&](int first, int last) {
        for (int k = first; k < last; ++k) {
            const uint8_t* src = s.Scanline(k);
            uint8_t* out = t.Scanline(k);
            for (int i = 0; i < dw; ++i) {
                int32_t b = 0, g = 0, r = 0;
                for (int c = h.first[size_t(i)]; c < h.first[size_t(i) + 1]; ++c) {
                    const int32_t w = h.weight[size_t(c)];
                    const uint8_t* p = src + step * h.index[size_t(c)];
                    b += w * p[0];
                    g += w * p[1];
                    r += w * p[2];
                }
                Store(out + 4 * i, b, g, r, columns[size_t(i)]);
            }
        }
    });
    return t;
}

// The second pass: columns of the intermediate into destination rows, any
// range of them at a time. The sums are exact integers, so adding whole rows
// at a time gives the same result as walking each column, and reads memory
// in order.
class RowPass {
public:
    RowPass(Kernel kernel, const TBitmap& t, int dh, float radius)
        : t_(t), v_(Contributors(kernel, dh, t.Height(), radius))
    {
    }
    // Rows first .. last - 1 of the destination; row r goes to out(r).
    template <typename Out> void Rows(int first, int last, Out out) const
    {
        const ContributorList& v = v_;
        const TBitmap& t = t_;
        const int dw = t.Width();
        // Each row of the intermediate adds into all four bytes of every pixel
        // (the fourth is 0), which makes both loops plain runs over the row.
        const size_t n = size_t(dw) * 4;
        SplitRows(last - first, n, [&](int from, int to) {
            std::vector<int32_t> sums(n);
            for (int r = first + from; r < first + to; ++r) {
                std::fill(sums.begin(), sums.end(), 0);
                int32_t total = 0;
                for (int c = v.first[size_t(r)]; c < v.first[size_t(r) + 1]; ++c) {
                    const int32_t w = v.weight[size_t(c)];
                    AddWeighted(sums.data(), t.Scanline(v.index[size_t(c)]), n, w);
                    total += w;
                }
                uint8_t* row = out(r);
                const int32_t* acc = sums.data();
                const Divider divide(total);
                if (divide.Exact()) {
                    DivideRow(row, acc, n, divide);
                } else {
                    for (int x = 0; x < dw; ++x, acc += 4)
                        Store(row + 4 * x, acc[0], acc[1], acc[2], total);
                }
            }
        });
    }

private:
    const TBitmap& t_;
    ContributorList v_;
};

// The result a band of rows at a time, in the direction the writer reads,
// so the whole result never exists and the file is written while the next
// band is worked out.
class ResampledRows final : public RowSource {
public:
    // About this many bytes of result a band.
    static constexpr size_t kBandBytes = size_t(2) << 20;

    ResampledRows(const TBitmap& source, int dw, int dh, Kernel kernel, float radius)
        : t_(ColumnPass(kernel, source, dw, radius)), pass_(kernel, t_, dh, radius), height_(dh),
          band_(dw, std::min(int(std::max<size_t>(1, kBandBytes / (size_t(dw) * 4))), dh), PixelFormat::pf32bit)
    {
    }
    int Width() const override { return band_.Width(); }
    int Height() const override { return height_; }
    PixelFormat Format() const override { return PixelFormat::pf32bit; }
    const std::vector<RGBQuad>& Palette() const override { return band_.Palette(); }
    const uint8_t* Row(int y) override
    {
        if (first_ < 0 || y < first_ || y >= first_ + band_.Height()) {
            // Downward from the first row asked for, or upward to it.
            first_ = first_ < 0 || y < first_ ? std::max(0, y - band_.Height() + 1) : y;
            first_ = std::min(first_, height_ - band_.Height());
            pass_.Rows(first_, first_ + band_.Height(), [&](int r) { return band_.Scanline(r - first_); });
        }
        return band_.Scanline(y - first_);
    }

private:
    TBitmap t_;
    RowPass pass_;
    int height_;
    TBitmap band_;
    int first_ = -1;
};

} // namespace

void FilteredStretch(Kernel kernel, const TBitmap& s, TBitmap& d, float radius)
{
    const int dw = d.Width(), dh = d.Height();
    if (s.Width() == 0 || s.Height() == 0 || dw == 0 || dh == 0)
        return;
    const TBitmap t = ColumnPass(kernel, s, dw, radius);
    RowPass(kernel, t, dh, radius).Rows(0, dh, [&](int r) { return d.Scanline(r); });
}

void CheckResizeFits(int newWidth, int newHeight, int sourceWidth, int sourceHeight)
{
    const uint64_t w = uint64_t(std::max(newWidth, 0)), h = uint64_t(std::max(newHeight, 0));
    // 32-bit pixels: the source copy, the column pass and the result.
    const uint64_t need = 4 * (uint64_t(sourceWidth) * uint64_t(sourceHeight) + w * uint64_t(sourceHeight) + w * h);
    const uint64_t available = AvailableMemoryBytes();
    const std::string size = std::to_string(newWidth) + " x " + std::to_string(newHeight);
    if (w * h > kMaxResizePixels)
        throw Error(Compose(_("The size %1 is too large: at most %2 million pixels can be held"),
            { size, std::to_string(kMaxResizePixels >> 20) }));
    if (need > available)
        throw Error(Compose(_("The size %1 is too large: it needs %2 MB of memory and %3 MB are available"),
            { size, std::to_string((need + (1 << 20) - 1) >> 20), std::to_string(available >> 20) }));
}

void ResampleBitmap(int newWidth, int newHeight, ResampleFilter filter, TBitmap& destination, const TBitmap& source,
                    float radius)
{
    if (source.Empty())
        return;
    if (newWidth < 0 || newHeight < 0)
        throw Error(Compose(_("Invalid size %1 x %2"), { std::to_string(newWidth), std::to_string(newHeight) }));
    CheckResizeFits(newWidth, newHeight, source.Width(), source.Height());
    if (radius == 0.0f)
        radius = DefaultSupport(filter);
    TBitmap result(newWidth, newHeight, PixelFormat::pf32bit);
    if (!result.Empty()) {
        // 24- and 32-bit rows are read as they are; other formats widened first.
        if (source.Format() == PixelFormat::pf24bit || source.Format() == PixelFormat::pf32bit) {
            FilteredStretch(KernelOf(filter), source, result, radius);
        } else {
            TBitmap work = source;
            work.SetPixelFormat(PixelFormat::pf32bit);
            FilteredStretch(KernelOf(filter), work, result, radius);
        }
    }
    destination = std::move(result);
}

std::unique_ptr<RowSource> ResampleRows(int newWidth, int newHeight, ResampleFilter filter, const TBitmap& source,
                                        float radius)
{
    if (source.Empty() || newWidth <= 0 || newHeight <= 0)
        throw Error(Compose(_("Invalid size %1 x %2"), { std::to_string(newWidth), std::to_string(newHeight) }));
    CheckResizeFits(newWidth, newHeight, source.Width(), source.Height());
    if (radius == 0.0f)
        radius = DefaultSupport(filter);
    TBitmap work;
    if (source.Format() != PixelFormat::pf24bit && source.Format() != PixelFormat::pf32bit) {
        work = source;
        work.SetPixelFormat(PixelFormat::pf32bit);
    }
    return std::make_unique<ResampledRows>(work.Empty() ? source : work, newWidth, newHeight, KernelOf(filter),
                                           radius);
}

} // namespace orv
