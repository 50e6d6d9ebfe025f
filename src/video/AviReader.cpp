// SPDX-License-Identifier: MIT
#include "video/Avi.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace orv::avi {

namespace {
// Compares exactly four bytes, so p must have four readable bytes; the walk only passes tags and
// list types that lie inside the bounds it checks.
bool IsTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }
} // namespace

// Shared by both Open overloads. out is set only when mapping and parsing both succeed, so a
// failed open leaves it empty.
HResult FileReader::Read(const std::function<std::unique_ptr<MappedFile>()>& map, std::unique_ptr<FileReader>& out)
{
    out.reset();
    std::unique_ptr<FileReader> r(new FileReader);
    try {
        // Any std::exception thrown while mapping becomes kErrFileOpen.
        r->file_ = map();
    } catch (const std::exception&) {
        return kErrFileOpen;
    }
    // On a parse error the half-filled reader is destroyed here, which releases the mapping.
    if (HResult e = r->Parse())
        return e;
    out = std::move(r);
    return kOk;
}

HResult FileReader::Open(const std::string& path, std::unique_ptr<FileReader>& out)
{
    return Read([&] { return std::make_unique<MappedFile>(path); }, out);
}

HResult FileReader::Open(const FileWriter& scratch, std::unique_ptr<FileReader>& out)
{
    // The writer must already be closed, so its headers and index are written, and must still hold
    // its sink's descriptor; the scratch file is mapped through that descriptor because it has no
    // name.
    if (!scratch.closed_ || !scratch.sink_ || scratch.sink_->Fd() < 0)
        return kErrFileOpen;
    return Read([&] { return std::make_unique<MappedFile>(scratch.sink_->Fd(), scratch.path_); }, out);
}

// Returns a pointer into streams_, which only Parse fills, so it stays valid as long as the
// reader.
const FileReader::StreamData* FileReader::Find(uint32_t fccType) const
{
    for (const StreamData& s : streams_)
        if (s.info.fccType == fccType)
            return &s;
    return nullptr;
}

// Every Sample's data is a span into the mapping, so samples are usable only while this reader
// lives.
HResult FileReader::Parse()
{
    std::span<const uint8_t> b = file_->Bytes();
    if (b.size() < 12 || !IsTag(b.data(), "RIFF") || !IsTag(b.data() + 8, "AVI "))
        return kErrBadFormat;
    // The RIFF size counts the bytes after the first 8, and a file shorter than it claims is read
    // only to its real end: a RIFF size of 1000 on a 600-byte file gives an end of 600.
    size_t end = std::min<size_t>(b.size(), size_t(Get32(b.data() + 4)) + 8);
    std::span<const uint8_t> movi, idx1;
    bool haveHeader = false;
    // Walks the chunks of [begin, limit), calling f(tag, listType or null, body).
    auto walk = [&](size_t begin, size_t limit, auto&& f) {
        for (size_t pos = begin; pos + 8 <= limit;) {
            const uint8_t* p = b.data() + pos;
            size_t size = Get32(p + 4);
            // Written as a subtraction so that a huge size field cannot overflow pos + 8 + size.
            if (size > limit - pos - 8)
                size = limit - pos - 8; // a file cut short keeps what it has
            bool list = IsTag(p, "LIST") || IsTag(p, "RIFF");
            // The first 4 body bytes of a LIST or RIFF chunk are its type, so the body passed on
            // starts 4 bytes later; a list too short to hold a type is passed as a plain chunk.
            if (list && size >= 4)
                f(p, p + 8, b.subspan(pos + 12, size - 4));
            else
                f(p, nullptr, b.subspan(pos + 8, size));
            // Chunks are padded to an even length, so a 5-byte chunk at pos 100 is followed by the
            // next one at 114.
            pos += 8 + size + (size & 1);
        }
    };
    walk(12, end, [&](const uint8_t* tag, const uint8_t* type, std::span<const uint8_t> body) {
        if (type && IsTag(type, "hdrl")) {
            haveHeader = true;
            size_t base = size_t(body.data() - b.data());
            walk(base, base + body.size(), [&](const uint8_t* t, const uint8_t* lt, std::span<const uint8_t> bd) {
                if (!lt && IsTag(t, "avih") && bd.size() >= 4)
                    microSecPerFrame_ = Get32(bd.data());
                // Each strl list becomes one StreamData in header order, so a stream's position in
                // streams_ is the number used in its chunk ids.
                if (!lt || !IsTag(lt, "strl"))
                    return;
                StreamData s;
                size_t sb = size_t(bd.data() - b.data());
                walk(sb, sb + bd.size(), [&](const uint8_t* st, const uint8_t* slt, std::span<const uint8_t> sbd) {
                    if (slt)
                        return;
                    if (IsTag(st, "strh") && sbd.size() >= 48) {
                        const uint8_t* h = sbd.data();
                        StreamInfo& i = s.info;
                        i.fccType = Get32(h);
                        i.fccHandler = Get32(h + 4);
                        i.dwFlags = Get32(h + 8);
                        i.wPriority = Get16(h + 12);
                        i.wLanguage = Get16(h + 14);
                        i.dwInitialFrames = Get32(h + 16);
                        i.dwScale = Get32(h + 20);
                        i.dwRate = Get32(h + 24);
                        i.dwStart = Get32(h + 28);
                        i.dwLength = Get32(h + 32);
                        i.dwSuggestedBufferSize = Get32(h + 36);
                        i.dwQuality = Get32(h + 40);
                        i.dwSampleSize = Get32(h + 44);
                        // The frame rectangle is optional: a 48-byte strh leaves it zero. Each
                        // edge is read as a signed 16-bit value and then widened.
                        if (sbd.size() >= 56) {
                            i.rcLeft = int16_t(Get16(h + 48));
                            i.rcTop = int16_t(Get16(h + 50));
                            i.rcRight = int16_t(Get16(h + 52));
                            i.rcBottom = int16_t(Get16(h + 54));
                        }
                    } else if (IsTag(st, "strf")) {
                        s.format.assign(sbd.begin(), sbd.end());
                    }
                });
                streams_.push_back(std::move(s));
            });
        } else if (type && IsTag(type, "movi")) {
            movi = body;
        } else if (!type && IsTag(tag, "idx1")) {
            idx1 = body;
        }
    });
    if (!haveHeader || streams_.empty() || movi.data() == nullptr)
        return kErrBadFormat;
    // Samples in file order; key-frame flags from the index in the same order.
    struct Ref {
        size_t stream, sample;
    };
    std::vector<Ref> order;
    size_t moviBase = size_t(movi.data() - b.data());
    // A std::function rather than a plain lambda, so that it can call itself for nested "rec "
    // lists.
    std::function<void(size_t, size_t)> collect = [&](size_t from, size_t to) {
        walk(from, to, [&](const uint8_t* tag, const uint8_t* type, std::span<const uint8_t> body) {
            if (type) {
                if (IsTag(type, "rec "))
                    collect(size_t(body.data() - b.data()), size_t(body.data() - b.data()) + body.size());
                return;
            }
            // A data chunk id starts with its stream number in two decimal digits, so "01wb" is a
            // sample of stream 1; any other chunk, and any id that names no stream, is skipped.
            if (tag[0] < '0' || tag[0] > '9' || tag[1] < '0' || tag[1] > '9')
                return;
            size_t n = size_t((tag[0] - '0') * 10 + (tag[1] - '0'));
            if (n >= streams_.size())
                return;
            order.push_back({n, streams_[n].samples.size()});
            // Every sample starts as a key frame, and stays one when no usable index follows.
            streams_[n].samples.push_back({body, kIfKeyFrame});
        });
    };
    collect(moviBase, moviBase + movi.size());
    // The idx1 flags are used only when there is exactly one 16-byte entry per collected sample,
    // taken in the same order. Entry i's flags are at byte 16*i+4, and only the key-frame bit is
    // kept.
    if (idx1.size() / 16 == order.size())
        for (size_t i = 0; i < order.size(); ++i)
            streams_[order[i].stream].samples[order[i].sample].flags = Get32(idx1.data() + 16 * i + 4) & kIfKeyFrame;
    return kOk;
}

} // namespace orv::avi
