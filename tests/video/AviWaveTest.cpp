// SPDX-License-Identifier: MIT
#include "video/Wave.h"
#include "support/AviSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Builds a 16-byte wave format block: `put` stores each field low byte first; with `avg` 0 the
// byte rate is rate times alignment, e.g. 8000 * 1 = 8000.
std::vector<uint8_t> Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t align, uint16_t bits,
                         uint32_t avg = 0)
{
    std::vector<uint8_t> f(16);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            f[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put(0, tag, 2);
    put(2, channels, 2);
    put(4, rate, 4);
    put(8, avg ? avg : rate * align, 4);
    put(12, align, 2);
    put(14, bits, 2);
    return f;
}

// Appends bytes to a format block, such as a cbSize or a single odd byte.
std::vector<uint8_t> With(std::vector<uint8_t> f, std::initializer_list<uint8_t> more)
{
    f.insert(f.end(), more);
    return f;
}

TEST(AviWave, ReadsFormatsAndRefusesOthersNamingTheField)
{
    std::vector<uint8_t> extensible = Fmt(0xFFFE, 2, 44100, 4, 16);
    // cbSize 22 and the extensible fields follow; the resize to 40 fills the rest, since 16 + 2 +
    // 22 = 40.
    extensible.insert(extensible.end(), {22, 0, 16, 0, 3, 0, 0, 0, 1, 0, 0, 0});
    extensible.resize(40, 0x11);
    std::vector<uint8_t> adpcmExt = extensible;
    // Byte 24 is the first byte of the sub-format, after cbSize at 16, 2 bytes at 18 and 4 bytes
    // at 20; changing it makes the ADPCM case.
    adpcmExt[24] = 2;
    // IMA ADPCM: cbSize 2, then 5 samples per 4-byte block, so 6400 bytes a second.
    const std::vector<uint8_t> ima = With(Fmt(0x11, 1, 8000, 4, 4, 6400), {2, 0, 5, 0});
    const std::vector<uint8_t> data(10, 0x80);
    std::vector<uint8_t> short14 = Fmt(1, 1, 8000, 1, 8);
    // A format block of 14 bytes, too short for wBitsPerSample; it must be refused.
    short14.resize(14);
    std::vector<uint8_t> noRate = With(Fmt(0x55, 1, 8000, 1, 4), {0, 0});
    // Clears the byte rate at offset 8, which ADPCM-style formats cannot derive from the other
    // fields.
    std::fill(noRate.begin() + 8, noRate.begin() + 12, 0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Expected data bytes kept; the data is 10 bytes, so a 4-byte block keeps 8.
        size_t dataSize; // 0: refused
        const char* why;
    } cases[] = {
        {"PCM 16-bit stereo", test::WaveBytes(Fmt(1, 2, 22050, 4, 16), data), 8, ""},
        {"PCM with an empty cbSize", test::WaveBytes(With(Fmt(1, 1, 8000, 1, 8), {0, 0}), data), 10, ""},
        {"float mono", test::WaveBytes(Fmt(3, 1, 8000, 4, 32), data), 8, ""},
        {"extensible PCM", test::WaveBytes(extensible, data), 8, ""},
        {"ADPCM is copied, in whole blocks", test::WaveBytes(ima, data), 8, ""},
        {"extensible ADPCM too", test::WaveBytes(adpcmExt, data), 8, ""},
        {"mu-law", test::WaveBytes(Fmt(7, 1, 8000, 1, 8), data), 10, ""},
        {"the highest rate and most channels", test::WaveBytes(Fmt(1, 255, 768000, 255, 8), std::vector<uint8_t>(255)),
         255, ""},
        {"a sample rate of 0xFFFFFFFF", test::WaveBytes(Fmt(1, 1, 0xFFFFFFFF, 1, 8, 1), data), 0,
         "sample rate (nSamplesPerSec) is 4294967295"},
        {"a sample rate of 0", test::WaveBytes(Fmt(1, 1, 0, 1, 8, 1), data), 0, "sample rate (nSamplesPerSec) is 0"},
        {"a sample rate above 768 kHz", test::WaveBytes(Fmt(1, 1, 768001, 1, 8), data), 0, "is 768001"},
        {"zero channels", test::WaveBytes(Fmt(1, 0, 8000, 1, 8), data), 0, "channel count (nChannels) is 0"},
        {"1025 channels", test::WaveBytes(Fmt(1, 1025, 8000, 1025, 8), data), 0, "channel count (nChannels) is 1025"},
        {"block smaller than a sample", test::WaveBytes(Fmt(1, 2, 8000, 1, 16), data), 0,
         "block alignment (nBlockAlign) is 1; 2 channels of 16 bits need 4"},
        {"block larger than a sample", test::WaveBytes(Fmt(1, 1, 8000, 4, 16), data), 0,
         "block alignment (nBlockAlign) is 4"},
        {"no bits per sample", test::WaveBytes(Fmt(1, 1, 8000, 1, 0), data), 0, "wBitsPerSample"},
        {"an odd-sized format block", test::WaveBytes(With(Fmt(1, 1, 8000, 1, 8), {0}), data), 0,
         "odd size (17 bytes)"},
        {"a format block of 14 bytes", test::WaveBytes(short14, data), 0, "14 bytes"},
        {"cbSize beyond the block", test::WaveBytes(With(Fmt(1, 1, 8000, 1, 8), {8, 0}), data), 0,
         "cbSize of 8 asks for 26"},
        {"ADPCM without its extra fields", test::WaveBytes(Fmt(2, 1, 8000, 4, 4, 4055), data), 0,
         "format tag 2 needs a cbSize of at least 32"},
        {"extensible without its fields", test::WaveBytes(With(Fmt(0xFFFE, 1, 8000, 1, 8), {0, 0}), data), 0,
         "needs a cbSize of at least 22"},
        {"another encoding without a byte rate", test::WaveBytes(noRate, data), 0,
         "byte rate (nAvgBytesPerSec) is 0"},
        {"not RIFF", std::vector<uint8_t>(64, 'x'), 0, "not a wave file"},
        {"empty", {}, 0, "not a wave file"},
    };
    for (const Case& c : cases) {
        WaveFile w;
        // Cleared first so the message check sees only this parse's failure.
        avi::LastFailure().clear();
        const avi::HResult r = ParseWave(c.bytes, w);
        if (c.dataSize) {
            ASSERT_EQ(r, avi::kOk) << c.name << ": " << avi::LastFailure();
            EXPECT_EQ(w.data.size(), c.dataSize) << c.name << ": whole blocks only";
            // The format block is expected at byte 20 of the file: 12 bytes of RIFF header, then
            // the "fmt " id and size.
            EXPECT_EQ(w.format, std::vector<uint8_t>(c.bytes.begin() + 20, c.bytes.begin() + 20 + w.format.size()))
                << c.name << ": the format block is copied as it stands";
        } else {
            EXPECT_EQ(r, avi::kErrBadFormat) << c.name;
            EXPECT_NE(avi::LastFailure().find(c.why), std::string::npos) << c.name << ": " << avi::LastFailure();
        }
    }
}

TEST(AviWave, TruncatedDataKeepsWholeBlocksAndFixesTheByteRate)
{
    // The byte rate 12345 is wrong on purpose; with 2-byte blocks at 8000 Hz it must become 16000.
    std::vector<uint8_t> bytes = test::WaveBytes(Fmt(1, 1, 8000, 2, 16, 12345), std::vector<uint8_t>(100, 1));
    // 49 bytes remain, so 48 are kept as 24 whole blocks, and 24 blocks at 8000 a second last 3
    // ms.
    bytes.resize(bytes.size() - 51); // the data chunk claims 100 bytes, 49 remain
    WaveFile w;
    ASSERT_EQ(ParseWave(bytes, w), avi::kOk);
    EXPECT_EQ(w.data.size(), 48u);
    EXPECT_EQ(w.Blocks(), 24u);
    EXPECT_EQ(w.avgBytesPerSec, 16000u);
    // The copied format block is corrected too, not just the field.
    EXPECT_EQ(Get32(w.format.data() + 8), 16000u);
    EXPECT_DOUBLE_EQ(w.LengthMs(), 3.0);
    // 30 bytes end inside the 16-byte format chunk that starts at 20, so nothing can be read.
    bytes.resize(30); // inside the format chunk
    EXPECT_EQ(ParseWave(bytes, w), avi::kErrBadFormat);
}

TEST(AviWave, OpensFiles)
{
    test::TempDir dir;
    test::WriteWave(dir / "a.wav", 11025, 1, 8, 11025 * 2);
    WaveFile w;
    ASSERT_EQ(OpenWaveFile(dir / "a.wav", w), avi::kOk);
    EXPECT_EQ(w.samplesPerSec, 11025u);
    // 2000 ms at 11025 samples a second means 22050 blocks of data.
    EXPECT_DOUBLE_EQ(w.LengthMs(), 2000.0);
    EXPECT_EQ(OpenWaveFile(dir / "missing.wav", w), avi::kErrFileOpen);
    // A folder opens but cannot be read, which gives a read error rather than an open error.
    EXPECT_EQ(OpenWaveFile(dir.path().string(), w), avi::kErrFileRead);
}

} // namespace
} // namespace orv
