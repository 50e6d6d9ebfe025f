// SPDX-License-Identifier: MIT
#pragma once

#include "record/RecordPlan.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orv {

// Sound from the sound server (PulseAudio's API, which PipeWire serves too):
// the default input, the desktop's output monitor, or both mixed. Samples
// come as interleaved stereo floats at kSoundRate, each block with the
// CLOCK_MONOTONIC moment of its first sample (within a few milliseconds,
// following the sound card's clock), so the recorder can put it in its
// place against the pictures.
class SoundCapture {
public:
    static constexpr int kSoundRate = 48000;
    static constexpr int kChannels = 2;

    virtual ~SoundCapture() = default;
    // Reads one block (20 ms); false when the server went away.
    virtual bool Read(std::vector<float>& block, int64_t& firstSampleNs) = 0;
};

// Connects now, so that a missing server is an error before recording
// starts. The module orvandel-sound.so hands it out: the sound server's
// library and what it pulls in take a while to load, so a recording without
// sound does not.
std::unique_ptr<SoundCapture> OpenSoundCapture(RecordAudio which);

} // namespace orv
