// SPDX-License-Identifier: MIT
#pragma once

#include "base/Error.h"
#include "record/RecordPlan.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orv {

// The disk (or the file size limit) is full: what was written stays.
class DiskFullError : public Error {
public:
    using Error::Error;
};

// A video file being written through libavformat, frame by frame, from
// pixels in the screen's order (blue, green, red, unused; rows top down).
class VideoFile {
public:
    // `fragmented`: MP4 written as fragments, readable up to the last one
    // whatever happens to the process.
    VideoFile(const std::string& path, RecordContainer container, const VideoCodecChoice& codec, int width, int height,
              int fps, const std::string& comment);
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Writes the file's header: after AddSound, before the first Write.
    void Start();
    // Adds a sound stream (Opus or AAC) of interleaved float samples; called
    // before the first Write.
    void AddSound(const std::string& encoder, int sampleRate, int channels);
    // `pts` counts frames from the start.
    void Write(const uint8_t* bgr0, ptrdiff_t stride, int64_t pts);
    // `firstSample` counts samples from the start; the sound and the pictures
    // may come from different threads.
    void WriteSound(const float* interleaved, int frames, int64_t firstSample);
    // Flushes the encoder and closes the file.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> s_;
    bool mp4_ = false;
};

// Copies the streams of a fragmented MP4 into a plain one whose index comes
// first (+faststart), for players that stream it.
void RemuxFaststart(const std::string& from, const std::string& to);

// Makes an animated GIF that loops forever from a recording: a palette made
// from all its frames, then the frames mapped onto it with dithering.
void MakeGif(const std::string& from, const std::string& to, RecordQuality quality);

} // namespace orv
