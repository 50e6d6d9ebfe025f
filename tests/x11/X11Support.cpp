// SPDX-License-Identifier: MIT
#include "x11/X11Support.h"

#include <QCoreApplication>
#include <QThread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace orv::test {

bool HaveDisplay()
{
    // An empty DISPLAY counts as none.
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

namespace {

void Stop(pid_t pid)
{
    // 0 is the member default for a process never started, and a negative pid is a failed fork.
    // waitpid reaps the child so no zombie is left.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

PrivateXServer::PrivateXServer(const std::string& screen)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    // -displayfd makes Xvfb pick a free display number and write it, ending in a newline, to the
    // given descriptor.
    server_ = fork();
    if (server_ == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        // -noreset: a server that resets when its last client leaves refuses
        // the clients connecting meanwhile (a program starting while a
        // polling xdotool disconnects).
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit keeps the child from running the parent's test code or
        // destructors.
        _exit(127);
    }
    // Closing the parent's write end lets read see end of file if Xvfb dies before writing;
    // otherwise the read loop would block.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // On failure the name stays empty, which Ok reports; for example "1\n" gives ":1".
    if (!number.empty())
        name_ = ":" + number;
}

PrivateXServer::~PrivateXServer()
{
    Stop(manager_);
    Stop(server_);
}

bool PrivateXServer::StartWindowManager()
{
    manager_ = fork();
    if (manager_ == 0) {
        setenv("DISPLAY", name_.c_str(), 1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Ready once it has announced itself on the root window; a window mapped
    // earlier may be lost while it starts up.
    Client c(name_);
    Atom check = XInternAtom(c.Get(), "_NET_SUPPORTING_WM_CHECK", False);
    // Up to 200 polls 50 ms apart, about 10 s. One item in _NET_SUPPORTING_WM_CHECK on the root
    // counts as ready, followed by a further 300 ms pause.
    for (int i = 0; i < 200; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(c.Get(), DefaultRootWindow(c.Get()), check, 0, 1, False, AnyPropertyType, &type, &format,
                           &n, &after, &data);
        if (data)
            XFree(data);
        if (n == 1) {
            usleep(300000);
            return true;
        }
        usleep(50000);
    }
    return false;
}

ScopedDisplayEnv::ScopedDisplayEnv(const std::string& name)
{
    const char* old = std::getenv("DISPLAY");
    // An unset DISPLAY and an empty one are both restored as unset.
    old_ = old ? old : "";
    setenv("DISPLAY", name.c_str(), 1);
}

ScopedDisplayEnv::~ScopedDisplayEnv()
{
    if (old_.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", old_.c_str(), 1);
}

// An empty name passes nullptr so XOpenDisplay uses $DISPLAY. display_ is null if the open fails,
// which the destructor allows for.
Client::Client(const std::string& name) : display_(XOpenDisplay(name.empty() ? nullptr : name.c_str())) {}

Client::~Client()
{
    if (display_)
        XCloseDisplay(display_);
}

TestWindow::TestWindow(Client& client, TRect at, const TBitmap& picture, bool overrideRedirect)
    : client_(client), picture_(picture)
{
    Display* d = client_.Get();
    XSetWindowAttributes a{};
    a.override_redirect = overrideRedirect;
    a.background_pixel = BlackPixel(d, DefaultScreen(d));
    // StructureNotify and Exposure are selected on the window for its own events.
    a.event_mask = StructureNotifyMask | ExposureMask;
    window_ = XCreateWindow(d, DefaultRootWindow(d), at.Left, at.Top, unsigned(at.Width()), unsigned(at.Height()), 0,
                            CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    XSizeHints hints{};
    // USPosition asks a window manager to keep the given position instead of choosing its own.
    hints.flags = PPosition | USPosition;
    hints.x = at.Left;
    hints.y = at.Top;
    XSetWMNormalHints(d, window_, &hints);
    XStoreName(d, window_, "orvandel test window");
}

TestWindow::~TestWindow()
{
    XDestroyWindow(client_.Get(), window_);
    // Syncing makes the destroy reach the server before the next test grabs the screen.
    XSync(client_.Get(), False);
}

bool TestWindow::ShowAndDraw()
{
    Display* d = client_.Get();
    XMapRaised(d, window_);
    XSync(d, False);
    XWindowAttributes wa{};
    // A window manager may still be loading its theme: give it time.
    for (int i = 0; i < 500; ++i) {
        XGetWindowAttributes(d, window_, &wa);
        if (wa.map_state == IsViewable)
            break;
        usleep(20000);
    }
    if (wa.map_state != IsViewable)
        return false;
    // Let a window manager finish placing the frame before drawing.
    usleep(100000);
    XGetWindowAttributes(d, window_, &wa);
    Visual* v = DefaultVisual(d, DefaultScreen(d));
    int depth = DefaultDepth(d, DefaultScreen(d));
    // The image uses the default visual and depth, and passing 0 for bytes_per_line lets Xlib
    // compute it. The data is calloc'd separately because XDestroyImage frees it with the image.
    XImage* image = XCreateImage(d, v, unsigned(depth), ZPixmap, 0, nullptr, unsigned(picture_.Width()),
                                 unsigned(picture_.Height()), 32, 0);
    image->data = static_cast<char*>(std::calloc(size_t(image->bytes_per_line) * size_t(picture_.Height()), 1));
    // Keeps the top bits of an 8-bit channel that fit the mask and shifts them into place; a zero
    // mask gives 0. For red mask 0xF800, 0xFF >> 3 = 0x1F, and 0x1F << 11 = 0xF800.
    auto scale = [](uint8_t c, unsigned long mask) {
        if (!mask)
            return 0ul;
        int shift = __builtin_ctzl(mask);
        int bits = __builtin_popcountl(mask);
        return (static_cast<unsigned long>(c) >> (8 - bits)) << shift;
    };
    for (int y = 0; y < picture_.Height(); ++y)
        for (int x = 0; x < picture_.Width(); ++x) {
            TColor c = picture_.Pixel(x, y);
            XPutPixel(image, x, y,
                      scale(GetRValue(c), v->red_mask) | scale(GetGValue(c), v->green_mask) |
                          scale(GetBValue(c), v->blue_mask));
        }
    GC gc = XCreateGC(d, window_, 0, nullptr);
    XPutImage(d, window_, gc, image, 0, 0, 0, 0, unsigned(picture_.Width()), unsigned(picture_.Height()));
    XFreeGC(d, gc);
    XDestroyImage(image);
    XSync(d, False);
    return true;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // done is tested before the deadline, so a condition met at the last moment still returns
    // true. Each pass handles queued Qt events for up to 20 ms, then sleeps 5 ms.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void PressChord(Display* d, const std::vector<unsigned long>& keysyms)
{
    // Every press is sent before any release, each with delay 0. XSync makes the server take them
    // all before this returns.
    for (unsigned long s : keysyms)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, s), True, 0);
    for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, *it), False, 0);
    XSync(d, False);
}

} // namespace orv::test
