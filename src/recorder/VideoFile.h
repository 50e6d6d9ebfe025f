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
    virtual ~VideoFile() = default;

    // Writes the file's header: after AddSound, before the first Write.
    virtual void Start() = 0;
    // Adds a sound stream (Opus or AAC) of interleaved float samples; called
    // before the first Write.
    virtual void AddSound(const std::string& encoder, int sampleRate, int channels) = 0;
    // `pts` counts frames from the start.
    virtual void Write(const uint8_t* bgr0, ptrdiff_t stride, int64_t pts) = 0;
    // The same from a yuv420p picture of the file's size (planes packed, as
    // BgrxToYuv420 makes them), for codecs that take yuv420p.
    virtual void WriteYuv420(const uint8_t* planes, int64_t pts) = 0;
    // `firstSample` counts samples from the start; the sound and the pictures
    // may come from different threads.
    virtual void WriteSound(const float* interleaved, int frames, int64_t firstSample) = 0;
    // Flushes the encoder and closes the file.
    virtual void Finish() = 0;
};

// MP4 is written as fragments, readable up to the last one whatever happens
// to the process.
std::unique_ptr<VideoFile> OpenVideoFile(const std::string& path, RecordContainer container,
                                         const VideoCodecChoice& codec, int width, int height, int fps,
                                         const std::string& comment);

// Copies the streams of a fragmented MP4 into a plain one whose index comes
// first (+faststart), for players that stream it.
void RemuxFaststart(const std::string& from, const std::string& to);

// Makes an animated GIF that loops forever from a recording: a palette made
// from all its frames, then the frames mapped onto it with dithering.
void MakeGif(const std::string& from, const std::string& to, RecordQuality quality);

// The above, as the module orvandel-encode.so hands them out: FFmpeg's
// libraries take a while to load, and the recorder grabs meanwhile.
struct Encoders {
    decltype(&OpenVideoFile) open;
    decltype(&RemuxFaststart) remuxFaststart;
    decltype(&MakeGif) makeGif;
};

} // namespace orv
