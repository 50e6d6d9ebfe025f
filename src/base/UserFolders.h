// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace orv {

// The user's home folder ($HOME), and the pictures folder that the desktop's
// user-dirs.dirs names (XDG_PICTURES_DIR), else ~/Pictures.
std::string HomeFolder();
std::string PicturesFolder();

} // namespace orv
