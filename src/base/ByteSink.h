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
//
// The path is followed one folder and one link at a time, never by a name
// made by hand: a link loop is refused with ELOOP, and a link that the
// kernel's protected_symlinks rule would not follow (one in a sticky,
// world-writable folder that belongs neither to this user nor to the
// folder's owner) is refused whether that rule is switched on or not.
// Only a regular file is ever replaced: a FIFO or a device is written into
// (the bytes are held until Commit, as on standard output), or refused where
// the caller needs a file it can seek in.
class AtomicFileSink final : public ByteSink {
public:
    enum class Devices { WriteInto, Refuse };
    explicit AtomicFileSink(std::string path, Devices devices = Devices::WriteInto);
    // An unnamed file in `folder` for data that is read back (Fd) and never
    // named: it disappears with the sink, however the process ends.
    static std::unique_ptr<AtomicFileSink> Scratch(const std::string& folder);
    ~AtomicFileSink() override;
    AtomicFileSink(const AtomicFileSink&) = delete;
    AtomicFileSink& operator=(const AtomicFileSink&) = delete;

    void Write(const void* data, size_t size) override;
    uint64_t Position() const override { return position_; }
    void WriteAt(uint64_t position, const void* data, size_t size) override;
    // Puts the file in place; a scratch file is only flushed, to be read.
    void Commit();
    // The scratch file, readable after Commit.
    int Fd() const { return file_ ? fileno(file_) : -1; }

private:
    struct ScratchTag {};
    AtomicFileSink(ScratchTag, const std::string& folder);
    void Open(Devices devices);
    void ReleaseDescriptors();
    [[noreturn]] void Fail(const std::string& what, int err);
    int OpenTemporary(int flags); // 0 or the errno
    void UseBuffer();
    bool LinkNew(FILE* f);
    std::string path_;
    int dirFd_ = -1;       // the target's folder
    std::string name_;     // the target's name in it, never a link
    std::string tempName_; // the temporary's name in it; empty while unnamed
    std::string tempPath_; // the same as a path, for the signal handler
    bool scratch_ = false;
    int deviceFd_ = -1; // a FIFO or device target, written into at Commit
    MemorySink held_;   // what goes there
    static constexpr size_t kBufferSize = size_t(1) << 16;
    std::unique_ptr<char[]> buffer_; // outlives file_: fclose flushes from it
    FILE* file_ = nullptr;
    uint64_t position_ = 0;
};

// Process-wide: whether new files wait for the disk too (setting SyncWrites,
// the verbs' --sync).
void SetSyncWrites(bool always);
bool SyncWrites();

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

// "-" and "/dev/stdout": written through StandardOutputSink.
bool IsStandardOutput(const std::string& path);

// True when the path leads to a FIFO or a device, which a written file is
// sent into rather than replacing it (as on "/dev/stdout").
bool IsFifoOrDevice(const std::string& path);

// The whole file, or an Error naming it and the reason; anything but a
// regular file (a FIFO, a device, a folder) is refused without blocking.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// A file's bytes mapped read-only: readers decode straight from the page
// cache without a copy. An Error names the file and the reason.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    // An open regular file's bytes; the descriptor stays the caller's.
    MappedFile(int fd, const std::string& name);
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
