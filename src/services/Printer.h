// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/Canvas.h"

#include <functional>
#include <string>

namespace orv {

// The current printer. A job prints one page: `place` receives the printable
// page size in printer pixels and returns the rectangle the image is
// stretched into, with (0, 0) at the top-left corner of the printable area.
class IPrinter {
public:
    virtual ~IPrinter() = default;
    // The standard print dialog; false when the user cancels it.
    virtual bool ExecuteDialog() = 0;
    // The printer set-up dialog; its choices apply to the printer at once.
    virtual void ExecuteSetupDialog() = 0;
    // Raises an Error when the job cannot be started or finished.
    virtual void PrintPage(const std::string& jobTitle, const TBitmap& image,
                           const std::function<TRect(TSize page)>& place) = 0;
};

} // namespace orv
