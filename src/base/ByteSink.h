// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orv {

// Where writers put their bytes; a file and memory share one encoding path.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(const void* data, size_t size) = 0;
    // Bytes written so far; TIFF and AVI writers use it for offsets.
    virtual uint64_t Position() const = 0;
    // Overwrites earlier bytes (header fields patched at the end).
    virtual void WriteAt(uint64_t position, const void* data, size_t size) = 0;

    void Put8(uint8_t v) { Write(&v, 1); }
    void Put16(uint16_t v);
    void Put32(uint32_t v);
};

class MemorySink final : public ByteSink {
public:
    void Write(const void* data, size_t size) override;
    uint64_t Position() const override { return bytes.size(); }
    void WriteAt(uint64_t position, const void* data, size_t size) override;
    std::vector<uint8_t> bytes;
};

// Writes a file by way of a temporary file in the same folder that replaces
// the target only on Commit, so a failed write never leaves a partial file
// nor destroys an existing one. Without Commit the temporary file is removed.
// The temporary is unnamed while it is written where the file system allows,
// so a killed process leaves nothing. A replaced file keeps its mode (and its
// owner where permitted); a symbolic link is written through to its target.
class AtomicFileSink final : public ByteSink {
public:
    explicit AtomicFileSink(std::string path);
    ~AtomicFileSink() override;
    AtomicFileSink(const AtomicFileSink&) = delete;
    AtomicFileSink& operator=(const AtomicFileSink&) = delete;

    void Write(const void* data, size_t size) override;
    uint64_t Position() const override { return position_; }
    void WriteAt(uint64_t position, const void* data, size_t size) override;
    void Commit();

private:
    [[noreturn]] void Fail(const std::string& what, int err);
    std::string path_;
    std::string target_; // path_ with symbolic links followed
    std::string dir_;
    std::string tempPath_; // empty while the temporary is unnamed
    static constexpr size_t kBufferSize = size_t(1) << 16;
    std::unique_ptr<char[]> buffer_; // outlives file_: fclose flushes from it
    FILE* file_ = nullptr;
    uint64_t position_ = 0;
};

// Standard output ("-" on the command line). The bytes are held until Commit,
// so writers that patch earlier fields work, and a failed encoding sends
// nothing down the pipe. A closed pipe is an Error, not a signal: the program
// ignores SIGPIPE.
class StandardOutputSink final : public ByteSink {
public:
    void Write(const void* data, size_t size) override { buffer_.Write(data, size); }
    uint64_t Position() const override { return buffer_.Position(); }
    void WriteAt(uint64_t position, const void* data, size_t size) override { buffer_.WriteAt(position, data, size); }
    void Commit();

private:
    MemorySink buffer_;
};

// Everything on standard input up to its end.
std::vector<uint8_t> ReadStandardInput();

// The whole file, or an Error naming it and the reason; anything but a
// regular file (a FIFO, a device, a folder) is refused without blocking.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// A file's bytes mapped read-only: readers decode straight from the page
// cache without a copy. An Error names the file and the reason.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    std::span<const uint8_t> Bytes() const { return {data_, size_}; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    std::vector<uint8_t> copy_; // for files that cannot be mapped (pipes, empty files)
};
// Replaces (or creates) a file atomically with the given bytes.
void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// Little-endian reads from a byte buffer; the caller checks the bounds.
inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

} // namespace orv
