// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <QImage>

#include <string>

namespace orv {

// A QImage copy of the bitmap for showing and printing; indexed and 16-bit
// bitmaps are widened to 24 bits.
QImage ImageFromBitmap(const TBitmap& bitmap);

// A bitmap resource of the program ("MAIN", "BACK"); an Error when missing.
TBitmap LoadBitmapResource(const std::string& name);

} // namespace orv
