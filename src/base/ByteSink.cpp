// SPDX-License-Identifier: MIT
#include "base/ByteSink.h"

#include "base/Error.h"
#include "base/TempFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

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
        throw Error("Write past the end of a memory buffer");
    std::memcpy(bytes.data() + position, data, size);
}

namespace {

// The file a path finally names: a symbolic link is written through, so the
// link stays and its target gets the new bytes.
std::filesystem::path FinalTarget(const std::filesystem::path& path)
{
    std::filesystem::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec)))
            return p;
        std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec)
            return p;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p;
}

int OpenReadOnly(const std::string& path)
{
    // Non-blocking, so a FIFO cannot hang the open; its kind is checked next.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw Error("Cannot open file \"" + path + "\": " + std::strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        throw Error("Cannot read file \"" + path + "\": not a regular file");
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

AtomicFileSink::AtomicFileSink(std::string path) : path_(std::move(path))
{
    std::filesystem::path target = FinalTarget(path_);
    target_ = target.string();
    std::filesystem::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    dir_ = dir.string();
    // A replaced file keeps its mode and, where permitted, its owner; a new
    // one gets the usual mode.
    struct stat old {};
    const bool replacing = stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = replacing ? old.st_mode & 07777 : 0666 & ~mask;
    // An unnamed file appears only when complete, so even a killed process
    // leaves nothing behind.
    int fd = open(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A hidden name beside the target, so the rename stays on one file system.
        std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
        fd = mkstemp(tmpl.data());
        if (fd < 0)
            Fail("Cannot create file", errno);
        tempPath_ = tmpl;
        RemoveOnSignal(tempPath_);
    }
    if (replacing && (old.st_uid != geteuid() || old.st_gid != getegid()))
        (void)!fchown(fd, old.st_uid, old.st_gid);
    fchmod(fd, mode);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        int err = errno;
        close(fd);
        Fail("Cannot create file", err);
    }
    // Each sink has its own buffer: a slideshow's file may be open while a
    // capture is saved on the same thread.
    buffer_.reset(new char[kBufferSize]);
    setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

AtomicFileSink::~AtomicFileSink()
{
    if (file_)
        fclose(file_);
    if (!tempPath_.empty()) {
        unlink(tempPath_.c_str());
        KeepOnSignal(tempPath_);
    }
}

void AtomicFileSink::Fail(const std::string& what, int err)
{
    throw Error(what + " \"" + path_ + "\": " + std::strerror(err));
}

namespace {

// Written data is handed to the disk a megabyte at a time while the rest is
// still being made, so that the sync at Commit has little left to wait for.
constexpr int kWritebackShift = 20;

} // namespace

void AtomicFileSink::Write(const void* data, size_t size)
{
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
        throw Error("Write past the end of \"" + path_ + "\"");
    if (fseeko(file_, off_t(position), SEEK_SET) != 0 || fwrite(data, 1, size, file_) != size ||
        fseeko(file_, 0, SEEK_END) != 0)
        Fail("Cannot write file", errno);
}

void AtomicFileSink::Commit()
{
    FILE* f = file_;
    file_ = nullptr;
    // The data reaches the disk before the name does: after a power loss the
    // target holds the old bytes or the new ones, never nothing.
    if (fflush(f) != 0 || fsync(fileno(f)) != 0) {
        int err = errno;
        fclose(f);
        Fail("Cannot write file", err);
    }
    if (tempPath_.empty()) {
        // Give the unnamed file a hidden name, then rename it over the target.
        std::string proc = "/proc/self/fd/" + std::to_string(fileno(f));
        std::filesystem::path target(target_);
        for (int attempt = 0; tempPath_.empty(); ++attempt) {
            std::string name = (std::filesystem::path(dir_) /
                                ("." + target.filename().string() + "." + std::to_string(getpid()) + "." +
                                 std::to_string(attempt)))
                                   .string();
            if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                tempPath_ = name;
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
    if (rename(tempPath_.c_str(), target_.c_str()) != 0)
        Fail("Cannot write file", errno);
    KeepOnSignal(tempPath_);
    tempPath_.clear();
    if (int dirFd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
}

void StandardOutputSink::Commit()
{
    const uint8_t* p = buffer_.bytes.data();
    size_t left = buffer_.bytes.size();
    while (left) {
        ssize_t n = write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Error(std::string("Cannot write to standard output: ") + std::strerror(n < 0 ? errno : EIO));
        p += n;
        left -= size_t(n);
    }
    buffer_.bytes.clear();
}

std::vector<uint8_t> ReadStandardInput()
{
    std::vector<uint8_t> data;
    size_t done = 0;
    for (;;) {
        data.resize(std::max<size_t>(done + (1 << 16), data.size()));
        ssize_t n = read(STDIN_FILENO, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Error(std::string("Cannot read standard input: ") + std::strerror(errno));
        if (n == 0)
            break;
        done += size_t(n);
        if (done == data.size())
            data.resize(data.size() * 2);
    }
    data.resize(done);
    return data;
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
            throw Error("Cannot read file \"" + path + "\": " + std::strerror(err));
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
