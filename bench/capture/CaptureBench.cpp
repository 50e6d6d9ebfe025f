// SPDX-License-Identifier: MIT
// The in-memory grab of the whole screen against the raw MIT-SHM limit.
#include "capture/CursorBlend.h"
#include "capture/SCapture.h"
#include "capture/ScreenRows.h"
#include "x11/X11Screen.h"

#include <benchmark/benchmark.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace orv {
namespace {

// Services the grab does not use.
class NoHotKeys final : public IHotKeys {
public:
    int CreateTarget(Handler) override { return 1; }
    void DestroyTarget(int) override {}
    bool Register(int, int, unsigned, unsigned) override { return true; }
    bool Unregister(int, int) override { return true; }
};
class NoMessages final : public IMessageBoxes {
public:
    MsgResult Show(const std::string&, const std::string&, MsgIcon, MsgButtons) override { return MsgResult::Ok; }
};
class NoClipboard final : public IClipboard {
public:
    void SetImage(const TBitmap&) override {}
    void SetText(const std::string&) override {}
    bool HasImage() const override { return false; }
    TBitmap GetImage() const override { return {}; }
};

// The floor: one XShmGetImage of the root into a segment attached once.
void BM_RawXShmGetImage(benchmark::State& state)
{
    Display* d = XOpenDisplay(nullptr);
    int screen = DefaultScreen(d);
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), unsigned(DefaultDepth(d, screen)), ZPixmap, nullptr,
                                    &info, unsigned(DisplayWidth(d, screen)), unsigned(DisplayHeight(d, screen)));
    info.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600);
    void* addr = info.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(info.shmid, nullptr, 0);
    if (addr == reinterpret_cast<void*>(-1)) {
        state.SkipWithError("no shared memory segment");
        return;
    }
    info.shmaddr = image->data = static_cast<char*>(addr);
    XShmAttach(d, &info);
    XSync(d, False);
    shmctl(info.shmid, IPC_RMID, nullptr);
    for (auto _ : state) {
        XShmGetImage(d, DefaultRootWindow(d), image, 0, 0, AllPlanes);
        benchmark::DoNotOptimize(image->data[0]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * image->bytes_per_line * image->height);
    XShmDetach(d, &info);
    image->data = nullptr;
    XDestroyImage(image);
    shmdt(info.shmaddr);
    XCloseDisplay(d);
}
BENCHMARK(BM_RawXShmGetImage)->Unit(benchmark::kMillisecond);

// What the capture hotkey does: the component's grab into its own bitmap.
void BM_CaptureComponentDesktop(benchmark::State& state)
{
    X11Display display;
    X11Screen screen(display);
    NoHotKeys hotKeys;
    NoMessages messages;
    NoClipboard clipboard;
    TScreenCapture capture({hotKeys, messages, screen, clipboard});
    capture.SetDesktop(true);
    for (auto _ : state) {
        capture.Capture();
        benchmark::DoNotOptimize(capture.Bitmap().Bits()[0]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(capture.Bitmap().ImageSize()));
}
BENCHMARK(BM_CaptureComponentDesktop)->Unit(benchmark::kMillisecond);

// The command line's grab: packed to 24 bits on the way.
void BM_GrabDesktopTo24Bit(benchmark::State& state)
{
    X11Display display;
    X11Screen screen(display);
    TSize size = screen.ScreenSize();
    TBitmap bitmap(size.cx, size.cy, PixelFormat::pf24bit);
    for (auto _ : state) {
        screen.CopyRect(0, 0, bitmap);
        benchmark::DoNotOptimize(bitmap.Bits()[0]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bitmap.ImageSize()));
}
BENCHMARK(BM_GrabDesktopTo24Bit)->Unit(benchmark::kMillisecond);

// The command line's grab to a file: every row of the screen read strip by
// strip, as a writer asks for them (the file's own work left out).
void BM_ScreenRowsDesktop(benchmark::State& state)
{
    X11Display display;
    X11Screen screen(display);
    TSize size = screen.ScreenSize();
    for (auto _ : state) {
        ScreenRows rows(screen, {0, 0, size.cx, size.cy});
        for (int y = 0; y < rows.Height(); ++y)
            benchmark::DoNotOptimize(rows.Row(y)[0]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size.cx * size.cy * 3);
}
BENCHMARK(BM_ScreenRowsDesktop)->Unit(benchmark::kMillisecond);

// Without shared memory, for scale.
void BM_GrabDesktopPlainXGetImage(benchmark::State& state)
{
    X11Display display;
    X11Screen screen(display);
    screen.DisableSharedMemory();
    TSize size = screen.ScreenSize();
    TBitmap bitmap(size.cx, size.cy, screen.DisplayFormat());
    for (auto _ : state) {
        screen.CopyRect(0, 0, bitmap);
        benchmark::DoNotOptimize(bitmap.Bits()[0]);
    }
}
BENCHMARK(BM_GrabDesktopPlainXGetImage)->Unit(benchmark::kMillisecond);

// What the mouse cursor adds to a capture: the XFixes round trip for its
// picture and the blend into a desktop frame (the pointer mid-screen).
void BM_CursorReadAndBlend(benchmark::State& state)
{
    X11Display display;
    X11Screen screen(display);
    TSize size = screen.ScreenSize();
    XWarpPointer(display.Get(), None, display.Root(), 0, 0, 0, 0, size.cx / 2, size.cy / 2);
    TBitmap frame(size.cx, size.cy, PixelFormat::pf32bit);
    for (auto _ : state) {
        std::optional<CursorImage> cursor = screen.Cursor();
        if (!cursor) {
            state.SkipWithError("the server tells no cursor");
            return;
        }
        BlendCursor(frame, {0, 0}, *cursor);
        benchmark::DoNotOptimize(frame.Bits()[0]);
    }
}
BENCHMARK(BM_CursorReadAndBlend)->Unit(benchmark::kMicrosecond);

// The monitor list a "Current monitor" capture reads before its grab.
void BM_MonitorUnderPointer(benchmark::State& state)
{
    X11Display display;
    X11Screen screen(display);
    for (auto _ : state) {
        std::vector<MonitorInfo> monitors = screen.Monitors();
        benchmark::DoNotOptimize(MonitorAt(monitors, screen.CursorPos()));
    }
}
BENCHMARK(BM_MonitorUnderPointer)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orv

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "orv_capture_bench: needs an X display; run bench/capture/compare.sh\n");
        return 0;
    }
    // Xvfb resets when its last client leaves and refuses connections meanwhile:
    // one connection stays open between the benchmarks.
    Display* keepAlive = XOpenDisplay(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (keepAlive)
        XCloseDisplay(keepAlive);
    return 0;
}
