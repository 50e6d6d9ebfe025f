// SPDX-License-Identifier: MIT
#pragma once

#include "image/Canvas.h"

namespace orv {

// Where an image of w x h pixels goes on a printable page of pageW x pageH
// printer pixels: as large as the page allows with its proportions kept, at
// the top-left corner. Worked in single precision; an image without width or
// height raises an Error.
TRect PrintLayout(int w, int h, int pageW, int pageH);

} // namespace orv
