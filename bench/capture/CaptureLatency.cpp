// SPDX-License-Identifier: MIT
// Presses a capture hotkey through XTest and prints the milliseconds until a
// file whose name starts with PREFIX is renamed into place in DIR (the
// program writes a hidden temporary first), once per press.
//   capture_latency DIR PREFIX PRESSES PAUSE_MS
// The program under test must already run on $DISPLAY with its hotkey (Alt+F12).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Waits until a file named PREFIX... is complete; false after the time-out.
bool WaitForFile(int fd, const std::string& prefix, int timeoutMs)
{
    alignas(inotify_event) char buf[8192];
    const double end = NowMs() + timeoutMs;
    for (;;) {
        int left = int(end - NowMs());
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0)
            return false;
        ssize_t n = read(fd, buf, sizeof buf);
        for (ssize_t off = 0; off < n;) {
            auto* e = reinterpret_cast<inotify_event*>(buf + off);
            if (e->len && std::strncmp(e->name, prefix.c_str(), prefix.size()) == 0)
                return true;
            off += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: capture_latency DIR PREFIX PRESSES PAUSE_MS\n");
        return 2;
    }
    const std::string prefix = argv[2];
    const int presses = std::atoi(argv[3]), pauseMs = std::atoi(argv[4]);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "capture_latency: no display\n");
        return 1;
    }
    int fd = inotify_init1(IN_CLOEXEC);
    if (fd < 0 || inotify_add_watch(fd, argv[1], IN_MOVED_TO) < 0) {
        std::perror("capture_latency: inotify");
        return 1;
    }
    const KeyCode alt = XKeysymToKeycode(d, XK_Alt_L), f12 = XKeysymToKeycode(d, XK_F12);
    for (int i = 0; i < presses; ++i) {
        // Events of the last capture that came after its file are no answer to this press.
        alignas(inotify_event) char stale[8192];
        for (pollfd p{fd, POLLIN, 0}; poll(&p, 1, 0) > 0;)
            if (read(fd, stale, sizeof stale) <= 0)
                break;
        const double t0 = NowMs();
        XTestFakeKeyEvent(d, alt, True, CurrentTime);
        XTestFakeKeyEvent(d, f12, True, CurrentTime);
        XTestFakeKeyEvent(d, f12, False, CurrentTime);
        XTestFakeKeyEvent(d, alt, False, CurrentTime);
        XFlush(d);
        if (!WaitForFile(fd, prefix, 10000)) {
            std::fprintf(stderr, "capture_latency: no file after 10 s\n");
            return 1;
        }
        std::printf("%.1f\n", NowMs() - t0);
        std::fflush(stdout);
        usleep(useconds_t(pauseMs) * 1000);
    }
    XCloseDisplay(d);
    return 0;
}
