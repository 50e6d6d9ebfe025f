// SPDX-License-Identifier: MIT
#include "slideshow/AviWriter_2.h"

#include "video/Avi.h"
#include "slideshow/Slideshow.h"
#include "support/AviSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

// A picture whose every pixel tells where it came from.
TBitmap Coded(int w, int h)
{
    // Each pixel gets red x*5, green y*7 and blue 100 + (x xor y), each cut to 8 bits, so
    // neighbouring pixels differ and an exact comparison catches any shift or wrong source pixel;
    // for example (3, 2) gives RGB(15, 14, 101).
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, RGB(uint8_t(x * 5), uint8_t(y * 7), uint8_t(100 + (x ^ y))));
    return b;
}

// Soft colour ramps, fair to lossy codecs.
TBitmap Smooth(int w, int h)
{
    // Each channel rises linearly across the picture and is scaled to 0..255 by the picture's own
    // size; for example at x = 32 in a 64-wide picture red is 32*255/64 = 127.
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, RGB(uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x + y) * 255 / (w + h))));
    return b;
}

// The frame a picture should give, worked out pixel by pixel: nearest-pixel
// stretching, or centring on black.
TBitmap Expected(const TBitmap& picture, int w, int h, bool stretch)
{
    TBitmap expected(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // When stretching, integer division picks the nearest lower source pixel: an 80-wide
            // picture in a 40-wide frame gives x = 3 → source 6. When centring, the offset is (w -
            // width)/2: a 20-wide picture in 40 gives offset 10, so x = 10 reads source 0. A wider
            // picture gives a negative offset that truncates toward zero: 81 in 40 gives -20, so x
            // = 0 reads source 20.
            int sx = stretch ? x * picture.Width() / w : x - (w - picture.Width()) / 2;
            int sy = stretch ? y * picture.Height() / h : y - (h - picture.Height()) / 2;
            // Only centring can fall outside the picture, since x*width/w is always below width;
            // pixels outside become black.
            bool inside = sx >= 0 && sy >= 0 && sx < picture.Width() && sy < picture.Height();
            expected.SetPixel(x, y, inside ? picture.Pixel(sx, sy) : clBlack);
        }
    }
    return expected;
}

// The average difference per channel, for lossy codecs.
double MeanDiff(const TBitmap& a, const TBitmap& b)
{
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            TColor p = a.Pixel(x, y), q = b.Pixel(x, y);
            sum += std::abs(GetRValue(p) - GetRValue(q)) + std::abs(GetGValue(p) - GetGValue(q)) +
                   std::abs(GetBValue(p) - GetBValue(q));
        }
    // The loops walk a's size, so b must be at least as large; the sum of the three channel
    // differences is divided by 3 × pixels to give a per-channel mean.
    return sum / (3.0 * a.Width() * a.Height());
}

// A temporary directory with a writer whose output and temporary names point into it, plus every
// frame count the writer reports through OnProgress.
struct SlideshowRun {
    test::TempDir dir;
    TAviWriter_2 writer;
    std::vector<int> progress;
    SlideshowRun()
    {
        writer.filename = dir / "out.avi";
        // The name is "~AWTemp" followed by the output's name, the same form SlideshowTempFileName
        // is checked to give at the end.
        writer.TempFileName = dir / "~AWTempout.avi";
        // This callback only records counts and never sets the abort flag; tests that abort or
        // kill replace it.
        writer.OnProgress = [this](TAviWriter_2&, int frames, bool&) { progress.push_back(frames); };
    }
    void Write(const std::vector<TBitmap>& pictures)
    {
        // Write keeps the required order InitVideo, AddFrame for each picture, FinalizeVideo, then
        // WriteAvi; StateErrors shows that calls out of this order throw.
        writer.InitVideo();
        for (const TBitmap& p : pictures)
            writer.AddFrame(p);
        writer.FinalizeVideo();
        writer.WriteAvi();
    }
    // True when the directory holds nothing, or only out.avi and the in.wav some tests write; any
    // temporary file left behind makes it false.
    bool OnlyOutputLeft() const
    {
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename() != "out.avi" && e.path().filename() != "in.wav")
                return false;
        return true;
    }
};

TEST(AviWriter_2, DefaultsAndSetters)
{
    // For this size the defaults come out as a tenth of each side: 1366 → 136 and 768 → 76.
    TAviWriter_2 w({1366, 768});
    EXPECT_EQ(w.Width, 136);
    EXPECT_EQ(w.Height, 76);
    EXPECT_EQ(w.FrameTime, 1000);
    EXPECT_TRUE(w.Stretch);
    EXPECT_EQ(w.GetPixelFormat(), PixelFormat::pf24bit);
    EXPECT_EQ(w.CompressionQuality, 5000);
    EXPECT_TRUE(w.OnTheFlyCompression);
    EXPECT_EQ(w.Compression(), "");
    EXPECT_EQ(fs::path(w.TempFileName).filename(), "~AWTemp.avi");

    // The rejected 16-bit format leaves the earlier 24-bit format in place.
    EXPECT_EQ(test::ErrorText([&] { w.SetPixelFormat(PixelFormat::pf16bit); }), "Pixelformat not supported");
    EXPECT_EQ(w.GetPixelFormat(), PixelFormat::pf24bit);
    w.SetPixelFormat(PixelFormat::pf8bit);
    EXPECT_EQ(w.GetPixelFormat(), PixelFormat::pf8bit);

    // ".WAV" in capitals is accepted, so the extension check ignores case. A rejected name keeps
    // the old one, and an empty name clears it.
    w.SetWavFileName("/m/Song.WAV");
    EXPECT_EQ(w.WavFileName(), "/m/Song.WAV");
    EXPECT_EQ(test::ErrorText([&] { w.SetWavFileName("/m/song.mp3"); }),
              "WavFileName must name a file with the .wav extension");
    EXPECT_EQ(w.WavFileName(), "/m/Song.WAV");
    w.SetWavFileName("/M/SONG.wav");
    EXPECT_EQ(w.WavFileName(), "/m/Song.WAV") << "a change of letter case only is ignored";
    w.SetWavFileName("");
    EXPECT_EQ(w.WavFileName(), "");
}

TEST(AviWriter_2, CompressorListAndChoice)
{
    TAviWriter_2 w;
    w.Width = 400;
    w.Height = 300;
    std::vector<std::string> list;
    w.GetCompressorList(list);
    // After the two fixed first entries, each line starts with a four-letter code and a space;
    // that is why the prefixes below end in a space.
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[0], "No Compression");
    EXPECT_EQ(list[1], "MJPG Motion JPEG");
    auto has = [&](const std::string& prefix) {
        return std::any_of(list.begin(), list.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    };
    EXPECT_TRUE(has("FMP4 ") && has("FFV1 ") && has("HFYU "));

    // has reads list by reference, so each refreshed list is seen without rebuilding the lambda.
    w.Width = 401; // MPEG-4 needs even sizes
    w.GetCompressorList(list);
    EXPECT_FALSE(has("FMP4 "));
    EXPECT_TRUE(has("MJPG "));
    w.SetPixelFormat(PixelFormat::pf8bit);
    w.GetCompressorList(list);
    EXPECT_EQ(list, (std::vector<std::string>{"No Compression", "MRLE Run-length 8-bit"}))
        << "only run-length encoding takes 8-bit frames";

    w.SetPixelFormat(PixelFormat::pf24bit);
    // Only the first four characters select the codec, so "MJPG and more" gives "MJPG". FMP4 then
    // fails because Width is still the odd 401.
    w.SetCompression("MJPG and more");
    EXPECT_EQ(w.Compression(), "MJPG");
    EXPECT_EQ(test::ErrorText([&] { w.SetCompression("XYZW"); }), "No compressor for XYZW available");
    EXPECT_EQ(w.Compression(), "") << "the writer is left uncompressed";
    EXPECT_EQ(test::ErrorText([&] { w.SetCompression("FMP4"); }), "No compressor for FMP4 available");
}

TEST(AviWriter_2, StateErrors)
{
    SlideshowRun run;
    // Neither AddFrame nor WriteAvi works before InitVideo; once FinalizeVideo has run, AddFrame
    // refuses again.
    EXPECT_EQ(test::ErrorText([&] { run.writer.AddFrame(Coded(4, 4)); }), "Video must be initialized.");
    EXPECT_EQ(test::ErrorText([&] { run.writer.WriteAvi(); }), "Video must be finalized");
    run.writer.InitVideo();
    run.writer.AddFrame(Coded(4, 4));
    EXPECT_EQ(test::ErrorText([&] { run.writer.WriteAvi(); }), "Video must be finalized");
    EXPECT_FALSE(fs::exists(run.writer.filename)) << "nothing is saved";
    run.writer.FinalizeVideo();
    EXPECT_EQ(test::ErrorText([&] { run.writer.AddFrame(Coded(4, 4)); }), "Video must be initialized.");
    // A zero width is rejected by InitVideo itself, before any frame is added.
    run.writer.Width = 0;
    EXPECT_EQ(test::ErrorText([&] { run.writer.InitVideo(); }), "The frame width and height must be at least 1 pixel");
}

TEST(AviWriter_2, UncompressedFramesAreThePicturesDrawn)
{
    // Frames are read back by decoding with ffmpeg, so without it the test cannot check anything.
    if (!test::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        const char* name;
        bool stretch;
        TBitmap picture;
        PixelFormat format;
    } cases[] = {
        {"stretched down", true, Coded(80, 60), PixelFormat::pf24bit},
        {"stretched up, odd sizes", true, Coded(13, 7), PixelFormat::pf24bit},
        {"centred, smaller: black border", false, Coded(20, 10), PixelFormat::pf24bit},
        {"centred, larger: the middle shows", false, Coded(81, 61), PixelFormat::pf24bit},
        {"32 bits", true, Coded(13, 7), PixelFormat::pf32bit},
    };
    for (const Case& c : cases) {
        SlideshowRun run;
        run.writer.Width = 40;
        run.writer.Height = 30;
        run.writer.Stretch = c.stretch;
        run.writer.SetPixelFormat(c.format);
        // The second frame, a different picture, shows that each frame is drawn afresh and not
        // left over from the first. A maximum difference of 0 demands pixel-exact output with no
        // compression.
        run.Write({c.picture, test::RedFOnBlue()});
        std::vector<TBitmap> frames = test::DecodeWithFfmpeg(run.writer.filename, run.dir.path().string());
        ASSERT_EQ(frames.size(), 2u) << c.name;
        EXPECT_EQ(test::MaxChannelDiff(frames[0], Expected(c.picture, 40, 30, c.stretch)), 0) << c.name;
        EXPECT_EQ(test::MaxChannelDiff(frames[1], Expected(test::RedFOnBlue(), 40, 30, c.stretch)), 0) << c.name;
    }
}

// Rows that exercise run-length encoding: a run longer than 255, literal
// stretches of odd and even length, pairs, and noise.
TBitmap RunsAndLiterals()
{
    // Row 0 is one run of 300, longer than 255; row 1 has no equal neighbours; row 2 repeats each
    // value twice; row 3 alternates a pair with a three-value literal; row 4 is a short literal
    // then a long run; row 5 is noise from a fixed seed, so every call draws the same picture.
    TBitmap b(300, 6, PixelFormat::pf8bit);
    uint32_t seed = 7;
    for (int x = 0; x < 300; ++x) {
        b.SetRawPixel(x, 0, 5);
        b.SetRawPixel(x, 1, uint32_t(x % 7));
        b.SetRawPixel(x, 2, uint32_t(x / 2 % 3 + 10));
        b.SetRawPixel(x, 3, uint32_t(x % 5 < 2 ? 20 : x % 5 + 30));
        b.SetRawPixel(x, 4, uint32_t(x < 3 ? x : 40));
        seed = seed * 1103515245 + 12345;
        b.SetRawPixel(x, 5, (seed >> 16) % 4 == 0 ? 50 : (seed >> 8) & 0xFF);
    }
    return b;
}

TEST(AviWriter_2, IndexedFramesKeepTheirPalette)
{
    if (!test::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is not installed";
    struct Case {
        PixelFormat format;
        const char* codec;
    } cases[] = {{PixelFormat::pf1bit, ""},
                 {PixelFormat::pf4bit, ""},
                 {PixelFormat::pf8bit, ""},
                 {PixelFormat::pf8bit, "MRLE"}};
    for (const Case& c : cases) {
        for (bool onTheFly : {true, false}) {
            SlideshowRun run;
            run.writer.Width = 300;
            run.writer.Height = 6;
            // Every indexed format is tried both with and without on-the-fly compression; only 8
            // bits is also tried with run-length encoding.
            run.writer.SetPixelFormat(c.format);
            run.writer.SetCompression(c.codec);
            run.writer.OnTheFlyCompression = onTheFly;
            TBitmap picture = RunsAndLiterals();
            // The picture is converted to the writer's format, so the decoded frame must match it
            // exactly, palette colours included.
            picture.SetPixelFormat(c.format);
            run.Write({picture, picture});
            std::string what = std::to_string(int(c.format)) + " bits " + c.codec + (onTheFly ? "" : " at the end");
            std::vector<TBitmap> frames = test::DecodeWithFfmpeg(run.writer.filename, run.dir.path().string());
            ASSERT_EQ(frames.size(), 2u) << what;
            // The second frame is checked, so what follows a first frame must still decode with
            // the right palette.
            EXPECT_EQ(test::MaxChannelDiff(frames[1], picture), 0) << what;
        }
    }
}

TEST(AviWriter_2, EveryCodecWritesFilesThatFfmpegDecodes)
{
    if (!test::HaveProgram("ffmpeg") || !test::HaveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg is not installed";
    std::vector<std::string> list;
    // This writer only supplies the codec list for a 64x48, 24-bit frame; each entry then gets its
    // own run, and "No Compression" maps to the empty codec name.
    TAviWriter_2 probe;
    probe.Width = 64;
    probe.Height = 48;
    probe.GetCompressorList(list);
    for (bool onTheFly : {true, false}) {
        for (const std::string& line : list) {
            SlideshowRun run;
            run.writer.Width = 64;
            run.writer.Height = 48;
            // 40 ms per frame gives 25 frames a second, which the probe checks as
            // r_frame_rate=25/1.
            run.writer.FrameTime = 40;
            run.writer.OnTheFlyCompression = onTheFly;
            run.writer.SetCompressionQuality(10000);
            run.writer.SetCompression(line == "No Compression" ? "" : line.substr(0, 4));
            // The probe below expects this sound back as 8000 Hz, mono, 16-bit PCM.
            test::WriteWave(run.dir / "in.wav", 8000, 1, 16, 8000 / 5);
            run.writer.SetWavFileName(run.dir / "in.wav");
            std::vector<TBitmap> pictures;
            for (int i = 0; i < 30; ++i)
                pictures.push_back(Smooth(64 + 2 * i, 48));
            run.Write(pictures);
            std::string what = line + (onTheFly ? " on the fly" : " at the end");
            // Both modes must leave only the output and the input sound; no temporary may remain.
            EXPECT_TRUE(run.OnlyOutputLeft()) << what;
            std::string probed = test::ProbeStreams(run.writer.filename);
            EXPECT_NE(probed.find("codec_type=video|width=64|height=48|r_frame_rate=25/1|nb_read_frames=30"),
                      std::string::npos)
                << what << "\n"
                << probed;
            EXPECT_NE(probed.find("codec_name=pcm_s16le|codec_type=audio|sample_rate=8000|channels=1"),
                      std::string::npos)
                << what << "\n"
                << probed;
            std::vector<TBitmap> frames = test::DecodeWithFfmpeg(run.writer.filename, run.dir.path().string());
            ASSERT_EQ(frames.size(), 30u) << what;
            // Only the last frame is compared: lossless codecs must match exactly, lossy ones must
            // stay under a mean of 3 per channel.
            TBitmap expected = Expected(pictures[29], 64, 48, true);
            bool lossless = line == "No Compression" || line.starts_with("FFV1") || line.starts_with("HFYU");
            if (lossless)
                EXPECT_EQ(test::MaxChannelDiff(frames[29], expected), 0) << what;
            else
                EXPECT_LT(MeanDiff(frames[29], expected), 3.0) << what;
        }
    }
}

TEST(AviWriter_2, KeyFramesOnceASecond)
{
    SlideshowRun run;
    run.writer.Width = 32;
    run.writer.Height = 32;
    // At 4 frames a second the expected key frames are samples 0, 4 and 8. All other samples must
    // not carry exactly the key-frame flag.
    run.writer.FrameTime = 250; // 4 frames a second
    run.writer.SetCompression("FMP4");
    std::vector<TBitmap> pictures;
    for (int i = 0; i < 9; ++i)
        pictures.push_back(test::Gradient(32 + i, 32));
    run.Write(pictures);
    std::unique_ptr<avi::FileReader> r;
    ASSERT_EQ(avi::FileReader::Open(run.writer.filename, r), avi::kOk);
    const auto* v = r->Find(avi::kVids);
    ASSERT_EQ(v->samples.size(), 9u);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(v->samples[i].flags == avi::kIfKeyFrame, i % 4 == 0) << i;
    EXPECT_EQ(v->info.fccHandler, avi::FourCC('F', 'M', 'P', '4'));
}

TEST(AviWriter_2, ProgressWhileWritingAndWhileSaving)
{
    SlideshowRun run;
    run.writer.Width = 8;
    run.writer.Height = 8;
    run.writer.OnTheFlyCompression = false;
    run.writer.SetCompression("MJPG");
    // With compression at the end, the 45 frames report 20 and 40 while being added; saving then
    // reports again from 0, rising to 45.
    run.Write(std::vector<TBitmap>(45, Coded(8, 8)));
    ASSERT_GE(run.progress.size(), 4u);
    EXPECT_EQ(run.progress[0], 20);
    EXPECT_EQ(run.progress[1], 40);
    EXPECT_EQ(run.progress[2], 0) << "the save starts at 0";
    EXPECT_TRUE(std::is_sorted(run.progress.begin() + 2, run.progress.end()));
    EXPECT_EQ(run.progress.back(), 45);
    EXPECT_TRUE(run.OnlyOutputLeft());
}

TEST(AviWriter_2, AbortLeavesNoFiles)
{
    struct Case {
        const char* name;
        bool onTheFly;
        bool duringSave;
    } cases[] = {{"on the fly", true, false}, {"at the end, while adding", false, false},
                 {"at the end, while saving", false, true}};
    for (const Case& c : cases) {
        SlideshowRun run;
        run.writer.Width = 8;
        run.writer.Height = 8;
        run.writer.OnTheFlyCompression = c.onTheFly;
        // An older file at the output's name must survive an aborted run unchanged.
        std::ofstream(run.writer.filename) << "an earlier video";
        run.writer.OnProgress = [&](TAviWriter_2& w, int frames, bool& abort) {
            // Aborting while saving waits until the video is finalized and more than 10 frames are
            // reported; otherwise the run aborts at frame 20. So 20 frames count as written when
            // adding stops, and all 45 when saving stops.
            if (c.duringSave ? w.VideoFinalized() && frames > 10 : frames == 20)
                abort = true;
        };
        run.Write(std::vector<TBitmap>(45, Coded(8, 8)));
        EXPECT_TRUE(run.writer.Aborted()) << c.name;
        EXPECT_EQ(run.writer.FramesWritten(), c.duringSave ? 45 : 20) << c.name << ": frames after it are ignored";
        EXPECT_TRUE(run.OnlyOutputLeft()) << c.name;
        std::ifstream old(run.writer.filename);
        std::string text;
        std::getline(old, text);
        EXPECT_EQ(text, "an earlier video") << c.name << ": an aborted run keeps the earlier file";
    }
}

TEST(AviWriter_2, KilledRunLeavesNoTemporary)
{
    const struct {
        const char* name;
        bool onTheFly;
        bool duringSave;
    } cases[] = {{"on the fly", true, false}, {"at the end, while adding", false, false},
                 {"at the end, while saving", false, true}};
    for (const auto& c : cases) {
        SlideshowRun run;
        std::ofstream(run.writer.filename) << "an earlier video";
        // The child writes and kills itself with SIGKILL, which cannot be caught, so no cleanup
        // code runs. The parent still expects no temporary and the older file untouched.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            run.writer.Width = 64;
            run.writer.Height = 64;
            run.writer.OnTheFlyCompression = c.onTheFly;
            run.writer.OnProgress = [&](TAviWriter_2& w, int frames, bool&) {
                if (c.duringSave ? w.VideoFinalized() && frames > 10 : frames == 20)
                    raise(SIGKILL);
            };
            run.Write(std::vector<TBitmap>(45, Coded(64, 64)));
            // _exit skips the test framework's exit handlers in the child; reaching it at all
            // makes the parent's signal check fail.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.name;
        EXPECT_TRUE(run.OnlyOutputLeft()) << c.name << ": no temporary, named or hidden";
        std::ifstream old(run.writer.filename);
        std::string text;
        std::getline(old, text);
        EXPECT_EQ(text, "an earlier video") << c.name;
    }
}

TEST(AviWriter_2, AFifoOrDeviceIsNoPlaceForAnAvi)
{
    for (bool onTheFly : {true, false}) {
        SlideshowRun run;
        // A FIFO takes the output's name. The writer must refuse it, leave it a FIFO and create no
        // temporary.
        ASSERT_EQ(mkfifo(run.writer.filename.c_str(), 0600), 0);
        run.writer.Width = run.writer.Height = 8;
        run.writer.OnTheFlyCompression = onTheFly;
        const std::string message = test::ErrorText([&] { run.Write({Coded(8, 8)}); });
        EXPECT_NE(message.find("it is a FIFO, and this file is written with its headers last"), std::string::npos)
            << message;
        struct stat st {};
        // lstat inspects the name itself, so the check sees the FIFO and would not follow a link.
        EXPECT_TRUE(lstat(run.writer.filename.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
        EXPECT_TRUE(run.OnlyOutputLeft());
    }
}

TEST(AviWriter_2, FailuresRemoveTheTemporaryFile)
{
    {
        SlideshowRun run;
        run.writer.Width = 8;
        run.writer.Height = 8;
        run.writer.OnTheFlyCompression = false;
        // Forty bytes of 'x' are no wave file. The failure clears WavFileName, writes no output
        // and leaves the video unfinalized.
        WriteWholeFile(run.dir / "in.wav", std::vector<uint8_t>(40, 'x'));
        run.writer.SetWavFileName(run.dir / "in.wav");
        EXPECT_EQ(test::ErrorText([&] { run.Write({Coded(8, 8)}); }),
                  "The file could not be read, indicating a corrupt file or an unrecognized format. (\"" +
                      (run.dir / "in.wav") + "\": not a wave file this program can read)");
        EXPECT_EQ(run.writer.WavFileName(), "");
        EXPECT_TRUE(run.OnlyOutputLeft());
        EXPECT_FALSE(fs::exists(run.writer.filename));
        EXPECT_FALSE(run.writer.VideoFinalized());
    }
    {
        SlideshowRun run;
        run.writer.Width = 8;
        run.writer.Height = 8;
        run.writer.OnTheFlyCompression = false;
        // A missing sound gives a different message at the end than on the fly, where the message
        // names the failing call.
        run.writer.SetWavFileName(run.dir / "missing.wav");
        EXPECT_EQ(test::ErrorText([&] { run.Write({Coded(8, 8)}); }),
                  "A disk error occurred while opening the audio file. (\"" + (run.dir / "missing.wav") +
                      "\": No such file or directory)");
        EXPECT_TRUE(run.OnlyOutputLeft());
    }
    {
        SlideshowRun run; // on the fly the sound's errors name the failing call
        run.writer.Width = 8;
        run.writer.Height = 8;
        run.writer.SetWavFileName(run.dir / "missing.wav");
        EXPECT_EQ(test::ErrorText([&] { run.Write({Coded(8, 8)}); }),
                  "FileOpen failed. Err: $8004406F (\"" + (run.dir / "missing.wav") + "\": No such file or directory)");
        EXPECT_TRUE(run.OnlyOutputLeft());
        EXPECT_FALSE(fs::exists(run.writer.filename));
    }
    {
        SlideshowRun run; // the output's name is taken by a folder
        run.writer.Width = 8;
        run.writer.Height = 8;
        run.writer.OnTheFlyCompression = false;
        // A folder under the output's name makes the save at the end fail to delete it, and the
        // temporary is removed. On the fly, InitVideo already fails.
        fs::create_directory(run.writer.filename);
        EXPECT_EQ(test::ErrorText([&] { run.Write({Coded(8, 8)}); }),
                  "File out.avi could not be deleted. It could be in use by another application.");
        EXPECT_FALSE(fs::exists(run.writer.TempFileName));
        run.writer.OnTheFlyCompression = true;
        EXPECT_EQ(test::ErrorText([&] { run.writer.InitVideo(); }),
                  "Could not delete " + run.writer.filename + " (Is a directory)");
    }
    {
        // A run that fails part-way leaves its files to the writer's end.
        test::TempDir dir;
        {
            TAviWriter_2 w;
            w.Width = w.Height = 8;
            w.filename = dir / "x.avi";
            w.TempFileName = dir / "~AWTempx.avi";
            w.OnTheFlyCompression = false;
            w.InitVideo();
            w.AddFrame(Coded(8, 8));
            // A 9x8 frame does not fit the 8x8 writer, so WriteFrame throws part-way through the
            // run.
            EXPECT_EQ(test::ErrorText([&] { w.WriteFrame(Coded(9, 8), true); }), "Failed to add Frame. Err: 80044066");
        }
        // This check runs after w has been destroyed at the end of the inner block, so it is the
        // destruction that must clear the directory.
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

TEST(AviWriter_2, TempFileNameBesideTheOutput)
{
    // The temporary keeps the output's folder and puts "~AWTemp" before the file name; a bare name
    // gives a bare temporary name.
    EXPECT_EQ(SlideshowTempFileName("/home/u/show.avi"), "/home/u/~AWTempshow.avi");
    EXPECT_EQ(SlideshowTempFileName("show.avi"), "~AWTempshow.avi");
}

} // namespace
} // namespace orv
