// SPDX-License-Identifier: MIT
// When written files wait for the disk, seen through the calls the program
// makes (a preloaded library records them).
#include "base/ByteSink.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace orv {
namespace {

// The recorded calls of one run of the program in `dir`, one per entry.
std::vector<std::string> Calls(const test::TempDir& dir, const std::string& args)
{
    const std::string log = dir / "calls.txt";
    // Removed first so a run that records nothing yields an empty list rather than the previous
    // run's calls.
    std::filesystem::remove(log);
    // ORV_CALL_LOG tells the preloaded library where to write, and ORV_CALL_LOG_PATH is pasted as
    // a string literal next to the text before it. verify_asan_link_order=0 lets an
    // AddressSanitizer build start with another library preloaded ahead of its runtime.
    const std::string command = "cd " + dir.path().string() + " && ORV_CALL_LOG=" + log +
                                " LD_PRELOAD=" ORV_CALL_LOG_PATH " ASAN_OPTIONS=verify_asan_link_order=0 " +
                                test::OrvandelBinary() + " " + args + " 2>err.txt";
    // EXPECT, not ASSERT, so a failed run still returns whatever calls it recorded.
    EXPECT_EQ(test::RunShell(command), 0) << args;
    std::vector<std::string> calls;
    if (std::filesystem::exists(log)) {
        const std::vector<uint8_t> bytes = ReadWholeFile(log);
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        for (std::string line; std::getline(lines, line);)
            calls.push_back(line);
    }
    return calls;
}

ptrdiff_t IndexOf(const std::vector<std::string>& calls, const std::string& call)
{
    auto at = std::find(calls.begin(), calls.end(), call);
    // Gives the position of the first line equal to call as a whole, or -1. Whole-line matching
    // keeps "fsync file" from matching "fsync folder".
    return at == calls.end() ? -1 : at - calls.begin();
}

bool Has(const std::vector<std::string>& calls, const std::string& call) { return IndexOf(calls, call) >= 0; }

TEST(WritePolicy, NewFilesAreLinkedWithoutWaitingReplacedOnesAreSyncedBeforeTheRename)
{
    test::TempDir dir;
    SavePicture(test::RedFOnBlue(), dir / "f.bmp");
    for (const char* format : {"bmp", "png", "pcx"}) {
        SCOPED_TRACE(format);
        const std::string out = std::string("out.") + format;

        // In the first run the output does not exist yet, so it must be linked into place with
        // writeback started but nothing waited for.
        std::vector<std::string> calls = Calls(dir, std::string("convert f.bmp ") + out);
        EXPECT_TRUE(Has(calls, "linkat"));
        EXPECT_TRUE(Has(calls, "sync_file_range")) << "writeback is started";
        for (const char* wait : {"fsync file", "fsync folder", "fdatasync file", "rename", "sync_file_range wait"})
            EXPECT_FALSE(Has(calls, wait)) << wait;
        EXPECT_EQ(test::MaxChannelDiff(LoadPicture(dir / out), test::RedFOnBlue()), 0);

        // In the second run of the same command the output exists and is replaced. Its data is
        // synced, then renamed over it, then the folder is synced.
        calls = Calls(dir, std::string("convert f.bmp ") + out);
        const ptrdiff_t data = IndexOf(calls, "fsync file"), rename = IndexOf(calls, "rename"),
                        folder = IndexOf(calls, "fsync folder");
        ASSERT_GE(data, 0) << "a replaced file waits for its data";
        // A missing rename gives -1, which fails this check too, since data is already known to be
        // 0 or more.
        EXPECT_LT(data, rename);
        EXPECT_LT(rename, folder);
        EXPECT_EQ(test::MaxChannelDiff(LoadPicture(dir / out), test::RedFOnBlue()), 0);

        // Removed so the --sync run again writes a new file. --sync must wait even then, still
        // going through rename.
        std::filesystem::remove(dir / out);
        calls = Calls(dir, std::string("convert f.bmp ") + out + " --sync");
        ASSERT_TRUE(Has(calls, "fsync file")) << "--sync waits for a new file too";
        EXPECT_LT(IndexOf(calls, "fsync file"), IndexOf(calls, "rename"));
        EXPECT_TRUE(Has(calls, "fsync folder"));
        std::filesystem::remove(dir / out);
    }
    // Nothing but the pictures is left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

} // namespace
} // namespace orv
