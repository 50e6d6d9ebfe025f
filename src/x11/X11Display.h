// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

// Xlib stays out of this header: its macros (Bool, Status) break Qt headers.
typedef struct _XDisplay Display;

namespace orv {

// Why grabs and hotkeys cannot work here, or empty when an X display opens.
std::string X11SessionProblem();

// The program's own connection to the X server, used for grabs and hotkeys
// independently of the toolkit's. Not copyable; closed on destruction.
class X11Display {
public:
    // Opens $DISPLAY; an Error with X11SessionProblem's text when it cannot.
    X11Display();
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    Display* Get() const { return display_; }
    unsigned long Root() const;
    int Screen() const;

    // Called when a round trip has left events in the queue that nobody read:
    // the socket will not signal them again.
    std::function<void()> onEventsQueued;

private:
    Display* display_ = nullptr;
};

// Catches the X errors of one display while it lives, so that a failed
// request (a window gone, a key another client holds) never reaches the
// default handler, which would end the program. Traps nest.
class XErrorTrap {
public:
    explicit XErrorTrap(const X11Display& display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has handled every request so far; returns the
    // first error code caught (0 for none) and starts counting afresh.
    int Sync();

private:
    friend struct XErrorTrapAccess;
    const X11Display& display_;
    XErrorTrap* outer_;
    void (*previousHandler_)(); // Xlib's handler type, stored untyped
    int error_ = 0;
};

// Holds off every other client of the server while it lives (or until
// Release), so that a picture read in several requests shows one moment of
// the screen, as a single request does.
class XServerGrab {
public:
    explicit XServerGrab(const X11Display& display);
    ~XServerGrab() { Release(); }
    XServerGrab(const XServerGrab&) = delete;
    XServerGrab& operator=(const XServerGrab&) = delete;
    void Release();

private:
    const X11Display* display_;
};

} // namespace orv
