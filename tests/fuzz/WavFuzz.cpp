// SPDX-License-Identifier: MIT
#include "video/Wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orv::WaveFile w;
    if (orv::ParseWave({data, size}, w) == orv::avi::kOk) {
        // Read every sample byte so a span past the input would show.
        volatile uint32_t sink = 0;
        for (uint8_t b : w.data)
            sink = sink + b;
        if (w.data.size() % w.blockAlign != 0 || w.format.size() < 16)
            __builtin_trap();
    }
    return 0;
}
