// SPDX-License-Identifier: MIT
#include "MemoryFile.h"
#include "video/Avi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader opens files by path, so the input bytes are exposed through one.
    MemoryFile file(data, size);
    std::unique_ptr<orv::avi::FileReader> reader;
    // Inputs the reader rejects are simply skipped.
    if (orv::avi::FileReader::Open(file.Path(), reader) != orv::avi::kOk)
        return 0;
    // Every sample must lie inside the input.
    volatile uint32_t sink = 0;
    for (const auto& stream : reader->Streams())
        for (const auto& sample : stream.samples)
            for (uint8_t b : sample.data)
                sink = sink + b;
    return 0;
}
