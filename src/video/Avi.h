// SPDX-License-Identifier: MIT
#pragma once

// The AVI file service: a RIFF AVI 1.0 writer and reader, a stream that
// compresses frames as they are written, and the save pass that rewrites a
// file through a compressor. Calls answer result codes in the AVIERR scheme,
// because callers report them as such.

#include "base/ByteSink.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class IVideoCompressor;
struct WaveFile;

namespace avi {

using HResult = uint32_t;
constexpr HResult kOk = 0;
constexpr HResult kErrClassNotRegistered = 0x80040154; // no handler for the file type
constexpr HResult kErrUnsupported = 0x80044065;
constexpr HResult kErrBadFormat = 0x80044066;
constexpr HResult kErrMemory = 0x80044067;
constexpr HResult kErrBadParam = 0x8004406A;
constexpr HResult kErrBadSize = 0x8004406B; // also: the file would pass its size limit
constexpr HResult kErrFileRead = 0x8004406D;
constexpr HResult kErrFileWrite = 0x8004406E;
constexpr HResult kErrFileOpen = 0x8004406F;
constexpr HResult kErrCompressor = 0x80044070;
constexpr HResult kErrNoCompressor = 0x80044071;
constexpr HResult kErrNoData = 0x80044073;
constexpr HResult kErrUserAbort = 0x800440C6;
constexpr HResult kErrError = 0x800440C7;

constexpr uint32_t kIfKeyFrame = 0x10; // AVIIF_KEYFRAME
// Classic AVI readers mishandle RIFF files past 1 GiB; beyond it OpenDML
// would be needed, so the writer refuses to grow further.
constexpr uint64_t kClassicLimit = uint64_t(1) << 30;

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint8_t(a) | (uint8_t(b) << 8) | (uint8_t(c) << 16) | (uint32_t(uint8_t(d)) << 24);
}
constexpr uint32_t kVids = FourCC('v', 'i', 'd', 's');
constexpr uint32_t kAuds = FourCC('a', 'u', 'd', 's');
// Up to four characters, padded with spaces, as mmioStringToFOURCC does.
uint32_t StringToFourCC(std::string_view text);
// The code's bytes from the lowest to the highest.
std::string FourCCToString(uint32_t code);
// "8004406E": 8 upper-case hexadecimal digits.
std::string Hex8(uint32_t value);
// Why this thread's last failed file operation of the AVI and wave code
// failed, in the system's words (with the file's name where known); codes
// alone do not say.
std::string& LastFailure();

struct StreamInfo {
    uint32_t fccType = 0;
    uint32_t fccHandler = 0;
    uint32_t dwFlags = 0;
    uint16_t wPriority = 0;
    uint16_t wLanguage = 0;
    uint32_t dwScale = 0;
    uint32_t dwRate = 0;
    uint32_t dwStart = 0;
    uint32_t dwLength = 0;
    uint32_t dwInitialFrames = 0;
    uint32_t dwSuggestedBufferSize = 0;
    uint32_t dwQuality = 0;
    uint32_t dwSampleSize = 0;
    int32_t rcLeft = 0, rcTop = 0, rcRight = 0, rcBottom = 0;
};

// The 40-byte BITMAPINFOHEADER.
struct BitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;

    void WriteTo(uint8_t* out) const; // 40 bytes
    // False when fewer than 40 bytes are given.
    static bool Parse(std::span<const uint8_t> bytes, BitmapInfoHeader& out);
};

// What a writer may be given: a plain stream of the file, or a compressing one.
class IWriteStream {
public:
    virtual ~IWriteStream() = default;
    virtual HResult SetFormat(int64_t position, std::span<const uint8_t> format) = 0;
    // One sample (a frame, or a run of audio blocks) at `position`, which must
    // not lie before the stream's end.
    virtual HResult Write(int64_t position, std::span<const uint8_t> data, uint32_t flags) = 0;
};

class FileWriter;

// A stream of a file open for writing; owned by its file.
class Stream final : public IWriteStream {
public:
    HResult SetFormat(int64_t position, std::span<const uint8_t> format) override;
    HResult Write(int64_t position, std::span<const uint8_t> data, uint32_t flags) override;
    const StreamInfo& Info() const { return info_; }
    // Samples written so far (frames, or audio blocks).
    int64_t Length() const { return length_; }

private:
    friend class FileWriter;
    Stream(FileWriter& file, int index, const StreamInfo& info);
    uint32_t ChunkId(bool compressedVideo) const;

    FileWriter& file_;
    int index_;
    StreamInfo info_;
    std::vector<uint8_t> format_;
    int64_t length_ = 0;
    uint32_t maxChunk_ = 0;
};

// Writes one AVI file. The file appears under its name only when Close
// succeeds; a writer dropped without it leaves nothing behind.
class FileWriter {
public:
    static HResult Open(const std::string& path, std::unique_ptr<FileWriter>& out, uint64_t limit = kClassicLimit);
    // A file without a name in `folder`, read back with FileReader::Open(const FileWriter&) after Close.
    static HResult OpenScratch(const std::string& folder, std::unique_ptr<FileWriter>& out,
                               uint64_t limit = kClassicLimit);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    HResult CreateStream(const StreamInfo& info, Stream*& out);
    // Writes the headers and the index and puts the file in place.
    HResult Close();
    const std::string& Path() const { return path_; }

private:
    friend class Stream;
    friend class FileReader;
    static HResult Start(std::unique_ptr<FileWriter>& w, const std::function<std::unique_ptr<AtomicFileSink>()>& open,
                         std::unique_ptr<FileWriter>& out);
    FileWriter(const std::string& path, uint64_t limit);
    HResult Append(Stream& stream, uint32_t chunkId, std::span<const uint8_t> data, uint32_t flags);
    std::vector<uint8_t> HeaderList() const;

    struct IndexEntry {
        uint32_t chunkId, flags, offset, size;
    };
    std::string path_;
    uint64_t limit_;
    std::unique_ptr<AtomicFileSink> sink_;
    std::vector<std::unique_ptr<Stream>> streams_;
    std::vector<IndexEntry> index_;
    uint64_t moviStart_ = 0; // file offset of the "movi" list type
    bool closed_ = false;
};

// Reads an AVI file written by FileWriter (or any plain AVI 1.0 file with an index).
class FileReader {
public:
    // kErrFileOpen when the file cannot be opened, kErrBadFormat when it is no AVI.
    static HResult Open(const std::string& path, std::unique_ptr<FileReader>& out);
    // A closed scratch file of FileWriter::OpenScratch.
    static HResult Open(const FileWriter& scratch, std::unique_ptr<FileReader>& out);

    struct Sample {
        std::span<const uint8_t> data;
        uint32_t flags;
    };
    struct StreamData {
        StreamInfo info;
        std::vector<uint8_t> format;
        std::vector<Sample> samples;
    };
    const std::vector<StreamData>& Streams() const { return streams_; }
    // The first stream of the type, or null.
    const StreamData* Find(uint32_t fccType) const;
    uint32_t MicroSecPerFrame() const { return microSecPerFrame_; }

private:
    FileReader() = default;
    HResult Parse();
    static HResult Read(const std::function<std::unique_ptr<MappedFile>()>& map, std::unique_ptr<FileReader>& out);
    std::unique_ptr<MappedFile> file_;
    std::vector<StreamData> streams_;
    uint32_t microSecPerFrame_ = 0;
};

// AVICOMPRESSOPTIONS: which codec compresses a video stream, and how.
struct CompressOptions {
    uint32_t fccType = 0;
    uint32_t fccHandler = 0;
    uint32_t dwKeyFrameEvery = 0; // 0 and 1: every frame is a key frame
    uint32_t dwQuality = 0;       // 0 to 10000
    uint32_t dwBytesPerSecond = 0;
    uint32_t dwFlags = 0;
    std::vector<uint8_t> format; // the input frames' BITMAPINFOHEADER and colour table
};
constexpr uint32_t kCompressKeyFrames = 4; // AVICOMPRESSF_KEYFRAMES
constexpr uint32_t kCompressValid = 8;     // AVICOMPRESSF_VALID

// A stream that compresses each uncompressed frame (a DIB's bits) written to
// it and writes the result to `target`. SetFormat takes the input format.
HResult MakeCompressedStream(Stream& target, const CompressOptions& options, std::unique_ptr<IWriteStream>& out);

// Called with the percentage done; a nonzero answer stops the save with it.
using SaveCallback = std::function<HResult(int percent)>;

// Writes `path` from the first video stream of `source`, compressed with
// `videoOptions` when given, and `audio` when given, interleaved frame by frame.
HResult SaveV(const std::string& path, const SaveCallback& callback, const FileReader& source,
              const CompressOptions* videoOptions, const WaveFile* audio);

// The stream header of a wave file's audio as an AVI stream.
StreamInfo AudioStreamInfo(const WaveFile& wave);

} // namespace avi
} // namespace orv
