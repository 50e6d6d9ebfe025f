// SPDX-License-Identifier: MIT
#include "formats/Picture.h"
#include "base/Messages.h"

#include "formats/FormatTable.h"
#include "base/Error.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

namespace orv {

namespace {

constexpr size_t kPcxHeaderSize = 128;

std::vector<PictureFormat>& Table()
{
    static std::vector<PictureFormat> table = BuiltinPictureFormats();
    return table;
}

} // namespace

std::string ExtensionOf(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

const std::vector<PictureFormat>& PictureFormats() { return Table(); }

void RegisterPictureFormat(PictureFormat format)
{
    auto& table = Table();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const PictureFormat& f) { return f.extension == format.extension; });
    if (it != table.end())
        *it = std::move(format);
    else
        table.push_back(std::move(format));
}

const PictureFormat* FindPictureFormat(const std::string& extension)
{
    for (const PictureFormat& f : Table())
        if (f.extension == extension)
            return &f;
    return nullptr;
}

std::string SniffPictureFormat(std::span<const uint8_t> d)
{
    if (d.size() >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return "png";
    if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return "jpg";
    if (d.size() >= 2 && d[0] == 'B' && d[1] == 'M')
        return "bmp";
    // Manufacturer 10, a known version, run-length encoding 1.
    if (d.size() >= kPcxHeaderSize && d[0] == 0x0A && d[1] <= 5 && d[2] == 1)
        return "pcx";
    return {};
}

namespace {

// Room for what a picture may carry besides its pixels (colour profiles,
// text, thumbnails).
constexpr uint64_t kMetadataBytes = uint64_t(16) << 20;

uint16_t Little16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Little32(const uint8_t* p) { return uint32_t(Little16(p)) | uint32_t(Little16(p + 2)) << 16; }
uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Twice the uncompressed rows, plus the metadata allowance: more than any
// encoding of a picture of that size takes. Sizes past what the readers
// accept are cut to their limits, which the readers then refuse.
uint64_t Bound(uint64_t width, uint64_t height, uint64_t bitsPerPixel)
{
    width = std::min<uint64_t>(width, 65536);
    height = std::min<uint64_t>(height, 65536);
    const uint64_t pixels = std::min<uint64_t>(width * height, uint64_t(1) << 28);
    return kMetadataBytes + 2 * (pixels * bitsPerPixel / 8 + height * 8);
}

// The most bytes a picture of this format can take, from its first bytes;
// nothing while the start does not tell yet. `ended`: no more bytes come.
std::optional<uint64_t> MostBytes(const std::string& format, std::span<const uint8_t> d, bool ended)
{
    if (format == "bmp") {
        // File header, then the info header's size, width, height, planes, bits, compression.
        if (d.size() < 26 || (Little32(&d[14]) != 12 && d.size() < 34))
            return ended ? std::optional<uint64_t>(d.size()) : std::nullopt;
        if (Little32(&d[14]) == 12)
            return Bound(Little16(&d[18]), Little16(&d[20]), 32);
        const int32_t width = int32_t(Little32(&d[18])), height = int32_t(Little32(&d[22]));
        const uint32_t compression = Little32(&d[30]);
        // An embedded JPEG or PNG may hold 16 bits per channel.
        const uint64_t bits = compression == 4 || compression == 5 ? 64 : 32;
        return Bound(uint64_t(std::abs(int64_t(width))), uint64_t(std::abs(int64_t(height))), bits);
    }
    if (format == "png") {
        if (d.size() < 24)
            return ended ? std::optional<uint64_t>(d.size()) : std::nullopt;
        return Bound(Big32(&d[16]), Big32(&d[20]), 64);
    }
    if (format == "pcx") {
        const uint64_t width = uint64_t(Little16(&d[8])) + 1, height = uint64_t(Little16(&d[10])) + 1;
        const uint64_t line = std::max<uint64_t>(Little16(&d[66]), (width * d[3] + 7) / 8);
        return Bound(line, height, uint64_t(std::max<uint8_t>(d[65], 1)) * 8) + 128 + 769;
    }
    // JPEG: the segments before the frame header (SOF) are walked; they
    // may take the metadata allowance.
    size_t at = 2;
    while (at + 4 <= d.size() && at <= kMetadataBytes) {
        if (d[at] != 0xFF)
            return kMetadataBytes; // not a marker: the reader says what is wrong
        const uint8_t marker = d[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const size_t length = size_t(d[at + 2]) << 8 | d[at + 3];
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > d.size())
                break;
            const uint64_t height = uint64_t(d[at + 5]) << 8 | d[at + 6], width = uint64_t(d[at + 7]) << 8 | d[at + 8];
            return at + Bound(width, height, 32);
        }
        at += 2 + length;
    }
    if (ended || at > kMetadataBytes)
        return d.size();
    return std::nullopt;
}

// Reads standard input on into `data` until it holds `limit` bytes; true
// when the input ended first.
bool ReadInput(std::vector<uint8_t>& data, uint64_t limit)
{
    std::vector<uint8_t> piece(1 << 16);
    while (data.size() < limit) {
        const size_t want = size_t(std::min<uint64_t>(limit - data.size(), piece.size()));
        const ssize_t n = read(STDIN_FILENO, piece.data(), want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            throw Error(Compose(_("Cannot read standard input: %1"), { std::strerror(error) }));
        }
        if (n == 0)
            return true;
        data.insert(data.end(), piece.begin(), piece.begin() + n);
    }
    return false;
}

// Standard input is sniffed from its first bytes and read no further than
// the picture its header describes can need: data that is no picture is
// refused at once, an endless stream after a header once past the bound.
TBitmap LoadStandardInput()
{
    std::vector<uint8_t> data;
    bool ended = ReadInput(data, 8);
    if (data.empty())
        throw Error(_("Standard input is empty"));
    // PCX is told from a whole header.
    if (!ended && data[0] == 0x0A)
        ended = ReadInput(data, kPcxHeaderSize);
    const std::string extension = SniffPictureFormat(data);
    const PictureFormat* format = FindPictureFormat(extension);
    if (!format || !format->read)
        throw Error(_("Standard input holds no picture the command line reads (BMP, JPEG, PCX or PNG)"));
    std::optional<uint64_t> most = MostBytes(extension, data, ended);
    while (!most) {
        ended = ReadInput(data, data.size() + (1 << 16));
        most = MostBytes(extension, data, ended);
    }
    if (!ended)
        ended = ReadInput(data, std::max<uint64_t>(*most, data.size()) + 1);
    if (!ended || data.size() > *most)
        throw Error(Compose(_("Standard input holds more data than the picture its header describes can need (%1 "
                              "bytes); it is refused"),
            { std::to_string(*most) }));
    return format->read(data, "standard input");
}

} // namespace

TBitmap LoadPicture(const std::string& path)
{
    if (IsStandardStream(path))
        return LoadStandardInput();
    const PictureFormat* format = FindPictureFormat(ExtensionOf(path));
    if (!format || !format->read)
        throw Error(Compose(_("Unknown picture file extension (.%1) in \"%2\""), { ExtensionOf(path), path }));
    MappedFile file(path);
    return format->read(file.Bytes(), path);
}

void ConvertPicture(const std::string& in, const std::string& out, const WriteOptions& options,
                    const std::string& formatName)
{
    const PictureFormat* source = FindPictureFormat(ExtensionOf(in));
    if (IsStandardStream(in) || !source || !source->read || !source->readRows) {
        SavePicture(LoadPicture(in), out, options, formatName);
        return;
    }
    MappedFile file(in);
    std::unique_ptr<RowSource> rows = source->readRows(file.Bytes(), in);
    const PictureFormat* target = TargetPictureFormat(out, formatName);
    if (rows && target && target->writeRows &&
        std::find(target->exactRows.begin(), target->exactRows.end(), rows->Format()) != target->exactRows.end()) {
        SavePicture(*rows, out, options, formatName);
        return;
    }
    rows.reset();
    SavePicture(source->read(file.Bytes(), in), out, options, formatName);
}

const PictureFormat* TargetPictureFormat(const std::string& path, const std::string& format)
{
    // A stream without an extension ("-", "/dev/stdout", a FIFO) gets PNG.
    std::string extension = !format.empty() ? format : ExtensionOf(path);
    if (format.empty() && (IsStandardOutput(path) || (extension.empty() && IsFifoOrDevice(path))))
        extension = "png";
    const PictureFormat* f = FindPictureFormat(extension);
    return f && f->write ? f : nullptr;
}

namespace {

const PictureFormat& WritableFormat(const std::string& path, const std::string& formatName, bool empty)
{
    const PictureFormat* format = TargetPictureFormat(path, formatName);
    if (!format) {
        const std::string extension = formatName.empty() ? ExtensionOf(path) : formatName;
        throw Error(Compose(_("Cannot write pictures with the extension .%1 (\"%2\")"), { extension, path }));
    }
    if (empty)
        throw Error(Compose(_("Cannot save an empty picture to \"%1\""), { path }));
    return *format;
}

template <typename Write> void WriteTo(const std::string& path, Write write)
{
    if (IsStandardOutput(path)) {
        StandardOutputSink out;
        write(out);
        out.Commit();
        return;
    }
    AtomicFileSink sink(path);
    write(sink);
    sink.Commit();
}

} // namespace

void SavePicture(const TBitmap& bitmap, const std::string& path, const WriteOptions& options,
                 const std::string& formatName)
{
    const PictureFormat& format = WritableFormat(path, formatName, bitmap.Empty());
    WriteTo(path, [&](ByteSink& sink) { format.write(bitmap, sink, options); });
}

void SavePicture(RowSource& rows, const std::string& path, const WriteOptions& options, const std::string& formatName)
{
    const PictureFormat& format = WritableFormat(path, formatName, rows.Empty());
    if (!format.writeRows)
        throw Error(Compose(_("Cannot write pictures with the extension .%1 row by row"), { format.extension }));
    WriteTo(path, [&](ByteSink& sink) { format.writeRows(rows, sink, options); });
}

} // namespace orv
