// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <optional>

namespace orv {

// The capture verb's interactive parts, run in the module under the
// QApplication that its entry point makes for them: the area (object false)
// or window selector, and printing one page.
std::optional<TBitmap> SelectOnScreen(bool object);
bool PrintOnePage(const TBitmap& image, bool showDialog);

} // namespace orv
