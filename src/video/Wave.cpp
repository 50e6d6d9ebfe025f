// SPDX-License-Identifier: MIT
#include "video/Wave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <cstring>

namespace orv {

namespace {

bool Tag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

avi::HResult ParseFormat(std::span<const uint8_t> fmt, WaveFile& out)
{
    if (fmt.size() < 16)
        return avi::kErrBadFormat;
    const uint8_t* p = fmt.data();
    uint16_t tag = Get16(p);
    out.channels = Get16(p + 2);
    out.samplesPerSec = Get32(p + 4);
    out.avgBytesPerSec = Get32(p + 8);
    out.blockAlign = Get16(p + 12);
    out.bitsPerSample = Get16(p + 14);
    if (tag == kWaveFormatExtensible) {
        // cbSize 22, then valid bits, channel mask and the sub-format GUID,
        // whose first two bytes are the real format tag.
        if (fmt.size() < 40)
            return avi::kErrBadFormat;
        tag = Get16(p + 24);
    }
    out.formatTag = tag;
    if (out.channels == 0 || out.samplesPerSec == 0 || out.blockAlign == 0 || out.bitsPerSample == 0)
        return avi::kErrBadFormat;
    if (uint32_t(out.blockAlign) * 8 < uint32_t(out.channels) * out.bitsPerSample)
        return avi::kErrBadFormat;
    out.format.assign(fmt.begin(), fmt.end());
    // Other encodings (ADPCM...) are copied as they stand; their byte rate
    // is the only clock there is.
    const bool oneSamplePerBlock =
        tag == kWaveFormatPcm || tag == kWaveFormatFloat || tag == kWaveFormatALaw || tag == kWaveFormatMuLaw;
    if (!oneSamplePerBlock) {
        // ADPCM states its samples per block after cbSize; the byte rate
        // follows from it, whatever the writer put there.
        const bool adpcm = Get16(p) == tag && (tag == kWaveFormatMsAdpcm || tag == kWaveFormatImaAdpcm);
        const uint16_t perBlock = adpcm && fmt.size() >= 20 && Get16(p + 16) >= 2 ? Get16(p + 18) : 0;
        if (perBlock) {
            out.avgBytesPerSec =
                uint32_t((uint64_t(out.samplesPerSec) * out.blockAlign + perBlock - 1) / perBlock);
            std::memcpy(out.format.data() + 8, &out.avgBytesPerSec, 4);
        }
        return out.avgBytesPerSec ? avi::kOk : avi::kErrBadFormat;
    }
    // Players time the audio by this field; some writers leave it wrong.
    out.avgBytesPerSec = out.samplesPerSec * out.blockAlign;
    std::memcpy(out.format.data() + 8, &out.avgBytesPerSec, 4);
    return avi::kOk;
}

} // namespace

avi::HResult ParseWave(std::span<const uint8_t> bytes, WaveFile& out)
{
    out = WaveFile{};
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE"))
        return avi::kErrBadFormat;
    bool haveFormat = false, haveData = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size() && !(haveFormat && haveData)) {
        const uint8_t* chunk = bytes.data() + pos;
        size_t size = Get32(chunk + 4);
        size_t available = bytes.size() - pos - 8;
        if (Tag(chunk, "fmt ")) {
            if (size > available)
                return avi::kErrBadFormat;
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
        return avi::kErrBadFormat;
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
        return failed(r, "not a wave file this program can read");
    out.owner = std::move(bytes);
    return r;
}

} // namespace orv
