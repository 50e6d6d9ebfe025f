// SPDX-License-Identifier: MIT
#pragma once

#include "slideshow/AviWriter_2.h"

#include <string>

namespace orv {

// The temporary file beside the output: show.avi gives ~AWTempshow.avi.
std::string SlideshowTempFileName(const std::string& output);

// Loads a picture of any known format, brings it to the writer's pixel
// format and adds it as the next frame.
void AddPictureFrame(TAviWriter_2& writer, const std::string& path);

} // namespace orv
