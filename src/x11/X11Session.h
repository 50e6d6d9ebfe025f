// SPDX-License-Identifier: MIT
#pragma once

#include "services/Screen.h"

#include <memory>

namespace orv {

// An X display with its screen, as the capture verb uses them. The command
// line reaches it through the module orvandel-x11.so (OpenX11SessionModule),
// so that the verbs that never grab start without the X libraries; this
// header needs none of them.
class X11Session {
public:
    virtual ~X11Session() = default;
    virtual IScreen& Screen() = 0;
    // Holds off every other client of the server until ReleaseServer (or the
    // end of the session): a picture read in several requests shows one moment.
    virtual void HoldServer() = 0;
    virtual void ReleaseServer() = 0;
};

// Opens $DISPLAY; an Error with X11SessionProblem's text when it cannot.
// Linked into orv_x11.
std::unique_ptr<X11Session> OpenX11Session();

// The module's entry point: a new session, or null with the reason written
// to `why` (at most `size` bytes, terminated).
using X11SessionEntry = X11Session* (*)(char* why, size_t size);
inline constexpr const char* kX11ModuleFile = "orvandel-x11.so";
inline constexpr const char* kX11SessionEntry = "orv_open_x11_session";

} // namespace orv
