// SPDX-License-Identifier: MIT
#include "textrec/TextPrep.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Rows of "text": blocks of ink `height` rows high, `gap` rows apart, on a ground.
GreyImage Rows(int width, int lines, int height, int gap, uint8_t ink, uint8_t ground)
{
    GreyImage image(width, gap + lines * (height + gap), ground);
    for (int l = 0; l < lines; ++l)
        for (int y = 0; y < height; ++y)
            for (int x = 4; x < width - 4; x += 3)
                image.At(x, gap + l * (height + gap) + y) = ink;
    return image;
}

TBitmap ToBitmap(const GreyImage& grey, uint8_t tint = 0)
{
    TBitmap b(grey.width, grey.height);
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x)
            b.SetPixel(x, y, RGB(grey.At(x, y), grey.At(x, y), uint8_t(grey.At(x, y) ^ tint)));
    return b;
}

TEST(TextPrep, DarkGroundsAreFoundAndInverted)
{
    struct Case {
        const char* name;
        uint8_t ink, ground;
        bool dark;
    } const cases[] = {
        {"black on white", 0, 255, false},
        {"white on dark grey", 255, 48, true},
        {"light grey on black", 200, 0, true},
        {"dark blue-ish on pale", 40, 230, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Text covers less of the picture than its ground, however bright it is.
        const GreyImage image = Rows(60, 3, 8, 6, c.ink, c.ground);
        EXPECT_EQ(DarkBackground(image), c.dark);
        const PreparedImage p = Prepare(ToBitmap(image), {.scale = false, .pad = false});
        EXPECT_EQ(p.inverted, c.dark);
        // Whatever came in, the engine gets dark text on a light ground.
        EXPECT_EQ(p.image.At(1, 1), c.dark ? 255 - c.ground : c.ground);
        EXPECT_EQ(p.image.At(4, 6), c.dark ? 255 - c.ink : c.ink);
    }
}

TEST(TextPrep, MeasuresLinesAndTheirHeight)
{
    struct Case {
        const char* name;
        GreyImage image;
        int lines, lineHeight;
    } const cases[] = {
        {"one line", Rows(80, 1, 11, 4, 0, 255), 1, 11},
        {"five lines", Rows(80, 5, 13, 3, 0, 255), 5, 13},
        {"a rule of two rows is no line", Rows(80, 1, 2, 5, 0, 255), 0, 0},
        {"shading below the contrast of text", Rows(80, 3, 10, 4, 240, 255), 0, 0},
        {"empty", GreyImage(30, 30, 255), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextMetrics m = MeasureText(c.image);
        EXPECT_EQ(m.lines, c.lines);
        EXPECT_EQ(m.lineHeight, c.lineHeight);
    }
    // The median: one tall heading among body lines does not set the scale.
    GreyImage mixed = Rows(80, 4, 10, 4, 0, 255);
    for (int y = 1; y < 4; ++y)
        for (int x = 4; x < 76; x += 3)
            mixed.At(x, y) = 0;
    EXPECT_EQ(MeasureText(mixed).lineHeight, 10);
}

TEST(TextPrep, SmallTextIsScaledUpToTheTargetAndNeverDown)
{
    struct Case {
        int lineHeight, target;
        double factor;
    } const cases[] = {
        {10, 40, 4.0}, {16, 40, 2.5}, {40, 40, 1.0}, {60, 40, 1.0}, {2, 40, 8.0}, {0, 40, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScaleFor(c.lineHeight, c.target), c.factor) << c.lineHeight;

    // Scaled by 3: the size follows, flat areas keep their level and an edge stays an edge.
    GreyImage edge(10, 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 5; x < 10; ++x)
            edge.At(x, y) = 0;
    const GreyImage big = Scale(edge, 3);
    ASSERT_EQ(big.width, 30);
    ASSERT_EQ(big.height, 12);
    EXPECT_EQ(big.At(3, 6), 255);
    EXPECT_EQ(big.At(27, 6), 0);
    for (int x = 1; x < 30; ++x)
        EXPECT_LE(big.At(x, 6), big.At(x - 1, 6) + 8) << x; // no ringing worth the name
    const PreparedImage p = Prepare(ToBitmap(Rows(80, 2, 10, 5, 0, 255)), {.pad = false});
    EXPECT_DOUBLE_EQ(p.scale, 4.0);
    EXPECT_EQ(p.image.width, 320);
}

TEST(TextPrep, LargePicturesSplitInAGapBetweenRows)
{
    // Ten rows of 10 pixels, 6 apart, from row 6: the fifth ends at 80, the sixth starts at 86.
    const GreyImage image = Rows(60, 10, 10, 6, 0, 255);
    const int split = SplitRow(image, 8);
    EXPECT_EQ(split, 83);
    EXPECT_EQ(SplitRow(image, 11), 0); // too few rows to be worth it
    EXPECT_EQ(SplitRow(Rows(60, 1, 10, 6, 0, 255), 1), 0);
    const GreyImage top = CropRows(image, 0, split), bottom = CropRows(image, split, image.height);
    EXPECT_EQ(top.height + bottom.height, image.height);
    EXPECT_EQ(MeasureText(top).lines, 5);
    EXPECT_EQ(MeasureText(bottom).lines, 5);
    EXPECT_EQ(bottom.At(4, 86 - split), 0);
}

TEST(TextPrep, BlankPicturesNeedNoEngine)
{
    EXPECT_TRUE(Prepare(ToBitmap(GreyImage(50, 20, 255))).blank);
    EXPECT_TRUE(Prepare(ToBitmap(GreyImage(50, 20, 30))).blank);
    EXPECT_FALSE(Prepare(ToBitmap(Rows(50, 1, 9, 4, 0, 255))).blank);
    // The padding takes the ground's level.
    const PreparedImage p = Prepare(ToBitmap(Rows(50, 1, 9, 4, 90, 200)), {.scale = false});
    EXPECT_EQ(p.image.At(0, 0), 200);
}

} // namespace
} // namespace orv
