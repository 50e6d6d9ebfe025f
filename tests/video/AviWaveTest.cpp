// SPDX-License-Identifier: MIT
#include "video/Wave.h"
#include "support/AviSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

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

TEST(AviWave, ReadsFormatsAndRefusesOthers)
{
    std::vector<uint8_t> extensible = Fmt(0xFFFE, 2, 44100, 4, 16);
    extensible.insert(extensible.end(), {22, 0, 16, 0, 3, 0, 0, 0, 1, 0, 0, 0});
    extensible.resize(40, 0x11);
    std::vector<uint8_t> adpcmExt = extensible;
    adpcmExt[24] = 2;
    std::vector<uint8_t> noRate = Fmt(2, 1, 8000, 4, 4);
    std::fill(noRate.begin() + 8, noRate.begin() + 12, 0);
    std::vector<uint8_t> data(10, 0x80);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        avi::HResult result;
        size_t dataSize;
    } cases[] = {
        {"PCM 16-bit stereo", test::WaveBytes(Fmt(1, 2, 22050, 4, 16), data), avi::kOk, 8},
        {"float mono", test::WaveBytes(Fmt(3, 1, 8000, 4, 32), data), avi::kOk, 8},
        {"extensible PCM", test::WaveBytes(extensible, data), avi::kOk, 8},
        {"ADPCM is copied, in whole blocks", test::WaveBytes(Fmt(2, 1, 8000, 4, 4, 4055), data), avi::kOk, 8},
        {"extensible ADPCM too", test::WaveBytes(adpcmExt, data), avi::kOk, 8},
        {"mu-law", test::WaveBytes(Fmt(7, 1, 8000, 1, 8), data), avi::kOk, 10},
        {"ADPCM without a byte rate", test::WaveBytes(noRate, data), avi::kErrBadFormat, 0},
        {"zero channels", test::WaveBytes(Fmt(1, 0, 8000, 1, 8), data), avi::kErrBadFormat, 0},
        {"block smaller than a sample", test::WaveBytes(Fmt(1, 2, 8000, 1, 16), data), avi::kErrBadFormat, 0},
        {"not RIFF", std::vector<uint8_t>(64, 'x'), avi::kErrBadFormat, 0},
        {"empty", {}, avi::kErrBadFormat, 0},
    };
    for (const Case& c : cases) {
        WaveFile w;
        EXPECT_EQ(ParseWave(c.bytes, w), c.result) << c.name;
        if (c.result == avi::kOk) {
            EXPECT_EQ(w.data.size(), c.dataSize) << c.name << ": whole blocks only";
            EXPECT_EQ(w.format, std::vector<uint8_t>(c.bytes.begin() + 20, c.bytes.begin() + 20 + w.format.size()))
                << c.name << ": the format block is copied as it stands";
        }
    }
}

TEST(AviWave, TruncatedDataKeepsWholeBlocksAndFixesTheByteRate)
{
    std::vector<uint8_t> bytes = test::WaveBytes(Fmt(1, 1, 8000, 2, 16, 12345), std::vector<uint8_t>(100, 1));
    bytes.resize(bytes.size() - 51); // the data chunk claims 100 bytes, 49 remain
    WaveFile w;
    ASSERT_EQ(ParseWave(bytes, w), avi::kOk);
    EXPECT_EQ(w.data.size(), 48u);
    EXPECT_EQ(w.Blocks(), 24u);
    EXPECT_EQ(w.avgBytesPerSec, 16000u);
    EXPECT_EQ(Get32(w.format.data() + 8), 16000u);
    EXPECT_DOUBLE_EQ(w.LengthMs(), 3.0);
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
    EXPECT_DOUBLE_EQ(w.LengthMs(), 2000.0);
    EXPECT_EQ(OpenWaveFile(dir / "missing.wav", w), avi::kErrFileOpen);
    EXPECT_EQ(OpenWaveFile(dir.path().string(), w), avi::kErrFileRead);
}

} // namespace
} // namespace orv
