// SPDX-License-Identifier: MIT
#include "base/ByteSink.h"
#include "formats/Picture.h"
#include "support/AviSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orv {
namespace {

int Orvandel(const std::string& args)
{
    // Unlike the convert tests, this helper has no timeout.
    return test::RunShell(test::OrvandelBinary() + " " + args + " 2>/dev/null >/dev/null");
}

TEST(SlideshowCommand, CodecsListsNoCompressionFirst)
{
    std::string out = test::Capture(test::OrvandelBinary() + " codecs");
    // "No Compression" must come first, followed by MJPG. FMP4 appears only when the codec module
    // has loaded.
    EXPECT_TRUE(out.starts_with("No Compression\nMJPG Motion JPEG\n")) << out;
    EXPECT_NE(out.find("\nFMP4 "), std::string::npos) << "the codec module is loaded: " << out;
    // With an 8-bit pixel format, exactly two codecs are listed.
    EXPECT_EQ(test::Capture(test::OrvandelBinary() + " codecs --pixel-format 8"),
              "No Compression\nMRLE Run-length 8-bit\n");
}

TEST(SlideshowCommand, WritesSlideshowsWithSound)
{
    if (!test::HaveProgram("ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed";
    test::TempDir dir;
    SavePicture(test::Gradient(80, 60), dir / "a.bmp");
    SavePicture(test::RedFOnBlue(), dir / "b.jpg");
    test::WriteWave(dir / "s.wav", 8000, 2, 16, 8000 * 3);
    // Every codec is tried both with and without --compress-at-end.
    for (const char* codec : {"none", "MJPG", "FMP4"}) {
        for (const char* mode : {"", " --compress-at-end"}) {
            std::string out = dir / "show.avi";
            ASSERT_EQ(Orvandel("slideshow -o " + out + " --width 40 --height 30 --frame-time 500 --codec " + codec +
                               mode + " --wave " + (dir / "s.wav") + " " + (dir / "a.bmp") + " " + (dir / "b.jpg") +
                               " " + (dir / "a.bmp")),
                      0)
                << codec << mode;
            std::string probed = test::ProbeStreams(out);
            // A 500 ms frame time gives a rate of 2/1, and the three images make 3 frames at the
            // requested 40×30.
            EXPECT_NE(probed.find("width=40|height=30|r_frame_rate=2/1|nb_read_frames=3"), std::string::npos)
                << codec << mode << "\n"
                << probed;
            EXPECT_NE(probed.find("codec_type=audio|sample_rate=8000|channels=2"), std::string::npos) << probed;
            // The temporary file is named "~AWTemp" followed by the output name, and it must be
            // gone once writing ends.
            EXPECT_FALSE(std::filesystem::exists(dir / "~AWTempshow.avi"));
        }
    }
}

// Compressed sound is copied as it stands: same codec, rate and length.
TEST(SlideshowCommand, CopiesCompressedSound)
{
    if (!test::HaveProgram("ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed";
    test::TempDir dir;
    SavePicture(test::Gradient(80, 60), dir / "a.bmp");
    auto probe = [](const std::string& path) {
        return test::Capture("ffprobe -v error -select_streams a -show_entries stream=codec_name,sample_rate,channels "
                             "-of compact=p=0 '" + path + "' 2>&1");
    };
    // The end of the last sound packet: AVI headers give no duration of their own.
    auto length = [](const std::string& path) {
        std::istringstream packets(test::Capture("ffprobe -v error -select_streams a -show_entries "
                                                 "packet=pts_time,duration_time -of csv=p=0 '" + path + "' 2>&1"));
        double end = 0, pts = 0, duration = 0;
        char comma = 0;
        // Each line holds "pts,duration". The sound ends at the largest pts + duration.
        while (packets >> pts >> comma >> duration)
            end = std::max(end, pts + duration);
        return end;
    };
    for (const char* wave : {"mulaw.wav", "ms-adpcm.wav"}) {
        const std::string source = test::DataPath(std::string("wav/") + wave);
        for (const char* mode : {"", " --compress-at-end"}) {
            SCOPED_TRACE(std::string(wave) + mode);
            std::string out = dir / "show.avi";
            ASSERT_EQ(Orvandel("slideshow -o " + out + " --width 40 --height 30 --frame-time 500 --codec none" + mode +
                               " --wave " + source + " " + (dir / "a.bmp") + " " + (dir / "a.bmp")),
                      0);
            // The codec, sample rate and channel count must match the source exactly.
            EXPECT_EQ(probe(out), probe(source));
            EXPECT_NEAR(length(out), length(source), 0.01);
            // Two 500 ms frames last 1 s. Sound longer than 1.4 s shows it is not cut to the
            // video's length.
            EXPECT_GT(length(out), 1.4);
        }
    }
}

TEST(SlideshowCommand, ErrorsNameTheFileAndTheCause)
{
    test::TempDir dir;
    SavePicture(test::Gradient(400, 300), dir / "a.bmp");
    std::ofstream(dir / "bad.wav") << "no wave";
    // The rate prints as 4294967295 in the expected message.
    test::WriteWave(dir / "fast.wav", 0xFFFFFFFF, 1, 8, 4);
    test::WriteWave(dir / "wide.wav", 8000, 1025, 8, 4);
    // A folder with an .avi name serves as an output path that cannot be opened as a file.
    std::filesystem::create_directory(dir / "folder.avi");
    const std::string img = " " + (dir / "a.bmp");
    struct Case {
        const char* name;
        std::string args;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"bad wave", "-o " + (dir / "o.avi") + " --wave " + (dir / "bad.wav") + img,
         {"FileOpen failed", "bad.wav\": not a wave file"}},
        {"bad wave at the end", "-o " + (dir / "o.avi") + " --compress-at-end --wave " + (dir / "bad.wav") + img,
         {"bad.wav\": not a wave file"}},
        {"wave of an impossible rate", "-o " + (dir / "o.avi") + " --wave " + (dir / "fast.wav") + img,
         {"fast.wav\": the sample rate (nSamplesPerSec) is 4294967295"}},
        {"wave of 1025 channels", "-o " + (dir / "o.avi") + " --compress-at-end --wave " + (dir / "wide.wav") + img,
         {"wide.wav\": the channel count (nChannels) is 1025"}},
        {"missing wave", "-o " + (dir / "o.avi") + " --wave " + (dir / "none.wav") + img,
         {"none.wav\": No such file or directory"}},
        {"onto a folder", "-o " + (dir / "folder.avi") + img, {"folder.avi (Is a directory)"}},
        // A file size limit stands in for a full disk; the ignored signal lets the write fail instead.
        {"file too large", "-o " + (dir / "big.avi") + " --codec none" + img + img + img + img,
         {"Failed to add Frame", "big.avi\": File too large"}},
    };
    for (const Case& c : cases) {
        const std::string err = dir / "err.txt";
        // Only this case runs under the file size limit, with four 400×300 uncompressed frames to
        // exceed it.
        const bool limited = std::string(c.name) == "file too large";
        EXPECT_EQ(test::RunShell(std::string(limited ? "trap '' XFSZ; ulimit -f 400; " : "") + test::OrvandelBinary() +
                                 " slideshow " + c.args + " 2>" + err),
                  1)
            << c.name;
        std::vector<uint8_t> bytes = ReadWholeFile(err);
        const std::string text(bytes.begin(), bytes.end());
        for (const std::string& part : c.says)
            EXPECT_NE(text.find(part), std::string::npos) << c.name << ": " << text;
        // No error text may mention Explorer.
        EXPECT_EQ(text.find("Explorer"), std::string::npos) << text;
    }
}

TEST(SlideshowCommand, ExitStatuses)
{
    test::TempDir dir;
    SavePicture(test::RedFOnBlue(), dir / "a.bmp");
    std::string out = " -o " + (dir / "o.avi") + " ";
    struct Case {
        const char* name;
        std::string args;
        int status;
    } cases[] = {
        {"no output", "slideshow " + (dir / "a.bmp"), 2},
        {"no images", "slideshow" + out, 2},
        {"bad pixel format", "slideshow" + out + "--pixel-format 16 " + (dir / "a.bmp"), 2},
        {"quality out of range", "slideshow" + out + "--quality 10001 " + (dir / "a.bmp"), 2},
        {"unknown option", "slideshow" + out + "--fast " + (dir / "a.bmp"), 2},
        {"wave without .wav", "slideshow" + out + "--wave x.mp3 " + (dir / "a.bmp"), 1},
        {"unknown codec", "slideshow" + out + "--codec QQQQ " + (dir / "a.bmp"), 1},
        {"codec of eight characters", "slideshow" + out + "--codec MJPGMJPG " + (dir / "a.bmp"), 2},
        {"codec of three characters", "slideshow" + out + "--codec MJP " + (dir / "a.bmp"), 2},
        {"missing image", "slideshow" + out + (dir / "nope.bmp"), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Orvandel(c.args), c.status) << c.name;
        // No failure may leave the output or its "~AWTemp" file behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "o.avi")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "~AWTempo.avi")) << c.name;
    }
}

} // namespace
} // namespace orv
