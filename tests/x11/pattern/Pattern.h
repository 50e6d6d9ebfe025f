// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace orv::test {

inline constexpr int kPatternBits = 16;
inline constexpr int kPatternBlock = 8;

// The fill of frame n as 0xRRGGBB; neighbours differ in every channel.
inline uint32_t PatternColor(unsigned n)
{
    const uint32_t r = (n * 47 + 40) & 0xFF, g = (n * 101 + 80) & 0xFF, b = (n * 23 + 120) & 0xFF;
    return r << 16 | g << 8 | b;
}

// The frame number a picture shows, from its top row of blocks (bgr0 pixels).
inline unsigned PatternNumber(const uint8_t* bgr0, int stride)
{
    unsigned n = 0;
    const uint8_t* row = bgr0 + (kPatternBlock / 2) * stride;
    for (int bit = 0; bit < kPatternBits; ++bit) {
        const uint8_t* p = row + (bit * kPatternBlock + kPatternBlock / 2) * 4;
        n = n << 1 | (p[1] > 128 ? 1u : 0u);
    }
    return n;
}

} // namespace orv::test
