// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace orv {

// How screen grabs (and global hotkeys) reach the display server.
enum class CaptureRoute {
    X11,    // Xlib: an X session, or XWayland when asked for
    Portal, // the desktop portal of a Wayland session
    ScreenCopy, // the Wayland compositor's screen-copy protocol (the command line only)
    None,   // neither: no X display and no Wayland session
};

// The environment variables the choice depends on.
struct SessionEnvironment {
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string sessionType;    // XDG_SESSION_TYPE
    std::string backend;        // ORVANDEL_BACKEND: "x11", "portal", "wlr" or empty

    static SessionEnvironment FromProcess();
};

// A Wayland session takes the portal even when XWayland offers a DISPLAY,
// since XWayland shows native Wayland windows black or not at all.
// ORVANDEL_BACKEND overrides; any other value than x11, portal or wlr is an
// Error. This is the windowed program's choice, never ScreenCopy: wlr, which
// only the command line's capture honours, leaves the windows on the portal.
CaptureRoute ChooseCaptureRoute(const SessionEnvironment& env);
CaptureRoute ChooseCaptureRoute();

// The message every entry point gives when there is no route.
std::string NoCaptureRouteText();
// What the status bar and Program Preferences say in a Wayland session whose
// desktop offers no global shortcuts to programs.
std::string HotKeysUnavailableText();

} // namespace orv
