// SPDX-License-Identifier: MIT
// The entry point of orvandel-wayland.so, which the command line loads only
// for a capture in a Wayland session.
#include "wayland/WaylandSession.h"

#include <cstdio>
#include <exception>

extern "C" __attribute__((visibility("default"))) orv::WaylandSession* orv_open_wayland_session(char* why, size_t size,
                                                                                                 int* unsupported)
{
    // Errors go back as text: the program has its own copy of the error type.
    try {
        bool missing = false;
        std::unique_ptr<orv::WaylandSession> session = orv::OpenWaylandSession(missing);
        *unsupported = missing ? 1 : 0;
        if (!session)
            std::snprintf(why, size, "The compositor offers no screen-copy protocol");
        return session.release();
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
    }
    return nullptr;
}
