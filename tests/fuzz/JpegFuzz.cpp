// SPDX-License-Identifier: MIT
#include "base/Error.h"
#include "formats/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        orv::TBitmap b = orv::ReadJpeg({data, size}, "fuzz.jpg");
        // Touch every row so rows left unwritten or out of bounds would show.
        volatile uint32_t sink = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                sink = sink + b.RawPixel(x, y);
    } catch (const orv::Error&) {
    }
    return 0;
}
