// SPDX-License-Identifier: MIT
// Times a screen-capture overlay on an X display, one line of milliseconds
// per round:
//   snap_latency map ROUNDS TRIGGER...   trigger to the overlay's MapNotify
//   snap_latency key ROUNDS KEYSYM [MOD...]   the same, triggered by a key (XTest)
//   snap_latency clip ROUNDS TRIGGER...  Enter on a 1000 x 800 selection to a
//                                        PNG of that size from xclip
// The overlay is the first window mapped after the trigger that covers at
// least nine tenths of the screen's width; Escape closes it between rounds.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void SleepMs(int ms) { usleep(useconds_t(ms) * 1000); }

// Starts the trigger without waiting for it; it is reaped later.
void Run(char** argv)
{
    if (fork() == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
}

void Reap()
{
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

void Key(Display* d, const std::vector<KeySym>& chord)
{
    for (KeySym k : chord)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, k), True, CurrentTime);
    for (auto it = chord.rbegin(); it != chord.rend(); ++it)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, *it), False, CurrentTime);
    XFlush(d);
}

// Waits for the overlay's MapNotify (or, with `unmap`, the UnmapNotify of
// `window`); the window, or 0 on time-out.
Window WaitFor(Display* d, bool unmap, Window window, double timeoutMs)
{
    const int wide = DisplayWidth(d, DefaultScreen(d)) * 9 / 10;
    const double end = NowMs() + timeoutMs;
    while (NowMs() < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (unmap && (e.type == UnmapNotify || e.type == DestroyNotify) &&
                (e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window) == window)
                return window;
            if (!unmap && e.type == MapNotify) {
                XWindowAttributes wa;
                if (XGetWindowAttributes(d, e.xmap.window, &wa) && wa.width >= wide)
                    return e.xmap.window;
            }
        }
        SleepMs(1);
    }
    return 0;
}

// The width and height in a PNG's header, or 0 x 0.
std::pair<unsigned, unsigned> PngSize(const std::string& data)
{
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return {0, 0};
    auto be = [&](size_t at) {
        return unsigned(uint8_t(data[at])) << 24 | unsigned(uint8_t(data[at + 1])) << 16 |
               unsigned(uint8_t(data[at + 2])) << 8 | unsigned(uint8_t(data[at + 3]));
    };
    return {be(16), be(20)};
}

std::string ReadClipboardPng()
{
    std::string data;
    if (FILE* p = popen("xclip -selection clipboard -t image/png -o 2>/dev/null", "r")) {
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            data.append(buf, n);
        pclose(p);
    }
    return data;
}

void Drag(Display* d, int x0, int y0, int x1, int y1)
{
    XTestFakeMotionEvent(d, -1, x0, y0, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XFlush(d);
    SleepMs(30);
    XTestFakeMotionEvent(d, -1, (x0 + x1) / 2, (y0 + y1) / 2, CurrentTime);
    XFlush(d);
    SleepMs(30);
    XTestFakeMotionEvent(d, -1, x1, y1, CurrentTime);
    XFlush(d);
    SleepMs(30);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: snap_latency map|key|clip ROUNDS TRIGGER...\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int rounds = std::atoi(argv[2]);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "snap_latency: cannot open the display\n");
        return 1;
    }
    signal(SIGCHLD, SIG_DFL);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    std::vector<KeySym> chord;
    if (mode == "key")
        for (int i = 3; i < argc; ++i)
            chord.push_back(XStringToKeysym(argv[i]));
    for (int r = 0; r < rounds; ++r) {
        XSync(d, True); // nothing from earlier rounds
        if (mode == "clip")
            system("printf x | xclip -selection clipboard -i");
        const double start = NowMs();
        if (mode == "key")
            Key(d, chord);
        else
            Run(argv + 3);
        const Window overlay = WaitFor(d, false, 0, 10000);
        const double mapped = NowMs() - start;
        if (!overlay) {
            std::fprintf(stderr, "snap_latency: no overlay appeared\n");
            return 1;
        }
        XSelectInput(d, overlay, StructureNotifyMask);
        if (mode == "clip") {
            SleepMs(400);
            Drag(d, 100, 100, 1100, 900);
            SleepMs(300);
            const double enter = NowMs();
            Key(d, {XK_Return});
            double took = -1;
            while (NowMs() - enter < 10000) {
                if (PngSize(ReadClipboardPng()) == std::pair<unsigned, unsigned>{1000, 800}) {
                    took = NowMs() - enter;
                    break;
                }
            }
            std::printf("%.2f\n", took);
            WaitFor(d, true, overlay, 3000);
        } else {
            std::printf("%.2f\n", mapped);
            SleepMs(300); // painted and settled, as a user would see it
            Key(d, {XK_Escape});
            WaitFor(d, true, overlay, 3000);
        }
        std::fflush(stdout);
        SleepMs(400);
        Reap();
    }
    XCloseDisplay(d);
    return 0;
}
