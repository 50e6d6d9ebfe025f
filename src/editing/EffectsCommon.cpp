// SPDX-License-Identifier: MIT
#include "editing/EffectsCommon.h"

#include "base/Error.h"

namespace orv {

namespace {

uint32_t gRandomSeed = 0;

size_t gSecondThreadMinimum = kSecondThreadMinimum;

using Jump = RandomJump;

Jump Then(Jump first, Jump second) { return {second.mul * first.mul, second.mul * first.add + second.add}; }

Jump Steps(uint64_t k) { return RandomJump::Steps(k); }

// Independent lanes, each kLanes draws ahead of the one before, so the
// draws of a row are made side by side.
constexpr int kLanes = 32;

ORV_PIXEL_LOOP void DrawLanes(uint32_t* __restrict state, uint32_t* __restrict out, size_t blocks, uint32_t n,
                              Jump step)
{
    for (size_t m = 0; m < blocks; ++m) {
        uint32_t* o = out + size_t(kLanes) * m;
        for (int j = 0; j < kLanes; ++j) {
            o[j] = uint32_t((uint64_t(state[j]) * n) >> 32);
            state[j] = state[j] * step.mul + step.add;
        }
    }
}

} // namespace

RandomJump RandomJump::Steps(uint64_t k)
{
    Jump result, base{kRandomFactor, 1};
    for (; k; k >>= 1) {
        if (k & 1)
            result = Then(result, base);
        base = Then(base, base);
    }
    return result;
}

uint32_t RandomBelowMany(uint32_t start, uint32_t n, uint32_t* out, size_t count)
{
    const size_t blocks = count / kLanes;
    if (blocks > 0) {
        uint32_t state[kLanes];
        state[0] = Steps(1)(start);
        for (int j = 1; j < kLanes; ++j)
            state[j] = state[j - 1] * kRandomFactor + 1;
        DrawLanes(state, out, blocks, n, Steps(kLanes));
    }
    uint32_t s = Steps(blocks * kLanes)(start);
    for (size_t i = blocks * kLanes; i < count; ++i) {
        s = s * kRandomFactor + 1;
        out[i] = uint32_t((uint64_t(s) * n) >> 32);
    }
    return s;
}

void RandomBelowMany(uint32_t n, uint32_t* out, size_t count) { gRandomSeed = RandomBelowMany(gRandomSeed, n, out, count); }

bool UseSecondThread(size_t bytes)
{
    static const bool twoCores = std::thread::hardware_concurrency() > 1;
    return twoCores && bytes >= gSecondThreadMinimum;
}

void SetSecondThreadMinimum(size_t bytes) { gSecondThreadMinimum = bytes; }

uint32_t RandomBelow(uint32_t n)
{
    gRandomSeed = gRandomSeed * kRandomFactor + 1;
    return uint32_t((uint64_t(gRandomSeed) * n) >> 32);
}

uint32_t RandomSeed() { return gRandomSeed; }

void SetRandomSeed(uint32_t seed) { gRandomSeed = seed; }

void Require24Bit(const TBitmap& bitmap)
{
    if (bitmap.Format() != PixelFormat::pf24bit)
        throw Error("Effects need a 24-bit image");
}

} // namespace orv
