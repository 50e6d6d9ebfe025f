// SPDX-License-Identifier: MIT
#include "formats/Png.h"
#include "base/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        orv::TBitmap b = orv::ReadPng({data, size}, "fuzz.png");
        // Touch every pixel so reads past the rows would show.
        volatile uint32_t sink = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                sink = sink + b.RawPixel(x, y);
    } catch (const orv::Error&) {
    }
    return 0;
}
