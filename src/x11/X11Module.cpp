// SPDX-License-Identifier: MIT
// The entry point of orvandel-x11.so, which the command line loads only for
// a capture: the X libraries cost every other verb a few milliseconds of start.
#include "x11/X11Session.h"

#include <cstdio>
#include <exception>

extern "C" __attribute__((visibility("default"))) orv::X11Session* orv_open_x11_session(char* why, size_t size)
{
    // Errors go back as text: the program has its own copy of the error type.
    try {
        return orv::OpenX11Session().release();
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
    }
    return nullptr;
}
