// SPDX-License-Identifier: MIT
#include "base/ByteSink.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "base/TempFiles.h"
#include "base/UniqueFd.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <climits>
#include <deque>
#include <filesystem>
#include <functional>
#include <utility>

namespace orv {

void ByteSink::Put16(uint16_t v)
{
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Write(b, 2);
}

void ByteSink::Put32(uint32_t v)
{
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Write(b, 4);
}

void MemorySink::Write(const void* data, size_t size)
{
    auto p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

void MemorySink::WriteAt(uint64_t position, const void* data, size_t size)
{
    if (position + size > bytes.size())
        throw Error(_("Write past the end of a memory buffer"));
    std::memcpy(bytes.data() + position, data, size);
}

namespace {

std::deque<std::string> PathParts(const std::string& path)
{
    std::deque<std::string> parts;
    for (size_t from = 0; from <= path.size();) {
        size_t slash = std::min(path.find('/', from), path.size());
        std::string part = path.substr(from, slash - from);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        from = slash + 1;
    }
    return parts;
}

// Where a path to be written leads: its folder (held open) and the name of
// a file in it that is not a link. Each folder and link is taken one step at
// a time, so what is checked is what is opened.
struct WriteTarget {
    UniqueFd dir;
    std::string name;
    bool exists = false;
    struct stat st {};
    bool refusedLink = false;
    UniqueFd object; // a pipe or device reached through one of /proc's links, which name no path
};

// The kernel's protected_symlinks rule: in a sticky, world-writable folder
// only links of this user or of the folder's owner are followed.
bool MayFollow(const struct stat& link, const struct stat& folder)
{
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// 0, or the errno that tells why the path leads nowhere to write.
int ResolveWriteTarget(const std::string& path, WriteTarget& out)
{
    if (path.empty())
        return ENOENT;
    std::deque<std::string> parts = PathParts(path);
    bool wantsFolder = path.back() == '/';
    UniqueFd dir(open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return errno;
    for (int links = 0; !parts.empty();) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        const bool last = parts.empty();
        if (part == "..") {
            if (last)
                return EISDIR;
            dir.reset(openat(dir.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (dir.get() < 0)
                return errno;
            continue;
        }
        struct stat st {};
        if (fstatat(dir.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last || wantsFolder)
                return errno;
            out.dir.reset(dir.release());
            out.name = part;
            return 0;
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat folder {};
            if (++links > 40)
                return ELOOP;
            if (fstat(dir.get(), &folder) != 0)
                return errno;
            if (!MayFollow(st, folder)) {
                out.refusedLink = true;
                return EACCES;
            }
            std::string target(PATH_MAX, '\0'); // /proc's links report no size
            ssize_t n = readlinkat(dir.get(), part.c_str(), target.data(), target.size());
            if (n < 0)
                return errno;
            if (n == 0 || size_t(n) >= target.size())
                return ENOENT; // empty, or changed while it was read
            target.resize(size_t(n));
            struct statfs fs {};
            if (target[0] != '/' && fstatfs(dir.get(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
                // "/dev/stdout" and the like: "pipe:[1234]" is no path, the kernel follows it.
                UniqueFd object(openat(dir.get(), part.c_str(), O_PATH | O_CLOEXEC));
                if (object.get() < 0 || fstat(object.get(), &st) != 0)
                    return errno;
                if (!last)
                    return ENOTDIR;
                if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))
                    return S_ISDIR(st.st_mode) ? EISDIR : ENOENT; // a regular file's link holds its path
                out.object.reset(object.release());
                out.exists = true;
                out.st = st;
                return 0;
            }
            if (target[0] == '/') {
                dir.reset(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (dir.get() < 0)
                    return errno;
            }
            if (last && target.back() == '/')
                wantsFolder = true;
            std::deque<std::string> more = PathParts(target);
            parts.insert(parts.begin(), more.begin(), more.end());
            continue;
        }
        if (last) {
            if (S_ISDIR(st.st_mode))
                return EISDIR;
            if (wantsFolder)
                return ENOTDIR;
            out.dir.reset(dir.release());
            out.name = part;
            out.exists = true;
            out.st = st;
            return 0;
        }
        dir.reset(openat(dir.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.get() < 0)
            return errno;
    }
    return EISDIR; // "/", "." and the like
}

std::string FolderPath(int dirFd)
{
    char buf[PATH_MAX];
    std::string proc = "/proc/self/fd/" + std::to_string(dirFd);
    ssize_t n = readlink(proc.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string(".");
}

const char* KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

int OpenReadOnly(const std::string& path)
{
    // Non-blocking, so a FIFO cannot hang the open; its kind is checked next.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw Error(Compose(_("Cannot open file \"%1\": %2"), { path, std::strerror(errno) }));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        throw Error(Compose(_("Cannot read file \"%1\": not a regular file"), { path }));
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

AtomicFileSink::AtomicFileSink(std::string path, Devices devices) : path_(std::move(path))
{
    try {
        Open(devices);
    } catch (...) {
        ReleaseDescriptors(); // no destructor runs for a constructor that throws
        throw;
    }
}

void AtomicFileSink::ReleaseDescriptors()
{
    if (deviceFd_ >= 0)
        close(std::exchange(deviceFd_, -1));
    if (dirFd_ >= 0)
        close(std::exchange(dirFd_, -1));
}

void AtomicFileSink::Open(Devices devices)
{
    WriteTarget target;
    if (int err = ResolveWriteTarget(path_, target)) {
        if (target.refusedLink)
            throw Error(Compose(_("Cannot write file \"%1\": %2 (it leads through a link of another user in a shared "
                                  "sticky folder, which is not followed)"),
                { path_, std::strerror(err) }));
        Fail("Cannot write file", err);
    }
    dirFd_ = target.dir.release();
    name_ = target.name;
    if (target.exists && !S_ISREG(target.st.st_mode)) {
        // Never replaced: /dev/null stays /dev/null, a FIFO stays a FIFO.
        if (devices == Devices::Refuse)
            throw Error(Compose(_("Cannot write file \"%1\": it is %2, and this file is written with its headers last, "
                                  "so it must be a regular file"),
                { path_, KindOf(target.st.st_mode) }));
        deviceFd_ = target.object.get() >= 0
                        ? open(("/proc/self/fd/" + std::to_string(target.object.get())).c_str(),
                               O_WRONLY | O_CLOEXEC | O_NOCTTY)
                        : openat(dirFd_, name_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
        if (deviceFd_ < 0)
            Fail("Cannot open file", errno);
        return;
    }
    // A replaced file keeps its mode and, where permitted, its owner; a new
    // one gets the usual mode.
    const bool replacing = target.exists;
    const struct stat& old = target.st;
    mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = replacing ? old.st_mode & 07777 : 0666 & ~mask;
    if (int err = OpenTemporary(O_WRONLY)) {
        // A writable file in a folder that is not: refused rather than
        // overwritten in place, which an interruption could leave damaged.
        if (replacing && (err == EACCES || err == EPERM || err == EROFS))
            throw Error(Compose(_("Cannot write file \"%1\": its folder does not take the temporary file that replaces "
                                  "it safely (%2); the file was left as it was"),
                { path_, std::strerror(err) }));
        Fail("Cannot create file", err);
    }
    const int fd = fileno(file_);
    if (replacing && (old.st_uid != geteuid() || old.st_gid != getegid()))
        (void)!fchown(fd, old.st_uid, old.st_gid);
    fchmod(fd, mode);
}

AtomicFileSink::AtomicFileSink(ScratchTag, const std::string& folder) : path_(folder), scratch_(true)
{
    dirFd_ = open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0)
        Fail("Cannot open folder", errno);
    name_ = "~AWTemp";
    if (int err = OpenTemporary(O_RDWR)) {
        ReleaseDescriptors();
        Fail("Cannot create a temporary file in", err);
    }
}

std::unique_ptr<AtomicFileSink> AtomicFileSink::Scratch(const std::string& folder)
{
    return std::unique_ptr<AtomicFileSink>(new AtomicFileSink(ScratchTag{}, folder));
}

int AtomicFileSink::OpenTemporary(int flags)
{
    // An unnamed file appears only when complete, so even a killed process
    // leaves nothing behind.
    int fd = openat(dirFd_, ".", O_TMPFILE | flags | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A hidden name beside the target, so the rename stays on one file system.
        for (int attempt = 0; fd < 0; ++attempt) {
            std::string name = "." + name_ + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
            fd = openat(dirFd_, name.c_str(), O_CREAT | O_EXCL | flags | O_CLOEXEC, 0600);
            if (fd >= 0) {
                if (scratch_) {
                    unlinkat(dirFd_, name.c_str(), 0); // read back through the descriptor alone
                } else {
                    tempName_ = name;
                    tempPath_ = FolderPath(dirFd_) + "/" + name;
                    RemoveOnSignal(tempPath_);
                }
            } else if (errno != EEXIST || attempt > 100) {
                return errno;
            }
        }
    }
    file_ = fdopen(fd, flags == O_RDWR ? "w+b" : "wb");
    if (!file_) {
        int err = errno;
        close(fd);
        if (!tempName_.empty()) {
            unlinkat(dirFd_, tempName_.c_str(), 0);
            KeepOnSignal(tempPath_);
            tempName_.clear();
        }
        return err;
    }
    UseBuffer();
    return 0;
}

void AtomicFileSink::UseBuffer()
{
    // Each sink has its own buffer: a slideshow's file may be open while a
    // capture is saved on the same thread.
    buffer_.reset(new char[kBufferSize]);
    setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

AtomicFileSink::~AtomicFileSink()
{
    if (file_)
        fclose(file_);
    if (!tempName_.empty()) {
        unlinkat(dirFd_, tempName_.c_str(), 0);
        KeepOnSignal(tempPath_);
    }
    ReleaseDescriptors();
}

void AtomicFileSink::Fail(const std::string& what, int err)
{
    throw Error(what + " \"" + path_ + "\": " + std::strerror(err));
}

namespace {

// Written data is handed to the disk a megabyte at a time while the rest is
// still being made, so that the sync at Commit has little left to wait for.
constexpr int kWritebackShift = 20;

bool gSyncWrites = false;

} // namespace

void AtomicFileSink::Write(const void* data, size_t size)
{
    if (deviceFd_ >= 0) {
        held_.Write(data, size);
        position_ += size;
        return;
    }
    if (size && fwrite(data, 1, size, file_) != size)
        Fail("Cannot write file", errno);
    const uint64_t before = position_;
    position_ += size;
    if (before >> kWritebackShift != position_ >> kWritebackShift) {
        if (fflush(file_) != 0)
            Fail("Cannot write file", errno);
        // Only starts the writing; its errors show at the sync in Commit.
        const uint64_t from = (before >> kWritebackShift) << kWritebackShift;
        sync_file_range(fileno(file_), off_t(from), off_t(position_ - from), SYNC_FILE_RANGE_WRITE);
    }
}

void AtomicFileSink::WriteAt(uint64_t position, const void* data, size_t size)
{
    if (position + size > position_)
        throw Error(Compose(_("Write past the end of \"%1\""), { path_ }));
    if (deviceFd_ >= 0) {
        held_.WriteAt(position, data, size);
        return;
    }
    if (fseeko(file_, off_t(position), SEEK_SET) != 0 || fwrite(data, 1, size, file_) != size ||
        fseeko(file_, 0, SEEK_END) != 0)
        Fail("Cannot write file", errno);
}

namespace {

void WriteAllTo(int fd, const std::vector<uint8_t>& bytes, const std::function<void(int)>& fail)
{
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        p += n;
        left -= size_t(n);
    }
}

} // namespace

void AtomicFileSink::Commit()
{
    if (deviceFd_ >= 0) {
        WriteAllTo(deviceFd_, held_.bytes, [this](int err) { Fail("Cannot write file", err); });
        held_.bytes.clear();
        if (close(std::exchange(deviceFd_, -1)) != 0 && errno != EINTR)
            Fail("Cannot write file", errno);
        return;
    }
    if (scratch_) {
        if (fflush(file_) != 0)
            Fail("Cannot write file", errno);
        return;
    }
    FILE* f = file_;
    file_ = nullptr;
    if (!gSyncWrites && LinkNew(f))
        return;
    // The data reaches the disk before the name does: after a power loss the
    // target holds the old bytes or the new ones, never nothing.
    if (fflush(f) != 0 || fsync(fileno(f)) != 0) {
        int err = errno;
        fclose(f);
        Fail("Cannot write file", err);
    }
    if (tempName_.empty()) {
        // Give the unnamed file a hidden name, then rename it over the target.
        std::string proc = "/proc/self/fd/" + std::to_string(fileno(f));
        for (int attempt = 0; tempName_.empty(); ++attempt) {
            std::string name = "." + name_ + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
            if (linkat(AT_FDCWD, proc.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                tempName_ = name;
                tempPath_ = FolderPath(dirFd_) + "/" + name;
                RemoveOnSignal(tempPath_);
            } else if (errno != EEXIST || attempt > 100) {
                int err = errno;
                fclose(f);
                Fail("Cannot write file", err);
            }
        }
    }
    if (fclose(f) != 0)
        Fail("Cannot write file", errno);
    if (renameat(dirFd_, tempName_.c_str(), dirFd_, name_.c_str()) != 0)
        Fail("Cannot write file", errno);
    KeepOnSignal(tempPath_);
    tempName_.clear();
    if (int folder = openat(dirFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

bool AtomicFileSink::LinkNew(FILE* f)
{
    struct stat st {};
    if (fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return false; // something to replace: the waiting path
    if (fflush(f) != 0) {
        int err = errno;
        fclose(f);
        Fail("Cannot write file", err);
    }
    // The disk starts on it now; nothing waits.
    sync_file_range(fileno(f), 0, 0, SYNC_FILE_RANGE_WRITE);
    // linkat never replaces: a file that appeared meanwhile (EEXIST) is
    // replaced by the waiting path, as is one on a file system without links.
    int linked = -1;
    if (tempName_.empty()) {
        std::string proc = "/proc/self/fd/" + std::to_string(fileno(f));
        linked = linkat(AT_FDCWD, proc.c_str(), dirFd_, name_.c_str(), AT_SYMLINK_FOLLOW);
    } else {
        linked = linkat(dirFd_, tempName_.c_str(), dirFd_, name_.c_str(), 0);
    }
    if (linked != 0)
        return false;
    if (!tempName_.empty()) {
        unlinkat(dirFd_, tempName_.c_str(), 0);
        KeepOnSignal(tempPath_);
        tempName_.clear();
    }
    if (fclose(f) != 0)
        Fail("Cannot write file", errno);
    return true;
}

void SetSyncWrites(bool always) { gSyncWrites = always; }
bool SyncWrites() { return gSyncWrites; }

void StandardOutputSink::Commit()
{
    WriteAllTo(STDOUT_FILENO, buffer_.bytes,
        [](int err) { throw Error(Compose(_("Cannot write to standard output: %1"), { std::strerror(err) })); });
    buffer_.bytes.clear();
}

bool IsStandardOutput(const std::string& path) { return path == "-" || path == "/dev/stdout"; }

bool IsFifoOrDevice(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    int fd = OpenReadOnly(path);
    struct stat st {};
    fstat(fd, &st);
    std::vector<uint8_t> data(size_t(st.st_size));
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int err = n < 0 ? errno : EIO;
            close(fd);
            throw Error(Compose(_("Cannot read file \"%1\": %2"), { path, std::strerror(err) }));
        }
        done += size_t(n);
    }
    close(fd);
    return data;
}

MappedFile::MappedFile(const std::string& path)
{
    int fd = OpenReadOnly(path);
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            // Read ahead of the whole file; readers go through it in any order
            // (BMP rows bottom-up), so no sequential advice.
            madvise(p, size_t(st.st_size), MADV_WILLNEED);
            close(fd);
            data_ = static_cast<const uint8_t*>(p);
            size_ = size_t(st.st_size);
            return;
        }
    }
    close(fd);
    copy_ = ReadWholeFile(path);
    data_ = copy_.data();
    size_ = copy_.size();
}

MappedFile::MappedFile(int fd, const std::string& name)
{
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw Error(Compose(_("Cannot read file \"%1\": not a regular file"), { name }));
    if (st.st_size == 0)
        return;
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED)
        throw Error(Compose(_("Cannot read file \"%1\": %2"), { name, std::strerror(errno) }));
    data_ = static_cast<const uint8_t*>(p);
    size_ = size_t(st.st_size);
}

MappedFile::~MappedFile()
{
    if (copy_.empty() && data_)
        munmap(const_cast<uint8_t*>(data_), size_);
}

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes)
{
    AtomicFileSink sink(path);
    sink.Write(bytes.data(), bytes.size());
    sink.Commit();
}

} // namespace orv
