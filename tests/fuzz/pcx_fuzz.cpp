// SPDX-License-Identifier: MIT
// libFuzzer entry for the PCX reader. Built without ORV_LIBFUZZER it is a
// plain driver that feeds it every file named on the command line (folders
// are walked), so the malformed inputs run as a test in every build.
#include "formats/Pcx.h"
#include "platform/Error.h"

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

#ifndef ORV_LIBFUZZER
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    int files = 0;
    auto run = [&](const std::filesystem::path& path) {
        std::vector<uint8_t> data = orv::ReadWholeFile(path.string());
        LLVMFuzzerTestOneInput(data.data(), data.size());
        ++files;
    };
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
                if (entry.is_regular_file())
                    run(entry.path());
        } else {
            run(arg);
        }
    }
    std::cout << files << " inputs read without a fault\n";
    return files > 0 ? 0 : 1;
}
#endif
