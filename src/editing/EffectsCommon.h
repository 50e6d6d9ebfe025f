// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <cstddef>
#include <cstdint>

namespace orv {

// Effects work on 24-bit rows of blue, green, red bytes, visiting rows from
// the top and pixels from the left; several of them depend on that order.

constexpr uint8_t ClampByte(int64_t x) { return x > 255 ? 255 : x < 0 ? 0 : uint8_t(x); }

// The noise generator: one linear congruential sequence for the whole program,
// starting from 0, so every run produces the same noise.
uint32_t RandomBelow(uint32_t n);
uint32_t RandomSeed();
// The program never reseeds; tests use this to start from a known state.
void SetRandomSeed(uint32_t seed);
constexpr uint32_t kRandomFactor = 134775813;
// Fills out with count draws, exactly as count calls of RandomBelow(n) would,
// and leaves the seed where they would.
void RandomBelowMany(uint32_t n, uint32_t* out, size_t count);

// Integer pixel loops get AVX-512 and AVX2 copies picked at run time; integer results
// are the same in every copy. Float code never uses it.
#define ORV_PIXEL_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))

// Throws unless the bitmap is 24-bit: the routines read rows as B, G, R bytes.
void Require24Bit(const TBitmap& bitmap);

} // namespace orv
