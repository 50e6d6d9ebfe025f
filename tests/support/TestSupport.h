// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <filesystem>
#include <functional>
#include <string>

namespace orv::test {

// A fresh empty folder, removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Folder of the checked-in test files.
std::string DataPath(const std::string& name);
// True when an external program is on PATH.
bool HaveProgram(const std::string& name);
// Runs a command line through the shell (tests only, fixed strings); returns the exit status.
int RunShell(const std::string& command);
// The first video stream's "width,height" as ffprobe reads it; empty when it cannot.
std::string VideoSize(const std::string& path);
// The built orvandel program.
std::string OrvandelBinary();
// The message of the Error that `run` throws; empty when it runs through.
std::string ErrorText(const std::function<void()>& run);

// Reads a binary PPM (P6, maxval 255) into a 24-bit bitmap; throws on anything else.
TBitmap ReadPpm(const std::string& path);
// Largest per-channel difference of two same-size images, in any formats.
int MaxChannelDiff(const TBitmap& a, const TBitmap& b);

// Deterministic test pictures.
TBitmap Gradient(int width, int height, PixelFormat format = PixelFormat::pf24bit);
// A 6 x 5 red "F" on blue: shows mirroring and red/blue swaps.
TBitmap RedFOnBlue();

} // namespace orv::test
