// SPDX-License-Identifier: MIT
// The entry point of orvandel-sound.so, which the recorder loads only for a
// recording with sound.
#include "recorder/SoundCapture.h"

extern "C" __attribute__((visibility("default"))) orv::SoundCapture* orv_open_sound(orv::RecordAudio which)
{
    return orv::OpenSoundCapture(which).release();
}
