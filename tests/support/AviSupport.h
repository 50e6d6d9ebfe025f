// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::test {

// Standard output of a shell command (tests only, fixed strings).
std::string Capture(const std::string& command);
// ffprobe's "key=value|..." line per stream of the file.
std::string ProbeStreams(const std::string& path);
// Every video frame as ffmpeg decodes it, at 24 bits; empty when ffmpeg fails.
std::vector<TBitmap> DecodeWithFfmpeg(const std::string& path, const std::string& workDir);
// A RIFF WAVE file: `blocks` sample frames of a rising ramp.
void WriteWave(const std::string& path, uint32_t rate, uint16_t channels, uint16_t bits, uint32_t blocks,
               uint16_t formatTag = 1);
// The bytes of a little-endian RIFF WAVE file with the given format chunk and data.
std::vector<uint8_t> WaveBytes(const std::vector<uint8_t>& fmt, const std::vector<uint8_t>& data);

} // namespace orv::test
