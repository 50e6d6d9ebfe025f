// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Picture.h"

#include <string>
#include <vector>

namespace orv {

// The one table of the formats the picture layer starts with.
std::vector<PictureFormat> BuiltinPictureFormats();

// The extensions only Qt's readers serve: the command line passes files with
// these to the windowed program's module, where Qt is loaded.
bool IsQtImageExtension(const std::string& extension);

} // namespace orv
