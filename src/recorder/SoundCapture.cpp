// SPDX-License-Identifier: MIT
#include "recorder/SoundCapture.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "record/FramePacer.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <deque>
#include <memory>

namespace orv {

namespace {

constexpr int kBlockFrames = SoundCapture::kSoundRate / 50;
// Long enough to hold a read that did not wait, short enough to follow the
// sound card's clock drifting from ours.
constexpr int64_t kBoundWindowNs = 3'000'000'000;

int64_t SamplesNs(int64_t samples)
{
    return samples * 1'000'000'000 / SoundCapture::kSoundRate;
}

class PulseSoundCapture final : public SoundCapture {
public:
    explicit PulseSoundCapture(RecordAudio which);
    bool Read(std::vector<float>& block, int64_t& firstSampleNs) override;

private:
    struct Stream;
    std::vector<std::unique_ptr<Stream>> streams_;
    std::vector<float> other_;
    int64_t read_ = 0; // samples read so far
    // (read moment, latest possible moment of the first sample) of recent reads
    std::deque<std::pair<int64_t, int64_t>> bounds_;
};

struct PulseSoundCapture::Stream {
    pa_simple* simple = nullptr;
    ~Stream()
    {
        if (simple)
            pa_simple_free(simple);
    }
};

PulseSoundCapture::PulseSoundCapture(RecordAudio which)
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
            throw Error(Compose(device ? _("Cannot record sound from the desktop: %1")
                                       : _("Cannot record sound from the microphone: %1"),
                                { pa_strerror(err) }));
        streams_.push_back(std::move(stream));
    }
}

bool PulseSoundCapture::Read(std::vector<float>& block, int64_t& firstSampleNs)
{
    block.resize(size_t(kBlockFrames * kChannels));
    int err = 0;
    if (pa_simple_read(streams_[0]->simple, block.data(), block.size() * sizeof(float), &err) < 0)
        return false;
    // Samples cannot arrive before they are taken, so each read bounds the
    // moment of the stream's first sample from above; the lowest bound of the
    // last seconds is the read that waited least. The server's own latency
    // figure is no help here: it is off by hundreds of milliseconds while a
    // stream starts.
    const int64_t now = MonotonicNs();
    read_ += kBlockFrames;
    bounds_.emplace_back(now, now - SamplesNs(read_));
    while (now - bounds_.front().first > kBoundWindowNs)
        bounds_.pop_front();
    int64_t origin = INT64_MAX;
    for (const auto& b : bounds_)
        origin = std::min(origin, b.second);
    firstSampleNs = origin + SamplesNs(read_ - kBlockFrames);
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

} // namespace

std::unique_ptr<SoundCapture> OpenSoundCapture(RecordAudio which)
{
    return std::make_unique<PulseSoundCapture>(which);
}

} // namespace orv
