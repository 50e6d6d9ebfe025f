// SPDX-License-Identifier: MIT
#include "record/RecordPlan.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace orv {

namespace {

// Lowercases byte by byte so that the extension test below matches ".MP4" as well as ".mp4"; each
// char goes through unsigned char first, because std::tolower of a negative char value is
// undefined.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

// Only the last extension counts, case-insensitively: "Clip.MP4" gives Mp4, while "clip.mp4.tmp"
// (".tmp") and a name with no extension at all (empty text) both end in the Error.
RecordContainer ContainerForPath(const std::string& path)
{
    const std::string ext = Lower(std::filesystem::path(path).extension().string());
    if (ext == ".mp4")
        return RecordContainer::Mp4;
    if (ext == ".webm")
        return RecordContainer::WebM;
    if (ext == ".mkv")
        return RecordContainer::Mkv;
    if (ext == ".gif")
        return RecordContainer::Gif;
    throw Error(Compose(_("A recording is written as .mp4, .webm, .mkv or .gif, not \"%1\""), { path }));
}

// Matched exactly and case-sensitively, unlike the file extension: "Small" or " small" is an
// Error.
RecordQuality QualityFromText(const std::string& text)
{
    if (text == "small")
        return RecordQuality::Small;
    if (text == "balanced")
        return RecordQuality::Balanced;
    if (text == "lossless")
        return RecordQuality::Lossless;
    throw Error(Compose(_("the quality is small, balanced or lossless, not \"%1\""), { text }));
}

// As with the quality, only the three exact lower-case words are accepted; None has no word and so
// can't be asked for by text.
RecordAudio AudioFromText(const std::string& text)
{
    if (text == "mic")
        return RecordAudio::Mic;
    if (text == "desktop")
        return RecordAudio::Desktop;
    if (text == "both")
        return RecordAudio::Both;
    throw Error(Compose(_("the sound is mic, desktop or both, not \"%1\""), { text }));
}

// MP4 and non-lossless MKV get the same x264 settings, where Small maps to crf 28 and Balanced to
// crf 18 (lower is finer). Lossless MKV and every GIF take the FFV1 intermediate, whatever the
// quality.
VideoCodecChoice VideoCodecFor(RecordContainer container, RecordQuality quality)
{
    switch (container) {
    case RecordContainer::Mp4:
        // yuv420p even for "lossless": every player reads it; qp 0 keeps the
        // luma exact and the chroma as 4:2:0 allows.
        if (quality == RecordQuality::Lossless)
            return {"libx264", "yuv420p", {{"preset", "ultrafast"}, {"qp", "0"}}};
        return {"libx264", "yuv420p",
                {{"preset", "veryfast"}, {"crf", quality == RecordQuality::Small ? "28" : "18"}, {"tune", "zerolatency"}}};
    case RecordContainer::WebM:
        // VP9 in real-time mode: its good mode cannot hold 30 frames a second on two cores.
        if (quality == RecordQuality::Lossless)
            return {"libvpx-vp9", "yuv420p", {{"lossless", "1"}, {"deadline", "realtime"}, {"cpu-used", "8"}, {"row-mt", "1"}}};
        // With a crf set, bit rate "b" 0 asks libvpx for constant quality rather than a bit-rate
        // target.
        return {"libvpx-vp9", "yuv420p",
                {{"deadline", "realtime"}, {"cpu-used", "8"}, {"row-mt", "1"}, {"crf", quality == RecordQuality::Small ? "40" : "30"}, {"b", "0"}}};
    case RecordContainer::Mkv:
        if (quality == RecordQuality::Lossless)
            return IntermediateCodec();
        return {"libx264", "yuv420p",
                {{"preset", "veryfast"}, {"crf", quality == RecordQuality::Small ? "28" : "18"}, {"tune", "zerolatency"}}};
    case RecordContainer::Gif:
        return IntermediateCodec();
    }
    // Reached only when `container` holds a value outside the four enumerators.
    return IntermediateCodec();
}

// evenSize is false because bgr0 has no chroma subsampling, so EncodedSize passes odd sizes
// through unpadded for this codec.
VideoCodecChoice IntermediateCodec()
{
    // FFV1 takes the screen's pixels as they are: exact, and every frame a key frame
    // so that a killed recording keeps all but the last frames.
    return {"ffv1", "bgr0", {{"level", "3"}, {"slices", "4"}, {"g", "1"}}, false};
}

// Example: a 1365x767 recording for x264 gives "recorded 1365x767, padded to 1366x768 …"; an
// unpadded geometry gives an empty note.
std::string EncodedGeometry::Note(int recordedWidth, int recordedHeight) const
{
    if (!Padded())
        return {};
    return Compose(_("recorded %1x%2, padded to %3x%4 by repeating the last column and row"),
        { std::to_string(recordedWidth), std::to_string(recordedHeight), std::to_string(width),
            std::to_string(height) });
}

// Odd sides grow by one only for codecs with evenSize set: 1365x767 becomes 1366x768 with padRight
// 1 and padBottom 1, while 1366x767 pads only the bottom; FFV1 keeps 1365x767.
EncodedGeometry EncodedSize(int width, int height, const VideoCodecChoice& codec)
{
    EncodedGeometry g{width, height, 0, 0};
    if (codec.evenSize) {
        g.padRight = width % 2;
        g.padBottom = height % 2;
        g.width += g.padRight;
        g.height += g.padBottom;
    }
    return g;
}

// An empty name, as for GIF, means the container gets no audio stream.
std::string AudioEncoderFor(RecordContainer container)
{
    switch (container) {
    case RecordContainer::Mp4:
        return "aac";
    case RecordContainer::WebM:
    case RecordContainer::Mkv:
        return "libopus";
    case RecordContainer::Gif:
        break;
    }
    return {};
}

// Region and Area both send the rectangle as left,top,width,height. For example, a rect at 100,50
// that is 640 by 480 gives "--region 100,50,640,480". Monitor sends its index, and the other
// sources send a bare flag.
std::vector<std::string> RecordArguments(const RecordRequest& r)
{
    std::vector<std::string> a;
    switch (r.source) {
    case RecordSource::Desktop:
        a = {"--desktop"};
        break;
    case RecordSource::Monitor:
        a = {"--monitor", std::to_string(r.monitor)};
        break;
    case RecordSource::ActiveWindow:
        a = {"--active-window"};
        break;
    case RecordSource::Region:
    case RecordSource::Area:
        a = {"--region", std::to_string(r.rect.Left) + "," + std::to_string(r.rect.Top) + "," +
                             std::to_string(r.rect.Width()) + "," + std::to_string(r.rect.Height())};
        break;
    }
    a.insert(a.end(), {"--fps", std::to_string(r.fps)});
    if (r.duration > 0) {
        char text[32];
        // %g prints the shortest form with six significant digits: 2.5 gives "2.5" and 10.0 gives
        // "10".
        std::snprintf(text, sizeof text, "%g", r.duration);
        a.insert(a.end(), {"--duration", text});
    }
    // Indexed by the enum's order (None, Mic, Desktop, Both); the empty first entry is never sent,
    // because None adds no flag.
    const char* audio[] = {"", "mic", "desktop", "both"};
    if (r.audio != RecordAudio::None)
        a.insert(a.end(), {"--audio", audio[int(r.audio)]});
    if (r.cursor)
        a.push_back("--cursor");
    if (r.clicks)
        a.push_back("--clicks");
    // Same order as RecordQuality: Small 0, Balanced 1, Lossless 2.
    const char* quality[] = {"small", "balanced", "lossless"};
    a.insert(a.end(), {"--quality", quality[int(r.quality)], "-o", r.output});
    return a;
}

// "clip.mp4" becomes "clip.recording.mp4" and "anim.GIF" becomes "anim.recording.mkv"; a name
// without an extension becomes "name.recording".
std::string RecordingTempPath(const std::string& path)
{
    std::filesystem::path p(path);
    std::filesystem::path ext = p.extension();
    // A GIF grows as lossless MKV first; the extension tells players what it is.
    if (Lower(ext.string()) == ".gif")
        ext = ".mkv";
    // With no argument, replace_extension removes the extension, and the (possibly swapped) one is
    // appended after ".recording".
    p.replace_extension();
    return p.string() + ".recording" + ext.string();
}

} // namespace orv
