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

const TBitmap& Frame(int bits)
{
    static const TBitmap f24 = Screen();
    static const TBitmap f8 = [] {
        TBitmap b = f24;
        b.SetPixelFormat(PixelFormat::pf8bit);
        return b;
    }();
    return bits == 8 ? f8 : f24;
}

void Encode(benchmark::State& state)
{
    const TBitmap& bmp = Frame(int(state.range(0)));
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
    orv::WritePcx(Frame(int(state.range(0))), sink);
    for (auto _ : state) {
        TBitmap bmp = orv::ReadPcx(sink.bytes, "bench");
        benchmark::DoNotOptimize(bmp.Bits());
    }
}

BENCHMARK(Encode)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(Decode)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
