// SPDX-License-Identifier: MIT
#include "formats/Bmp.h"
#include "base/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        orv::TBitmap b = orv::ReadBmp({data, size}, "fuzz.bmp");
        // Touch the pixels so reads past the rows would show; for a huge picture
        // (a small RLE file may declare one) the ends of each row are enough.
        volatile uint32_t sink = 0;
        const bool every = int64_t(b.Width()) * b.Height() <= (int64_t(1) << 22);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); x += (every || x + 1 == b.Width()) ? 1 : b.Width() - 1)
                sink = sink + b.RawPixel(x, y);
    } catch (const orv::Error&) {
    }
    return 0;
}
