// SPDX-License-Identifier: MIT
#pragma once

#include "video/VideoCodecs.h"

#include <memory>
#include <vector>

namespace orv {

// The compressors built on libavcodec: MPEG-4 part 2, FFV1 and HuffYUV.
std::vector<std::unique_ptr<IVideoCompressor>> MakeAvCompressors();

} // namespace orv
