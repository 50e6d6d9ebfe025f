// SPDX-License-Identifier: MIT
// Writing a 1920 x 1080 capture as BMP, JPEG (quality 90) and TIFF, next to
// writing the same number of bytes as the TIFF plainly and copying such a
// file. Files go to $TMPDIR (default /tmp) through the same atomic sink the
// program uses.
#include "formats/Bmp.h"
#include "formats/Jpeg.h"
#include "formats/Tiff.h"
#include "image/Bitmap.h"
#include "base/ByteSink.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

using namespace orv;

// Something like a desktop: flat window areas, title bars and lines of "text".
const TBitmap& Capture()
{
    static const TBitmap bmp = [] {
        TBitmap b(1920, 1080);
        std::mt19937 rng(7);
        for (int y = 0; y < b.Height(); ++y) {
            uint8_t* row = b.Scanline(y);
            for (int x = 0; x < b.Width(); ++x) {
                uint8_t v = uint8_t(200 + (x / 240 + y / 270) * 7);
                bool title = (y % 270) < 24;
                bool text = (y % 18) < 11 && (x % 9) < 6 && (rng() & 3) != 0 && !title;
                row[3 * x] = title ? 140 : text ? 30 : v;
                row[3 * x + 1] = title ? 70 : text ? 30 : v;
                row[3 * x + 2] = title ? 20 : text ? 30 : uint8_t(v - 10);
            }
        }
        return b;
    }();
    return bmp;
}

std::string OutPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/orv-bench-" + std::to_string(getpid()) + "-" + name;
}

template <typename Write> void WriteFile(benchmark::State& state, const char* name, Write write)
{
    const std::string path = OutPath(name);
    uint64_t bytes = 0;
    for (auto _ : state) {
        AtomicFileSink sink(path);
        write(sink);
        bytes = sink.Position();
        sink.Commit();
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.counters["file_bytes"] = double(bytes);
    std::filesystem::remove(path);
}

void BM_WriteBmp(benchmark::State& state)
{
    WriteFile(state, "a.bmp", [](ByteSink& s) { WriteBmp(Capture(), s); });
}

void BM_WriteJpeg90(benchmark::State& state)
{
    WriteFile(state, "a.jpg", [](ByteSink& s) { WriteJpeg(Capture(), s, JpegOptions{90, false, false}); });
}

void BM_WriteTiff(benchmark::State& state)
{
    WriteFile(state, "a.tif", [](ByteSink& s) { WriteTiffStream(s, Capture()); });
}

// The yardsticks: the TIFF's byte count written from memory, and a file of
// that size read and written again, as cp does.
size_t TiffBytes()
{
    MemorySink sink;
    WriteTiffStream(sink, Capture());
    return sink.bytes.size();
}

void BM_PlainWriteSameBytes(benchmark::State& state)
{
    static const std::vector<uint8_t> data(TiffBytes(), 0x5A);
    WriteFile(state, "plain", [](ByteSink& s) { s.Write(data.data(), data.size()); });
}

void BM_CopyFileSameBytes(benchmark::State& state)
{
    const std::string source = OutPath("source");
    WriteWholeFile(source, std::vector<uint8_t>(TiffBytes(), 0x5A));
    const std::string path = OutPath("copy");
    for (auto _ : state)
        WriteWholeFile(path, ReadWholeFile(source));
    state.SetBytesProcessed(int64_t(TiffBytes()) * state.iterations());
    std::filesystem::remove(source);
    std::filesystem::remove(path);
}

BENCHMARK(BM_WriteBmp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteJpeg90)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteTiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFileSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
