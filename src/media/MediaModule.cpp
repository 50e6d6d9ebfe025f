// SPDX-License-Identifier: MIT
// The entry point of orvandel-media.so, which the slideshow dialog loads when
// it first opens a sound or video file.
#include "media/QtMediaPlayer.h"

extern "C" __attribute__((visibility("default"))) orv::IMediaPlayer* orv_make_media_player()
{
    return new orv::QtMediaPlayer();
}
