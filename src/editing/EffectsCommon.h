// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <algorithm>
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

// Runs call(rows, first, last) over [0, height) in pieces of `piece` rows,
// taken in turn by the calling thread and one helper thread kept for the
// purpose, and returns when all are done. The helper takes pieces only
// while some are left, so one that wakes late costs nothing but its wake-up.
// False, having run nothing, when the helper cannot be started or is busy
// with another caller's rows. An exception from a piece reaches the caller
// once both threads have stopped.
using RowsCall = void (*)(void* rows, int first, int last);
bool ShareRows(int height, int piece, RowsCall call, void* rows);

// Calls rows(first, last) over [0, height), sharing the pieces with the
// helper thread when the picture is large enough for the hand-over (a
// wake-up of some microseconds) to pay. Rows must be independent.
constexpr size_t kSecondThreadMinimum = size_t(1) << 20;
bool UseSecondThread(size_t bytes);
// Tests lower the size to run the split on small pictures.
void SetSecondThreadMinimum(size_t bytes);
// Pieces of about 1/32 of the picture: small enough that the caller waits
// little for the helper's last piece, large enough that a piece's set-up
// (a jump of the noise generator, a row buffer) is lost in it.
constexpr int kPieces = 32;
template <typename F> void SplitRows(int height, size_t rowBytes, F rows)
{
    if (height < 2 || !UseSecondThread(size_t(height) * rowBytes)) {
        rows(0, height);
        return;
    }
    const RowsCall call = [](void* f, int first, int last) { (*static_cast<F*>(f))(first, last); };
    if (!ShareRows(height, std::max(1, height / kPieces), call, &rows))
        rows(0, height);
}

// Throws unless the bitmap is 24-bit: the routines read rows as B, G, R bytes.
void Require24Bit(const TBitmap& bitmap);

} // namespace orv
