// SPDX-License-Identifier: MIT
#include "editing/ToneEffects.h"

#include "editing/EffectsCommon.h"
#include "editing/ToneBlocks.h"
#include "editing/EffectReference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace orv {
namespace {

using test::Chan;

// Builds a 1x1 bitmap by writing the scanline bytes directly: offset 0 is blue, 1 is green and 2
// is red, so callers pass the channels in that order.
TBitmap OnePixel(uint8_t blue, uint8_t green, uint8_t red)
{
    TBitmap b(1, 1);
    b.Scanline(0)[0] = blue;
    b.Scanline(0)[1] = green;
    b.Scanline(0)[2] = red;
    return b;
}

// One grey conversion check: the input channels and the single value expected in all three output
// channels.
struct GrayCase {
    const char* name;
    uint8_t red, green, blue, grey;
};

TEST(GrayScale, WeightsRoundHalfToEvenInLongDouble)
{
    // The weights are 30, 59 and 11 hundredths, as in the tie test below. For pure red, 255 x 0.30
    // = 76.5 sits exactly on a tie and goes to the even 76. The mixed colour gives 3 + 11.8 + 3.3
    // = 18.1, so 18. For the last case, 5 x 0.59 + 5 x 0.11 is 3.5 on paper, but the long double
    // products fall just short of it, so the result is 3.
    const GrayCase cases[] = {
        {"mixed colour", 10, 20, 30, 18},
        {"pure red 76.5 rounds to even", 255, 0, 0, 76},
        {"pure green", 0, 255, 0, 150},
        {"pure blue", 0, 0, 255, 28},
        {"white", 255, 255, 255, 255},
        {"3.5 lands below the tie in long double", 0, 5, 5, 3},
    };
    for (const GrayCase& c : cases) {
        TBitmap b = OnePixel(c.blue, c.green, c.red);
        GrayScalePixels(b);
        EXPECT_EQ(b.Pixel(0, 0), RGB(c.grey, c.grey, c.grey)) << c.name;
    }
    // The weights sum to one, so a grey input must come back as its own value at every level.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(GrayValue(uint8_t(v), uint8_t(v), uint8_t(v)), v) << "grey " << v;
}

TEST(GrayScale, IntegerShortcutMatchesLongDouble)
{
    // Every colour at a tie (where the long double error decides) and a
    // sample of the others.
    int mismatches = 0, ties = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                // A tie means the weighted sum in hundredths ends in exactly 50, the only place
                // where the rounding direction depends on the long double error. For example, pure
                // red gives 7650.
                const bool tie = (30 * r + 59 * g + 11 * b) % 100 == 50;
                // Colours that are not ties are sampled by keeping every 61st packed 24-bit value.
                if (!tie && (r * 65536 + g * 256 + b) % 61 != 0)
                    continue;
                ties += tie;
                mismatches += GrayValue(uint8_t(r), uint8_t(g), uint8_t(b)) != test::RefGray(r, g, b);
            }
    EXPECT_EQ(mismatches, 0);
    // Guards the filter itself: if too few ties were visited, the zero-mismatch result would say
    // little.
    EXPECT_GT(ties, 100000);
}

// Runs a test body with the processor's block routines and without them.
template <typename F> void WithAndWithoutBlocks(F body)
{
    // Runs the body twice, once with AllowByteShuffles on and once with it off. The setting is
    // switched back on afterwards so later tests start from the default.
    for (bool allowed : {true, false}) {
        AllowByteShuffles(allowed);
        SCOPED_TRACE(allowed ? "block routines" : "without block routines");
        body();
    }
    AllowByteShuffles(true);
}

TEST(GrayScale, EveryColourThroughTheImageRoutine)
{
    WithAndWithoutBlocks([] {
        // All 2^24 colours in rows of 4096 pixels (whole blocks for the wide path)
        // and a 100-pixel-wide copy of the start for the remainder path.
        TBitmap all(4096, 4096), narrow(100, 300);
        for (int y = 0; y < 4096; ++y)
            for (int x = 0; x < 4096; ++x) {
                // The colour index is spread over the bytes, low byte to blue, next to green and
                // high byte to red. The 4096 x 4096 grid therefore holds each 24-bit colour
                // exactly once.
                const uint32_t c = uint32_t(y) * 4096 + uint32_t(x);
                uint8_t* p = all.Scanline(y) + 3 * x;
                p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
                if (x < 100 && y < 300)
                    std::memcpy(narrow.Scanline(y) + 3 * x, p, 3);
            }
        const TBitmap original = all;
        GrayScalePixels(all);
        const TBitmap narrowOriginal = narrow;
        GrayScalePixels(narrow);
        int mismatches = 0;
        for (int y = 0; y < 4096; ++y)
            for (int x = 0; x < 4096; ++x) {
                const uint8_t* o = original.Scanline(y) + 3 * x;
                const uint8_t* g = all.Scanline(y) + 3 * x;
                // GrayValue takes red, green, blue, and red is stored at byte 2.
                const uint8_t expected = GrayValue(o[2], o[1], o[0]);
                mismatches += g[0] != expected || g[1] != expected || g[2] != expected;
                if (x < 100 && y < 300) {
                    const uint8_t* n = narrow.Scanline(y) + 3 * x;
                    mismatches += n[0] != expected || n[1] != expected || n[2] != expected;
                }
            }
        EXPECT_EQ(mismatches, 0);
        // Makes sure the narrow image really changed, so a routine that did nothing could not
        // pass.
        EXPECT_FALSE(narrow.SameImage(narrowOriginal));
    });
}

// One single-channel check: the effect to apply, the value put in all three channels, and the
// value expected out.
struct ChannelCase {
    const char* name;
    std::function<void(TBitmap&)> effect;
    uint8_t in, out;
};

TEST(ToneEffects, ChannelValues)
{
    // Each factory captures the amount. Posterize runs in place, with the same bitmap passed as
    // source and destination.
    auto contrast = [](int a) { return [a](TBitmap& b) { ContrastPixels(b, a); }; };
    auto posterize = [](int a) { return [a](TBitmap& b) { PosterizePixels(b, b, a); }; };
    // Contrast uses dc = |127 - v| x a / 255, truncated. For contrast 30 on 200, that is 73 x 30 /
    // 255 = 8, giving 208; on 20 it is 107 x 30 / 255 = 12, giving 8. Lightness 100 on 100 adds
    // 155 x 100 / 255 = 60. Darkness 100 on 200 takes away 20000 / 255 = 78. Posterize 2 on 255
    // gives 2 x round(127.5) = 256, which is capped at 255.
    const ChannelCase cases[] = {
        {"contrast 300 keeps black", contrast(300), 0, 0},
        {"contrast pivot 127 stays", contrast(300), 127, 127},
        {"contrast 128 moves up", contrast(300), 128, 129},
        {"contrast 300 keeps white", contrast(300), 255, 255},
        {"contrast 300 clamps 200", contrast(300), 200, 255},
        {"contrast 30 on 200", contrast(30), 200, 208},
        {"contrast 30 below the pivot", contrast(30), 20, 8},
        {"lightness 255 gives white", [](TBitmap& b) { LightnessPixels(b, 255); }, 37, 255},
        {"lightness 100", [](TBitmap& b) { LightnessPixels(b, 100); }, 100, 160},
        {"darkness 255 gives black", [](TBitmap& b) { DarknessPixels(b, 255); }, 200, 0},
        {"darkness 100", [](TBitmap& b) { DarknessPixels(b, 100); }, 200, 122},
        {"posterize 2: half rounds to even 0", posterize(2), 1, 0},
        {"posterize 2: 1.5 rounds to 2", posterize(2), 3, 4},
        {"posterize 2: 256 is limited", posterize(2), 255, 255},
        {"posterize 256: 128 goes down", posterize(256), 128, 0},
        {"posterize 256: 129 goes up", posterize(256), 129, 255},
        {"posterize 0 keeps the value", posterize(0), 77, 77},
        {"posterize -2 acts as 2", posterize(-2), 3, 4},
    };
    for (const ChannelCase& c : cases) {
        TBitmap b = OnePixel(c.in, c.in, c.in);
        c.effect(b);
        // All three channels start equal, so checking blue and red covers both ends of the pixel.
        EXPECT_EQ(Chan(b, 0, 0, 0), c.out) << c.name;
        EXPECT_EQ(Chan(b, 0, 0, 2), c.out) << c.name;
    }
}

TEST(ToneEffects, NeutralAmountsKeepTheImage)
{
    // These are identity amounts under the formulas below. Saturation 255 gives m + (v - m) x 255
    // / 255 = v. Solorize inverts only when the mean exceeds 255, which no mean does. Posterize 1
    // gives 1 x round(v) = v.
    const std::pair<const char*, std::function<void(TBitmap&)>> cases[] = {
        {"contrast 0", [](TBitmap& b) { ContrastPixels(b, 0); }},
        {"lightness 0", [](TBitmap& b) { LightnessPixels(b, 0); }},
        {"darkness 0", [](TBitmap& b) { DarknessPixels(b, 0); }},
        {"saturation 255", [](TBitmap& b) { SaturationPixels(b, 255); }},
        {"solorize 255", [](TBitmap& b) { SolorizePixels(b, b, 255); }},
        {"posterize 1", [](TBitmap& b) { PosterizePixels(b, b, 1); }},
        {"invert twice", [](TBitmap& b) { InvertPixels(b); InvertPixels(b); }},
    };
    const TBitmap original = test::RandomImage(47, 33, 1);
    for (const auto& [name, effect] : cases) {
        TBitmap b = original;
        effect(b);
        EXPECT_TRUE(b.SameImage(original)) << name;
    }
}

TEST(ToneEffects, SaturationMovesTowardsTheMean)
{
    // Blue 30, green 60 and red 90 have mean 60. At 128, red becomes 60 + 30 x 128 / 255 = 75, and
    // blue becomes 60 - 15 = 45 because division truncates towards zero.
    TBitmap half = OnePixel(30, 60, 90);
    SaturationPixels(half, 128);
    EXPECT_EQ(half.Pixel(0, 0), RGB(75, 60, 45));
    TBitmap none = OnePixel(30, 60, 90);
    SaturationPixels(none, 0);
    EXPECT_EQ(none.Pixel(0, 0), RGB(60, 60, 60));
}

TEST(ToneEffects, SolorizeAtZeroInvertsAllButBlack)
{
    TBitmap b(3, 1);
    b.SetPixel(0, 0, RGB(0, 0, 0));
    // The mean is the truncated average of the channels, so 3/3 = 1 exceeds the threshold 0 and is
    // inverted, while 2/3 = 0 is not.
    b.SetPixel(1, 0, RGB(0, 0, 3)); // mean 1
    b.SetPixel(2, 0, RGB(0, 0, 2)); // mean 0
    TBitmap out(3, 1);
    SolorizePixels(b, out, 0);
    EXPECT_EQ(out.Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(out.Pixel(1, 0), RGB(255, 255, 252));
    EXPECT_EQ(out.Pixel(2, 0), RGB(0, 0, 2));
}

TEST(ToneEffects, MatchFormulasOnRandomImages)
{
    // Amounts past the browser's ranges and negative ones included.
    const int amounts[] = {-700, -255, -1, 1, 7, 128, 254, 300, 1000, 2147483647};
    const TBitmap original = test::RandomImage(31, 9, 2);
    for (int a : amounts) {
        TBitmap c = original, l = original, d = original, s = original, p = original;
        ContrastPixels(c, a);
        LightnessPixels(l, a);
        DarknessPixels(d, a);
        SaturationPixels(s, a);
        PosterizePixels(p, p, a);
        for (int y = 0; y < original.Height(); ++y)
            for (int x = 0; x < original.Width(); ++x) {
                const uint8_t* o = original.Scanline(y) + 3 * x;
                // The integer mean truncates, matching how saturation and solorize take it.
                const int64_t m = (o[0] + o[1] + o[2]) / 3;
                for (int ch = 0; ch < 3; ++ch) {
                    const int64_t v = o[ch];
                    // With a negative amount, dc turns negative and values move towards the pivot
                    // 127 instead of away from it.
                    const int64_t dc = (std::abs(127 - v) * a) / 255;
                    ASSERT_EQ(Chan(c, x, y, ch), v > 127 ? ClampByte(v + dc) : ClampByte(v - dc)) << a;
                    ASSERT_EQ(Chan(l, x, y, ch), ClampByte(v + ((255 - v) * a) / 255)) << a;
                    ASSERT_EQ(Chan(d, x, y, ch), ClampByte(v - (v * a) / 255)) << a;
                    ASSERT_EQ(Chan(s, x, y, ch), ClampByte(m + ((v - m) * a) / 255)) << a;
                    // nearbyint in the default rounding mode rounds halves to even. A negative
                    // amount flips both factors' signs, so q stays non-negative.
                    const int64_t q = int64_t(a) * int64_t(std::nearbyint((long double)v / a));
                    ASSERT_EQ(Chan(p, x, y, ch), q > 255 ? 255 : q) << a;
                }
            }
    }
}

TEST(ToneEffects, ArithmeticFormsMatchEveryValueAndAmount)
{
    WithAndWithoutBlocks([] {
        // Every channel value against every amount around the 16-bit forms'
        // limits; saturation and solorize (thresholds -203 .. 320) on pixels.
        TBitmap values(86, 1);
        for (int i = 0; i < 256; ++i)
            values.Scanline(0)[i] = uint8_t(i);
        // Wide enough for whole 64-pixel blocks and a remainder.
        TBitmap pixels = test::RandomImage(150, 4, 14);
        for (int a = -3; a <= 520; ++a) {
            TBitmap c = values, l = values, d = values, s = pixels, z = pixels;
            ContrastPixels(c, a);
            LightnessPixels(l, a);
            DarknessPixels(d, a);
            SaturationPixels(s, a);
            // The solorize threshold a - 200 runs from -203 to 320, so it covers both "invert
            // every pixel" and "invert none".
            SolorizePixels(z, z, a - 200);
            for (int64_t v = 0; v < 256; ++v) {
                const int64_t dc = (std::abs(127 - v) * a) / 255;
                ASSERT_EQ(c.Scanline(0)[v], v > 127 ? ClampByte(v + dc) : ClampByte(v - dc)) << a;
                ASSERT_EQ(l.Scanline(0)[v], ClampByte(v + ((255 - v) * a) / 255)) << a;
                ASSERT_EQ(d.Scanline(0)[v], ClampByte(v - (v * a) / 255)) << a;
            }
            for (int y = 0; y < pixels.Height(); ++y)
                for (int x = 0; x < pixels.Width(); ++x) {
                    const uint8_t* o = pixels.Scanline(y) + 3 * x;
                    const int64_t m = (o[0] + o[1] + o[2]) / 3;
                    for (int ch = 0; ch < 3; ++ch) {
                        ASSERT_EQ(Chan(s, x, y, ch), ClampByte(m + ((o[ch] - m) * a) / 255)) << a;
                        // A channel is inverted exactly when the truncated mean is above the
                        // threshold.
                        ASSERT_EQ(Chan(z, x, y, ch), m > a - 200 ? 255 - o[ch] : o[ch]) << a - 200;
                    }
                }
        }
    });
}

TEST(Random, FirstDrawAfterStartAndSequence)
{
    // The seed is advanced before each draw (seed x 134775813 + 1), and the draw is (seed x range)
    // >> 32 from the new seed. From 0 the seed becomes 1, and 300 >> 32 = 0.
    SetRandomSeed(0);
    EXPECT_EQ(RandomBelow(300), 0u);
    EXPECT_EQ(RandomSeed(), 1u);
    EXPECT_EQ(RandomBelow(300), uint32_t((uint64_t(134775814u) * 300) >> 32));
    // A range of 0 still consumes a draw, as the following seed check shows.
    EXPECT_EQ(RandomBelow(0), 0u);
    EXPECT_EQ(RandomSeed(), uint32_t(134775814u * 134775813u + 1u));
}

TEST(Noise, AmountZeroKeepsPixelsButAdvancesTheSeed)
{
    const TBitmap original = test::RandomImage(5, 4, 3);
    TBitmap b = original;
    SetRandomSeed(0);
    // Even at amount 0, colour noise draws once per channel (5 x 4 x 3 = 60 times) and mono noise
    // once per pixel (20 times).
    ColorNoisePixels(b, 0);
    EXPECT_TRUE(b.SameImage(original));
    uint32_t expected = 0;
    for (int i = 0; i < 5 * 4 * 3; ++i)
        expected = expected * kRandomFactor + 1;
    EXPECT_EQ(RandomSeed(), expected);
    MonoNoisePixels(b, 0);
    for (int i = 0; i < 5 * 4; ++i)
        expected = expected * kRandomFactor + 1;
    EXPECT_EQ(RandomSeed(), expected);
    EXPECT_TRUE(b.SameImage(original));
}

TEST(Noise, MatchesDrawsInVisitingOrder)
{
    // Odd widths and seeds mid-sequence; amounts past 255 and negative ones.
    const int amounts[] = {1, 2, 3, 17, 300, 100000, -5};
    const int widths[] = {1, 7, 33, 130};
    for (int a : amounts)
        for (int w : widths) {
            const TBitmap original = test::RandomImage(w, 5, uint32_t(a + w));
            TBitmap fast = original, slow = original;
            // Both runs start from the same seed, and the final seeds are compared so that the
            // count of draws must also match.
            SetRandomSeed(uint32_t(a * 7919 + w));
            ColorNoisePixels(fast, a);
            MonoNoisePixels(fast, a);
            const uint32_t fastSeed = RandomSeed();
            SetRandomSeed(uint32_t(a * 7919 + w));
            test::RefColorNoise(slow, a);
            test::RefMonoNoise(slow, a);
            EXPECT_TRUE(fast.SameImage(slow)) << "amount " << a << " width " << w;
            EXPECT_EQ(fastSeed, RandomSeed());
        }
}

TEST(Noise, BlockRoutinesEitherSideOfByteDraws)
{
    // Up to 256 the draws fit a byte and are packed before they are added;
    // from 257 a draw of 256 must not saturate. Rows of whole blocks and a rest.
    for (int a : {255, 256, 257}) {
        const TBitmap original = test::RandomImage(200, 9, uint32_t(a));
        TBitmap fast = original, slow = original;
        SetRandomSeed(uint32_t(a) * 2654435761u);
        ColorNoisePixels(fast, a);
        MonoNoisePixels(fast, a);
        const uint32_t fastSeed = RandomSeed();
        SetRandomSeed(uint32_t(a) * 2654435761u);
        test::RefColorNoise(slow, a);
        test::RefMonoNoise(slow, a);
        EXPECT_TRUE(fast.SameImage(slow)) << "amount " << a;
        EXPECT_EQ(fastSeed, RandomSeed()) << "amount " << a;
    }
}

TEST(Noise, RowsSplitOverTwoThreadsDrawTheSerialSequence)
{
    // Each half starts the generator at its own first draw; an odd height
    // gives halves of different sizes.
    SetSecondThreadMinimum(0);
    WithAndWithoutBlocks([] {
        for (int a : {150, 300, 0, -5}) {
            const TBitmap original = test::RandomImage(130, 7, uint32_t(a + 1000));
            TBitmap fast = original, slow = original;
            SetRandomSeed(12345);
            ColorNoisePixels(fast, a);
            MonoNoisePixels(fast, a);
            const uint32_t fastSeed = RandomSeed();
            SetRandomSeed(12345);
            test::RefColorNoise(slow, a);
            test::RefMonoNoise(slow, a);
            EXPECT_TRUE(fast.SameImage(slow)) << "amount " << a;
            EXPECT_EQ(fastSeed, RandomSeed()) << "amount " << a;
        }
        // Grey and saturation are also checked under the forced split, with and without block
        // routines.
        const TBitmap original = test::RandomImage(130, 7, 77);
        TBitmap grey = original, saturated = original;
        GrayScalePixels(grey);
        SaturationPixels(saturated, 128);
        for (int y = 0; y < original.Height(); ++y)
            for (int x = 0; x < original.Width(); ++x) {
                const uint8_t* o = original.Scanline(y) + 3 * x;
                const int64_t m = (o[0] + o[1] + o[2]) / 3;
                // Only channel 0 is checked for grey. RefGray takes red, green, blue, which are
                // bytes 2, 1, 0.
                ASSERT_EQ(Chan(grey, x, y, 0), test::RefGray(o[2], o[1], o[0])) << x << "," << y;
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(Chan(saturated, x, y, ch), ClampByte(m + ((o[ch] - m) * 128) / 255)) << x << "," << y;
            }
    });
    SetSecondThreadMinimum(kSecondThreadMinimum);
}

} // namespace
} // namespace orv
