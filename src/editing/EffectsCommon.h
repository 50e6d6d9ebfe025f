// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>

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
// The same from a given state, leaving the program's seed alone; returns the
// state after the draws.
uint32_t RandomBelowMany(uint32_t state, uint32_t n, uint32_t* out, size_t count);

// k steps of the generator as one step s -> mul * s + add. Lanes and threads
// start at their own offsets and still draw exactly the serial sequence.
struct RandomJump {
    uint32_t mul = 1, add = 0;
    static RandomJump Steps(uint64_t k);
    uint32_t operator()(uint32_t s) const { return mul * s + add; }
};

// Integer pixel loops get AVX-512 and AVX2 copies picked at run time; integer results
// are the same in every copy. Float code never uses it.
#define ORV_PIXEL_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))

// Calls rows(first, last) for [0, height), the lower half on a second thread
// when the picture is large enough for a thread's start (some tens of
// microseconds) to pay. Rows must be independent.
constexpr size_t kSecondThreadMinimum = size_t(1) << 20;
bool UseSecondThread(size_t bytes);
// Tests lower the size to run the split on small pictures.
void SetSecondThreadMinimum(size_t bytes);
template <typename F> void SplitRows(int height, size_t rowBytes, F rows)
{
    if (height < 2 || !UseSecondThread(size_t(height) * rowBytes)) {
        rows(0, height);
        return;
    }
    const int middle = height / 2;
    std::thread helper;
    try {
        helper = std::thread([&] { rows(middle, height); });
    } catch (const std::system_error&) {
        rows(0, height);
        return;
    }
    rows(0, middle);
    helper.join();
}

// Throws unless the bitmap is 24-bit: the routines read rows as B, G, R bytes.
void Require24Bit(const TBitmap& bitmap);

} // namespace orv
