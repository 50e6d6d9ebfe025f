// SPDX-License-Identifier: MIT
// In-process costs of the BMP, JPEG and PNG paths on a 1920 x 1080 frame,
// beside a plain copy of the same bytes as the memory limit. PNG_PICTURE=file
// writes that picture (as a 32-bit capture) instead of the synthetic one.
#include "formats/Bmp.h"
#include "formats/Jpeg.h"
#include "formats/Png.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Inside 120 < x < 1100, 90 < y < 760 the pixel is near white with dark marks in its third byte;
// outside it is a vertical gradient: at y = 900 the bytes are 140 - 90 = 50, 90 - 64 = 26 and 40 -
// 30 = 10.
orv::TBitmap ScreenLike()
{
    orv::TBitmap b(1920, 1080);
    for (int y = 0; y < b.Height(); ++y) {
        uint8_t* row = b.Scanline(y);
        for (int x = 0; x < b.Width(); ++x) {
            bool window = x > 120 && x < 1100 && y > 90 && y < 760;
            row[3 * x] = window ? 240 : uint8_t(140 - y / 10);
            row[3 * x + 1] = window ? 240 : uint8_t(90 - y / 14);
            // Where (x / 7 + y / 3) is a multiple of 7 the third byte drops to 30, roughly one
            // value in seven.
            row[3 * x + 2] = window ? uint8_t((x / 7 + y / 3) % 7 ? 240 : 30) : uint8_t(40 - y / 30);
        }
    }
    return b;
}

void MemoryCopy(benchmark::State& state)
{
    // Two distinct bitmaps, so each copy goes between separate buffers of equal size.
    orv::TBitmap a = ScreenLike(), b = ScreenLike();
    for (auto _ : state) {
        std::memcpy(b.Bits(), a.Bits(), a.ImageSize());
        benchmark::DoNotOptimize(b.Bits());
    }
}
BENCHMARK(MemoryCopy)->Unit(benchmark::kMillisecond);

void BmpWrite(benchmark::State& state)
{
    orv::TBitmap a = ScreenLike();
    orv::MemorySink sink;
    for (auto _ : state) {
        // One sink is emptied and reused each iteration; the JPEG case below builds a new sink
        // every time.
        sink.bytes.clear();
        orv::WriteBmp(a, sink);
        benchmark::DoNotOptimize(sink.bytes.data());
    }
}
BENCHMARK(BmpWrite)->Unit(benchmark::kMillisecond);

void BmpRead(benchmark::State& state)
{
    orv::MemorySink sink;
    // Encoded once before the loop, so only the decoding is timed.
    orv::WriteBmp(ScreenLike(), sink);
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::ReadBmp(sink.bytes, "bench").Bits());
}
BENCHMARK(BmpRead)->Unit(benchmark::kMillisecond);

void JpegWriteQ90(benchmark::State& state)
{
    orv::TBitmap a = ScreenLike();
    for (auto _ : state) {
        orv::MemorySink sink;
        orv::WriteJpeg(a, sink, {90, false, false});
        benchmark::DoNotOptimize(sink.bytes.data());
    }
}
BENCHMARK(JpegWriteQ90)->Unit(benchmark::kMillisecond);

void JpegRead(benchmark::State& state)
{
    orv::MemorySink sink;
    orv::WriteJpeg(ScreenLike(), sink, {90, false, false});
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::ReadJpeg(sink.bytes, "bench").Bits());
}
BENCHMARK(JpegRead)->Unit(benchmark::kMillisecond);

orv::TBitmap CaptureLike()
{
    orv::TBitmap picture = ScreenLike();
    // A picture named in PNG_PICTURE replaces the synthetic frame, with its own width and height.
    if (const char* path = std::getenv("PNG_PICTURE")) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        picture = orv::ReadPng(bytes, path);
    }
    // Only three bytes per pixel are copied into the 32-bit bitmap; the fourth keeps what the
    // bitmap was built with.
    orv::TBitmap capture(picture.Width(), picture.Height(), orv::PixelFormat::pf32bit);
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* in = picture.Scanline(y);
        uint8_t* out = capture.Scanline(y);
        // The source step is 3 bytes for a 24-bit picture and 4 for a 32-bit one.
        const int step = orv::BitsPerPixel(picture.Format()) / 8;
        for (int x = 0; x < picture.Width(); ++x)
            std::memcpy(out + 4 * x, in + step * x, 3);
    }
    return capture;
}

void PngWrite(benchmark::State& state)
{
    orv::TBitmap a = CaptureLike();
    orv::MemorySink sink;
    for (auto _ : state) {
        sink.bytes.clear();
        // The argument, 1 or 3 from the registration, is passed as WritePng's third parameter.
        orv::WritePng(a, sink, int(state.range(0)));
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    // The counter reports the encoded size from the last iteration, the same in each iteration for
    // the same picture.
    state.counters["bytes"] = double(sink.bytes.size());
}
// Timed by the wall clock, so any work the encoder does on other threads is included.
BENCHMARK(PngWrite)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
