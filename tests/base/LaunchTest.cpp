// SPDX-License-Identifier: MIT
#include "base/Launch.h"

#include "base/ByteSink.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

namespace orv {
namespace {

// Each case pins how FileUri escapes a path. Spaces, bytes above 0x7F and the URI delimiters %, #
// , ? and ; become uppercase %XX escapes of the raw byte. UTF-8 sequences are escaped byte by
// byte, never decoded, so the URI names exactly the bytes of the file name.
TEST(Launch, FileUrisCarryEveryByteOfTheName)
{
    const struct {
        const char* name;
        std::string path;
        const char* uri;
    } cases[] = {
        {"plain", "/home/u/GRAB-0001.png", "file:///home/u/GRAB-0001.png"},
        {"a space", "/home/u/my shot.png", "file:///home/u/my%20shot.png"},
        {"a byte that is no UTF-8", "/tmp/bad\xffname.png", "file:///tmp/bad%FFname.png"},
        {"UTF-8 stays its bytes", "/tmp/\xc3\xa9t\xc3\xa9.png", "file:///tmp/%C3%A9t%C3%A9.png"},
        {"URI syntax is escaped", "/tmp/a%b#c?d;e.png", "file:///tmp/a%25b%23c%3Fd%3Be.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileUri(c.path), c.uri) << c.name;
}

TEST(Launch, ProgramsGetTheNameAsBytes)
{
    test::TempDir dir;
    // A stand-in for xdg-open that records its argument.
    const std::string tool = dir / "record-arg";
    // The script writes its first argument to got.tmp and then renames it to got, so the polling
    // loop below never reads a half-written file.
    std::ofstream(tool) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/got.tmp\" && mv \"$(dirname \"$0\")/got.tmp\" "
                           "\"$(dirname \"$0\")/got\"\n";
    chmod(tool.c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Prepending the temp directory to PATH lets StartDetached find record-arg by bare name. PATH
    // is restored before the first assertion can return early, so later tests see the old search
    // path.
    setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
    const std::string name = dir / "bad\xffname x.png";
    const bool started = StartDetached({"record-arg", name});
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    // The child runs detached, so the test polls every 20 ms, for up to 10 seconds, for the
    // renamed file.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(dir / "got") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(dir / "got"));
    const std::vector<uint8_t> got = ReadWholeFile(dir / "got");
    EXPECT_EQ(std::string(got.begin(), got.end()), name);
    // A name found nowhere on PATH makes StartDetached report failure.
    EXPECT_FALSE(StartDetached({"no-such-program-here"}));
}

} // namespace
} // namespace orv
