// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <span>
#include <string>

namespace orv {

// Reads the formats of Qt's image readers and plugins (GIF, PNG, ICO, the
// netpbm family, XBM, XPM) into a 24-bit bitmap; transparent parts come out
// white. `format` is Qt's name for the reader, `kind` names it in errors.
TBitmap ReadQtImage(std::span<const uint8_t> data, const std::string& name, const char* format, const char* kind);

// Adds those formats to the picture layer; needs no QGuiApplication.
void RegisterQtPictureFormats();

} // namespace orv
