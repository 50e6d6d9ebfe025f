// SPDX-License-Identifier: MIT
// Fuzz entry for the PCX reader: whatever it reads must round-trip.
#include "formats/Pcx.h"
#include "base/Error.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orv::TBitmap bmp;
    try {
        bmp = orv::ReadPcx(std::span<const uint8_t>(data, size), "fuzz input");
    } catch (const orv::Error&) {
        return 0;
    }
    // Whatever was read must survive our own writer and reader unchanged;
    // huge frames of a few input bytes are skipped to keep the fuzzer fast.
    if (size_t(bmp.Width()) * size_t(bmp.Height()) > (size_t(1) << 20))
        return 0;
    orv::MemorySink sink;
    orv::WritePcx(bmp, sink);
    if (!orv::ReadPcx(sink.bytes, "round trip").SameImage(bmp))
        std::abort();
    return 0;
}
