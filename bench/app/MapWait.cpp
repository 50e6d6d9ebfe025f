// SPDX-License-Identifier: MIT
// Starts a program and prints the milliseconds until its first top-level
// window is mapped (the MapNotify event on the root window), then ends it and
// prints the CPU milliseconds it used (user and system, up to its end: the
// quieter figure on a loaded machine).
//   map_wait [--timeout MS] PROGRAM [ARG...]
// Exit status 0 when a window appeared, 1 on time-out or failure.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The _NET_WM_PID of a window, or 0 when it has none yet.
long WindowPid(Display* d, Window w, Atom pidAtom)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// Ends the program and returns the CPU time it used.
double Finish(pid_t child)
{
    kill(child, SIGTERM);
    int status;
    rusage use{};
    wait4(child, &status, 0, &use);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    double timeoutMs = 10000;
    if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
        timeoutMs = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: map_wait [--timeout MS] PROGRAM [ARG...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "map_wait: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    // Listening before the program starts, so no map can be missed.
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double start = NowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("map_wait: fork");
        return 1;
    }
    if (child == 0) {
        close(ConnectionNumber(d));
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "map_wait: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    const int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != MapNotify || e.xmap.event != root || e.xmap.override_redirect)
                continue;
            const double ms = NowMs() - start;
            // Another client's window (a panel, a window manager) does not count.
            const long pid = WindowPid(d, e.xmap.window, pidAtom);
            if (pid != 0 && pid != child)
                continue;
            const double cpu = Finish(child);
            std::printf("%.2f %.2f\n", ms, cpu);
            XCloseDisplay(d);
            return 0;
        }
        const double left = timeoutMs - (NowMs() - start);
        int status;
        if (left <= 0 || waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "map_wait: %s showed no window\n", argv[first]);
            if (left <= 0)
                Finish(child);
            XCloseDisplay(d);
            return 1;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, left < 50 ? int(left) + 1 : 50);
    }
}
