// SPDX-License-Identifier: MIT
#include "editing/EffectsCommon.h"

#include "platform/Error.h"

namespace orv {

namespace {
uint32_t gRandomSeed = 0;
} // namespace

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
