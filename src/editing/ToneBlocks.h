// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

// Tone routines on 64-pixel blocks with AVX-512 byte permutes, for processors
// that have them (HaveByteShuffles). Each returns the pixels it did, the
// whole blocks of the row; the caller does the rest.

bool HaveByteShuffles();
// Tests turn the block routines off to check the paths of other processors.
void AllowByteShuffles(bool allowed);
// out[i] = table[in[i]] for n bytes; out may be in.
void TableRowShuffled(uint8_t* out, const uint8_t* in, size_t n, const uint8_t* table);
size_t GrayBlocks(uint8_t* row, size_t width);
// Thresholds from -1 to 255.
size_t SolorizeBlocks(uint8_t* row, size_t width, int t);
// For amounts a from 0 to 255, with scaled[d] = d * a div 255.
size_t SaturationBlocks(uint8_t* row, size_t width, const uint8_t* scaled);
// Noise with draws below n (n < 2^31) from the generator state onward, one
// per byte or one per pixel; state is left after the draws made.
size_t ColorNoiseBlocks(uint8_t* row, size_t count, uint32_t& state, uint32_t n);
size_t MonoNoiseBlocks(uint8_t* row, size_t width, uint32_t& state, uint32_t n);

// The grey value at a tie, where the real value is q + 0.5 and the long
// double rounding error decides. Compared with the half directly, which is
// what rounding to nearest-even does and avoids a library call.
inline uint8_t GrayValueAtTie(unsigned r, unsigned g, unsigned b, unsigned q)
{
    const long double x = 0.3L * (long double)r + 0.59L * (long double)g + 0.11L * (long double)b;
    const long double half = (long double)q + 0.5L;
    if (x == half)
        return uint8_t(q % 2 == 0 ? q : q + 1);
    return uint8_t(x < half ? q : q + 1);
}

// Whether a tie rounds up, from a table of bits built once from
// GrayValueAtTie (so the same decision). At a tie 11b is fixed mod 100 by r
// and g (11 is invertible mod 100), so r, g and b div 100 name it.
const uint8_t* GrayTieBits();
inline unsigned GrayTieIndex(unsigned r, unsigned g, unsigned b) { return (r * 256 + g) * 3 + b / 100; }
inline bool GrayTieRoundsUp(const uint8_t* bits, unsigned r, unsigned g, unsigned b)
{
    const unsigned i = GrayTieIndex(r, g, b);
    return (bits[i / 8] >> (i % 8)) & 1;
}

} // namespace orv
