// SPDX-License-Identifier: MIT
#include "editing/Resample.h"

#include "base/Error.h"
#include "editing/EffectsCommon.h"
#include "support/TestSupport.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace orv {
namespace {

// The filter read straight: per-pixel contributor lists built inline, the
// vertical pass walking each column, everything in the stated order.
TBitmap ReferenceResample(int dw, int dh, ResampleFilter filter, const TBitmap& source, float radius)
{
    // A radius of 0 stands for the filter's default support.
    if (radius == 0.0f)
        radius = DefaultSupport(filter);
    Kernel kernel = KernelOf(filter);
    // Works on a 32-bit copy so every pixel is four bytes and a channel sits at 4 * j + ch.
    TBitmap s = source;
    s.SetPixelFormat(PixelFormat::pf32bit);
    const int sw = s.Width(), sh = s.Height();
    struct Pair {
        int weight, index;
    };
    // Builds the weight list for destination index i. Scale maps first onto first and last onto
    // last: 4 to 7 gives (7 - 1) / (4 - 1) = 2, so i = 1 centres on 0.5. With one destination
    // pixel from a longer source the centre is the source middle; with one source or one
    // destination pixel the scale falls back to dst / src.
    auto contributors = [&](int dst, int src, int i) {
        float scale = (src == 1 || dst == 1) ? float(dst) / float(src) : float(dst - 1) / float(src - 1);
        float centre = (dst == 1 && src > 1) ? float(src - 1) / 2.0f : float(i) / scale;
        std::vector<Pair> list;
        // When shrinking, the window widens by 1 / scale and the kernel is read at scaled
        // distances and scaled down in height, so more source samples share the weight; 40 to 11
        // gives scale 10 / 39, turning radius 1 into about 3.9.
        float w = scale < 1.0f ? radius / scale : radius;
        for (int j = int(std::floor(centre - w)); j <= int(std::ceil(centre + w)); ++j) {
            float k = scale < 1.0f ? kernel((centre - float(j)) * scale) * scale * 256.0f
                                   : kernel(centre - float(j)) * 256.0f;
            // Weights are rounded to integers out of 256; zero weights are dropped so they never
            // enter the total.
            int weight = int(std::nearbyint(k));
            if (weight == 0)
                continue;
            // Positions past an edge are mirrored: -1 reads 1, src reads src - 1, src + 1 reads
            // src - 2. The clamp keeps windows reaching further than one mirror inside.
            int m = j < 0 ? -j : j >= src ? 2 * src - j - 1 : j;
            list.push_back({weight, std::clamp(m, 0, src - 1)});
        }
        return list;
    };
    auto pixel = [](const std::vector<Pair>& list, auto value, uint8_t* out) {
        for (int ch = 0; ch < 3; ++ch) {
            int32_t sum = 0, total = 0;
            for (const Pair& p : list) {
                sum += p.weight * value(p.index, ch);
                total += p.weight;
            }
            // Divides by the weight total with truncation toward zero; only an empty or zero-sum
            // list takes the shift by 8. The clamp turns negative-lobe overshoot into 0 or 255.
            int64_t v = total != 0 ? sum / total : int64_t(uint32_t(sum) >> 8);
            out[ch] = uint8_t(std::clamp<int64_t>(v, 0, 255));
        }
    };
    // The horizontal pass fills a dw x sh intermediate first; the vertical pass then walks it
    // column by column.
    TBitmap t(dw, sh, PixelFormat::pf32bit);
    for (int k = 0; k < sh; ++k)
        for (int i = 0; i < dw; ++i)
            pixel(contributors(dw, sw, i), [&](int j, int ch) { return s.Scanline(k)[4 * j + ch]; },
                  t.Scanline(k) + 4 * i);
    TBitmap d(dw, dh, PixelFormat::pf32bit);
    for (int c = 0; c < dw; ++c)
        for (int r = 0; r < dh; ++r)
            pixel(contributors(dh, sh, r), [&](int j, int ch) { return t.Scanline(j)[4 * c + ch]; },
                  d.Scanline(r) + 4 * c);
    return d;
}

// Fills the first 3 * w bytes of each row from a seeded Mersenne Twister, so the same seed always
// gives the same picture.
TBitmap Noise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x)
            b.Scanline(y)[x] = uint8_t(rng());
    return b;
}

TEST(ResampleBitmap, MatchesTheStraightReadingForEveryFilter)
{
    struct Size {
        int sw, sh, dw, dh;
        float radius;
    };
    // Enlarging, shrinking, same size, down to one pixel, up from one row, and two explicit radii.
    const Size sizes[] = {
        {13, 9, 29, 20, 0}, {40, 31, 11, 7, 0}, {17, 5, 17, 5, 0}, {9, 9, 1, 1, 0},
        {3, 2, 40, 1, 0},   {64, 3, 5, 9, 1.2f}, {2, 2, 50, 50, 0}, {30, 20, 12, 45, 6.5f},
    };
    for (int f = 0; f < kResampleFilterCount; ++f)
        for (const Size& z : sizes) {
            TBitmap src = Noise(z.sw, z.sh, unsigned(f * 100 + z.dw));
            TBitmap ours;
            ResampleBitmap(z.dw, z.dh, ResampleFilter(f), ours, src, z.radius);
            TBitmap ref = ReferenceResample(z.dw, z.dh, ResampleFilter(f), src, z.radius);
            EXPECT_TRUE(ours.SameImage(ref)) << FilterName(ResampleFilter(f)) << " " << z.sw << "x" << z.sh << " to "
                                             << z.dw << "x" << z.dh;
        }
}

TEST(ResampleBitmap, RowsSplitOverTwoThreadsGiveTheSameResult)
{
    // Odd heights split unevenly; one row leaves the second thread nothing.
    SetSecondThreadMinimum(0);
    const int sizes[][4] = {{40, 31, 11, 7}, {13, 9, 29, 20}, {9, 1, 30, 1}, {30, 20, 12, 45}};
    for (int f = 0; f < kResampleFilterCount; ++f)
        for (const auto& z : sizes) {
            TBitmap src = Noise(z[0], z[1], unsigned(f * 31 + z[2]));
            TBitmap ours;
            ResampleBitmap(z[2], z[3], ResampleFilter(f), ours, src, 0);
            TBitmap ref = ReferenceResample(z[2], z[3], ResampleFilter(f), src, 0);
            EXPECT_TRUE(ours.SameImage(ref)) << FilterName(ResampleFilter(f)) << " " << z[0] << "x" << z[1] << " to "
                                             << z[2] << "x" << z[3];
        }
    SetSecondThreadMinimum(kSecondThreadMinimum);
}

TEST(ResampleRows, BandsInAnyOrderGiveTheBitmapsRows)
{
    // 1000 x 600 at 32 bits spans two bands; a narrow result fits in one.
    struct Case {
        int sw, sh, dw, dh;
        ResampleFilter filter;
        PixelFormat format;
    };
    const Case cases[] = {
        {50, 30, 1000, 600, ResampleFilter::Lanczos3, PixelFormat::pf24bit},
        {61, 47, 999, 601, ResampleFilter::Mitchell, PixelFormat::pf32bit},
        {40, 31, 11, 7, ResampleFilter::Box, PixelFormat::pf8bit},
    };
    for (const Case& c : cases) {
        TBitmap src = Noise(c.sw, c.sh, unsigned(c.dw));
        src.SetPixelFormat(c.format);
        TBitmap whole;
        ResampleBitmap(c.dw, c.dh, c.filter, whole, src, 0);
        // Top-down, bottom-up, and jumping about.
        std::vector<std::vector<int>> orders(3);
        for (int y = 0; y < c.dh; ++y) {
            orders[0].push_back(y);
            orders[1].push_back(c.dh - 1 - y);
            // 7919 is prime and none of the heights here is a multiple of it, so y * 7919 mod dh
            // visits every row exactly once, in a scattered order.
            orders[2].push_back(int((y * 7919L) % c.dh));
        }
        for (const std::vector<int>& order : orders) {
            std::unique_ptr<RowSource> rows = ResampleRows(c.dw, c.dh, c.filter, src, 0);
            ASSERT_EQ(rows->Width(), c.dw);
            ASSERT_EQ(rows->Height(), c.dh);
            // The row source always reports 32 bits, whether the source was 24, 32 or 8 bits.
            ASSERT_EQ(rows->Format(), PixelFormat::pf32bit);
            int wrong = 0;
            for (int y : order)
                wrong += std::memcmp(rows->Row(y), whole.Scanline(y), whole.Stride()) != 0;
            EXPECT_EQ(wrong, 0) << c.dw << "x" << c.dh << " asked from row " << order[0];
        }
    }
}

TEST(ResampleBitmap, TriangleEnlargementAveragesNeighbours)
{
    // 4 x 2 to 7 x 2: sx = 2, so column 1 sits halfway between source columns 0 and 1.
    TBitmap src(4, 2);
    src.SetPixel(0, 0, RGB(10, 100, 200));
    src.SetPixel(1, 0, RGB(21, 0, 100));
    src.SetPixel(0, 1, RGB(50, 50, 50));
    TBitmap d;
    ResampleBitmap(7, 2, ResampleFilter::Triangle, d, src, 0);
    EXPECT_EQ(d.Format(), PixelFormat::pf32bit);
    EXPECT_EQ(d.Pixel(0, 0), RGB(10, 100, 200));
    // Row 0 is the centre of a triangle weight split 128/128 between columns 0 and 1: (10 + 21) /
    // 2 = 15.5 truncates to 15, (100 + 0) / 2 = 50, (200 + 100) / 2 = 150.
    EXPECT_EQ(d.Pixel(1, 0), RGB(15, 50, 150)) << "weights 128 and 128, truncating division";
    // The height is unchanged, so the vertical scale is 1 and the triangle is 0 one row away; row
    // 0 does not bleed into row 1.
    EXPECT_EQ(d.Pixel(0, 1), RGB(50, 50, 50)) << "each row takes its own source row alone";
}

TEST(ResampleBitmap, BoxDoublingCopiesColumns)
{
    TBitmap src(2, 2);
    src.SetPixel(0, 0, clRed);
    src.SetPixel(1, 0, clBlue);
    src.SetPixel(0, 1, clLime);
    src.SetPixel(1, 1, clWhite);
    TBitmap d;
    // 2 to 4 gives scale 3, so columns 1 and 2 centre on 0.33 and 0.67. The box is 1 at 0.5 and 0
    // at -0.5, so column 1 takes source 0 and column 2 takes source 1.
    ResampleBitmap(4, 4, ResampleFilter::Box, d, src, 0);
    const TColor top[4] = {clRed, clRed, clBlue, clBlue};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(d.Pixel(x, 0), top[x]) << x;
    EXPECT_EQ(d.Pixel(3, 3), clWhite);
}

TEST(ResampleBitmap, NegativeLobesAreClampedNotWrapped)
{
    TBitmap src(8, 1);
    for (int x = 4; x < 8; ++x)
        src.SetPixel(x, 0, clWhite);
    for (ResampleFilter f : {ResampleFilter::Lanczos3, ResampleFilter::Mitchell}) {
        TBitmap d;
        // A black-to-white step between source columns 3 and 4. At scale 19 / 7, column 12 sits at
        // about 4.4 on the white side and column 7 at about 2.6 on the black side.
        ResampleBitmap(20, 1, f, d, src, 0);
        // Just past the edge the overshoot would exceed 255, just before it undershoot 0.
        EXPECT_EQ(GetRValue(d.Pixel(12, 0)), 255) << FilterName(f);
        EXPECT_EQ(GetRValue(d.Pixel(7, 0)), 0) << FilterName(f);
    }
}

TEST(ResampleBitmap, EmptyAndDegenerateSizes)
{
    TBitmap keep(3, 3);
    ResampleBitmap(10, 10, ResampleFilter::Box, keep, TBitmap(), 0);
    EXPECT_EQ(keep.Width(), 3) << "an empty source leaves the destination alone";
    TBitmap d;
    ResampleBitmap(0, 5, ResampleFilter::Spline, d, test::Gradient(5, 5), 0);
    EXPECT_TRUE(d.Empty());
    // One pixel from a whole line: the middle, filtered over the whole line
    // (the mirrored ends weigh the bright side a little more).
    TBitmap line(3, 1);
    line.SetPixel(0, 0, RGB(0, 0, 0));
    line.SetPixel(1, 0, RGB(90, 90, 90));
    line.SetPixel(2, 0, RGB(180, 180, 180));
    // With a triangle reaching 1, the window is 3 wide: weights 28, 57, 85, 57, 28 read the
    // mirrored 90, 0, 90, 180, 180. The sum 25470 over 255 truncates to 99.
    ResampleBitmap(1, 1, ResampleFilter::Triangle, d, line, 0);
    EXPECT_EQ(d.Pixel(0, 0), RGB(99, 99, 99));
}

TEST(ResampleBitmap, SizesThatCannotBeHeldAreRefusedBeforeAllocating)
{
    TBitmap d(2, 2);
    // Sizes whose pixel storage cannot be held must throw an Error naming the size, and the call
    // must leave the destination untouched.
    for (auto [w, h] : {std::pair{65535, 65535}, std::pair{1, 1 << 29}}) {
        try {
            ResampleBitmap(w, h, ResampleFilter::Box, d, test::Gradient(4, 4), 0);
            ADD_FAILURE() << w << " x " << h << " accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(w) + " x " + std::to_string(h) + " is too large"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(d.Width(), 2) << "the destination is left alone";
    }
}

TEST(Kernels, ValuesAtKnownPoints)
{
    // The box is half-open: 0 at -0.5 and 1 at 0.5.
    EXPECT_EQ(BoxKernel(-0.5f), 0.0f);
    EXPECT_EQ(BoxKernel(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(HermiteKernel(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(BellKernel(1.0f), 0.125f);
    EXPECT_FLOAT_EQ(SplineKernel(0.0f), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(Lanczos3Kernel(0.0f), 1.0f);
    EXPECT_NEAR(Lanczos3Kernel(1.0f), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(MitchellKernel(0.0f), 16.0f / 18.0f);
    // Indexes outside the filter list fall back to Box.
    EXPECT_EQ(FilterFromIndex(-1), ResampleFilter::Box);
    EXPECT_EQ(FilterFromIndex(7), ResampleFilter::Box);
}

} // namespace
} // namespace orv
