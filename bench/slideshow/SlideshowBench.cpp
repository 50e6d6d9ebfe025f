// SPDX-License-Identifier: MIT
// In-process cost of one slideshow frame: an 800 x 600 picture stretched to
// 400 x 300 and written uncompressed or as Motion JPEG.
#include "slideshow/AviWriter_2.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

orv::TBitmap Picture()
{
    orv::TBitmap b(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            b.SetPixel(x, y, orv::RGB(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
    return b;
}

void AddFrame(benchmark::State& state, const char* codec)
{
    orv::TBitmap picture = Picture();
    std::string path = (std::filesystem::temp_directory_path() / "orv-bench-slideshow.avi").string();
    for (auto _ : state) {
        // Building, configuring and opening the writer is kept out of the timing, so each
        // iteration measures only the hundred AddFrame calls plus FinalizeVideo and WriteAvi.
        state.PauseTiming();
        orv::TAviWriter_2 writer;
        writer.Width = 400;
        writer.Height = 300;
        writer.filename = path;
        writer.SetCompression(codec);
        writer.InitVideo();
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            writer.AddFrame(picture);
        writer.FinalizeVideo();
        writer.WriteAvi();
    }
    // Items are frames, 100 per iteration, so the reported rate is frames per second.
    state.SetItemsProcessed(state.iterations() * 100);
    // Every iteration writes to the same path, so one file is left at the end and removed here.
    std::filesystem::remove(path);
}

// The empty compression string is the uncompressed case; the Motion JPEG case passes "MJPG".
void BM_HundredFramesUncompressed(benchmark::State& state) { AddFrame(state, ""); }
void BM_HundredFramesMotionJpeg(benchmark::State& state) { AddFrame(state, "MJPG"); }

} // namespace

BENCHMARK(BM_HundredFramesUncompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredFramesMotionJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
