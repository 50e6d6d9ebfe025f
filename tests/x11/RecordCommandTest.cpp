// SPDX-License-Identifier: MIT
// The recorder end to end: a pattern window that changes every frame is
// recorded by `orvandel record` and the files are read back with FFmpeg's
// own tools.
#include "support/TestSupport.h"
#include "x11/X11Support.h"
#include "x11/pattern/Pattern.h"

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <pulse/simple.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace orv {
namespace {

using test::RunShell;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command line in the background; its process id.
pid_t Start(const std::string& command)
{
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

int WaitExit(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Probe(const std::string& file, const std::string& entries)
{
    const std::string out = file + ".probe";
    RunShell("ffprobe -v error -count_frames -select_streams v:0 -show_entries " + entries +
             " -of default=noprint_wrappers=1:nokey=1 '" + file + "' > '" + out + "' 2>/dev/null");
    std::string text = ReadText(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

int FrameCount(const std::string& file)
{
    const std::string n = Probe(file, "stream=nb_read_frames");
    return n.empty() || n.find_first_not_of("0123456789") != std::string::npos ? 0 : std::stoi(n);
}

// The decoded frames of a file as stored (none repeated to fill gaps), as
// bgr0 pixels of width x height.
std::vector<std::vector<uint8_t>> Frames(const std::string& file, int width, int height)
{
    const std::string raw = file + ".raw";
    if (RunShell("ffmpeg -v error -y -i '" + file + "' -fps_mode passthrough -f rawvideo -pix_fmt bgr0 '" + raw + "'") != 0)
        return {};
    const std::string all = ReadText(raw);
    const size_t size = size_t(width) * size_t(height) * 4;
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; at + size <= all.size(); at += size)
        frames.emplace_back(all.begin() + ptrdiff_t(at), all.begin() + ptrdiff_t(at + size));
    return frames;
}

// The pattern's frame n as the screen shows it, at the recorded size.
std::vector<uint8_t> Expected(unsigned n, int width, int height)
{
    std::vector<uint8_t> p(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t c = test::PatternColor(n);
            if (y < test::kPatternBlock && x < test::kPatternBits * test::kPatternBlock)
                c = (n >> (test::kPatternBits - 1 - x / test::kPatternBlock)) & 1 ? 0xFFFFFF : 0;
            uint8_t* px = &p[(size_t(y) * size_t(width) + size_t(x)) * 4];
            px[0] = uint8_t(c), px[1] = uint8_t(c >> 8), px[2] = uint8_t(c >> 16), px[3] = 0;
        }
    return p;
}

double SquaredError(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3) {
            const double d = double(a[i]) - double(b[i]);
            sum += d * d;
        }
    return sum;
}

double Psnr(double squaredError, double samples)
{
    return squaredError == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / (squaredError / samples));
}

class RecordCommandTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override
    {
        ORV_REQUIRE_DISPLAY();
        if (!test::HaveProgram("ffprobe") || !test::HaveProgram("ffmpeg"))
            GTEST_SKIP() << "needs ffmpeg and ffprobe";
        const std::string tool =
            (std::filesystem::path(test::OrvandelBinary()).parent_path() / "orv_test_pattern").string();
        // Twice the recording's rate: every grab finds a new picture.
        pattern_ = Start(tool + " 0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " 60");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    void TearDown() override
    {
        if (pattern_ > 0) {
            kill(pattern_, SIGTERM);
            WaitExit(pattern_);
        }
    }

    std::string Record(const std::string& args, const std::string& log)
    {
        return test::OrvandelBinary() + " record --region 0,0," + std::to_string(kWidth) + "," +
               std::to_string(kHeight) + " " + args + " 2> '" + log + "' < /dev/null";
    }

    test::TempDir dir;
    pid_t pattern_ = 0;
};

TEST_F(RecordCommandTest, LosslessMkvHoldsTheScreenExactlyFrameByFrame)
{
    const std::string file = dir / "clip.mkv", log = dir / "log";
    ASSERT_EQ(RunShell(Record("--duration 2 --quality lossless -o '" + file + "'", log)), 0) << ReadText(log);
    EXPECT_FALSE(std::filesystem::exists(dir / "clip.recording.mkv"));
    EXPECT_NEAR(std::stod(Probe(file, "format=duration")), 2.0, 0.1);
    const auto frames = Frames(file, kWidth, kHeight);
    // The command says what it wrote; under a loaded machine some frames may be dropped, never more than a few.
    EXPECT_NE(ReadText(log).find(std::to_string(frames.size()) + " frames"), std::string::npos) << ReadText(log);
    EXPECT_GE(frames.size(), 50u) << ReadText(log);
    unsigned last = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const unsigned n = test::PatternNumber(frames[i].data(), kWidth * 4);
        ASSERT_EQ(frames[i], Expected(n, kWidth, kHeight)) << "frame " << i;
        // Later frames show later pictures (the last may repeat to end the clip).
        if (i) {
            EXPECT_GE(n, last) << "frame " << i;
        }
        last = n;
    }
}

// A held button shows as a yellow ring around the pointer in the frames.
TEST_F(RecordCommandTest, ClicksAreDrawnAsRings)
{
    if (!test::HaveProgram("xdotool"))
        GTEST_SKIP() << "needs xdotool";
    const std::string file = dir / "clicks.mkv", log = dir / "log";
    pid_t pid = Start(Record("--duration 1.5 --clicks --quality lossless -o '" + file + "'", log));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    RunShell("xdotool mousemove 160 120 mousedown 1 sleep 0.3 mouseup 1 mousemove 400 400");
    ASSERT_EQ(WaitExit(pid), 0) << ReadText(log);
    const auto frames = Frames(file, kWidth, kHeight);
    int ringed = 0;
    for (const auto& f : frames) {
        // On the ring's middle line, 16 pixels right of the click; the fill far away.
        const uint8_t* ring = &f[(size_t(120) * kWidth + 176) * 4];
        const uint8_t* fill = &f[(size_t(200) * kWidth + 300) * 4];
        ringed += ring[2] > 200 && ring[1] > 160 && ring[0] < 60 && std::memcmp(ring, fill, 3) != 0;
    }
    EXPECT_GE(ringed, 3) << "of " << frames.size() << " frames; " << ReadText(log);
    EXPECT_LT(ringed, int(frames.size())) << "the ring went away again";
}

TEST_F(RecordCommandTest, H264IsCloseToTheScreenAndOddSizesArePadded)
{
    const std::string file = dir / "clip.mp4", log = dir / "log";
    const std::string command = test::OrvandelBinary() + " record --region 0,0,319,239 --duration 1.5 -o '" + file +
                                "' 2> '" + log + "' < /dev/null";
    ASSERT_EQ(RunShell(command), 0) << ReadText(log);
    EXPECT_EQ(Probe(file, "stream=codec_name,pix_fmt,width,height"), "h264\n320\n240\nyuv420p");
    EXPECT_NE(Probe(file, "format_tags=comment").find("recorded 319x239, padded to 320x240"), std::string::npos);
    // faststart: the index comes before the pictures.
    const std::string head = ReadText(file).substr(0, 4096);
    EXPECT_NE(head.find("moov"), std::string::npos);
    const auto frames = Frames(file, 320, 240);
    ASSERT_GE(frames.size(), 35u) << ReadText(log);
    // The pattern changes every pixel every frame, the hardest case: the clip
    // as a whole holds 40 dB, no frame falls far below. The padding repeats
    // the edge, so the recorded 319 x 239 are compared.
    const double samples = 319.0 * 239.0 * 3.0;
    double total = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const unsigned n = test::PatternNumber(frames[i].data(), 320 * 4);
        std::vector<uint8_t> expected = Expected(n, 320, 240), got = frames[i];
        for (auto* p : {&expected, &got})
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    if (x == 319 || y == 239)
                        std::fill_n(&(*p)[(size_t(y) * 320 + size_t(x)) * 4], 3, 0);
        const double error = SquaredError(got, expected);
        EXPECT_GE(Psnr(error, samples), 35.0) << "frame " << i;
        total += error;
    }
    EXPECT_GE(Psnr(total, samples * double(frames.size())), 40.0);
}

TEST_F(RecordCommandTest, WebMAndLoopingGif)
{
    const std::string webm = dir / "clip.webm", gif = dir / "anim.gif", log = dir / "log";
    ASSERT_EQ(RunShell(Record("--duration 1 --quality small -o '" + webm + "'", log)), 0) << ReadText(log);
    EXPECT_EQ(Probe(webm, "stream=codec_name"), "vp9");
    EXPECT_GE(FrameCount(webm), 20);
    ASSERT_EQ(RunShell(Record("--duration 1 --fps 10 -o '" + gif + "'", log)), 0) << ReadText(log);
    EXPECT_EQ(Probe(gif, "stream=codec_name"), "gif");
    EXPECT_GE(FrameCount(gif), 8);
    EXPECT_NE(ReadText(gif).find("NETSCAPE2.0"), std::string::npos) << "loops forever";
    EXPECT_FALSE(std::filesystem::exists(dir / "anim.recording.mkv"));
}

TEST_F(RecordCommandTest, SignalsAndStopFinishTheFile)
{
    struct Case {
        const char* name;
        const char* file;
        std::function<void(pid_t)> stop;
    } cases[] = {
        {"SIGTERM", "term.mp4", [](pid_t pid) { kill(pid, SIGTERM); }},
        {"SIGINT", "int.mkv", [](pid_t pid) { kill(pid, SIGINT); }},
        {"--stop", "stop.webm", [](pid_t) { EXPECT_EQ(RunShell(test::OrvandelBinary() + " record --stop"), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir / c.file, log = dir / "log";
        pid_t pid = Start(Record("-o '" + file + "'", log));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        c.stop(pid);
        EXPECT_EQ(WaitExit(pid), 0) << ReadText(log);
        EXPECT_GE(FrameCount(file), 15) << ReadText(log);
    }
    EXPECT_NE(RunShell(test::OrvandelBinary() + " record --stop 2>/dev/null"), 0) << "nothing left to stop";
}

TEST_F(RecordCommandTest, KillLeavesAPlayableFileUpToTheLastSeconds)
{
    for (const char* name : {"killed.mkv", "killed.mp4"}) {
        SCOPED_TRACE(name);
        const std::string file = dir / name, log = dir / "log";
        pid_t pid = Start(Record("-o '" + file + "'", log));
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        kill(pid, SIGKILL);
        WaitExit(pid);
        const std::string temp = dir / (std::filesystem::path(name).stem().string() + ".recording" +
                                        std::filesystem::path(name).extension().string());
        ASSERT_TRUE(std::filesystem::exists(temp));
        // A key frame every two seconds: at least the first two seconds are there.
        EXPECT_GE(FrameCount(temp), 40);
    }
    // A still screen too: it gets a frame a second and its key frames.
    const std::string file = dir / "still.mp4", temp = dir / "still.recording.mp4", log = dir / "log";
    pid_t pid = Start(test::OrvandelBinary() + " record --region 400,250,64,64 -o '" + file + "' 2> '" + log +
                      "' < /dev/null");
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    kill(pid, SIGKILL);
    WaitExit(pid);
    EXPECT_GE(FrameCount(temp), 2);
}

TEST_F(RecordCommandTest, FullDiskStopsWithAMessageAndKeepsWhatWasWritten)
{
    // A file size limit stands in for a full disk: the writes fail alike
    // (EFBIG instead of ENOSPC), and no mount is needed.
    const std::string file = dir / "full.mkv", log = dir / "log";
    ASSERT_EQ(RunShell("ulimit -f 64; " + Record("--duration 30 --quality lossless -o '" + file + "'", log)), 0)
        << ReadText(log);
    EXPECT_NE(ReadText(log).find("The disk is full"), std::string::npos) << ReadText(log);
    ASSERT_TRUE(std::filesystem::exists(file)) << ReadText(log);
    EXPECT_LE(std::filesystem::file_size(file), 64u * 1024);
    EXPECT_GE(FrameCount(file), 1);
}

// A sound server of the test's own: PulseAudio with a null sink, in a
// private runtime folder, for as long as the object lives.
class PrivateSoundServer {
public:
    PrivateSoundServer()
    {
        for (const char* name : {"XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "HOME", "PULSE_SERVER"})
            if (const char* v = std::getenv(name))
                saved_.emplace_back(name, v);
            else
                saved_.emplace_back(name, std::nullopt);
        setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", (dir_ / "pulse").c_str(), 1);
        setenv("HOME", dir_.path().c_str(), 1);
        unsetenv("PULSE_SERVER");
        ok_ = RunShell("pulseaudio --daemonize=yes -n --exit-idle-time=-1 --load=module-null-sink "
                       "--load=module-native-protocol-unix >/dev/null 2>&1 && pactl info >/dev/null 2>&1") == 0;
    }
    ~PrivateSoundServer()
    {
        RunShell("pulseaudio --kill >/dev/null 2>&1");
        for (const auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }
    bool Ok() const { return ok_; }

private:
    test::TempDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    bool ok_ = false;
};

TEST_F(RecordCommandTest, SoundKeepsItsPlaceAgainstThePictures)
{
    if (!test::HaveProgram("pulseaudio") || !test::HaveProgram("pactl"))
        GTEST_SKIP() << "needs pulseaudio and pactl";
    PrivateSoundServer server;
    if (!server.Ok())
        GTEST_SKIP() << "the test's PulseAudio did not start";
    // The player sends silence, then a tone; the marker shows the moment the
    // tone's first block has been played (the server's buffers hold written
    // sound for a while, longer on a loaded machine), so the tone's place in
    // the file can be compared with the marker's.
    const pa_sample_spec format{PA_SAMPLE_S16LE, 48000, 1};
    pa_buffer_attr attr{uint32_t(-1), 960, uint32_t(-1), 480, uint32_t(-1)};
    pa_simple* player = pa_simple_new(nullptr, "orv-test", PA_STREAM_PLAYBACK, nullptr, "tone", &format, nullptr, &attr,
                                      nullptr);
    ASSERT_NE(player, nullptr);
    std::atomic<bool> tone{false}, played{false}, done{false};
    std::thread feeder([&] {
        std::vector<int16_t> block(240);
        for (unsigned n = 0; !done; ++n) {
            const bool on = tone;
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = on ? int16_t(12000 * std::sin(2 * M_PI * 1000 * double(n * 240 + i) / 48000)) : 0;
            // Blocks until the server wants more: paced by the sound clock.
            pa_simple_write(player, block.data(), block.size() * 2, nullptr);
            if (on && !played) {
                pa_simple_drain(player, nullptr);
                played = true;
            }
        }
    });
    const std::string file = dir / "sound.mkv", log = dir / "log";
    pid_t pid = Start(test::OrvandelBinary() + " record --region 0,0,480,240 --fps 60 --duration 3 --audio desktop -o '" +
                      file + "' 2> '" + log + "' < /dev/null");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    test::Client client;
    // Black until the tone plays, then white: a fill is on the screen within
    // a millisecond, where mapping a window takes a round of its own.
    TBitmap black(40, 40);
    test::TestWindow marker(client, TRect{400, 100, 440, 140}, black);
    EXPECT_TRUE(marker.ShowAndDraw());
    Display* d = client.Get();
    GC gc = XCreateGC(d, marker.Id(), 0, nullptr);
    XSetForeground(d, gc, WhitePixel(d, DefaultScreen(d)));
    tone = true;
    while (!played)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    XFillRectangle(d, marker.Id(), gc, 0, 0, 40, 40);
    XSync(d, False);
    XFreeGC(d, gc);
    EXPECT_EQ(WaitExit(pid), 0) << ReadText(log);
    done = true;
    feeder.join();
    pa_simple_free(player);
    EXPECT_EQ(Probe(file, "stream=codec_name"), "h264");
    // The first frame with the marker, on the file's 60 Hz grid.
    const std::string raw = file + ".raw";
    ASSERT_EQ(RunShell("ffmpeg -v error -y -i '" + file + "' -map 0:v -fps_mode cfr -r 60 -f rawvideo -pix_fmt bgr0 '" +
                       raw + "'"),
              0);
    const std::string video = ReadText(raw);
    const size_t frameBytes = 480 * 240 * 4;
    double markerAt = -1;
    for (size_t i = 0; (i + 1) * frameBytes <= video.size(); ++i) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(video.data()) + i * frameBytes + (120 * 480 + 420) * 4;
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
            markerAt = double(i) / 60;
            break;
        }
    }
    ASSERT_GE(markerAt, 0) << "the marker never shows";
    const std::string pcm = file + ".pcm";
    ASSERT_EQ(RunShell("ffmpeg -v error -y -i '" + file + "' -map 0:a -ac 1 -ar 48000 -f s16le '" + pcm + "'"), 0);
    const std::string sound = ReadText(pcm);
    const auto* samples = reinterpret_cast<const int16_t*>(sound.data());
    double toneAt = -1;
    for (size_t i = 0; i < sound.size() / 2; ++i)
        if (std::abs(samples[i]) > 3000) {
            toneAt = double(i) / 48000;
            break;
        }
    ASSERT_GE(toneAt, 0) << "the tone is not in the file";
    // 50 ms, and the frame the marker may have missed.
    EXPECT_NEAR(toneAt, markerAt, 0.050 + 1.0 / 60) << ReadText(log);
}

TEST_F(RecordCommandTest, SoundIsRecordedBesideThePictures)
{
    if (!test::HaveProgram("pulseaudio") || !test::HaveProgram("pactl"))
        GTEST_SKIP() << "needs pulseaudio and pactl";
    PrivateSoundServer server;
    if (!server.Ok())
        GTEST_SKIP() << "the test's PulseAudio did not start";
    for (const char* name : {"sound.mp4", "sound.webm"}) {
        SCOPED_TRACE(name);
        const std::string file = dir / name, log = dir / "log";
        ASSERT_EQ(RunShell(Record("--duration 2 --audio both -o '" + file + "'", log)), 0) << ReadText(log);
        const std::string out = file + ".streams";
        RunShell("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" + file + "' > '" + out + "'");
        const std::string streams = ReadText(out);
        EXPECT_EQ(streams, std::string(name) == "sound.mp4" ? "h264\naac\n" : "vp9\nopus\n");
    }
    // No sound server: an error before anything is recorded.
    const std::string file = dir / "none.mkv", log = dir / "log";
    EXPECT_EQ(RunShell("PULSE_SERVER=unix:/nonexistent " + Record("--duration 1 --audio mic -o '" + file + "'", log)), 1);
    EXPECT_NE(ReadText(log).find("Cannot record sound"), std::string::npos) << ReadText(log);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(RecordCommandTest, BadArgumentsAreRefusedBeforeRecording)
{
    const std::string log = dir / "log";
    for (const char* args : {"--fps 0 -o a.mp4", "--fps 61 -o a.mp4", "-o a.avi", "--quality best -o a.mp4",
                             "--duration -1 -o a.mp4", "--audio desktop -o a.gif", "--audio line -o a.mp4"}) {
        EXPECT_EQ(RunShell(Record(args, log)), 2) << args;
    }
    EXPECT_EQ(RunShell(test::OrvandelBinary() + " record -o a.mp4 2>/dev/null"), 2);
}

} // namespace
} // namespace orv
