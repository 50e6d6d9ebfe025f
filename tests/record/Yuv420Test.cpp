// SPDX-License-Identifier: MIT
#include "record/Yuv420.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orv {
namespace {

struct Rgb {
    int r, g, b;
};

// BT.601, limited range, as players read H.264 and VP9 without other word.
double Y(Rgb c) { return 16 + 0.257 * c.r + 0.504 * c.g + 0.098 * c.b; }
double U(Rgb c) { return 128 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b; }
double V(Rgb c) { return 128 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b; }

// Screen pixels: blue, green, red, unused.
std::vector<uint8_t> Picture(int width, int height, const std::vector<Rgb>& pixels)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < width * height; ++i)
        out.insert(out.end(), {uint8_t(pixels[size_t(i)].b), uint8_t(pixels[size_t(i)].g), uint8_t(pixels[size_t(i)].r), 0});
    return out;
}

TEST(Yuv420, PrimariesAndGreysLandOnTheStandardValues)
{
    for (Rgb c : {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{128, 64, 200}}) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        const std::vector<uint8_t> in = Picture(2, 2, std::vector<Rgb>(4, c));
        std::vector<uint8_t> out(Yuv420Bytes(2, 2));
        BgrxToYuv420(in.data(), 8, 2, 2, 2, 2, out.data());
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(out[size_t(i)], Y(c), 1.0);
        EXPECT_NEAR(out[4], U(c), 1.0);
        EXPECT_NEAR(out[5], V(c), 1.0);
    }
}

TEST(Yuv420, ChromaAveragesItsBlockAndOddSidesRepeatTheEdge)
{
    // 3 x 3: a red column on the right, the rest black; the output is 4 x 4.
    const Rgb k{0, 0, 0}, r{255, 0, 0};
    const std::vector<uint8_t> in = Picture(3, 3, {k, k, r, k, k, r, k, k, r});
    std::vector<uint8_t> out(Yuv420Bytes(4, 4));
    BgrxToYuv420(in.data(), 12, 3, 3, 4, 4, out.data());
    const uint8_t* y = out.data();
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_NEAR(y[row * 4 + 0], Y(k), 1.0);
        EXPECT_NEAR(y[row * 4 + 1], Y(k), 1.0);
        EXPECT_NEAR(y[row * 4 + 2], Y(r), 1.0);
        EXPECT_NEAR(y[row * 4 + 3], Y(r), 1.0); // the repeated column
    }
    const uint8_t* u = out.data() + 16;
    const uint8_t* v = u + 4;
    const Rgb half{128, 0, 0};
    // Left blocks are black; right blocks all red (the edge repeated into them).
    EXPECT_NEAR(u[0], U(k), 1.0);
    EXPECT_NEAR(u[1], U(r), 1.0);
    EXPECT_NEAR(v[2], V(k), 1.0);
    EXPECT_NEAR(v[3], V(r), 1.0);
    // A block of two red and two black pixels takes the mean.
    const std::vector<uint8_t> mixed = Picture(2, 2, {k, r, k, r});
    std::vector<uint8_t> m(Yuv420Bytes(2, 2));
    BgrxToYuv420(mixed.data(), 8, 2, 2, 2, 2, m.data());
    EXPECT_NEAR(m[4], U(half), 1.0);
    EXPECT_NEAR(m[5], V(half), 1.0);
}

} // namespace
} // namespace orv
