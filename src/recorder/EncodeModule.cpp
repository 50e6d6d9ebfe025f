// SPDX-License-Identifier: MIT
// The entry point of orvandel-encode.so: FFmpeg's libraries take a few hundred
// milliseconds to load on a busy machine, so the recorder loads them on a
// thread of their own while its first frames are grabbed.
#include "recorder/VideoFile.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" __attribute__((visibility("default"))) const orv::Encoders* orv_encoders()
{
    // FFmpeg's chatter is not for the user; its errors come back as ours.
    av_log_set_level(AV_LOG_ERROR);
    static const orv::Encoders encoders{&orv::OpenVideoFile, &orv::RemuxFaststart, &orv::MakeGif};
    return &encoders;
}
