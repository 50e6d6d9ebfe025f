// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "services/ScreenshotPortal.h"

#include <memory>
#include <optional>
#include <string>

namespace orv {

// The capture verb's interactive parts, run in the module under the
// QApplication that its entry point makes for them: the area (object false)
// or window selector, and printing one page.
std::optional<TBitmap> SelectOnScreen(bool object);
bool PrintOnePage(const TBitmap& image, bool showDialog);
// The session's screenshot portal on the session bus.
std::unique_ptr<IScreenshotPortal> SessionScreenshotPortal();
// Why Qt cannot show windows here (no platform it can open), or empty.
std::string WindowsProblem();

} // namespace orv
