// SPDX-License-Identifier: MIT
#include "support/AviSupport.h"

#include "base/ByteSink.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <filesystem>

namespace orv::test {

std::string Capture(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

std::string ProbeStreams(const std::string& path)
{
    return Capture("ffprobe -v error -count_frames -show_entries "
                   "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_frames,sample_rate,channels "
                   "-of compact=p=0 '" + path + "' 2>&1");
}

std::vector<TBitmap> DecodeWithFfmpeg(const std::string& path, const std::string& workDir)
{
    namespace fs = std::filesystem;
    // The old folder is removed first, so frames left by an earlier call are never read back as
    // this file's frames.
    fs::path dir = fs::path(workDir) / "decoded";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<TBitmap> frames;
    // Standard input comes from /dev/null, so ffmpeg does not read the test's input. Any nonzero
    // exit returns the empty list, even if some frames were written.
    if (RunShell("ffmpeg -v error -i '" + path + "' -f image2 -pix_fmt rgb24 '" + (dir / "f%05d.ppm").string() +
                 "' </dev/null") != 0)
        return frames;
    // image2 numbers the files from 1. The loop stops at the first missing number, so f00001 to
    // f00003 give three frames.
    for (int i = 1;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%05d.ppm", i);
        if (!fs::exists(dir / name))
            break;
        frames.push_back(ReadPpm((dir / name).string()));
    }
    return frames;
}

namespace {
// Both helpers write the low byte first, which is the little-endian order RIFF uses.
void Put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}
} // namespace

std::vector<uint8_t> WaveBytes(const std::vector<uint8_t>& fmt, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after its own field: 4 for "WAVE", 8 plus the fmt chunk, and
    // 8 plus the data. A 16-byte fmt chunk with 8 data bytes gives 44.
    Put32(v, uint32_t(4 + 8 + fmt.size() + 8 + data.size()));
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(v, uint32_t(fmt.size()));
    v.insert(v.end(), fmt.begin(), fmt.end());
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    Put32(v, uint32_t(data.size()));
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

void WriteWave(const std::string& path, uint32_t rate, uint16_t channels, uint16_t bits, uint32_t blocks,
               uint16_t formatTag)
{
    // This is the bytes per sample frame. Two channels at 16 bits give 4, so the byte rate at
    // 44100 Hz is 176400.
    uint16_t align = uint16_t(channels * bits / 8);
    std::vector<uint8_t> fmt;
    Put16(fmt, formatTag);
    Put16(fmt, channels);
    Put32(fmt, rate);
    Put32(fmt, rate * align);
    Put16(fmt, align);
    Put16(fmt, bits);
    std::vector<uint8_t> data(size_t(blocks) * align);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    WriteWholeFile(path, WaveBytes(fmt, data));
}

} // namespace orv::test
