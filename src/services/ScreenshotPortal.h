// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <string>

namespace orv {

// One answer of the desktop's screenshot portal.
struct PortalShot {
    enum class Status {
        Ok,
        Cancelled,   // the user said no in the desktop's dialog
        Refused,     // the desktop refused or failed the request
        Unavailable, // no session bus, or no screenshot portal on it
    };
    Status status = Status::Unavailable;
    TBitmap image;       // the whole screen (or what the user picked), 24 bits
    std::string message; // for the user when not Ok
};

// org.freedesktop.portal.Screenshot: a screenshot taken by the desktop on the
// program's behalf, the only way to read the screen of a Wayland session.
class IScreenshotPortal {
public:
    virtual ~IScreenshotPortal() = default;
    // Non-interactive: the whole screen at once. Interactive: the desktop lets
    // the user pick a window or area first.
    virtual PortalShot Take(bool interactive) = 0;
    // Whether the desktop lets the user pick (interface version 2 and later).
    virtual bool OffersInteractive() = 0;
};

} // namespace orv
