// SPDX-License-Identifier: MIT
// A test pattern for the recorder's tests: a window at X,Y of W x H whose
// whole picture changes every frame. Frame n is filled with PatternColor(n)
// and carries n in its top row as 16 blocks of 8 x 8 (white is a one, most
// significant bit first), so a recorded frame tells which it shows and can
// be compared pixel for pixel. Each frame goes to the window in one copy, so
// a grab never sees half of one.
//   orv_test_pattern X Y W H FPS
#include "x11/pattern/Pattern.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: orv_test_pattern X Y W H FPS\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    const int fps = std::atoi(argv[5]);
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 1;
    const int screen = DefaultScreen(d);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = BlackPixel(d, screen);
    Window win = XCreateWindow(d, RootWindow(d, screen), x, y, unsigned(w), unsigned(h), 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attrs);
    XMapRaised(d, win);
    Pixmap pix = XCreatePixmap(d, win, unsigned(w), unsigned(h), unsigned(DefaultDepth(d, screen)));
    GC gc = XCreateGC(d, win, 0, nullptr);
    XSync(d, False);
    auto next = std::chrono::steady_clock::now();
    for (unsigned n = 0;; ++n) {
        XSetForeground(d, gc, orv::test::PatternColor(n));
        XFillRectangle(d, pix, gc, 0, 0, unsigned(w), unsigned(h));
        for (int bit = 0; bit < orv::test::kPatternBits; ++bit) {
            XSetForeground(d, gc, (n >> (orv::test::kPatternBits - 1 - bit)) & 1 ? 0xFFFFFF : 0x000000);
            XFillRectangle(d, pix, gc, bit * orv::test::kPatternBlock, 0, orv::test::kPatternBlock,
                           orv::test::kPatternBlock);
        }
        XCopyArea(d, pix, win, gc, 0, 0, unsigned(w), unsigned(h), 0, 0);
        XSync(d, False);
        next += std::chrono::microseconds(1'000'000 / fps);
        std::this_thread::sleep_until(next);
    }
}
