// SPDX-License-Identifier: MIT
#include "base/ByteSink.h"

#include "base/Error.h"
#include "base/TempFiles.h"
#include "support/TestSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path)
{
    std::vector<uint8_t> b = ReadWholeFile(path);
    return std::string(b.begin(), b.end());
}

void Replace(const std::string& path, const std::string& text)
{
    WriteWholeFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

size_t EntriesIn(const fs::path& dir)
{
    return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(AtomicFileSink, ReplacedFileKeepsItsModeAndLink)
{
    test::TempDir dir;
    std::string target = dir / "private.bmp";
    std::ofstream(target) << "old";
    chmod(target.c_str(), 0600);
    Replace(target, "new");
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "a private capture stays private";
    EXPECT_EQ(Slurp(target), "new");

    fs::create_directory(dir / "real");
    std::string real = dir / "real/shot.bmp";
    std::ofstream(real) << "old";
    chmod(real.c_str(), 0640);
    fs::create_symlink("real/shot.bmp", dir / "link.bmp");
    Replace(dir / "link.bmp", "through");
    EXPECT_TRUE(fs::is_symlink(dir / "link.bmp")) << "the link stays a link";
    EXPECT_EQ(Slurp(real), "through");
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesIn(dir / "real"), 1u) << "no temporary is left beside the target";
    EXPECT_EQ(EntriesIn(dir.path()), 3u);
}

TEST(AtomicFileSink, NewFileFollowsTheUmaskAndUnfinishedWriteLeavesNothing)
{
    test::TempDir dir;
    mode_t old = umask(022);
    Replace(dir / "new.bmp", "x");
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat((dir / "new.bmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    {
        AtomicFileSink sink(dir / "never.bmp");
        sink.Write("abc", 3);
        EXPECT_EQ(EntriesIn(dir.path()), 1u) << "the temporary has no name while it is written";
    }
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(AtomicFileSink, TwoFilesWrittenAtOnceKeepTheirOwnBytes)
{
    // A slideshow's file stays open while a capture may be saved.
    test::TempDir dir;
    AtomicFileSink a(dir / "a.bmp"), b(dir / "b.bmp");
    std::string wantA, wantB;
    for (int i = 0; i < 1000; ++i) {
        const std::string x = "a" + std::to_string(i), y = "b" + std::to_string(i * 7);
        a.Write(x.data(), x.size());
        b.Write(y.data(), y.size());
        wantA += x;
        wantB += y;
    }
    a.Commit();
    b.Commit();
    EXPECT_EQ(Slurp(dir / "a.bmp"), wantA);
    EXPECT_EQ(Slurp(dir / "b.bmp"), wantB);
}

TEST(ReadWholeFile, RefusesWhatIsNotARegularFileWithoutBlocking)
{
    test::TempDir dir;
    std::string fifo = dir / "pipe.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, dir.path().string()}) {
        SCOPED_TRACE(path);
        try {
            ReadWholeFile(path);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
        }
        EXPECT_THROW(MappedFile{path}, Error);
    }
}

TEST(RemoveOnSignal, EndingSignalsRemoveRegisteredFilesAndStillEndTheProcess)
{
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        test::TempDir dir;
        const std::string kept = dir / "kept.avi", removed = dir / "~AWTemp.avi";
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::ofstream(kept) << "x";
            std::ofstream(removed) << "x";
            RemoveOnSignal(kept);
            RemoveOnSignal(removed);
            KeepOnSignal(kept);
            raise(sig);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_TRUE(fs::exists(kept));
        EXPECT_FALSE(fs::exists(removed));
    }
}

} // namespace
} // namespace orv
