// SPDX-License-Identifier: MIT
// The entry point of orvandel-codecs.so, which the program loads only when a
// slideshow needs the libavcodec compressors.
#include "avcodec/AvCodecs.h"

extern "C" __attribute__((visibility("default"))) void orv_video_codecs(void (*add)(orv::IVideoCompressor*))
{
    for (auto& c : orv::MakeAvCompressors())
        add(c.release());
}
