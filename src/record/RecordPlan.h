// SPDX-License-Identifier: MIT
#pragma once

#include "image/Canvas.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orv {

enum class RecordContainer { Mp4, WebM, Mkv, Gif };
enum class RecordQuality { Small, Balanced, Lossless };
enum class RecordAudio { None, Mic, Desktop, Both };

inline constexpr int kMinRecordFps = 1;
inline constexpr int kMaxRecordFps = 60;

// The container a file name asks for, by its extension; an Error for any other.
RecordContainer ContainerForPath(const std::string& path);
RecordQuality QualityFromText(const std::string& text);
RecordAudio AudioFromText(const std::string& text);

// A libavcodec encoder with its private options, as a preset gives them.
struct VideoCodecChoice {
    std::string encoder;     // "libx264", "libvpx-vp9", "ffv1", ...
    std::string pixelFormat; // "yuv420p", "bgr0"
    std::vector<std::pair<std::string, std::string>> options;
    bool evenSize = true; // chroma subsampling needs even width and height
};
VideoCodecChoice VideoCodecFor(RecordContainer container, RecordQuality quality);

// GIF is made at the end from a lossless intermediate; this is what the
// frames are recorded in meanwhile.
VideoCodecChoice IntermediateCodec();

// The size a codec is given for a recorded rectangle: odd sides get one row
// or column more (a copy of the edge), so that no recorded pixel is lost.
struct EncodedGeometry {
    int width = 0, height = 0;
    int padRight = 0, padBottom = 0;
    bool Padded() const { return padRight || padBottom; }
    // What the file's metadata says about the padding; empty when none.
    std::string Note(int recordedWidth, int recordedHeight) const;
};
EncodedGeometry EncodedSize(int width, int height, const VideoCodecChoice& codec);

// Audio codec of a container: Opus in WebM and MKV, AAC in MP4, none in GIF.
std::string AudioEncoderFor(RecordContainer container);

// Where the file grows while it is recorded ("clip.recording.mp4" for
// "clip.mp4"); it is renamed to the asked name when finished.
std::string RecordingTempPath(const std::string& path);

// What is recorded, before the screen turns it into a rectangle.
enum class RecordSource { Desktop, Monitor, Region, ActiveWindow, Area };

// What a recording is asked to do.
struct RecordRequest {
    RecordSource source = RecordSource::Desktop;
    int monitor = 0;
    TRect rect; // on the screen: the region (or the area selected), then what is recorded
    int fps = 30;
    double duration = 0; // seconds; 0: until stopped
    RecordAudio audio = RecordAudio::None;
    bool cursor = true;
    bool clicks = false; // mouse clicks drawn as rings
    RecordQuality quality = RecordQuality::Balanced;
    std::string output;
    // Set by whoever wants the recording to end (signal, key, --stop).
    std::atomic<bool>* stop = nullptr;
    // Status lines for the user (the command line prints them to stderr).
    void (*report)(const char* line) = nullptr;
    int64_t startedNs = 0; // CLOCK_MONOTONIC when the command was given
};

// The arguments of `orvandel record` (after the verb) for a request: the
// windowed program runs the recorder as a process of its own, so that a
// fault in either never costs the other its work.
std::vector<std::string> RecordArguments(const RecordRequest& request);

// What a finished recording did.
struct RecordResult {
    int64_t frames = 0;     // written to the file
    int64_t duplicates = 0; // screen unchanged: the previous frame stands
    int64_t dropped = 0;    // the encoder fell behind, or a grab came too late
    double seconds = 0;
    bool diskFull = false;
    double firstFrameMs = 0;  // from the command to the first grab
    double jitterMaxMs = 0;   // grabs after their moment on the frame grid
    double jitterMeanMs = 0;
    std::string message; // why the recording ended early; empty when it did not
};

} // namespace orv
