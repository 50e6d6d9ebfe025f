// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Bitmap.h"

namespace orv {

// Owns the clipboard from a background process until another program takes
// it (a clipboard manager counts), so the image outlives the command.
// Returns once the child owns the clipboard.
void ServeClipboard(const TBitmap& image);

} // namespace orv
