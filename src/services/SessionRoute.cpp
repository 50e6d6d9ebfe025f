// SPDX-License-Identifier: MIT
#include "services/SessionRoute.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <cstdlib>

namespace orv {

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable reads as empty, the same as one set to an empty string.
    return value ? value : "";
}

} // namespace

SessionEnvironment SessionEnvironment::FromProcess()
{
    return {Env("DISPLAY"), Env("WAYLAND_DISPLAY"), Env("XDG_SESSION_TYPE"), Env("ORVANDEL_BACKEND")};
}

CaptureRoute ChooseCaptureRoute(const SessionEnvironment& env)
{
    // ORVANDEL_BACKEND is checked before the session variables, so backend x11 gives X11 even when
    // WAYLAND_DISPLAY is set.
    if (env.backend == "x11")
        return CaptureRoute::X11;
    if (env.backend == "portal" || env.backend == "wlr")
        return CaptureRoute::Portal;
    if (!env.backend.empty())
        throw Error(Compose(_("ORVANDEL_BACKEND must be x11, portal or wlr, not \"%1\""), { env.backend }));
    // Either sign alone is enough: XDG_SESSION_TYPE=wayland picks the portal even with
    // WAYLAND_DISPLAY unset.
    if (!env.waylandDisplay.empty() || env.sessionType == "wayland")
        return CaptureRoute::Portal;
    if (!env.display.empty())
        return CaptureRoute::X11;
    // No override, no Wayland sign and no DISPLAY: the case NoCaptureRouteText describes.
    return CaptureRoute::None;
}

// Reads the process environment anew on each call.
CaptureRoute ChooseCaptureRoute() { return ChooseCaptureRoute(SessionEnvironment::FromProcess()); }

std::string NoCaptureRouteText()
{
    return _("No screen to capture: this session has neither an X display (DISPLAY) nor a Wayland desktop "
             "(WAYLAND_DISPLAY). Run Orvandel inside a desktop session.");
}

std::string HotKeysUnavailableText()
{
    return _("Hotkeys are not available in this session: use Capture Now, or bind \"orvandel capture --desktop -o "
             "~/Pictures/capture.jpg\" in the desktop's keyboard settings");
}

} // namespace orv
