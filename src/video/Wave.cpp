// SPDX-License-Identifier: MIT
#include "video/Wave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <cstring>
#include <string>

namespace orv {

namespace {

bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// A wave that is refused says why, naming the field a player would choke on.
avi::HResult Refused(const std::string& why)
{
    avi::LastFailure() = why;
    return avi::kErrBadFormat;
}

constexpr uint32_t kMaxRate = 768000;

avi::HResult ParseFormat(std::span<const uint8_t> fmt, WaveFile& out)
{
    const std::string size = std::to_string(fmt.size());
    if (fmt.size() < 16)
        return Refused("the format block has " + size + " bytes; a wave format has at least 16");
    if (fmt.size() % 2)
        return Refused("the format block has an odd size (" + size + " bytes)");
    const uint8_t* p = fmt.data();
    const uint16_t written = Get16(p);
    uint16_t tag = written;
    out.channels = Get16(p + 2);
    out.samplesPerSec = Get32(p + 4);
    out.avgBytesPerSec = Get32(p + 8);
    out.blockAlign = Get16(p + 12);
    out.bitsPerSample = Get16(p + 14);
    // cbSize counts the bytes that follow it; a plain PCM-like block may stop before it.
    const uint16_t extra = fmt.size() >= 18 ? Get16(p + 16) : 0;
    const bool oneSamplePerBlock = [](uint16_t t) {
        return t == kWaveFormatPcm || t == kWaveFormatFloat || t == kWaveFormatALaw || t == kWaveFormatMuLaw;
    }(tag);
    if (fmt.size() >= 18 && 18u + extra > fmt.size())
        return Refused("the format block has " + size + " bytes, but its cbSize of " + std::to_string(extra) +
                       " asks for " + std::to_string(18u + extra));
    uint16_t neededExtra = 0;
    if (tag == kWaveFormatExtensible)
        neededExtra = 22; // valid bits, channel mask and the sub-format GUID
    else if (tag == kWaveFormatMsAdpcm)
        neededExtra = 32; // samples per block and the seven standard coefficients
    else if (tag == kWaveFormatImaAdpcm)
        neededExtra = 2; // samples per block
    if (!oneSamplePerBlock && (fmt.size() < 18 || extra < neededExtra))
        return Refused("the format block has " + size + " bytes with a cbSize of " + std::to_string(extra) +
                       "; format tag " + std::to_string(tag) + " needs a cbSize of at least " +
                       std::to_string(neededExtra));
    if (tag == kWaveFormatExtensible)
        tag = Get16(p + 24); // the sub-format GUID's first two bytes
    out.formatTag = tag;

    if (out.samplesPerSec < 1 || out.samplesPerSec > kMaxRate)
        return Refused("the sample rate (nSamplesPerSec) is " + std::to_string(out.samplesPerSec) +
                       "; players take 1 to " + std::to_string(kMaxRate));
    if (out.channels < 1 || out.channels > 255)
        return Refused("the channel count (nChannels) is " + std::to_string(out.channels) + "; players take 1 to 255");
    if (out.bitsPerSample == 0)
        return Refused("the sample size (wBitsPerSample) is 0");
    out.format.assign(fmt.begin(), fmt.end());
    if (tag == kWaveFormatPcm || tag == kWaveFormatFloat || tag == kWaveFormatALaw || tag == kWaveFormatMuLaw) {
        // One sample of every channel per block, each in whole bytes.
        const uint32_t block = uint32_t(out.channels) * ((out.bitsPerSample + 7u) / 8u);
        if (out.blockAlign != block)
            return Refused("the block alignment (nBlockAlign) is " + std::to_string(out.blockAlign) + "; " +
                           std::to_string(out.channels) + " channels of " + std::to_string(out.bitsPerSample) +
                           " bits need " + std::to_string(block));
        // Players time the audio by this field; some writers leave it wrong.
        out.avgBytesPerSec = out.samplesPerSec * out.blockAlign;
        std::memcpy(out.format.data() + 8, &out.avgBytesPerSec, 4);
        return avi::kOk;
    }
    // Other encodings (ADPCM...) are copied as they stand; their byte rate
    // is the only clock there is.
    if (out.blockAlign < out.channels)
        return Refused("the block alignment (nBlockAlign) is " + std::to_string(out.blockAlign) + "; " +
                       std::to_string(out.channels) + " channels need at least as many bytes");
    // ADPCM states its samples per block after cbSize; the byte rate
    // follows from it, whatever the writer put there.
    const bool adpcm = written == tag && (tag == kWaveFormatMsAdpcm || tag == kWaveFormatImaAdpcm);
    const uint16_t perBlock = adpcm ? Get16(p + 18) : 0;
    if (perBlock) {
        out.avgBytesPerSec = uint32_t((uint64_t(out.samplesPerSec) * out.blockAlign + perBlock - 1) / perBlock);
        std::memcpy(out.format.data() + 8, &out.avgBytesPerSec, 4);
    }
    if (out.avgBytesPerSec == 0)
        return Refused("the byte rate (nAvgBytesPerSec) is 0");
    return avi::kOk;
}

} // namespace

avi::HResult ParseWave(std::span<const uint8_t> bytes, WaveFile& out)
{
    out = WaveFile{};
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE"))
        return Refused("not a wave file this program can read");
    bool haveFormat = false, haveData = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size() && !(haveFormat && haveData)) {
        const uint8_t* chunk = bytes.data() + pos;
        size_t size = Get32(chunk + 4);
        size_t available = bytes.size() - pos - 8;
        if (Tag(chunk, "fmt ")) {
            if (size > available)
                return Refused("the format block is cut short");
            if (avi::HResult r = ParseFormat(bytes.subspan(pos + 8, size), out))
                return r;
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            // A recording cut short keeps the samples it has.
            out.data = bytes.subspan(pos + 8, std::min(size, available));
            haveData = true;
        }
        if (size > available)
            break;
        pos += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        return Refused(haveFormat ? "the wave file has no data chunk" : "the wave file has no format block");
    out.data = out.data.first(out.data.size() / out.blockAlign * out.blockAlign);
    return avi::kOk;
}

avi::HResult OpenWaveFile(const std::string& path, WaveFile& out)
{
    out = WaveFile{};
    auto failed = [](avi::HResult r, std::string reason) {
        avi::LastFailure() = std::move(reason);
        return r;
    };
    // Non-blocking, so a FIFO cannot hang the open; only regular files are read.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return failed(avi::kErrFileOpen, std::strerror(errno));
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        int err = errno;
        close(fd);
        return failed(avi::kErrFileOpen, std::strerror(err));
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return failed(avi::kErrFileRead, "not a regular file");
    }
    try {
        bytes->resize(size_t(st.st_size));
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        return failed(avi::kErrMemory, std::strerror(ENOMEM));
    }
    const bool ok = std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    const int err = ferror(f) ? errno : EIO;
    std::fclose(f);
    if (!ok)
        return failed(avi::kErrFileRead, std::strerror(err));
    avi::HResult r = ParseWave(*bytes, out);
    if (r != avi::kOk)
        return r; // the reason is set
    out.owner = std::move(bytes);
    return r;
}

} // namespace orv
