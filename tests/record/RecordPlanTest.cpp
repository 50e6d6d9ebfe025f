// SPDX-License-Identifier: MIT
#include "base/Error.h"
#include "record/FramePacer.h"
#include "record/FrameQueue.h"
#include "record/RecordPlan.h"

#include <gtest/gtest.h>

#include <thread>

namespace orv {
namespace {

TEST(RecordPlan, ContainerAndCodecByExtension)
{
    struct Case {
        const char* path;
        RecordQuality quality;
        RecordContainer container;
        const char* encoder;
        const char* pixels;
    } cases[] = {
        {"a.mp4", RecordQuality::Balanced, RecordContainer::Mp4, "libx264", "yuv420p"},
        {"a.MP4", RecordQuality::Lossless, RecordContainer::Mp4, "libx264", "yuv420p"},
        {"b.webm", RecordQuality::Small, RecordContainer::WebM, "libvpx-vp9", "yuv420p"},
        {"c.mkv", RecordQuality::Balanced, RecordContainer::Mkv, "libx264", "yuv420p"},
        {"c.mkv", RecordQuality::Lossless, RecordContainer::Mkv, "ffv1", "bgr0"},
        {"d.gif", RecordQuality::Balanced, RecordContainer::Gif, "ffv1", "bgr0"},
    };
    // The table covers case-insensitive extensions (a.MP4), lossless MP4 staying on libx264 with
    // yuv420p, lossless MKV switching to ffv1 with bgr0, and GIF using ffv1 with bgr0 even at
    // Balanced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ContainerForPath(c.path), c.container);
        VideoCodecChoice codec = VideoCodecFor(c.container, c.quality);
        EXPECT_EQ(codec.encoder, c.encoder);
        EXPECT_EQ(codec.pixelFormat, c.pixels);
    }
    // An unsupported extension and a bare name with no dot both throw.
    EXPECT_THROW(ContainerForPath("a.avi"), Error);
    EXPECT_THROW(ContainerForPath("mp4"), Error);
}

TEST(RecordPlan, PresetsGetSmallerWithSmallQuality)
{
    // Value of the crf or qp option as an integer, or -1 when the codec sets neither.
    auto crf = [](const VideoCodecChoice& c) {
        for (const auto& [k, v] : c.options)
            if (k == "crf" || k == "qp")
                return std::stoi(v);
        return -1;
    };
    for (RecordContainer container : {RecordContainer::Mp4, RecordContainer::WebM}) {
        const int small = crf(VideoCodecFor(container, RecordQuality::Small));
        const int balanced = crf(VideoCodecFor(container, RecordQuality::Balanced));
        // A higher crf value means stronger compression, so Small must be above Balanced, and
        // Balanced above zero.
        EXPECT_GT(small, balanced);
        EXPECT_GT(balanced, 0);
    }
    // Lossless MP4 uses a crf or qp of 0.
    EXPECT_EQ(crf(VideoCodecFor(RecordContainer::Mp4, RecordQuality::Lossless)), 0);
}

TEST(RecordPlan, OddSizesArePaddedForSubsampledCodecsOnly)
{
    const VideoCodecChoice h264 = VideoCodecFor(RecordContainer::Mp4, RecordQuality::Balanced);
    struct Case {
        int w, h, ew, eh;
    } cases[] = {{640, 480, 640, 480}, {641, 480, 642, 480}, {640, 481, 640, 482}, {1, 1, 2, 2}};
    for (const Case& c : cases) {
        EncodedGeometry g = EncodedSize(c.w, c.h, h264);
        EXPECT_EQ(g.width, c.ew);
        EXPECT_EQ(g.height, c.eh);
        // Padded holds only when a dimension changed, and only then is there a note to report.
        EXPECT_EQ(g.Padded(), c.w != c.ew || c.h != c.eh);
        EXPECT_EQ(g.Note(c.w, c.h).empty(), !g.Padded());
    }
    // The intermediate codec takes odd sizes as they are.
    EncodedGeometry exact = EncodedSize(641, 481, IntermediateCodec());
    EXPECT_EQ(exact.width, 641);
    EXPECT_EQ(exact.height, 481);
    EXPECT_EQ(EncodedSize(641, 481, h264).Note(641, 481),
              "recorded 641x481, padded to 642x482 by repeating the last column and row");
}

TEST(RecordPlan, TempNameKeepsAPlayableExtension)
{
    // ".recording" is inserted before the extension, so the temporary file keeps its extension.
    EXPECT_EQ(RecordingTempPath("/x/clip.mp4"), "/x/clip.recording.mp4");
    EXPECT_EQ(RecordingTempPath("clip.webm"), "clip.recording.webm");
    // A GIF target is recorded to an MKV temporary file.
    EXPECT_EQ(RecordingTempPath("/x/anim.gif"), "/x/anim.recording.mkv");
}

TEST(RecordPlan, TextOptions)
{
    EXPECT_EQ(QualityFromText("small"), RecordQuality::Small);
    EXPECT_EQ(AudioFromText("both"), RecordAudio::Both);
    EXPECT_THROW(QualityFromText("best"), Error);
    EXPECT_THROW(AudioFromText("line"), Error);
}

TEST(RecordPlan, ArgumentsForTheRecorderProcess)
{
    RecordRequest r;
    r.output = "/v/a b.mp4";
    // A default request records the desktop at 30 fps with the cursor at balanced quality; there
    // is no duration or audio argument.
    EXPECT_EQ(RecordArguments(r), (std::vector<std::string>{"--desktop", "--fps", "30", "--cursor", "--quality",
                                                           "balanced", "-o", "/v/a b.mp4"}));
    r.source = RecordSource::Region;
    // The rectangle is passed as left, top, width, height: 330 - 10 gives 320 and 260 - 20 gives
    // 240.
    r.rect = TRect{10, 20, 330, 260};
    r.fps = 15;
    r.duration = 2.5;
    r.audio = RecordAudio::Both;
    // With the cursor off, --cursor is left out; duration and audio now appear as options.
    r.cursor = false;
    r.quality = RecordQuality::Lossless;
    r.output = "x.mkv";
    EXPECT_EQ(RecordArguments(r),
              (std::vector<std::string>{"--region", "10,20,320,240", "--fps", "15", "--duration", "2.5", "--audio",
                                        "both", "--quality", "lossless", "-o", "x.mkv"}));
    // A monitor source is given as --monitor followed by its index.
    r.source = RecordSource::Monitor;
    r.monitor = 1;
    EXPECT_EQ(RecordArguments(r)[0], "--monitor");
    EXPECT_EQ(RecordArguments(r)[1], "1");
}

TEST(FramePacer, GridDoesNotDriftAndLateGrabsSkipSlots)
{
    const int64_t start = 1'000'000'000;
    // A 30 frames-per-second grid of slots starting at the given nanosecond time.
    FramePacer pacer(30, start);
    // 30 Hz does not divide a second in whole nanoseconds: slot 30 is still exactly a second on.
    EXPECT_EQ(pacer.Due(30), start + 1'000'000'000);
    // Slot 3000 is exactly 100 seconds on, so Due adds no accumulated rounding error.
    EXPECT_EQ(pacer.Due(3000), start + 100'000'000'000);
    int64_t skipped = -1;
    // On time, or a little late: the next slot.
    EXPECT_EQ(pacer.NextSlot(start, -1, skipped), 0);
    EXPECT_EQ(skipped, 0);
    // 10 ms past slot 5's due time, with 4 before it: slot 5, nothing skipped, since a slot lasts
    // about 33.3 ms.
    EXPECT_EQ(pacer.NextSlot(pacer.Due(5) + 10'000'000, 4, skipped), 5);
    EXPECT_EQ(skipped, 0);
    // Far behind (the grab of slot 4 took 100 ms): slots 5 to 6 are given up for the nearest.
    EXPECT_EQ(pacer.NextSlot(pacer.Due(7) + 1'000'000, 4, skipped), 7);
    EXPECT_EQ(skipped, 2);
    // 30 ms past slot 7 is within about 3.3 ms of slot 8's time, so 8 is nearest and 5, 6 and 7
    // are skipped.
    EXPECT_EQ(pacer.NextSlot(pacer.Due(7) + 30'000'000, 4, skipped), 8);
    EXPECT_EQ(skipped, 3);
    // SlotAt rounds down: a time before the start is slot -1, and a nanosecond before a slot is
    // due still counts as the slot before.
    EXPECT_EQ(pacer.SlotAt(start - 1), -1);
    EXPECT_EQ(pacer.SlotAt(pacer.Due(9)), 9);
    EXPECT_EQ(pacer.SlotAt(pacer.Due(9) - 1), 8);
}

TEST(FrameQueue, RefusesAndCountsWhenFullAndDrainsAfterClose)
{
    // Room for two frames.
    FrameQueue<int> queue(2);
    EXPECT_TRUE(queue.Push(1));
    EXPECT_TRUE(queue.Push(2));
    // The queue is full, so the third frame is refused and counted as dropped.
    EXPECT_FALSE(queue.Push(3));
    EXPECT_EQ(queue.Dropped(), 1);
    EXPECT_EQ(queue.Pop(), 1);
    EXPECT_TRUE(queue.Push(4));
    queue.Close();
    // After Close, pushes are refused and counted as dropped too, but frames already queued still
    // pop.
    EXPECT_FALSE(queue.Push(5));
    EXPECT_EQ(queue.Dropped(), 2);
    EXPECT_EQ(queue.Pop(), 2);
    EXPECT_EQ(queue.Pop(), 4);
    // Closed and empty: Pop returns nullopt.
    EXPECT_EQ(queue.Pop(), std::nullopt);
}

TEST(FrameQueue, SlowConsumerLosesFramesNotOrder)
{
    FrameQueue<int> queue(3);
    std::vector<int> got;
    // Sleeps 200 microseconds per frame, so it falls behind the producer and frames get refused.
    std::thread consumer([&] {
        while (auto v = queue.Pop()) {
            got.push_back(*v);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    int pushed = 0;
    for (int i = 0; i < 200; ++i)
        pushed += queue.Push(i);
    queue.Close();
    consumer.join();
    EXPECT_EQ(int(got.size()), pushed);
    // Every frame is either delivered or counted as dropped.
    EXPECT_EQ(pushed + queue.Dropped(), 200);
    // Frames that get through keep their order.
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
}

} // namespace
} // namespace orv
