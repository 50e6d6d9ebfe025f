// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace orv {

// The user's home folder ($HOME), and the pictures folder that the desktop's
// user-dirs.dirs names (XDG_PICTURES_DIR), else ~/Pictures.
std::string HomeFolder();
std::string PicturesFolder();

// The manual: beside the program (the build tree), else in the installed
// documentation folder; the first place when it is in neither.
std::string HelpFilePath(const std::string& programFolder, const std::string& fileName);

} // namespace orv
