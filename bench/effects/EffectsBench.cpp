// SPDX-License-Identifier: MIT
// Every effect once on a 1920 x 1080 24-bit picture, as the effect browser
// runs it per slider step (slider at 50 unless noted), beside plain memory
// passes over the same buffer. The picture is restored between iterations
// outside the timing.
#include "editing/EffectsCommon.h"
#include "editing/ProEffectImage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using orv::TBitmap;
using orv::TProEffectImage;

// A smooth picture with edges and fine detail, like a screen capture with photos.
const TBitmap& Frame()
{
    // Built once on the first call and shared by every benchmark, so its generation is never
    // timed.
    static const TBitmap frame = [] {
        TBitmap b(1920, 1080);
        for (int y = 0; y < b.Height(); ++y) {
            uint8_t* p = b.Scanline(y);
            for (int x = 0; x < b.Width(); ++x, p += 3) {
                // Blocks of 240 x 180 where the column plus row index is a multiple of 3 are flat
                // grey 240: (0, 0) is one, and x = 500, y = 100 gives 2 + 0 = 2, which is not.
                const bool window = (x / 240 + y / 180) % 3 == 0;
                p[0] = uint8_t(window ? 240 : (x * 255) / 1919);
                // The sine keeps green between 28 and 228.
                p[1] = uint8_t(window ? 240 : 128 + 100 * std::sin(x * 0.01 + y * 0.02));
                // Division binds tighter than ^, so the low four bits of x are xored into the
                // scaled y: at y = 1079 the value is 255 ^ (x & 15).
                p[2] = uint8_t(window ? 240 : (y * 255) / 1079 ^ (x & 15));
            }
        }
        return b;
    }();
    return frame;
}

// A bitmap of another shape or format is replaced by a copy of the frame; a matching one is
// overwritten in place, so later restores allocate nothing.
void Restore(TBitmap& work)
{
    const TBitmap& frame = Frame();
    if (work.Width() != frame.Width() || work.Height() != frame.Height() || work.Format() != frame.Format())
        work = frame;
    else
        std::memcpy(work.Bits(), frame.Bits(), frame.ImageSize());
}

void RunEffect(benchmark::State& state, const std::function<void(TProEffectImage&)>& effect)
{
    // The image's picture is filled before the loop, so the first iteration works on the same
    // frame as every later one.
    TProEffectImage image;
    Restore(image.Picture);
    for (auto _ : state) {
        effect(image);
        benchmark::DoNotOptimize(image.Picture.Bits());
        state.PauseTiming();
        Restore(image.Picture);
        state.ResumeTiming();
    }
    // Bytes are counted as one frame per iteration, whatever the effect reads or writes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frame().ImageSize()));
}

// One read and one write of every byte: the floor for an effect that changes the picture in place.
void BM_MemoryReadWrite(benchmark::State& state)
{
    TBitmap work = Frame();
    for (auto _ : state) {
        uint8_t* p = work.Bits();
        const size_t n = work.ImageSize();
        for (size_t i = 0; i < n; ++i)
            p[i] ^= 0x5A;
        // Makes the compiler treat the xored bytes as used, so the loop cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(work.ImageSize()));
}
BENCHMARK(BM_MemoryReadWrite)->Unit(benchmark::kMillisecond);

void BM_MemoryCopy(benchmark::State& state)
{
    TBitmap work = Frame();
    for (auto _ : state) {
        // Copies from the shared frame, the same work Restore does between effect iterations.
        std::memcpy(work.Bits(), Frame().Bits(), work.ImageSize());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(work.ImageSize()));
}
BENCHMARK(BM_MemoryCopy)->Unit(benchmark::kMillisecond);

// Process CPU time adds up all threads, and real time is the wall clock, so a second thread shows
// as lower time with CPU about the same or higher.
#define ORV_EFFECT_BENCH(name, call)                                                                                   \
    void BM_##name(benchmark::State& state)                                                                           \
    {                                                                                                                  \
        RunEffect(state, [](TProEffectImage& e) { call; });                                                           \
    }                                                                                                                  \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()

// The same on one thread, to show what the second thread buys.
#define ORV_ONE_THREAD_BENCH(name, call)                                                                               \
    void BM_##name##OneThread(benchmark::State& state)                                                                 \
    {                                                                                                                  \
        orv::SetSecondThreadMinimum(SIZE_MAX);                                                                         \
        RunEffect(state, [](TProEffectImage& e) { call; });                                                            \
        orv::SetSecondThreadMinimum(orv::kSecondThreadMinimum);                                                        \
    }                                                                                                                  \
    BENCHMARK(BM_##name##OneThread)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()

// Amounts: the effect browser's mapping of slider 50.
ORV_EFFECT_BENCH(Invert, e.Effect_Invert());
ORV_EFFECT_BENCH(GrayScale, e.Effect_GrayScale());
ORV_EFFECT_BENCH(Contrast, e.Effect_Contrast(150));
ORV_EFFECT_BENCH(Lightness, e.Effect_Lightness(100));
ORV_EFFECT_BENCH(Darkness, e.Effect_Darkness(100));
ORV_EFFECT_BENCH(Saturation, e.Effect_Saturation(128));
ORV_EFFECT_BENCH(Solorize, e.Effect_Solorize(128));
ORV_EFFECT_BENCH(Posterize, e.Effect_Posterize(128));
ORV_EFFECT_BENCH(ColorNoise, e.Effect_AddColorNoise(150));
ORV_EFFECT_BENCH(MonoNoise, e.Effect_AddMonoNoise(150));
ORV_EFFECT_BENCH(SplitLight, e.Effect_Splitlight(2));
// The minimum raised to SIZE_MAX means no picture is large enough to get a second thread; the
// default is put back after the run.
ORV_ONE_THREAD_BENCH(GrayScale, e.Effect_GrayScale());
ORV_ONE_THREAD_BENCH(Saturation, e.Effect_Saturation(128));
ORV_ONE_THREAD_BENCH(ColorNoise, e.Effect_AddColorNoise(150));
ORV_ONE_THREAD_BENCH(MonoNoise, e.Effect_AddMonoNoise(150));
// One pass of the repeated effects: Gaussian at slider 0 runs one split blur.
ORV_EFFECT_BENCH(GaussianBlurOnePass, e.Effect_GaussianBlur(0));
// Slider 10 repeats the split blur that slider 0 runs once.
ORV_EFFECT_BENCH(GaussianBlur10, e.Effect_GaussianBlur(10));
ORV_EFFECT_BENCH(SplitBlur, e.Effect_SplitBlur(50));
ORV_EFFECT_BENCH(AntiAliasOnePass, e.Effect_AntiAlias());
ORV_EFFECT_BENCH(EmbossOnePass, e.Effect_Emboss());
ORV_EFFECT_BENCH(Trace, e.Effect_Trace(5));
ORV_EFFECT_BENCH(Mosaic, e.Effect_Mosaic(25));
ORV_EFFECT_BENCH(Tile, e.Effect_Tile(5));
ORV_EFFECT_BENCH(SpotLight, e.Effect_SpotLight(50, orv::TRect{50, 50, 150, 150}));
ORV_EFFECT_BENCH(FishEye, e.Effect_FishEye(6));
ORV_EFFECT_BENCH(Twist, e.Effect_Twist(101));

} // namespace

// The standard benchmark main parses the benchmark flags and runs every registered case.
BENCHMARK_MAIN();
