// SPDX-License-Identifier: MIT
#pragma once

#include "video/Avi.h"
#include "base/ByteSink.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orv {

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatMsAdpcm = 2;
constexpr uint16_t kWaveFormatFloat = 3;
constexpr uint16_t kWaveFormatALaw = 6;
constexpr uint16_t kWaveFormatMuLaw = 7;
constexpr uint16_t kWaveFormatImaAdpcm = 0x11;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// A RIFF WAVE file's format and samples.
struct WaveFile {
    uint16_t formatTag = 0; // the real one, also behind WAVE_FORMAT_EXTENSIBLE
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> format;   // the "fmt " chunk as it stands (a WAVEFORMATEX)
    std::span<const uint8_t> data; // whole blocks of the "data" chunk
    std::shared_ptr<const std::vector<uint8_t>> owner; // what `data` points into

    uint32_t Blocks() const { return blockAlign ? uint32_t(data.size() / blockAlign) : 0; }
    // The whole blocks in numerator / denominator seconds; ADPCM blocks hold many samples.
    uint64_t BlocksIn(uint64_t numerator, uint64_t denominator) const
    {
        return blockAlign && denominator ? numerator * avgBytesPerSec / (denominator * blockAlign) : 0;
    }
    // The length in milliseconds, exact to a fraction.
    double LengthMs() const { return avgBytesPerSec ? 1000.0 * double(data.size()) / avgBytesPerSec : 0.0; }
};

// Reads wave files of any encoding (also in the extensible form): the
// format block and the samples are kept as they stand, to be copied.
// kErrFileOpen: the file cannot be opened; kErrFileRead: it cannot be read;
// kErrBadFormat: it is no valid wave file, or a field a player needs is
// out of range (avi::LastFailure() names it).
avi::HResult ParseWave(std::span<const uint8_t> bytes, WaveFile& out);
avi::HResult OpenWaveFile(const std::string& path, WaveFile& out);

} // namespace orv
