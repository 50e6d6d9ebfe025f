// SPDX-License-Identifier: MIT
// The compressing stream and the save pass that rewrites a file through it.
#include "video/Avi.h"

#include "video/VideoCodecs.h"
#include "video/Wave.h"

#include <algorithm>
#include <cstdlib>

namespace orv::avi {

namespace {

// SetFormat must be called first to open the encoder; each Write then turns one DIB into one
// compressed sample on target_. The target and the codec are held by reference, so both must
// outlive this object.
class CompressedStream final : public IWriteStream {
public:
    CompressedStream(Stream& target, IVideoCompressor& codec, const CompressOptions& options)
        : target_(target), codec_(codec), options_(options)
    {
    }

    HResult SetFormat(int64_t position, std::span<const uint8_t> format) override
    {
        if (!BitmapInfoHeader::Parse(format, input_))
            return kErrBadFormat;
        if (!codec_.Query(input_))
            return kErrBadFormat;
        try {
            // Without the key-frame flag the encoder is given the largest int as its interval, so
            // it is asked for no periodic key frames.
            int every = (options_.dwFlags & kCompressKeyFrames) ? int(options_.dwKeyFrameEvery) : 0x7FFFFFFF;
            encoder_ = codec_.Open(input_, format, int(options_.dwQuality), every);
        } catch (const std::exception&) {
            return kErrCompressor;
        }
        // The target stream records the encoder's output format, not the input format given here.
        return target_.SetFormat(position, encoder_->OutputFormat());
    }

    HResult Write(int64_t position, std::span<const uint8_t> data, uint32_t) override
    {
        if (!encoder_)
            return kErrBadFormat;
        int height = std::abs(input_.biHeight);
        ptrdiff_t stride = ptrdiff_t(DibStride(input_.biWidth, input_.biBitCount));
        // For example, a 3-pixel-wide 24-bit frame has a 12-byte stride, so a height of 2 needs at
        // least 24 bytes.
        if (data.size() < size_t(stride) * size_t(height))
            return kErrBadSize;
        // DIB rows run bottom-up unless the height is negative.
        const uint8_t* top = data.data();
        // For a bottom-up frame, top points at the last row in memory and the stride turns
        // negative, so the encoder always steps down from the top row.
        if (input_.biHeight > 0) {
            top += (height - 1) * stride;
            stride = -stride;
        }
        bool every = options_.dwFlags & kCompressKeyFrames;
        uint32_t n = options_.dwKeyFrameEvery;
        // The first frame is always forced. With the key-frame flag and n = 5, frames 0, 5 and 10
        // are forced; n of 0 or 1 forces every frame. The flags passed to Write are ignored, and
        // the written flag comes from the encoder's isKey.
        bool forceKey = frames_ == 0 || (every && (n <= 1 || frames_ % n == 0));
        std::span<const uint8_t> out;
        bool isKey = false;
        try {
            out = encoder_->Encode(top, stride, forceKey, isKey);
        } catch (const std::exception&) {
            return kErrCompressor;
        }
        // Only frames that encoded are counted, so a failed frame does not shift the key-frame
        // rhythm.
        ++frames_;
        return target_.Write(position, out, isKey ? kIfKeyFrame : 0);
    }

private:
    Stream& target_;
    IVideoCompressor& codec_;
    CompressOptions options_;
    BitmapInfoHeader input_;
    std::unique_ptr<IVideoEncoder> encoder_;
    int64_t frames_ = 0;
};

} // namespace

// Looks the codec up by handler only; whether it accepts the frames is checked later, in
// SetFormat.
HResult MakeCompressedStream(Stream& target, const CompressOptions& options, std::unique_ptr<IWriteStream>& out)
{
    out.reset();
    IVideoCompressor* codec = FindCompressor(options.fccHandler);
    if (!codec)
        return kErrNoCompressor;
    out = std::make_unique<CompressedStream>(target, *codec, options);
    return kOk;
}

StreamInfo AudioStreamInfo(const WaveFile& wave)
{
    StreamInfo s;
    s.fccType = kAuds;
    // Rate over scale gives blocks per second. For 16-bit stereo at 44100 Hz, blockAlign is 4 and
    // avgBytesPerSec is 176400, which gives 44100 blocks per second of 4 bytes each.
    s.dwScale = wave.blockAlign;
    s.dwRate = wave.avgBytesPerSec;
    s.dwSampleSize = wave.blockAlign;
    s.dwLength = wave.Blocks();
    s.dwQuality = 0xFFFFFFFF; // the codec's default
    return s;
}

HResult SaveV(const std::string& path, const SaveCallback& callback, const FileReader& source,
              const CompressOptions* videoOptions, const WaveFile* audio)
{
    const FileReader::StreamData* video = source.Find(kVids);
    if (!video)
        return kErrNoData;
    std::unique_ptr<FileWriter> file;
    // Every early return below drops the writer before Close, so a failed or stopped save leaves
    // no file at path.
    if (HResult r = FileWriter::Open(path, file))
        return r;
    StreamInfo vi = video->info;
    if (videoOptions) {
        vi.fccHandler = videoOptions->fccHandler;
        vi.dwQuality = videoOptions->dwQuality;
    }
    Stream* videoStream = nullptr;
    // The video stream is created first, so it is stream 0, and the audio, when given, is stream
    // 1.
    if (HResult r = file->CreateStream(vi, videoStream))
        return r;
    std::unique_ptr<IWriteStream> compressed;
    if (videoOptions) {
        if (HResult r = MakeCompressedStream(*videoStream, *videoOptions, compressed))
            return r;
    }
    IWriteStream& out = compressed ? *compressed : static_cast<IWriteStream&>(*videoStream);
    // Through a compressor this is the input format of the frames; without one, the source's
    // format is copied as is.
    if (HResult r = out.SetFormat(0, video->format))
        return r;
    Stream* audioStream = nullptr;
    if (audio) {
        if (HResult r = file->CreateStream(AudioStreamInfo(*audio), audioStream))
            return r;
        if (HResult r = audioStream->SetFormat(0, audio->format))
            return r;
    }
    auto report = [&](int percent) { return callback ? callback(percent) : kOk; };
    if (HResult r = report(0))
        return r;

    const size_t frames = video->samples.size();
    const uint64_t blocks = audio ? audio->Blocks() : 0;
    uint64_t audioDone = 0;
    // Writes the blocks from audioDone up to upTo as one sample, clamped to the wave's end. A
    // target at or below what is already written does nothing.
    auto writeAudio = [&](uint64_t upTo) -> HResult {
        upTo = std::min(upTo, blocks);
        if (upTo <= audioDone)
            return kOk;
        auto bytes = audio->data.subspan(audioDone * audio->blockAlign, (upTo - audioDone) * audio->blockAlign);
        if (HResult r = audioStream->Write(int64_t(audioDone), bytes, 0))
            return r;
        audioDone = upTo;
        return kOk;
    };
    int lastPercent = 0;
    for (size_t i = 0; i < frames; ++i) {
        if (audio) {
            // The sound for this frame's time goes just before it.
            uint64_t t = audio->BlocksIn(uint64_t(i + 1) * vi.dwScale, vi.dwRate);
            if (HResult r = writeAudio(t))
                return r;
        }
        const FileReader::Sample& s = video->samples[i];
        if (HResult r = out.Write(int64_t(i), s.data, s.flags))
            return r;
        // Reported only when the whole percentage changes, so with 300 frames every third frame
        // reports. With no frames the loop never runs and nothing divides by zero.
        int percent = int((i + 1) * 100 / frames);
        if (percent != lastPercent) {
            lastPercent = percent;
            if (HResult r = report(percent))
                return r;
        }
    }
    // Audio left after the last frame is written in pieces of BlocksIn(1, 1) blocks, at least one
    // block each, so every pass advances.
    while (audioDone < blocks)
        if (HResult r = writeAudio(audioDone + std::max<uint64_t>(audio->BlocksIn(1, 1), 1)))
            return r;
    return file->Close();
}

} // namespace orv::avi
