// SPDX-License-Identifier: MIT
#include "recorder/SoundCapture.h"

#include "base/Error.h"
#include "record/FramePacer.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>

namespace orv {

namespace {

constexpr int kBlockFrames = SoundCapture::kSoundRate / 50;

} // namespace

struct SoundCapture::Stream {
    pa_simple* simple = nullptr;
    ~Stream()
    {
        if (simple)
            pa_simple_free(simple);
    }
};

SoundCapture::SoundCapture(RecordAudio which)
{
    std::vector<const char*> devices;
    if (which == RecordAudio::Mic || which == RecordAudio::Both)
        devices.push_back(nullptr); // the default input
    if (which == RecordAudio::Desktop || which == RecordAudio::Both)
        devices.push_back("@DEFAULT_MONITOR@");
    const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, uint32_t(kSoundRate), uint8_t(kChannels)};
    // Small fragments: the moment of each block is known within a few milliseconds.
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.fragsize = uint32_t(kBlockFrames * kChannels * sizeof(float));
    for (const char* device : devices) {
        int err = 0;
        auto stream = std::make_unique<Stream>();
        stream->simple = pa_simple_new(nullptr, "Orvandel", PA_STREAM_RECORD, device, "screen recording", &format,
                                       nullptr, &attr, &err);
        if (!stream->simple)
            throw Error(std::string("Cannot record sound from ") + (device ? "the desktop" : "the microphone") + ": " +
                        pa_strerror(err));
        streams_.push_back(std::move(stream));
    }
}

SoundCapture::~SoundCapture() = default;

bool SoundCapture::Read(std::vector<float>& block, int64_t& firstSampleNs)
{
    block.resize(size_t(kBlockFrames * kChannels));
    int err = 0;
    if (pa_simple_read(streams_[0]->simple, block.data(), block.size() * sizeof(float), &err) < 0)
        return false;
    const pa_usec_t latency = pa_simple_get_latency(streams_[0]->simple, &err);
    // The block's last sample was taken `latency` ago.
    firstSampleNs = MonotonicNs() - int64_t(latency) * 1000 - int64_t(kBlockFrames) * 1'000'000'000 / kSoundRate;
    // Both: the second stream runs on the same clock, block for block.
    for (size_t i = 1; i < streams_.size(); ++i) {
        other_.resize(block.size());
        if (pa_simple_read(streams_[i]->simple, other_.data(), other_.size() * sizeof(float), &err) < 0)
            return false;
        for (size_t k = 0; k < block.size(); ++k)
            block[k] = std::clamp(block[k] + other_[k], -1.0f, 1.0f);
    }
    return true;
}

} // namespace orv
