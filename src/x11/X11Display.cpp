// SPDX-License-Identifier: MIT
#include "x11/X11Display.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace orv {

namespace {

// Holds the newest live trap of any display. Each trap links to the one before it through outer_,
// so traps must end in the reverse order of their making.
XErrorTrap* innermostTrap = nullptr;

const char* const kNeedX11 = "global hotkeys and screen grabs need an X11 session or XWayland.";

bool IsWaylandSession()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (type && std::string(type) == "wayland") || (wayland && *wayland);
}

std::string ProblemText()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return IsWaylandSession() ? std::string("This Wayland session offers no X11 display (DISPLAY is not set): ") +
                                        kNeedX11
                                  : std::string("No X display (DISPLAY is not set): ") + kNeedX11;
    return Compose(_("Cannot open the X display \"%1\": %2"), { std::string(name), kNeedX11 });
}

} // namespace

// Opens a throwaway connection and reports empty when it opens.
std::string X11SessionProblem()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return ProblemText();
    XCloseDisplay(d);
    return {};
}

X11Display::X11Display()
{
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        throw Error(ProblemText());
}

X11Display::~X11Display() { XCloseDisplay(display_); }

unsigned long X11Display::Root() const { return DefaultRootWindow(display_); }

int X11Display::Screen() const { return DefaultScreen(display_); }

using ErrorHandler = int (*)(Display*, XErrorEvent*);

struct XErrorTrapAccess {
    static int Handler(Display* display, XErrorEvent* event)
    {
        // The innermost trap on the failing display takes the error. A trap keeps only the first
        // code until Sync clears it.
        for (XErrorTrap* t = innermostTrap; t; t = t->outer_)
            if (t->display_.Get() == display) {
                if (!t->error_)
                    t->error_ = event->error_code;
                return 0;
            }
        // Another connection's error (the toolkit's): its own handler decides.
        XErrorTrap* outermost = innermostTrap;
        // Each nested trap's previous handler is this handler itself. So another connection's
        // error goes to the handler that stood before the outermost trap, not to any trap's own.
        while (outermost && outermost->outer_)
            outermost = outermost->outer_;
        if (outermost && outermost->previousHandler_)
            return reinterpret_cast<ErrorHandler>(outermost->previousHandler_)(display, event);
        return 0;
    }
};

namespace {

// Round trips cost more than the grab itself on a busy machine: wait for the
// server only when it has requests of ours left to answer.
void SyncIfPending(Display* d)
{
    // XNextRequest less one is the serial of our last request sent. When the server has already
    // processed that serial (both 100, say), nothing can still bring an error and the round trip
    // is skipped.
    if (XNextRequest(d) - 1 != LastKnownRequestProcessed(d))
        XSync(d, False);
}

} // namespace

XErrorTrap::XErrorTrap(const X11Display& display)
    : display_(display), outer_(innermostTrap),
      previousHandler_(reinterpret_cast<void (*)()>(XSetErrorHandler(&XErrorTrapAccess::Handler)))
{
    // Errors of requests sent before the trap belong to the code that sent them.
    SyncIfPending(display_.Get());
    error_ = 0;
    // The trap joins the list only after the sync, so errors of earlier requests reach outer traps
    // or the previous handler.
    innermostTrap = this;
}

XErrorTrap::~XErrorTrap()
{
    // Errors of the trap's own requests are gathered before it leaves the list; then the handler
    // from before it comes back.
    SyncIfPending(display_.Get());
    innermostTrap = outer_;
    XSetErrorHandler(reinterpret_cast<ErrorHandler>(previousHandler_));
    // The sync may have read events into Xlib's queue.
    if (XEventsQueued(display_.Get(), QueuedAlready) > 0 && display_.onEventsQueued)
        display_.onEventsQueued();
}

int XErrorTrap::Sync()
{
    SyncIfPending(display_.Get());
    int e = error_;
    error_ = 0;
    return e;
}

XServerGrab::XServerGrab(const X11Display& display) : display_(&display) { XGrabServer(display.Get()); }

void XServerGrab::Release()
{
    if (!display_)
        return;
    // The flush sends the ungrab at once. Left in Xlib's buffer, it would keep the server grabbed
    // until the next request went out.
    XUngrabServer(display_->Get());
    XFlush(display_->Get());
    // Null makes the destructor's Release do nothing.
    display_ = nullptr;
}

} // namespace orv
