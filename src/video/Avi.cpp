// SPDX-License-Identifier: MIT
#include "video/Avi.h"

#include "base/Error.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orv::avi {

namespace {

// The headers are written last, into room kept at the front of the file, so
// that frames go straight to disk. The "movi" list starts at a fixed offset
// and its first chunk on a 4 KiB boundary.
constexpr uint64_t kMoviList = 4096 - 12;
// Set in the main header's flags to announce the idx1 index that Close writes after the frames.
constexpr uint32_t kAvifHasIndex = 0x10;

// Fields are written little-endian, low byte first.
void Put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& v, const char* tag) { v.insert(v.end(), tag, tag + 4); }
// Overwrites four bytes already reserved at `at`, for sizes known only after their list is built.
void Patch32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = uint8_t(x >> (8 * i));
}

} // namespace

// Shorter text is filled out with spaces and longer text is cut to four characters: "dc" becomes
// "dc  ".
uint32_t StringToFourCC(std::string_view text)
{
    char c[4] = {' ', ' ', ' ', ' '};
    for (size_t i = 0; i < 4 && i < text.size(); ++i)
        c[i] = text[i];
    return FourCC(c[0], c[1], c[2], c[3]);
}

// The inverse, taking the lowest byte as the first character.
std::string FourCCToString(uint32_t code)
{
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i)
        s[i] = char((code >> (8 * i)) & 0xFF);
    return s;
}

// Holds the text of the last exception the writer caught, one per thread, to go with error codes
// that only say which kind of step failed.
std::string& LastFailure()
{
    static thread_local std::string text;
    return text;
}

std::string Hex8(uint32_t value)
{
    // Eight digits plus the terminating null.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08X", value);
    return buf;
}

// Serialises the 40-byte header field by field, little-endian; out must have room for 40 bytes.
void BitmapInfoHeader::WriteTo(uint8_t* out) const
{
    std::vector<uint8_t> v;
    v.reserve(40);
    Put32(v, biSize);
    Put32(v, uint32_t(biWidth));
    Put32(v, uint32_t(biHeight));
    Put16(v, biPlanes);
    Put16(v, biBitCount);
    Put32(v, biCompression);
    Put32(v, biSizeImage);
    Put32(v, uint32_t(biXPelsPerMeter));
    Put32(v, uint32_t(biYPelsPerMeter));
    Put32(v, biClrUsed);
    Put32(v, biClrImportant);
    std::memcpy(out, v.data(), 40);
}

// Reads the fields from their fixed offsets in the first 40 bytes. A shorter span gives false and
// leaves h untouched. biSize is read but not checked, so longer headers parse too.
bool BitmapInfoHeader::Parse(std::span<const uint8_t> b, BitmapInfoHeader& h)
{
    if (b.size() < 40)
        return false;
    const uint8_t* p = b.data();
    h.biSize = Get32(p);
    h.biWidth = int32_t(Get32(p + 4));
    h.biHeight = int32_t(Get32(p + 8));
    h.biPlanes = Get16(p + 12);
    h.biBitCount = Get16(p + 14);
    h.biCompression = Get32(p + 16);
    h.biSizeImage = Get32(p + 20);
    h.biXPelsPerMeter = int32_t(Get32(p + 24));
    h.biYPelsPerMeter = int32_t(Get32(p + 28));
    h.biClrUsed = Get32(p + 32);
    h.biClrImportant = Get32(p + 36);
    return true;
}


Stream::Stream(FileWriter& file, int index, const StreamInfo& info) : file_(file), index_(index), info_(info)
{
    // Length and largest chunk are counted by the stream itself (length_, maxChunk_) and written
    // in their place by HeaderList, so the values passed in are dropped.
    info_.dwLength = 0;
    info_.dwSuggestedBufferSize = 0;
}

HResult Stream::SetFormat(int64_t position, std::span<const uint8_t> format)
{
    // The format goes in once, whole, at position 0.
    if (position != 0 || format.empty())
        return kErrBadParam;
    if (length_ > 0)
        return kErrUnsupported; // the format cannot change once samples exist
    format_.assign(format.begin(), format.end());
    return kOk;
}

uint32_t Stream::ChunkId(bool compressedVideo) const
{
    // The stream's index as two decimal digits, which is why CreateStream stops short of 100
    // streams: sound in stream 1 gets "01wb".
    char d0 = char('0' + index_ / 10), d1 = char('0' + index_ % 10);
    if (info_.fccType == kAuds)
        return FourCC(d0, d1, 'w', 'b');
    return compressedVideo ? FourCC(d0, d1, 'd', 'c') : FourCC(d0, d1, 'd', 'b');
}

HResult Stream::Write(int64_t position, std::span<const uint8_t> data, uint32_t flags)
{
    // A format must be set first, since it decides whether video chunks count as compressed.
    if (format_.empty())
        return kErrBadFormat;
    if (position < length_)
        return kErrBadParam;
    bool compressed = false;
    BitmapInfoHeader h;
    // Video whose format parses as a bitmap header counts as compressed when biCompression is
    // non-zero and gets "dc" chunks; otherwise it gets "db".
    if (info_.fccType == kVids && BitmapInfoHeader::Parse(format_, h))
        compressed = h.biCompression != 0;
    uint32_t id = ChunkId(compressed);
    // With a fixed sample size, position and length count samples and one write may hold many:
    // with 4-byte samples, 4096 bytes add 1024. Such writes must follow on without a gap.
    if (info_.dwSampleSize > 0) {
        if (position != length_ || data.size() % info_.dwSampleSize != 0)
            return kErrBadParam;
        if (HResult r = file_.Append(*this, id, data, flags))
            return r;
        length_ += int64_t(data.size() / info_.dwSampleSize);
    } else {
        // Positions skipped are dropped frames: empty chunks.
        for (; length_ < position; ++length_)
            if (HResult r = file_.Append(*this, id, {}, 0))
                return r;
        // Otherwise each write is one frame. With length_ 3 and position 5, empty chunks go in for
        // 3 and 4, then this frame, leaving length_ 6.
        if (HResult r = file_.Append(*this, id, data, flags))
            return r;
        ++length_;
    }
    // The largest chunk feeds the suggested buffer sizes in the headers.
    maxChunk_ = std::max(maxChunk_, uint32_t(data.size()));
    return kOk;
}

// The limit is held below 2^32 because the RIFF sizes and idx1 offsets are 32-bit.
FileWriter::FileWriter(const std::string& path, uint64_t limit) : path_(path), limit_(std::min(limit, uint64_t(0xFFFF0000))) {}

FileWriter::~FileWriter() = default;

HResult FileWriter::Start(std::unique_ptr<FileWriter>& w,
                          const std::function<std::unique_ptr<AtomicFileSink>()>& open, std::unique_ptr<FileWriter>& out)
{
    try {
        w->sink_ = open();
        // The first 4096 bytes are zeros, kept for the headers Close writes. The "movi" list
        // header ends at 4096, so frames start there.
        std::vector<uint8_t> head(kMoviList + 12, 0);
        w->sink_->Write(head.data(), head.size());
    } catch (const std::exception& e) {
        // On failure w is not handed over, so out stays empty.
        LastFailure() = e.what();
        return kErrFileOpen;
    }
    // idx1 offsets count from the "movi" tag at 4092, so the first chunk, at 4096, has offset 4.
    w->moviStart_ = kMoviList + 8;
    out = std::move(w);
    return kOk;
}

HResult FileWriter::Open(const std::string& path, std::unique_ptr<FileWriter>& out, uint64_t limit)
{
    out.reset();
    std::unique_ptr<FileWriter> w(new FileWriter(path, limit));
    // The headers are written last: a FIFO or a device cannot take that.
    return Start(w, [&] { return std::make_unique<AtomicFileSink>(path, AtomicFileSink::Devices::Refuse); }, out);
}

HResult FileWriter::OpenScratch(const std::string& folder, std::unique_ptr<FileWriter>& out, uint64_t limit)
{
    out.reset();
    std::unique_ptr<FileWriter> w(new FileWriter(folder, limit));
    return Start(w, [&] { return AtomicFileSink::Scratch(folder); }, out);
}

HResult FileWriter::CreateStream(const StreamInfo& info, Stream*& out)
{
    out = nullptr;
    // Chunk ids hold the index in two digits, 00 to 98 here, and no stream can be added after
    // Close.
    if (closed_ || streams_.size() >= 99)
        return kErrBadParam;
    if (info.fccType != kVids && info.fccType != kAuds)
        return kErrUnsupported;
    // Video needs both, as the frame time divides by dwRate.
    if (info.fccType == kVids && (info.dwScale == 0 || info.dwRate == 0))
        return kErrBadParam;
    streams_.push_back(std::unique_ptr<Stream>(new Stream(*this, int(streams_.size()), info)));
    out = streams_.back().get();
    return kOk;
}

HResult FileWriter::Append(Stream&, uint32_t chunkId, std::span<const uint8_t> data, uint32_t flags)
{
    if (closed_)
        return kErrBadParam;
    uint64_t pos = sink_->Position();
    // Chunks are padded to an even length, and the pad byte is not counted in the chunk's size.
    // Each chunk is refused before writing unless the index still fits: at position 10000 with 5
    // chunks indexed, a 1001-byte chunk needs 10000 + 8 + 1002 + 96 + 8 = 11114 within the limit.
    uint64_t padded = data.size() + (data.size() & 1);
    // Room for this chunk, its index entry and the index header.
    if (pos + 8 + padded + 16 * (index_.size() + 1) + 8 > limit_)
        return kErrBadSize;
    try {
        uint8_t head[8];
        std::memcpy(head, &chunkId, 4);
        uint32_t size = uint32_t(data.size());
        std::memcpy(head + 4, &size, 4);
        sink_->Write(head, 8);
        if (!data.empty())
            sink_->Write(data.data(), data.size());
        if (data.size() & 1)
            sink_->Put8(0);
    } catch (const std::exception& e) {
        LastFailure() = e.what();
        return kErrFileWrite;
    }
    // Only the key-frame flag goes into the index, and the offset is relative to the "movi" tag.
    index_.push_back({chunkId, flags & kIfKeyFrame, uint32_t(pos - moviStart_), uint32_t(data.size())});
    return kOk;
}

std::vector<uint8_t> FileWriter::HeaderList() const
{
    const Stream* video = nullptr;
    uint32_t maxChunk = 0;
    uint64_t bytesPerSec = 0;
    for (const auto& s : streams_) {
        // The main header takes the first video stream for frame time, frame count and picture
        // size.
        if (!video && s->info_.fccType == kVids)
            video = s.get();
        maxChunk = std::max(maxChunk, s->maxChunk_);
        // Video: its largest frame at the frame rate; sound: its byte rate.
        uint64_t unit = s->info_.dwSampleSize ? s->info_.dwSampleSize : s->maxChunk_;
        if (s->info_.dwScale)
            bytesPerSec += unit * s->info_.dwRate / s->info_.dwScale;
    }
    std::vector<uint8_t> v;
    PutTag(v, "LIST");
    Put32(v, 0);
    PutTag(v, "hdrl");
    PutTag(v, "avih");
    Put32(v, 56);
    // Microseconds per frame: scale 1 and rate 25 give 40000.
    Put32(v, video ? uint32_t(uint64_t(video->info_.dwScale) * 1000000 / video->info_.dwRate) : 0);
    Put32(v, uint32_t(std::min<uint64_t>(bytesPerSec, 0xFFFFFFFF)));
    Put32(v, 0);             // padding granularity
    Put32(v, kAvifHasIndex); // flags
    Put32(v, video ? uint32_t(video->length_) : 0);
    Put32(v, 0); // initial frames
    Put32(v, uint32_t(streams_.size()));
    Put32(v, maxChunk);
    Put32(v, video ? uint32_t(video->info_.rcRight - video->info_.rcLeft) : 0);
    Put32(v, video ? uint32_t(video->info_.rcBottom - video->info_.rcTop) : 0);
    for (int i = 0; i < 4; ++i)
        Put32(v, 0);
    for (const auto& s : streams_) {
        const StreamInfo& in = s->info_;
        // Each list's size is patched once its contents are known; it excludes the 8 bytes of
        // "LIST" and the size itself.
        size_t list = v.size();
        PutTag(v, "LIST");
        Put32(v, 0);
        PutTag(v, "strl");
        PutTag(v, "strh");
        Put32(v, 56);
        Put32(v, in.fccType);
        Put32(v, in.fccHandler);
        Put32(v, in.dwFlags);
        Put16(v, in.wPriority);
        Put16(v, in.wLanguage);
        Put32(v, in.dwInitialFrames);
        Put32(v, in.dwScale);
        Put32(v, in.dwRate);
        Put32(v, in.dwStart);
        Put32(v, uint32_t(s->length_));
        Put32(v, s->maxChunk_);
        Put32(v, in.dwQuality);
        Put32(v, in.dwSampleSize);
        Put16(v, uint16_t(in.rcLeft));
        Put16(v, uint16_t(in.rcTop));
        Put16(v, uint16_t(in.rcRight));
        Put16(v, uint16_t(in.rcBottom));
        PutTag(v, "strf");
        Put32(v, uint32_t(s->format_.size()));
        v.insert(v.end(), s->format_.begin(), s->format_.end());
        // The format chunk is padded to an even length, outside its stated size.
        if (s->format_.size() & 1)
            v.push_back(0);
        Patch32(v, list + 4, uint32_t(v.size() - list - 8));
    }
    Patch32(v, 4, uint32_t(v.size() - 8));
    return v;
}

HResult FileWriter::Close()
{
    // Closing happens once: from here Append and CreateStream refuse, and a later Close returns
    // kOk at once.
    if (closed_)
        return kOk;
    closed_ = true;
    for (const auto& s : streams_)
        if (s->format_.empty())
            return kErrBadFormat;
    std::vector<uint8_t> header = HeaderList();
    // The front room must hold "RIFF", its size and "AVI " (12 bytes), the header list and a JUNK
    // chunk header (8) before the movi list at kMoviList.
    if (header.size() + 8 > kMoviList - 12)
        return kErrBadFormat;
    try {
        // The frames end here, and idx1 follows them.
        uint64_t moviEnd = sink_->Position();
        std::vector<uint8_t> idx;
        idx.reserve(8 + 16 * index_.size());
        PutTag(idx, "idx1");
        Put32(idx, uint32_t(16 * index_.size()));
        for (const IndexEntry& e : index_) {
            Put32(idx, e.chunkId);
            Put32(idx, e.flags);
            Put32(idx, e.offset);
            Put32(idx, e.size);
        }
        sink_->Write(idx.data(), idx.size());
        uint64_t end = sink_->Position();

        std::vector<uint8_t> head;
        PutTag(head, "RIFF");
        Put32(head, uint32_t(end - 8));
        PutTag(head, "AVI ");
        head.insert(head.end(), header.begin(), header.end());
        PutTag(head, "JUNK");
        // JUNK fills up to kMoviList: with a 300-byte header list, head is 316 bytes after the
        // JUNK tag, so its size is 4084 - 316 - 4 = 3764.
        Put32(head, uint32_t(kMoviList - head.size() - 4));
        head.resize(kMoviList, 0);
        PutTag(head, "LIST");
        // The movi size covers the "movi" tag and every chunk, from 4092 to moviEnd.
        Put32(head, uint32_t(moviEnd - kMoviList - 8));
        PutTag(head, "movi");
        // The headers overwrite the zeros reserved by Start before the sink is committed.
        sink_->WriteAt(0, head.data(), head.size());
        sink_->Commit();
    } catch (const std::exception& e) {
        LastFailure() = e.what();
        return kErrFileWrite;
    }
    return kOk;
}

} // namespace orv::avi
