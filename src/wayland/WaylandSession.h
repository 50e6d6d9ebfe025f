// SPDX-License-Identifier: MIT
#pragma once

#include "image/RowSource.h"
#include "services/Screen.h"

#include <cstddef>
#include <memory>

namespace orv {

// A Wayland compositor's outputs read through its screen-copy protocol
// (wlr-screencopy), as the capture verb uses them. The command line reaches
// it through the module orvandel-wayland.so, so that no other verb loads
// libwayland; this header needs none of it.
//
// The screen is the outputs' logical layout (xdg-output) at the largest
// output scale, so a HiDPI output keeps its pixels; monitors are the outputs
// in the compositor's order, named as it names them. The compositor tells no
// pointer position and no active window.
class WaylandSession {
public:
    virtual ~WaylandSession() = default;
    virtual IScreen& Screen() = 0;
    // The compositor draws the pointer into later grabs.
    virtual void DrawCursor(bool on) = 0;
    // One grab of a rectangle of the screen, its rows made from the
    // compositor's buffers as a writer asks for them.
    virtual std::unique_ptr<RowSource> Rows(const TRect& rect) = 0;
};

// Connects to $WAYLAND_DISPLAY; an Error when it cannot. `unsupported` is
// set when the compositor offers no screen-copy protocol (the portal is
// then the way), and null is returned. Linked into orv_wayland.
std::unique_ptr<WaylandSession> OpenWaylandSession(bool& unsupported);

// The module's entry point: a new session, or null with the reason written
// to `why` (at most `size` bytes, terminated) and `*unsupported` set to 1 when
// the protocol is missing.
using WaylandSessionEntry = WaylandSession* (*)(char* why, size_t size, int* unsupported);
inline constexpr const char* kWaylandModuleFile = "orvandel-wayland.so";
inline constexpr const char* kWaylandSessionEntry = "orv_open_wayland_session";

} // namespace orv
