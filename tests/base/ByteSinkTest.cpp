// SPDX-License-Identifier: MIT
#include "base/ByteSink.h"

#include "base/Error.h"
#include "base/TempFiles.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Reads the whole file back as text, so a test can compare it with the string it wrote.
std::string Slurp(const std::string& path)
{
    std::vector<uint8_t> b = ReadWholeFile(path);
    return std::string(b.begin(), b.end());
}

// Every write in these tests goes through WriteWholeFile, passing the string's bytes without any
// terminator.
void Replace(const std::string& path, const std::string& text)
{
    WriteWholeFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// Counts every entry, whether file, link or folder, which is how the tests show that no temporary
// was left behind.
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
    // stat follows links, so in the second half it reports the real file's mode, not the link's.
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
    // The three entries are private.bmp, the folder real and link.bmp.
    EXPECT_EQ(EntriesIn(dir.path()), 3u);
}

TEST(AtomicFileSink, NewFileFollowsTheUmaskAndUnfinishedWriteLeavesNothing)
{
    test::TempDir dir;
    // The umask is changed only around the write and restored before the assertions, so later
    // tests keep their own.
    mode_t old = umask(022);
    Replace(dir / "new.bmp", "x");
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat((dir / "new.bmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    {
        AtomicFileSink sink(dir / "never.bmp");
        sink.Write("abc", 3);
        // The only entry is new.bmp from the first write.
        EXPECT_EQ(EntriesIn(dir.path()), 1u) << "the temporary has no name while it is written";
    }
    // The sink was destroyed without Commit, so never.bmp was never created.
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(AtomicFileSink, TwoFilesWrittenAtOnceKeepTheirOwnBytes)
{
    // A slideshow's file stays open while a capture may be saved.
    test::TempDir dir;
    // Both sinks stay open at once and their writes alternate, so any state shared between them
    // would mix their bytes.
    AtomicFileSink a(dir / "a.bmp"), b(dir / "b.bmp");
    std::string wantA, wantB;
    for (int i = 0; i < 1000; ++i) {
        // b's text uses i * 7, so the two streams differ in both content and length.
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

// Returns the Error's message, or "(no error)" when f returns; any other exception passes through
// to the test.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// lstat does not follow links, so a link is reported as S_IFLNK rather than as the kind of its
// target.
bool IsKind(const std::string& path, mode_t kind)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

TEST(AtomicFileSink, FifoAndDeviceTargetsAreWrittenIntoNeverReplaced)
{
    test::TempDir dir;
    const std::string fifo = dir / "pipe.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader that does not block, so the writer's open finds it at once.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // The non-blocking reader is already open, so the write end can open; the 13 bytes fit in the
    // pipe's buffer.
    Replace(fifo, "picture bytes");
    char got[64] = {};
    // 13 is the length of "picture bytes".
    EXPECT_EQ(read(reader, got, sizeof got), 13);
    close(reader);
    EXPECT_EQ(std::string(got), "picture bytes");
    EXPECT_TRUE(IsKind(fifo, S_IFIFO)) << "the FIFO stays a FIFO";
    // The FIFO is still the folder's only entry, so no temporary was made beside it.
    EXPECT_EQ(EntriesIn(dir.path()), 1u);

    // A format written with its headers last says why it cannot go there.
    const std::string refused = ErrorOf([&] { AtomicFileSink sink(fifo, AtomicFileSink::Devices::Refuse); });
    EXPECT_NE(refused.find("a FIFO"), std::string::npos) << refused;
    EXPECT_NE(refused.find("regular file"), std::string::npos) << refused;

    // A character device of our own (the null device's numbers), reached through a link.
    const std::string null = dir / "null";
    // Making a device node needs privilege, so without it the rest of the test is skipped.
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    fs::create_symlink("null", dir / "to-null.png");
    Replace(dir / "to-null.png", "gone");
    EXPECT_TRUE(IsKind(null, S_IFCHR)) << "the device stays a device";
    EXPECT_TRUE(IsKind(dir / "to-null.png", S_IFLNK));
    // The three entries are pipe.png, null and to-null.png; the write left no temporary.
    EXPECT_EQ(EntriesIn(dir.path()), 3u);
}

TEST(AtomicFileSink, LinkLoopsAndFoldersAreRefused)
{
    test::TempDir dir;
    fs::create_symlink("b.png", dir / "a.png");
    fs::create_symlink("a.png", dir / "b.png");
    fs::create_symlink("self.png", dir / "self.png");
    fs::create_directory(dir / "folder.png");
    const struct {
        const char* name;
        std::string path;
        int err;
    } cases[] = {
        {"two links naming each other", dir / "a.png", ELOOP},
        {"a link naming itself", dir / "self.png", ELOOP},
        {"a folder", dir / "folder.png", EISDIR},
        {"a name under a file", dir / "a.png/x.png", ELOOP},
    };
    for (const auto& c : cases) {
        const std::string message = ErrorOf([&] { Replace(c.path, "x"); });
        EXPECT_NE(message.find(std::strerror(c.err)), std::string::npos) << c.name << ": " << message;
    }
    EXPECT_TRUE(IsKind(dir / "a.png", S_IFLNK));
    EXPECT_TRUE(IsKind(dir / "self.png", S_IFLNK));
    // The four entries are the three links and the folder.
    EXPECT_EQ(EntriesIn(dir.path()), 4u) << "nothing was written";
}

TEST(AtomicFileSink, OtherUsersLinksInASharedStickyFolderAreNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    test::TempDir dir;
    const std::string secret = dir / "secret";
    std::ofstream(secret) << "root's own";
    chmod(secret.c_str(), 0600);
    const std::string shared = dir / "shared";
    fs::create_directory(shared);
    chmod(shared.c_str(), 01777);
    // A uid other than root, who runs this test and owns the shared folder.
    const uid_t other = 4242;
    auto linkOf = [&](const std::string& name, const std::string& target, uid_t owner) {
        const std::string link = shared + "/" + name;
        fs::create_symlink(target, link);
        // lchown changes the owner of the link itself, not of what it names.
        EXPECT_EQ(lchown(link.c_str(), owner, owner), 0);
        return link;
    };
    const std::string planted = linkOf("shot.png", "../secret", other);
    const std::string plantedFolder = linkOf("up", "..", other);
    // Both cases are checked: a planted link as the last name and a planted link as a folder on
    // the way.
    for (const std::string& path : {planted, plantedFolder + "/secret"}) {
        const std::string message = ErrorOf([&] { Replace(path, "overwritten"); });
        EXPECT_NE(message.find(std::strerror(EACCES)), std::string::npos) << path << ": " << message;
    }
    EXPECT_EQ(Slurp(secret), "root's own");

    // The folder owner's links, and this user's, are followed as the kernel follows them.
    Replace(linkOf("mine.png", "../secret", geteuid()), "mine");
    EXPECT_EQ(Slurp(secret), "mine");
    // Outside a sticky folder any link is followed.
    chmod(shared.c_str(), 0777);
    Replace(planted, "not shared");
    EXPECT_EQ(Slurp(secret), "not shared");
}

TEST(AtomicFileSink, AFolderThatTakesNoTemporaryLeavesTheFileAndSaysWhy)
{
    test::TempDir dir;
    const std::string file = dir / "shot.png";
    std::ofstream(file) << "old";
    // 0555 takes away write permission on the folder, so no new entry can be created there.
    chmod(dir.path().c_str(), 0555);
    std::string message;
    if (geteuid() == 0) {
        // Root writes any folder: the write is tried by an ordinary user.
        chown(file.c_str(), 65534, 65534);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // The attempt runs in a child so the test process keeps root; the message comes back
        // through the pipe.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            std::string m = "(could not become another user)";
            // The group is set first: once the uid is dropped, the process could no longer change
            // its gid.
            if (setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0)
                m = ErrorOf([&] { Replace(file, "new"); });
            (void)!write(pipeFds[1], m.data(), m.size());
            // _exit ends the child without running the exit handlers it copied from the test
            // process.
            _exit(0);
        }
        // The parent closes its write end, so read sees end of file once the child exits.
        close(pipeFds[1]);
        char buf[1024];
        ssize_t n;
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0)
            message.append(buf, size_t(n));
        close(pipeFds[0]);
        waitpid(child, nullptr, 0);
    } else {
        message = ErrorOf([&] { Replace(file, "new"); });
    }
    // Write permission is restored so the temporary folder can be removed.
    chmod(dir.path().c_str(), 0700);
    EXPECT_NE(message.find("its folder does not take the temporary file"), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(EACCES)), std::string::npos) << message;
    EXPECT_EQ(Slurp(file), "old");
}

TEST(ReadWholeFile, RefusesWhatIsNotARegularFileWithoutBlocking)
{
    test::TempDir dir;
    std::string fifo = dir / "pipe.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Both a FIFO with no writer and a folder must be refused; opening the FIFO for reading in the
    // usual blocking way would hang.
    for (const std::string& path : {fifo, dir.path().string()}) {
        SCOPED_TRACE(path);
        try {
            ReadWholeFile(path);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
        }
        // MappedFile refuses the same paths.
        EXPECT_THROW(MappedFile{path}, Error);
    }
}

TEST(RemoveOnSignal, EndingSignalsRemoveRegisteredFilesAndStillEndTheProcess)
{
    // Each signal is raised in a forked child, so only the child is ended by it.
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
            // KeepOnSignal after RemoveOnSignal withdraws kept from removal, so only removed
            // should disappear.
            KeepOnSignal(kept);
            raise(sig);
            // Reached only if raise returned, which the WIFSIGNALED check then reports as a
            // failure.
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
