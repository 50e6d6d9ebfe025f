// SPDX-License-Identifier: MIT
// Encoding and decoding a 1920 x 1080 frame as 24-bit and 8-bit PCX, in
// process. bench/pcx/compare.sh times whole processes beside netpbm and
// ImageMagick.
#include "formats/Pcx.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using orv::PixelFormat;
using orv::TBitmap;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Something like a desktop: flat panels and title bars, lines of "text",
// a gradient wallpaper strip.
TBitmap Screen()
{
    TBitmap bmp(kWidth, kHeight, PixelFormat::pf24bit);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = bmp.Scanline(y);
        for (int x = 0; x < kWidth; ++x) {
            uint8_t b = 0x40, g = 0x34, r = 0x2e; // background
            if (y < 200) {
                r = uint8_t(x * 255 / kWidth);
                g = uint8_t(y);
                b = 0x80;
            } else if (x > 120 && x < 1400 && y > 240 && y < 1000) {
                if (y < 270) {
                    r = 0x5e, g = 0x81, b = 0xac; // title bar
                } else {
                    r = g = b = 0xf4; // window body
                    // 16-pixel text lines with sparse dark glyph pixels
                    if ((y - 280) % 18 < 12 && x > 140 && x < 1300 && (next() >> 28) < 5)
                        r = g = b = 0x20;
                }
            }
            row[3 * x] = b;
            row[3 * x + 1] = g;
            row[3 * x + 2] = r;
        }
    }
    return bmp;
}

// Something like a photograph: smooth shading with a little noise, so
// nearly every byte is a literal and runs are short.
TBitmap Photo()
{
    TBitmap bmp(kWidth, kHeight, PixelFormat::pf24bit);
    uint32_t seed = 777;
    auto noise = [&] { return int((seed = seed * 1664525u + 1013904223u) >> 30); };
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = bmp.Scanline(y);
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = uint8_t((x / 8 + y / 5) % 200 + noise());
            row[3 * x + 1] = uint8_t((x * y / 4000) % 180 + noise());
            row[3 * x + 2] = uint8_t(255 - (x / 9) % 220 + noise());
        }
    }
    return bmp;
}

TBitmap To8(TBitmap bmp)
{
    bmp.SetPixelFormat(PixelFormat::pf8bit);
    return bmp;
}

// range(0): bits per pixel; range(1): 0 screen, 1 photo.
const TBitmap& Frame(const benchmark::State& state)
{
    static const TBitmap screen24 = Screen();
    static const TBitmap photo24 = Photo();
    static const TBitmap screen8 = To8(screen24);
    static const TBitmap photo8 = To8(photo24);
    const bool photo = state.range(1) == 1;
    if (state.range(0) == 8)
        return photo ? photo8 : screen8;
    return photo ? photo24 : screen24;
}

void Encode(benchmark::State& state)
{
    const TBitmap& bmp = Frame(state);
    orv::MemorySink sink;
    for (auto _ : state) {
        sink.bytes.clear();
        orv::WritePcx(bmp, sink);
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    state.counters["bytes"] = double(sink.bytes.size());
}

void Decode(benchmark::State& state)
{
    orv::MemorySink sink;
    orv::WritePcx(Frame(state), sink);
    for (auto _ : state) {
        TBitmap bmp = orv::ReadPcx(sink.bytes, "bench");
        benchmark::DoNotOptimize(bmp.Bits());
    }
}

BENCHMARK(Encode)->ArgsProduct({{24, 8}, {0, 1}})->ArgNames({"bits", "photo"})->Unit(benchmark::kMillisecond);
BENCHMARK(Decode)->ArgsProduct({{24, 8}, {0, 1}})->ArgNames({"bits", "photo"})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
