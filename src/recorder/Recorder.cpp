// SPDX-License-Identifier: MIT
#include "recorder/Recorder.h"
#include "base/Messages.h"

#include "capture/CursorBlend.h"
#include "record/FramePacer.h"
#include "record/FrameQueue.h"
#include "recorder/SoundCapture.h"
#include "recorder/VideoFile.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {

namespace {

struct Frame {
    std::vector<uint8_t> pixels;
    int64_t pts = 0;
};

// Frame buffers go back and forth instead of being allocated anew: a fresh
// 8 MB buffer costs two thousand page faults.
class BufferPool {
public:
    explicit BufferPool(size_t bytes) : bytes_(bytes) {}
    std::vector<uint8_t> Take()
    {
        std::lock_guard lock(mutex_);
        if (free_.empty())
            return std::vector<uint8_t>(bytes_);
        std::vector<uint8_t> b = std::move(free_.back());
        free_.pop_back();
        return b;
    }
    void Give(std::vector<uint8_t> b)
    {
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(b));
    }

private:
    size_t bytes_;
    std::mutex mutex_;
    std::vector<std::vector<uint8_t>> free_;
};

void Report(const RecordRequest& request, const std::string& line)
{
    if (request.report)
        request.report(line.c_str());
}

} // namespace

RecordResult RecordScreen(IScreen& screen, const RecordRequest& request)
{
    const TRect& rect = request.rect;
    const int width = rect.Width(), height = rect.Height();
    const RecordContainer container = ContainerForPath(request.output);
    const VideoCodecChoice codec = VideoCodecFor(container, request.quality);
    const EncodedGeometry geometry = EncodedSize(width, height, codec);
    const std::string temp = RecordingTempPath(request.output);
    // A file size limit must end the recording with a message, not the process.
    std::signal(SIGXFSZ, SIG_IGN);

    RecordResult result;
    std::unique_ptr<VideoFile> file;
    const std::string soundEncoder = AudioEncoderFor(container);
    std::unique_ptr<SoundCapture> sound;
    if (request.audio != RecordAudio::None) {
        if (soundEncoder.empty())
            throw Error(_("A GIF has no sound; record to .mp4, .webm or .mkv for sound"));
        sound = std::make_unique<SoundCapture>(request.audio);
    }
    std::atomic<VideoFile*> ready{nullptr};
    const size_t stride = size_t(geometry.width) * 4;
    BufferPool pool(stride * size_t(geometry.height));
    // A few frames of slack: enough for the encoder's start and hiccups, little memory.
    FrameQueue<Frame> queue(8);
    std::atomic<bool> failed{false};
    std::string failure;
    bool diskFull = false;
    int64_t written = 0;

    std::atomic<bool> openFailed{false};
    // The encoder starts (x264 and libvpx take a while) as the first frames are grabbed.
    std::thread encoder([&] {
        try {
            file = std::make_unique<VideoFile>(temp, container, codec, geometry.width, geometry.height, request.fps,
                                               geometry.Note(width, height));
            if (sound)
                file->AddSound(soundEncoder, SoundCapture::kSoundRate, SoundCapture::kChannels);
            file->Start();
            ready = file.get();
        } catch (const std::exception& e) {
            failure = e.what();
            openFailed = true;
            failed = true;
        }
        while (std::optional<Frame> frame = queue.Pop()) {
            if (!failed) {
                try {
                    file->Write(frame->pixels.data(), ptrdiff_t(stride), frame->pts);
                    ++written;
                } catch (const DiskFullError& e) {
                    failure = e.what();
                    diskFull = true;
                    failed = true;
                } catch (const std::exception& e) {
                    failure = e.what();
                    failed = true;
                }
            }
            pool.Give(std::move(frame->pixels));
        }
    });

    std::atomic<bool> soundDone{false};
    std::string soundProblem;
    int64_t start = 0;
    std::atomic<bool> started{false};
    // Sound blocks are placed by their moment against the pictures' start;
    // what comes before the file is open waits in memory.
    std::thread soundThread;
    if (sound)
        soundThread = std::thread([&] {
            std::vector<float> block;
            std::vector<std::pair<std::vector<float>, int64_t>> early;
            std::optional<int64_t> soundOrigin;
            int64_t soundCount = 0;
            while (!soundDone) {
                int64_t at = 0;
                if (!sound->Read(block, at)) {
                    soundProblem = _("The sound server went away: the rest of the recording has no sound");
                    return;
                }
                if (!started)
                    continue;
                // The first block fixes the sound's place; after it the samples are
                // counted, as each block's own moment jitters with the server's bursts.
                if (!soundOrigin)
                    soundOrigin = (at - start) * SoundCapture::kSoundRate / 1'000'000'000;
                int64_t first = *soundOrigin + soundCount;
                soundCount += int64_t(block.size() / SoundCapture::kChannels);
                std::vector<float> samples = block;
                if (first < 0) {
                    // Taken before the first picture: cut to the start.
                    const size_t cut = std::min(samples.size(), size_t(-first) * SoundCapture::kChannels);
                    samples.erase(samples.begin(), samples.begin() + ptrdiff_t(cut));
                    first = 0;
                }
                VideoFile* f = ready;
                if (!f) {
                    early.emplace_back(std::move(samples), first);
                    continue;
                }
                try {
                    for (auto& [s, at0] : early)
                        f->WriteSound(s.data(), int(s.size() / SoundCapture::kChannels), at0);
                    early.clear();
                    f->WriteSound(samples.data(), int(samples.size() / SoundCapture::kChannels), first);
                } catch (const std::exception& e) {
                    soundProblem = e.what();
                    return;
                }
            }
        });

    TBitmap grab(width, height, PixelFormat::pf32bit);
    screen.PrepareGrab(grab);
    std::vector<uint8_t> previous(grab.ImageSize());
    std::optional<TPoint> previousCursor;
    bool havePrevious = false;
    start = MonotonicNs();
    started = true;
    FramePacer pacer(request.fps, start);
    const int64_t lastSlot = request.duration > 0 ? int64_t(request.duration * request.fps + 0.5) - 1 : INT64_MAX;
    int64_t slot = -1, skipped = 0, queued = -1;
    int64_t skippedTotal = 0;
    double jitterMax = 0, jitterSum = 0;
    int64_t grabs = 0;
    auto enqueue = [&](const uint8_t* rows, int64_t pts) {
        Frame f{pool.Take(), pts};
        uint8_t* out = f.pixels.data();
        for (int y = 0; y < height; ++y)
            std::memcpy(out + size_t(y) * stride, rows + size_t(y) * grab.Stride(), size_t(width) * 4);
        if (request.cursor)
            if (std::optional<CursorImage> cursor = screen.Cursor())
                BlendCursor(PixelRows{out, ptrdiff_t(stride), 4}, rect, *cursor);
        // The padding repeats the edge: black there would bleed into the
        // edge's colours through the shared chroma samples.
        if (geometry.padRight)
            for (int y = 0; y < height; ++y)
                std::memcpy(out + size_t(y) * stride + size_t(width) * 4, out + size_t(y) * stride + size_t(width - 1) * 4, 4);
        if (geometry.padBottom)
            std::memcpy(out + size_t(height) * stride, out + size_t(height - 1) * stride, stride);
        if (!queue.Push(std::move(f)))
            return false;
        queued = pts;
        return true;
    };
    while (!failed && !(request.stop && *request.stop)) {
        slot = pacer.NextSlot(MonotonicNs(), slot, skipped);
        if (slot > lastSlot)
            break;
        skippedTotal += skipped;
        SleepUntil(pacer.Due(slot));
        const double late = double(MonotonicNs() - pacer.Due(slot)) / 1e6;
        jitterMax = std::max(jitterMax, late);
        jitterSum += late;
        ++grabs;
        if (slot == 0)
            result.firstFrameMs = double(MonotonicNs() - (request.startedNs ? request.startedNs : start)) / 1e6;
        screen.CopyRect(rect.Left, rect.Top, grab);
        std::optional<TPoint> cursorAt;
        if (request.cursor)
            cursorAt = screen.CursorPos();
        // An unchanged screen (and pointer) is a duplicate: the previous frame
        // stands in the file until the next change.
        if (havePrevious && cursorAt == previousCursor &&
            std::memcmp(previous.data(), grab.Bits(), previous.size()) == 0) {
            // A still screen still gets a frame a second, so that the file
            // grows (MP4 fragments, MKV clusters) and a crash keeps the time.
            if (slot - queued < request.fps) {
                ++result.duplicates;
                continue;
            }
        }
        std::memcpy(previous.data(), grab.Bits(), previous.size());
        previousCursor = cursorAt;
        havePrevious = true;
        enqueue(grab.Bits(), slot);
    }
    // The last picture stands until the end: a still ending keeps its length.
    if (havePrevious && !failed && slot > 0 && queued < std::min(slot, lastSlot) && queued >= 0) {
        const int64_t end = std::min(slot, lastSlot);
        if (end > queued)
            enqueue(previous.data(), end);
    }
    queue.Close();
    encoder.join();
    soundDone = true;
    if (soundThread.joinable())
        soundThread.join();
    if (!soundProblem.empty())
        Report(request, soundProblem);
    result.seconds = double(MonotonicNs() - start) / 1e9;
    result.dropped = queue.Dropped() + skippedTotal;
    result.frames = written;
    result.jitterMaxMs = jitterMax;
    result.jitterMeanMs = grabs ? jitterSum / double(grabs) : 0;
    result.diskFull = diskFull;
    result.message = failure;
    if (openFailed)
        throw Error(failure);

    // Finish the file; a full disk may refuse the trailer, and then the file
    // stays as it is, readable up to its last cluster or fragment.
    try {
        file->Finish();
    } catch (const DiskFullError& e) {
        result.diskFull = true;
        if (result.message.empty())
            result.message = e.what();
    }
    file.reset();
    std::error_code ec;
    if (container == RecordContainer::Mp4 && !result.diskFull) {
        const std::string plain = temp + ".faststart.mp4";
        try {
            RemuxFaststart(temp, plain);
            std::filesystem::rename(plain, request.output);
            std::filesystem::remove(temp, ec);
            return result;
        } catch (const std::exception& e) {
            // The fragmented file plays as it is.
            std::filesystem::remove(plain, ec);
            Report(request, Compose(_("could not move the index to the front: %1"), {e.what()}));
        }
    }
    if (container == RecordContainer::Gif && !result.diskFull) {
        Report(request, _("making the GIF"));
        const std::string gifTemp = temp + ".gif";
        try {
            MakeGif(temp, gifTemp, request.quality);
            std::filesystem::rename(gifTemp, request.output);
            std::filesystem::remove(temp, ec);
            return result;
        } catch (const std::exception& e) {
            std::filesystem::remove(gifTemp, ec);
            throw Error(Compose(_("%1; the frames are kept in \"%2\""), { std::string(e.what()), temp }));
        }
    }
    if (container == RecordContainer::Gif) {
        if (result.message.empty())
            result.message = "The disk is full";
        result.message += "; the frames are kept in \"" + temp + "\"";
        return result;
    }
    std::filesystem::rename(temp, request.output, ec);
    if (ec)
        throw Error(Compose(
            _("Cannot name the recording \"%1\": %2; it is kept as \"%3\""), { request.output, ec.message(), temp }));
    return result;
}

} // namespace orv
