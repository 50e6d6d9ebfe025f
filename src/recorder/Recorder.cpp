// SPDX-License-Identifier: MIT
#include "recorder/Recorder.h"
#include "base/Memory.h"
#include "base/Messages.h"

#include "base/ProgramModule.h"
#include "capture/CursorBlend.h"
#include "record/ClickHighlights.h"
#include "record/FramePacer.h"
#include "record/FrameQueue.h"
#include "record/Yuv420.h"
#include "recorder/SoundCapture.h"
#include "recorder/VideoFile.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {

namespace {

struct Frame {
    PageBuffer pixels;
    int64_t pts = 0;
};

// Frame buffers go back and forth instead of being allocated anew.
class BufferPool {
public:
    explicit BufferPool(size_t bytes) : bytes_(bytes) {}
    PageBuffer Take()
    {
        std::lock_guard lock(mutex_);
        if (free_.empty())
            return PageBuffer(bytes_);
        PageBuffer b = std::move(free_.back());
        free_.pop_back();
        return b;
    }
    void Give(PageBuffer b)
    {
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(b));
    }

private:
    size_t bytes_;
    std::mutex mutex_;
    std::vector<PageBuffer> free_;
};

// Feeds the buttons of this grab to the click rings; true while one shows.
bool WatchClicks(IScreen& screen, ClickHighlights& clicks, int64_t ns)
{
    TPoint at;
    const uint32_t buttons = screen.PointerButtons(at);
    clicks.Observe(ns, at, buttons);
    return clicks.Visible(ns);
}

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
        using OpenSound = SoundCapture* (*)(RecordAudio);
        sound.reset(ProgramModuleFunction<OpenSound>("orvandel-sound.so", "orv_open_sound")(request.audio));
    }
    std::atomic<VideoFile*> ready{nullptr};
    const size_t stride = size_t(geometry.width) * 4;
    // The grab thread converts to what H.264 and VP9 take: a queued frame is
    // then less than half the size, and the encoder's thread has less to do.
    const bool yuv = codec.pixelFormat == "yuv420p";
    const size_t frameBytes = yuv ? Yuv420Bytes(geometry.width, geometry.height) : stride * size_t(geometry.height);
    BufferPool pool(frameBytes);
    // Slack for the encoder's start (its libraries load as the first frames
    // are grabbed) and its hiccups, in a bounded amount of memory.
    constexpr size_t kQueueBytes = 64u << 20;
    FrameQueue<Frame> queue(std::clamp<size_t>(kQueueBytes / frameBytes, 8, 120));
    std::atomic<bool> failed{false};
    std::string failure;
    bool diskFull = false;
    int64_t written = 0;

    std::atomic<bool> openFailed{false};
    const Encoders* encoders = nullptr;
    std::thread encoder;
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
            // The sample the file expects next; -1 before the first block.
            int64_t next = -1;
            // Each block's moment jitters by a few milliseconds: within this the
            // samples just follow on, past it (a pause of the server, the sound
            // card's clock drifting) the sound is put back in its place, a gap
            // filled with silence and an overlap dropped.
            constexpr int64_t kSlack = SoundCapture::kSoundRate / 50;
            while (!soundDone) {
                int64_t at = 0;
                if (!sound->Read(block, at)) {
                    soundProblem = _("The sound server went away: the rest of the recording has no sound");
                    return;
                }
                if (!started)
                    continue;
                int64_t first = (at - start) * SoundCapture::kSoundRate / 1'000'000'000;
                if (next >= 0 && std::abs(first - next) <= kSlack)
                    first = next;
                std::vector<float> samples = block;
                // Taken before the first picture, or already in the file: cut.
                const int64_t from = std::max<int64_t>(0, next);
                if (first < from) {
                    const size_t cut = std::min(samples.size(), size_t(from - first) * SoundCapture::kChannels);
                    samples.erase(samples.begin(), samples.begin() + ptrdiff_t(cut));
                    first = from;
                }
                if (samples.empty())
                    continue;
                next = first + int64_t(samples.size() / SoundCapture::kChannels);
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

    // An error while grabbing ends both threads before they go out of scope,
    // rather than the process.
    struct Joiner {
        std::function<void()> end;
        ~Joiner() { end(); }
    } joiner{[&] {
        queue.Close();
        soundDone = true;
        if (encoder.joinable())
            encoder.join();
        if (soundThread.joinable())
            soundThread.join();
    }};

    TBitmap grab(width, height, PixelFormat::pf32bit);
    screen.PrepareGrab(grab);
    // Made in one call, as the grab is: a zeroed vector faults in page by
    // page, which on these machines delays the first frame by 30 ms.
    TBitmap previous(width, height, PixelFormat::pf32bit);
    std::optional<TPoint> previousCursor;
    bool havePrevious = false;
    start = MonotonicNs();
    started = true;
    // The encoder loads and starts (FFmpeg's libraries, x264 and libvpx take a
    // while) as the first frames are grabbed; only now, as loading keeps a
    // core busy that the grab's own preparation needs on a busy machine.
    encoder = std::thread([&] {
        try {
            encoders = ProgramModuleFunction<const Encoders* (*)()>("orvandel-encode.so", "orv_encoders")();
            file = encoders->open(temp, container, codec, geometry.width, geometry.height, request.fps,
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
                    if (yuv)
                        file->WriteYuv420(frame->pixels.data(), frame->pts);
                    else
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

    FramePacer pacer(request.fps, start);
    const int64_t lastSlot = request.duration > 0 ? int64_t(request.duration * request.fps + 0.5) - 1 : INT64_MAX;
    int64_t slot = -1, skipped = 0, queued = -1;
    int64_t skippedTotal = 0;
    double jitterMax = 0, jitterSum = 0;
    int64_t grabs = 0;
    ClickHighlights clicks;
    bool clicksShown = false; // in the last frame queued
    // `rows` are the recorded rectangle's, `rowStride` apart; the cursor and
    // the clicks are drawn into them.
    auto enqueue = [&](uint8_t* rows, ptrdiff_t rowStride, int64_t pts) {
        Frame f{pool.Take(), pts};
        uint8_t* out = f.pixels.data();
        if (request.cursor)
            if (std::optional<CursorImage> cursor = screen.Cursor())
                BlendCursor(PixelRows{rows, rowStride, 4}, rect, *cursor);
        if (request.clicks)
            clicks.Draw(rows, rowStride, rect, pacer.Due(pts));
        if (yuv) {
            BgrxToYuv420(rows, rowStride, width, height, geometry.width, geometry.height, out);
        } else {
            for (int y = 0; y < height; ++y)
                std::memcpy(out + size_t(y) * stride, rows + size_t(y) * size_t(rowStride), size_t(width) * 4);
            // The padding repeats the edge: black there would bleed into the
            // edge's colours through the shared chroma samples.
            if (geometry.padRight)
                for (int y = 0; y < height; ++y)
                    std::memcpy(out + size_t(y) * stride + size_t(width) * 4,
                                out + size_t(y) * stride + size_t(width - 1) * 4, 4);
            if (geometry.padBottom)
                std::memcpy(out + size_t(height) * stride, out + size_t(height - 1) * stride, stride);
        }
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
        // The first grab, whichever slot it is for: on a busy machine the first
        // slots may already have passed.
        if (grabs == 1)
            result.firstFrameMs = double(MonotonicNs() - (request.startedNs ? request.startedNs : start)) / 1e6;
        screen.CopyRect(rect.Left, rect.Top, grab);
        std::optional<TPoint> cursorAt;
        if (request.cursor)
            cursorAt = screen.CursorPos();
        // A ring coming, fading or going changes the frame too.
        const bool ringShown = request.clicks && WatchClicks(screen, clicks, pacer.Due(slot));
        const bool ringChanged = ringShown || clicksShown;
        clicksShown = ringShown;
        // An unchanged screen (and pointer) is a duplicate: the previous frame
        // stands in the file until the next change.
        if (havePrevious && !ringChanged && cursorAt == previousCursor &&
            std::memcmp(previous.Bits(), grab.Bits(), previous.ImageSize()) == 0) {
            // A still screen still gets a frame a second, so that the file
            // grows (MP4 fragments, MKV clusters) and a crash keeps the time.
            if (slot - queued < request.fps) {
                ++result.duplicates;
                continue;
            }
        }
        std::memcpy(previous.Bits(), grab.Bits(), previous.ImageSize());
        previousCursor = cursorAt;
        havePrevious = true;
        enqueue(grab.Bits(), ptrdiff_t(grab.Stride()), slot);
    }
    // The last picture stands until the end: a still ending keeps its length.
    if (havePrevious && !failed && slot > 0 && queued < std::min(slot, lastSlot) && queued >= 0) {
        const int64_t end = std::min(slot, lastSlot);
        if (end > queued)
            enqueue(previous.Bits(), ptrdiff_t(previous.Stride()), end);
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
            encoders->remuxFaststart(temp, plain);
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
            const int64_t making = MonotonicNs();
            encoders->makeGif(temp, gifTemp, request.quality);
            std::filesystem::rename(gifTemp, request.output);
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.2f", double(MonotonicNs() - making) / 1e9);
            Report(request, Compose(_("made the GIF in %1 s"), { seconds }));
            // The benchmark compares the GIF with the frames it was made from.
            if (std::getenv("ORV_KEEP_GIF_FRAMES"))
                std::filesystem::rename(temp, request.output + ".frames.mkv", ec);
            else
                std::filesystem::remove(temp, ec);
            return result;
        } catch (const std::exception& e) {
            std::filesystem::remove(gifTemp, ec);
            throw Error(Compose(_("%1; the frames are kept in \"%2\""), { std::string(e.what()), temp }));
        }
    }
    if (container == RecordContainer::Gif) {
        if (result.message.empty())
            result.message = _("The disk is full");
        result.message = Compose(_("%1; the frames are kept in \"%2\""), { result.message, temp });
        return result;
    }
    std::filesystem::rename(temp, request.output, ec);
    if (ec)
        throw Error(Compose(
            _("Cannot name the recording \"%1\": %2; it is kept as \"%3\""), { request.output, ec.message(), temp }));
    return result;
}

} // namespace orv
