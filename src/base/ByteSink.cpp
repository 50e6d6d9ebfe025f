// SPDX-License-Identifier: MIT
#include "base/ByteSink.h"

#include "base/Error.h"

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

AtomicFileSink::AtomicFileSink(std::string path) : path_(std::move(path))
{
    std::filesystem::path target(path_);
    std::filesystem::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    // A hidden name beside the target, so the rename stays on one file system.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string tmpl = (dir / hidden).string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0)
        Fail("Cannot create file", errno);
    tempPath_ = tmpl;
    // mkstemp makes 0600 files; give the final file the usual mode.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        int err = errno;
        close(fd);
        Fail("Cannot create file", err);
    }
    static thread_local char buffer[1 << 16];
    setvbuf(file_, buffer, _IOFBF, sizeof buffer);
}

AtomicFileSink::~AtomicFileSink()
{
    if (file_)
        fclose(file_);
    if (!tempPath_.empty())
        unlink(tempPath_.c_str());
}

void AtomicFileSink::Fail(const std::string& what, int err)
{
    throw Error(what + " \"" + path_ + "\": " + std::strerror(err));
}

void AtomicFileSink::Write(const void* data, size_t size)
{
    if (size && fwrite(data, 1, size, file_) != size)
        Fail("Cannot write file", errno);
    position_ += size;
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
    if (fflush(f) != 0) {
        int err = errno;
        fclose(f);
        Fail("Cannot write file", err);
    }
    if (fclose(f) != 0)
        Fail("Cannot write file", errno);
    if (rename(tempPath_.c_str(), path_.c_str()) != 0)
        Fail("Cannot write file", errno);
    tempPath_.clear();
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
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Error("Cannot open file \"" + path + "\": " + std::strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        throw Error("Cannot read file \"" + path + "\": not a regular file");
    }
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
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Error("Cannot open file \"" + path + "\": " + std::strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            madvise(p, size_t(st.st_size), MADV_SEQUENTIAL | MADV_WILLNEED);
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
