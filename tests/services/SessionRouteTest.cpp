// SPDX-License-Identifier: MIT
#include "services/SessionRoute.h"

#include "base/Error.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(SessionRouteTest, WaylandTakesThePortalAndTheVariableOverrides)
{
    struct Case {
        const char* name;
        // By the case names, the four strings are the X display, the Wayland socket, the session
        // type and the override, with an empty string counting as unset.
        SessionEnvironment env;
        // Either Wayland sign, the socket or the session type, picks the portal even beside an X
        // display. The override wins over detection, and "wlr" still yields the portal here.
        CaptureRoute route;
    } cases[] = {
        {"plain X session", {":0", "", "x11", ""}, CaptureRoute::X11},
        {"X display without a session type", {":0", "", "", ""}, CaptureRoute::X11},
        {"Wayland with XWayland", {":0", "wayland-0", "wayland", ""}, CaptureRoute::Portal},
        {"Wayland socket alone", {"", "wayland-1", "", ""}, CaptureRoute::Portal},
        {"session type alone", {":1", "", "wayland", ""}, CaptureRoute::Portal},
        {"nothing at all", {"", "", "tty", ""}, CaptureRoute::None},
        {"x11 forced in Wayland", {":0", "wayland-0", "wayland", "x11"}, CaptureRoute::X11},
        {"portal forced in X", {":0", "", "x11", "portal"}, CaptureRoute::Portal},
        // Only the command line's capture speaks the screen-copy protocol.
        {"wlr: the windows keep the portal", {":0", "wayland-0", "wayland", "wlr"}, CaptureRoute::Portal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseCaptureRoute(c.env), c.route);
    }
    // An override outside x11, portal and wlr, here "wayland", throws Error instead of falling
    // back to detection.
    EXPECT_THROW(ChooseCaptureRoute({":0", "", "", "wayland"}), Error);
}

} // namespace
} // namespace orv
