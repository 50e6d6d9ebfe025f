// SPDX-License-Identifier: MIT
#include "support/TestSupport.h"

#include "base/ByteSink.h"
#include "base/Error.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/wait.h>

namespace orv::test {

// mkdtemp replaces the XXXXXX in the string's own buffer, so tmpl becomes the created folder's
// path. Failure throws std::runtime_error.
TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvandel-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

// The error_code form keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// ORV_TEST_DATA, when set, overrides the built-in folder.
std::string DataPath(const std::string& name)
{
    const char* dir = std::getenv("ORV_TEST_DATA");
    return std::string(dir ? dir : ORV_TEST_DATA_DIR) + "/" + name;
}

bool HaveProgram(const std::string& name)
{
    return RunShell("command -v " + name + " >/dev/null 2>&1") == 0;
}

// The status from std::system is decoded: the shell's exit code, or -1 when the shell did not exit
// normally, for example when killed by a signal.
int RunShell(const std::string& command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Only the first output line is read, at most 63 bytes, such as "1280,720". Trailing CR and LF are
// stripped, and the result is empty when nothing is read.
std::string VideoSize(const std::string& path)
{
    const std::string command =
        "ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 '" + path + "'";
    std::string size;
    if (FILE* p = popen(command.c_str(), "r")) {
        char line[64];
        if (std::fgets(line, sizeof line, p))
            size = line;
        pclose(p);
    }
    while (!size.empty() && (size.back() == '\n' || size.back() == '\r'))
        size.pop_back();
    return size;
}

std::string OrvandelBinary()
{
    const char* bin = std::getenv("ORV_BINARY");
    return bin ? bin : ORV_BINARY_PATH;
}

// Only Error is caught; other exceptions pass through. A run that does not throw gives an empty
// string.
std::string ErrorText(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

TBitmap ReadPpm(const std::string& path)
{
    std::vector<uint8_t> data = ReadWholeFile(path);
    // Header: "P6", width, height, maxval, each separated by white space.
    size_t pos = 0;
    auto token = [&]() {
        while (pos < data.size() && std::isspace(data[pos]))
            ++pos;
        size_t start = pos;
        while (pos < data.size() && !std::isspace(data[pos]))
            ++pos;
        return std::string(data.begin() + long(start), data.begin() + long(pos));
    };
    if (token() != "P6")
        throw std::runtime_error(path + ": not a P6 file");
    int w = std::stoi(token()), h = std::stoi(token());
    if (std::stoi(token()) != 255)
        throw std::runtime_error(path + ": maxval is not 255");
    // One white-space byte separates maxval from the pixels. The token reader stops on it, so it
    // is skipped here.
    ++pos;
    // Each pixel takes 3 bytes: a 4 x 2 image needs 24 bytes after the header.
    if (data.size() < pos + size_t(w) * size_t(h) * 3)
        throw std::runtime_error(path + ": truncated");
    TBitmap bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, pos += 3)
            bmp.SetPixel(x, y, RGB(data[pos], data[pos + 1], data[pos + 2]));
    return bmp;
}

// Returns 256, above any possible channel difference, when the sizes differ, so any tolerance test
// fails.
int MaxChannelDiff(const TBitmap& a, const TBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            TColor p = a.Pixel(x, y), q = b.Pixel(x, y);
            worst = std::max({worst, std::abs(GetRValue(p) - GetRValue(q)), std::abs(GetGValue(p) - GetGValue(q)),
                              std::abs(GetBValue(p) - GetBValue(q))});
        }
    return worst;
}

TBitmap Gradient(int width, int height, PixelFormat format)
{
    // Red rises from left to right, green from top to bottom, and blue is (7x + 13y) mod 256. For
    // width 64, x = 32 gives 8160 / 63 = 129. The max(1, ...) keeps a width or height of 1 from
    // dividing by zero. The image is drawn at 24 bits, then converted to format.
    TBitmap bmp(width, height, PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bmp.SetPixel(x, y, RGB(uint8_t(x * 255 / std::max(1, width - 1)), uint8_t(y * 255 / std::max(1, height - 1)),
                                   uint8_t((x * 7 + y * 13) & 0xFF)));
    bmp.SetPixelFormat(format);
    return bmp;
}

TBitmap RedFOnBlue()
{
    // Each 'R' becomes red and every other character blue, across 6 columns and 5 rows.
    static const char* rows[5] = {"RRRRR.", "R.....", "RRRR..", "R.....", "R....."};
    TBitmap bmp(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            bmp.SetPixel(x, y, rows[y][x] == 'R' ? clRed : clBlue);
    return bmp;
}

} // namespace orv::test
