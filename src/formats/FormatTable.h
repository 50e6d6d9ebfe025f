// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Picture.h"

#include <vector>

namespace orv {

// The one table of the formats the picture layer starts with.
std::vector<PictureFormat> BuiltinPictureFormats();

} // namespace orv
