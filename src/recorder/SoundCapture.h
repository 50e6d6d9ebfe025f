// SPDX-License-Identifier: MIT
#pragma once

#include "record/RecordPlan.h"

#include <cstdint>
#include <deque>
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

    // Connects now, so that a missing server is an error before recording starts.
    explicit SoundCapture(RecordAudio which);
    ~SoundCapture();
    SoundCapture(const SoundCapture&) = delete;
    SoundCapture& operator=(const SoundCapture&) = delete;

    // Reads one block (20 ms); false when the server went away.
    bool Read(std::vector<float>& block, int64_t& firstSampleNs);

private:
    struct Stream;
    std::vector<std::unique_ptr<Stream>> streams_;
    std::vector<float> other_;
    int64_t read_ = 0; // samples read so far
    // (read moment, latest possible moment of the first sample) of recent reads
    std::deque<std::pair<int64_t, int64_t>> bounds_;
};

} // namespace orv
