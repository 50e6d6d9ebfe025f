// SPDX-License-Identifier: MIT
#include "forms/snap/WindowUnder.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace orv {

// Lists the root window's children, walks them from the topmost down and takes the first one that
// is mapped and viewable, is not InputOnly, is not `self`, and contains `p`. It then descends to
// the deepest child at that point and asks `screen` for that window's rectangle. If nothing
// matches, the result is the empty rectangle.
TRect WindowUnder(IScreen& screen, uintptr_t self, TPoint p)
{
    // Outside an X11 platform plugin there is no X11 application interface, so the function
    // returns an empty rectangle.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* d = x11 ? x11->display() : nullptr;
    if (!d)
        return {};
    const Window root = DefaultRootWindow(d);
    Window rootRet = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &rootRet, &parent, &children, &count))
        return {};
    TRect found;
    // Top-level windows come bottom first.
    for (unsigned i = count; i-- > 0;) {
        XWindowAttributes wa;
        if (children[i] == Window(self) || !XGetWindowAttributes(d, children[i], &wa) ||
            wa.map_state != IsViewable || wa.c_class == InputOnly)
            continue;
        // Children of the root report their position relative to the root, so `p` is compared
        // against them directly; the right and bottom edges are excluded.
        if (p.X < wa.x || p.Y < wa.y || p.X >= wa.x + wa.width || p.Y >= wa.y + wa.height)
            continue;
        // Down to the deepest window at the point, as Object takes it.
        Window cur = children[i];
        for (;;) {
            int x = 0, y = 0;
            Window child = 0;
            // XTranslateCoordinates reports the child of `cur` containing the point, or None at
            // the deepest level, which ends the descent.
            if (!XTranslateCoordinates(d, root, cur, p.X, p.Y, &x, &y, &child) || child == None)
                break;
            cur = child;
        }
        found = screen.WindowRect(WindowHandle(cur));
        break;
    }
    // `children` stays null when the tree query returned no list, so XFree runs only for a list
    // the server allocated.
    if (children)
        XFree(children);
    return found;
}

} // namespace orv
