// SPDX-License-Identifier: MIT
#include "formats/Pcx.h"
#include "base/Messages.h"

#include "formats/Bmp.h"
#include "image/Canvas.h"
#include "base/Error.h"

#include <algorithm>
#include <cstring>

namespace orv {

namespace {

constexpr int kMaxReadWidth = 4095;
// XMax and BytesPerLine are 16-bit fields.
constexpr int kMaxWriteWidth = 65535;
constexpr int kMaxWriteHeight = 65536;
// Encoded rows go to the sink in pieces of about this size.
constexpr size_t kOutputChunk = 256 * 1024;

void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The encoded rows being read; `p` runs on from line to line.
struct RleInput {
    const uint8_t* p;
    const uint8_t* end;
};

// Stores `count` copies of v at dst[0], dst[Step], dst[2 * Step]...
template <size_t Step>
void Fill(uint8_t* dst, uint8_t v, size_t count)
{
    if constexpr (Step == 1) {
        std::memset(dst, v, count);
    } else {
        for (size_t i = 0; i < count; ++i)
            dst[i * Step] = v;
    }
}

// Decodes one line of `lineBytes` bytes and keeps the first `n` of them in
// dst[0], dst[Step]...; wider lines are other programs' padding to an even
// BytesPerLine. 24-bit planes go straight into the blue, green, red pixels
// with Step 3. A run never carries over into the next line. Returns false
// when the data ends first; the rest of the line is then 0.
template <size_t Step>
bool DecodeLine(RleInput& in, uint8_t* dst, size_t n, size_t lineBytes)
{
    const uint8_t* p = in.p;
    const uint8_t* const end = in.end;
    size_t j = 0;
    auto finish = [&](bool complete) {
        if (j < n)
            Fill<Step>(dst + j * Step, 0, n - j);
        in.p = p;
        return complete;
    };
    // The pixels; most of the time goes here.
    while (j < n) {
        if (p == end)
            return finish(false);
        const uint8_t b = *p++;
        if (b <= 192) { // 192 is a literal, not an empty run
            dst[j++ * Step] = b;
            continue;
        }
        if (p == end)
            return finish(false);
        const uint8_t v = *p++;
        const size_t k = size_t(b - 192);
        if (Step == 1 && j + 64 <= n)
            Fill<Step>(dst + j, v, 64); // one fixed-size store; later bytes overwrite the surplus
        else
            Fill<Step>(dst + j * Step, v, std::min(k, n - j));
        j += k;
    }
    // The padding, and any surplus of a run that reached past the pixels.
    while (j < lineBytes) {
        if (p == end)
            return finish(false);
        const uint8_t b = *p++;
        if (b <= 192) {
            ++j;
            continue;
        }
        if (p == end)
            return finish(false);
        ++p;
        j += size_t(b - 192);
    }
    return finish(true);
}

// Runs of at most 63 equal bytes of src[0], src[Step]..., never across the
// end of the line; a single byte is written bare unless it could be taken for
// a count byte. Step 3 or 4 reads one colour of 24 or 32-bit pixels.
template <size_t Step>
uint8_t* EncodeLine(const uint8_t* src, size_t n, uint8_t* out)
{
    size_t i = 0;
    while (i < n) {
        const uint8_t v = src[i * Step];
        const size_t limit = std::min<size_t>(n - i, 63);
        size_t k = 1;
        while (k < limit && src[(i + k) * Step] == v)
            ++k;
        if (k > 1 || v >= 192)
            *out++ = uint8_t(192 + k);
        *out++ = v;
        i += k;
    }
    return out;
}

// Collects encoded lines and hands them to the sink in large pieces, so the
// whole encoded image is never held at once.
class RleOutput {
public:
    RleOutput(ByteSink& sink, size_t worstRow)
        : sink_(sink), worstRow_(worstRow), buffer_(std::max(kOutputChunk, worstRow))
    {
    }
    // Room for one more row in its worst case.
    uint8_t* BeginRow()
    {
        if (buffer_.size() - used_ < worstRow_)
            Flush();
        return buffer_.data() + used_;
    }
    void EndRow(const uint8_t* end) { used_ = size_t(end - buffer_.data()); }
    void Flush()
    {
        sink_.Write(buffer_.data(), used_);
        used_ = 0;
    }

private:
    ByteSink& sink_;
    size_t worstRow_;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
};

void FillHeader(TPCXHeader& h, const RowSource& bmp, uint8_t bitsPerPixel, uint8_t planes, uint16_t bytesPerLine)
{
    h = TPCXHeader{};
    h.BitsPerPixel = bitsPerPixel;
    h.XMax = uint16_t(bmp.Width() - 1);
    h.YMax = uint16_t(bmp.Height() - 1);
    h.NPlanes = planes;
    h.BytesPerLine = bytesPerLine;
}

void PaletteToFile(TPCXFile& file, const RowSource& bmp, size_t count)
{
    file.PaletteBlock.fill(0);
    file.PaletteBlock[0] = TPCXFile::kPaletteSignature;
    const std::vector<RGBQuad>& pal = bmp.Palette();
    for (size_t i = 0; i < count && i < pal.size(); ++i) {
        file.PaletteBlock[1 + 3 * i] = pal[i].red;
        file.PaletteBlock[2 + 3 * i] = pal[i].green;
        file.PaletteBlock[3 + 3 * i] = pal[i].blue;
    }
}

// `invert` flips 1-bit rows (for a table stored the other way round); the
// bits past the width stay 0.
void EncodeIndexed(RowSource& bmp, size_t n, RleOutput& out, bool invert)
{
    std::vector<uint8_t> flipped(invert ? n : 0);
    const int rest = bmp.Width() % 8;
    const auto lastMask = uint8_t(rest ? 0xFF << (8 - rest) : 0xFF);
    for (int y = 0; y < bmp.Height(); ++y) {
        const uint8_t* row = bmp.Row(y);
        if (invert) {
            for (size_t i = 0; i < n; ++i)
                flipped[i] = uint8_t(~row[i]);
            flipped[n - 1] &= lastMask;
            row = flipped.data();
        }
        uint8_t* p = out.BeginRow();
        out.EndRow(EncodeLine<1>(row, n, p));
    }
}

bool IsWhiteThenBlack(const std::vector<RGBQuad>& pal)
{
    auto is = [&](size_t i, uint8_t v) {
        return i < pal.size() && pal[i].red == v && pal[i].green == v && pal[i].blue == v;
    };
    return is(0, 255) && is(1, 0);
}

// 24 or 32-bit rows as a red, a green and a blue plane line each, read
// straight from the pixels: no line buffers, whatever the width.
template <size_t Step>
void EncodeRGB(RowSource& bmp, RleOutput& out)
{
    const size_t w = size_t(bmp.Width());
    for (int y = 0; y < bmp.Height(); ++y) {
        const uint8_t* row = bmp.Row(y);
        uint8_t* p = out.BeginRow();
        p = EncodeLine<Step>(row + 2, w, p);
        p = EncodeLine<Step>(row + 1, w, p);
        out.EndRow(EncodeLine<Step>(row, w, p));
    }
}

// Writes 1, 8, 24 or 32-bit rows; the caller converts any other format.
void WriteRows(RowSource& bmp, ByteSink& sink, TPCXFile& file)
{
    if (bmp.Empty())
        throw Error(_("The bitmap is empty"));
    if (bmp.Width() > kMaxWriteWidth || bmp.Height() > kMaxWriteHeight)
        throw Error(Compose(_("The bitmap is too large for a PCX file (%1 x %2; at most 65535 x 65536)"),
            { std::to_string(bmp.Width()), std::to_string(bmp.Height()) }));
    const size_t w = size_t(bmp.Width());
    file.HasPalette = false;
    if (bmp.Format() != PixelFormat::pf1bit && bmp.Format() != PixelFormat::pf8bit &&
        bmp.Format() != PixelFormat::pf24bit && bmp.Format() != PixelFormat::pf32bit)
        throw Error(_("PCX rows of 1, 8, 24 or 32 bits expected"));
    if (bmp.Format() == PixelFormat::pf1bit || bmp.Format() == PixelFormat::pf8bit) {
        const bool mono = bmp.Format() == PixelFormat::pf1bit;
        const size_t n = mono ? (w + 7) / 8 : w;
        FillHeader(file.Header, bmp, mono ? 1 : 8, 1, uint16_t(n));
        file.BitsPerImagePixel = mono ? 1 : 8;
        PaletteToFile(file, bmp, mono ? 2 : 256);
        // Many readers take a 1-bit file's colours from the header's map, and
        // some assume black is 0 whatever the map says: a white-then-black
        // table is stored swapped, with the bits inverted.
        const bool invert = mono && IsWhiteThenBlack(bmp.Palette());
        if (invert) {
            for (int c = 1; c <= 3; ++c)
                std::swap(file.PaletteBlock[size_t(c)], file.PaletteBlock[size_t(3 + c)]);
        }
        if (mono)
            std::copy_n(file.PaletteBlock.begin() + 1, 6, file.Header.ColorMap.begin());
        sink.Write(file.Header.Serialize().data(), TPCXHeader::kSize);
        RleOutput out(sink, 2 * n);
        EncodeIndexed(bmp, n, out, invert);
        out.Flush();
        sink.Write(file.PaletteBlock.data(), file.PaletteBlock.size());
        file.HasPalette = true;
    } else {
        FillHeader(file.Header, bmp, 8, 3, uint16_t(w));
        file.BitsPerImagePixel = 24;
        sink.Write(file.Header.Serialize().data(), TPCXHeader::kSize);
        RleOutput out(sink, 6 * w);
        if (bmp.Format() == PixelFormat::pf32bit)
            EncodeRGB<4>(bmp, out);
        else
            EncodeRGB<3>(bmp, out);
        out.Flush();
    }
}

// Integer loop with AVX-512 and AVX2 copies picked at run time.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void
Interleave(uint8_t* __restrict out, const uint8_t* __restrict b, const uint8_t* __restrict g,
           const uint8_t* __restrict r, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        out[3 * i] = b[i];
        out[3 * i + 1] = g[i];
        out[3 * i + 2] = r[i];
    }
}

void WriteBitmap(const TBitmap& bmp, ByteSink& sink, TPCXFile& file)
{
    BitmapRows rows(bmp);
    WriteRows(rows, sink, file);
}

[[noreturn]] void DataEnds(int row, int height)
{
    throw Error(Compose(_("the image data ends in row %1 of %2"), { std::to_string(row + 1), std::to_string(height) }));
}

// The pixels of the file last read. 1-bit rows may keep the columns that
// fill their last byte; both widths round to the same row stride.
TBitmap DecodePixels(const TPCXFile& f, bool keepPaddingColumns)
{
    RleInput in{f.EncodedData.data(), f.EncodedData.data() + f.EncodedData.size()};
    const size_t w = size_t(f.Width());
    TBitmap bmp;
    if (f.BitsPerImagePixel == 24) {
        bmp = TBitmap(f.Width(), f.Height(), PixelFormat::pf24bit);
        const size_t lineBytes = std::max<size_t>(w, f.Header.BytesPerLine);
        // Planes decode into contiguous lines, where a run is one store, and
        // are then interleaved; runs written straight at every third byte
        // took most of the read.
        std::vector<uint8_t> planes(3 * w);
        uint8_t* const red = planes.data();
        uint8_t* const green = red + w;
        uint8_t* const blue = green + w;
        for (int y = 0; y < f.Height(); ++y) {
            bool more = DecodeLine<1>(in, red, w, lineBytes);
            if (more)
                more = DecodeLine<1>(in, green, w, lineBytes);
            if (more)
                more = DecodeLine<1>(in, blue, w, lineBytes);
            if (!more)
                DataEnds(y, f.Height());
            Interleave(bmp.Scanline(y), blue, green, red, w);
        }
        return bmp;
    }
    const bool mono = f.BitsPerImagePixel == 1;
    const size_t n = mono ? (w + 7) / 8 : w;
    const int width = mono && keepPaddingColumns ? int(n * 8) : f.Width();
    bmp = TBitmap(width, f.Height(), mono ? PixelFormat::pf1bit : PixelFormat::pf8bit);
    std::vector<RGBQuad> pal(mono ? 2 : 256);
    for (size_t i = 0; i < pal.size(); ++i)
        pal[i] = {f.PaletteBlock[3 + 3 * i], f.PaletteBlock[2 + 3 * i], f.PaletteBlock[1 + 3 * i], 0};
    bmp.SetPalette(std::move(pal));
    const size_t lineBytes = std::max<size_t>(n, f.Header.BytesPerLine);
    // Clears the bits past the width when the padding columns are dropped.
    const auto lastMask = uint8_t(mono && width % 8 ? 0xFF << (8 - width % 8) : 0xFF);
    for (int y = 0; y < f.Height(); ++y) {
        uint8_t* row = bmp.Scanline(y);
        const bool more = DecodeLine<1>(in, row, n, lineBytes);
        if (n)
            row[n - 1] &= lastMask;
        if (!more)
            DataEnds(y, f.Height());
    }
    return bmp;
}

[[noreturn]] void Refuse(const std::string& name, const std::string& reason)
{
    throw Error(Compose(_("Invalid PCX image \"%1\": %2"), { name, reason }));
}

} // namespace

void TPCXHeader::Parse(const uint8_t* b)
{
    Manufacturer = b[0];
    Version = b[1];
    Encoding = b[2];
    BitsPerPixel = b[3];
    XMin = Get16(b + 4);
    YMin = Get16(b + 6);
    XMax = Get16(b + 8);
    YMax = Get16(b + 10);
    HDpi = Get16(b + 12);
    VDpi = Get16(b + 14);
    std::memcpy(ColorMap.data(), b + 16, ColorMap.size());
    Reserved = b[64];
    NPlanes = b[65];
    BytesPerLine = Get16(b + 66);
    PaletteInfo = Get16(b + 68);
    std::memcpy(Filler.data(), b + 70, Filler.size());
}

std::array<uint8_t, TPCXHeader::kSize> TPCXHeader::Serialize() const
{
    std::array<uint8_t, kSize> b{};
    b[0] = Manufacturer;
    b[1] = Version;
    b[2] = Encoding;
    b[3] = BitsPerPixel;
    Put16(&b[4], XMin);
    Put16(&b[6], YMin);
    Put16(&b[8], XMax);
    Put16(&b[10], YMax);
    Put16(&b[12], HDpi);
    Put16(&b[14], VDpi);
    std::memcpy(&b[16], ColorMap.data(), ColorMap.size());
    b[64] = Reserved;
    b[65] = NPlanes;
    Put16(&b[66], BytesPerLine);
    Put16(&b[68], PaletteInfo);
    std::memcpy(&b[70], Filler.data(), Filler.size());
    return b;
}

void TPCXFile::ReadFromFile(const std::string& FileName)
{
    FFileBytes = ReadWholeFile(FileName);
    ReadFromStream(FFileBytes);
}

void TPCXFile::ReadFromStream(std::span<const uint8_t> stream)
{
    EncodedData = {};
    if (stream.size() < TPCXHeader::kSize)
        throw Error(_("The PCX file header is incomplete"));
    Header.Parse(stream.data());
    if (Header.Manufacturer != 10)
        throw Error(_("Illegal identification byte in PCX file header"));
    if (Header.Version != 5)
        throw Error(_("Only PC Paintbrush (plus) V3.0 and higher are supported"));
    FWidth = int(Header.XMax) - int(Header.XMin) + 1;
    if (FWidth < 0)
        throw Error(_("Illegal width entry in PCX file header"));
    FHeight = int(Header.YMax) - int(Header.YMin) + 1;
    if (FHeight < 0)
        throw Error(_("Illegal height entry in PCX file header"));
    if (FWidth > kMaxReadWidth)
        throw Error(_("Width of PCX image is too large to handle"));
    BitsPerImagePixel = uint8_t(Header.NPlanes * Header.BitsPerPixel);
    if (BitsPerImagePixel != 1 && BitsPerImagePixel != 8 && BitsPerImagePixel != 24)
        throw Error(_("Unsupported PCX format"));
    std::span<const uint8_t> rest = stream.subspan(TPCXHeader::kSize);
    if (BitsPerImagePixel == 24) {
        HasPalette = false;
        EncodedData = rest;
        CheckDataCanFill();
        return;
    }
    // The palette block is the file's last 769 bytes; it cannot overlap the header.
    if (rest.size() < kPaletteBlockSize)
        throw Error(_("The PCX file ends before its palette"));
    std::memcpy(PaletteBlock.data(), rest.data() + rest.size() - kPaletteBlockSize, kPaletteBlockSize);
    HasPalette = true;
    if (PaletteBlock[0] != kPaletteSignature)
        throw Error(_("Invalid palette signature found"));
    EncodedData = rest.first(rest.size() - kPaletteBlockSize);
    CheckDataCanFill();
}

// A run covers at most 63 bytes and never crosses a line, so each line
// needs at least one byte per 63 of its length. Checked before anything is
// allocated: a few bytes must not claim gigabytes.
void TPCXFile::CheckDataCanFill() const
{
    const size_t w = size_t(FWidth);
    const size_t n = BitsPerImagePixel == 1 ? (w + 7) / 8 : w;
    const size_t lineBytes = std::max<size_t>(n, Header.BytesPerLine);
    const size_t lines = size_t(FHeight) * (BitsPerImagePixel == 24 ? 3 : 1);
    const uint64_t least = uint64_t(lines) * ((lineBytes + 62) / 63);
    if (EncodedData.size() < least)
        throw Error(Compose(_("the image data (%1 bytes) cannot fill a %2 x %3 image of %4 bytes per line; at least %5 "
                              "bytes are needed"),
            { std::to_string(EncodedData.size()), std::to_string(FWidth), std::to_string(FHeight),
                std::to_string(lineBytes), std::to_string(least) }));
}

void TPCXImage::SetWidth(int value)
{
    if (value < 0)
        return;
    TBitmap resized(value, FBitmap.Height(), FBitmap.Format());
    if (IsIndexed(FBitmap.Format()))
        resized.SetPalette(FBitmap.Palette());
    const size_t bytes = (size_t(std::min(value, FBitmap.Width())) * size_t(FBitmap.BitsPerPixel()) + 7) / 8;
    for (int y = 0; y < FBitmap.Height(); ++y)
        std::memcpy(resized.Scanline(y), FBitmap.Scanline(y), bytes);
    FBitmap = std::move(resized);
}

void TPCXImage::SetHeight(int value)
{
    if (value < 0)
        return;
    TBitmap resized(FBitmap.Width(), value, FBitmap.Format());
    if (IsIndexed(FBitmap.Format()))
        resized.SetPalette(FBitmap.Palette());
    for (int y = 0; y < std::min(value, FBitmap.Height()); ++y)
        std::memcpy(resized.Scanline(y), FBitmap.Scanline(y), FBitmap.Stride());
    FBitmap = std::move(resized);
}

std::optional<PixelFormat> TPCXImage::ImagePixelFormat() const
{
    switch (FPCXFile.BitsPerImagePixel) {
    case 1: return PixelFormat::pf1bit;
    case 8: return PixelFormat::pf8bit;
    case 24: return PixelFormat::pf24bit;
    default: return std::nullopt;
    }
}

void TPCXImage::LoadFromFile(const std::string& FileName)
{
    FPCXFile.ReadFromFile(FileName);
    try {
        Decode();
    } catch (const Error& e) {
        Refuse(FileName, e.what());
    }
}

void TPCXImage::LoadFromStream(std::span<const uint8_t> stream)
{
    FPCXFile.ReadFromStream(stream);
    Decode();
}

void TPCXImage::Decode()
{
    FBitmap = DecodePixels(FPCXFile, true);
    FPCXFile.EncodedData = {};
    FPCXFile.FFileBytes = {};
}

void TPCXImage::SaveToFile(const std::string& FileName)
{
    if (FBitmap.Empty())
        throw Error(_("The bitmap is empty"));
    AtomicFileSink sink(FileName);
    SaveToStream(sink);
    sink.Commit();
}

void TPCXImage::SaveToStream(ByteSink& sink)
{
    if (FBitmap.Empty())
        throw Error(_("The bitmap is empty"));
    if (FBitmap.Format() != PixelFormat::pf1bit && FBitmap.Format() != PixelFormat::pf8bit &&
        FBitmap.Format() != PixelFormat::pf24bit)
        FBitmap.SetPixelFormat(PixelFormat::pf24bit);
    WriteBitmap(FBitmap, sink, FPCXFile);
}

void TPCXImage::Draw(TCanvas& canvas, const TRect& rect) const { canvas.StretchDraw(rect, FBitmap); }

void TPCXImage::Assign(const TBitmap& source) { FBitmap = source; }

void TPCXImage::Assign(const TPCXImage&)
{
    throw Error(_("Can only Assign a TBitmap or a TPicture"));
}

void TPCXImage::AssignTo(TBitmap& dest) const { dest = FBitmap; }

void TPCXImage::AssignTo(TPCXImage&) const
{
    throw Error(_("Can only AssignTo a TBitmap"));
}

void TPCXImage::LoadFromClipboardFormat(std::string_view format, std::span<const uint8_t> data)
{
    if (!data.empty() && format == kPcxMimeType)
        LoadFromStream(data);
    else if (!data.empty() && format == "image/bmp")
        Assign(ReadBmp(data, "the clipboard"));
    else
        throw Error(_("Loading from clipboard failed"));
}

std::vector<uint8_t> TPCXImage::SaveToClipboardFormat()
{
    if (Empty())
        return {};
    MemorySink sink;
    SaveToStream(sink);
    return std::move(sink.bytes);
}

namespace {

// The header and palette checks of the picture layer's reader.
TPCXFile ReadPcxFile(std::span<const uint8_t> data, const std::string& name)
{
    TPCXFile file;
    try {
        file.ReadFromStream(data);
    } catch (const Error& e) {
        Refuse(name, e.what());
    }
    if (file.Width() == 0 || file.Height() == 0)
        Refuse(name, "the image has no pixels (" + std::to_string(file.Width()) + " x " +
                         std::to_string(file.Height()) + ")");
    return file;
}

// Where each encoded line starts, found by reading the lines as DecodeLine
// does without storing a pixel. Returns how many lines are complete.
size_t FindLines(std::span<const uint8_t> data, size_t lineBytes, std::vector<size_t>& starts)
{
    const uint8_t* const begin = data.data();
    const uint8_t* const end = begin + data.size();
    const uint8_t* p = begin;
    for (size_t line = 0; line < starts.size(); ++line) {
        starts[line] = size_t(p - begin);
        for (size_t j = 0; j < lineBytes;) {
            if (p == end)
                return line;
            const uint8_t b = *p++;
            if (b <= 192) {
                ++j;
                continue;
            }
            if (p == end)
                return line;
            ++p;
            j += size_t(b - 192);
        }
    }
    return starts.size();
}

// The rows of a PCX file for the picture layer, as ReadPcx gives them: the
// lines are found first, so rows decode in any order (a BMP writer asks
// bottom-up) into one row, with no frame of the whole picture.
class PcxRows final : public RowSource {
public:
    PcxRows(const TPCXFile& file, const std::string& name) : file_(file)
    {
        const size_t w = size_t(file.Width());
        rgb_ = file.BitsPerImagePixel == 24;
        const bool mono = file.BitsPerImagePixel == 1;
        n_ = mono ? (w + 7) / 8 : w;
        lineBytes_ = std::max<size_t>(n_, file.Header.BytesPerLine);
        format_ = rgb_ ? PixelFormat::pf24bit : mono ? PixelFormat::pf1bit : PixelFormat::pf8bit;
        const size_t planes = rgb_ ? 3 : 1;
        starts_.resize(size_t(file.Height()) * planes);
        const size_t complete = FindLines(file.EncodedData, lineBytes_, starts_);
        if (complete < starts_.size()) {
            try {
                DataEnds(int(complete / planes), file.Height());
            } catch (const Error& e) {
                Refuse(name, e.what());
            }
        }
        if (rgb_) {
            planes_.resize(3 * w);
        } else {
            palette_.resize(size_t(1) << BitsPerPixel(format_));
            for (size_t i = 0; i < (mono ? 2u : 256u); ++i)
                palette_[i] = {file.PaletteBlock[3 + 3 * i], file.PaletteBlock[2 + 3 * i],
                               file.PaletteBlock[1 + 3 * i], 0};
            const int width = file.Width();
            lastMask_ = uint8_t(mono && width % 8 ? 0xFF << (8 - width % 8) : 0xFF);
        }
        row_.assign(Stride(), 0);
    }
    int Width() const override { return file_.Width(); }
    int Height() const override { return file_.Height(); }
    PixelFormat Format() const override { return format_; }
    const std::vector<RGBQuad>& Palette() const override { return palette_; }
    const uint8_t* Row(int y) override
    {
        const std::span<const uint8_t> data = file_.EncodedData;
        const uint8_t* const end = data.data() + data.size();
        if (rgb_) {
            const size_t w = size_t(Width());
            uint8_t* const red = planes_.data();
            uint8_t* const green = red + w;
            uint8_t* const blue = green + w;
            RleInput in{data.data() + starts_[3 * size_t(y)], end};
            DecodeLine<1>(in, red, w, lineBytes_);
            DecodeLine<1>(in, green, w, lineBytes_);
            DecodeLine<1>(in, blue, w, lineBytes_);
            Interleave(row_.data(), blue, green, red, w);
        } else {
            RleInput in{data.data() + starts_[size_t(y)], end};
            DecodeLine<1>(in, row_.data(), n_, lineBytes_);
            row_[n_ - 1] &= lastMask_;
        }
        return row_.data();
    }

private:
    TPCXFile file_;
    bool rgb_ = false;
    size_t n_ = 0, lineBytes_ = 0;
    PixelFormat format_ = PixelFormat::pf8bit;
    std::vector<size_t> starts_; // of each encoded line; planes of a row follow each other
    std::vector<RGBQuad> palette_;
    uint8_t lastMask_ = 0xFF;
    std::vector<uint8_t> planes_, row_;
};

} // namespace

TBitmap ReadPcx(std::span<const uint8_t> data, const std::string& name)
{
    TPCXFile file = ReadPcxFile(data, name);
    // Callers of the picture layer get the header's width, without the
    // padding columns of a 1-bit file.
    try {
        return DecodePixels(file, false);
    } catch (const Error& e) {
        Refuse(name, e.what());
    }
}

std::unique_ptr<RowSource> OpenPcxRows(std::span<const uint8_t> data, const std::string& name)
{
    return std::make_unique<PcxRows>(ReadPcxFile(data, name), name);
}

void WritePcx(const TBitmap& bitmap, ByteSink& sink)
{
    TPCXFile file;
    switch (bitmap.Format()) {
    case PixelFormat::pf4bit:
    case PixelFormat::pf16bit: {
        TBitmap wide(bitmap);
        wide.SetPixelFormat(PixelFormat::pf24bit);
        WriteBitmap(wide, sink, file);
        break;
    }
    default:
        WriteBitmap(bitmap, sink, file);
    }
}

void WritePcx(RowSource& rows, ByteSink& sink)
{
    TPCXFile file;
    WriteRows(rows, sink, file);
}

std::vector<uint8_t> EncodePcxForClipboard(const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return {};
    MemorySink sink;
    WritePcx(bitmap, sink);
    return std::move(sink.bytes);
}

TBitmap DecodePcxFromClipboard(std::span<const uint8_t> data)
{
    if (data.empty())
        throw Error(_("Loading from clipboard failed"));
    return ReadPcx(data, "the clipboard");
}

} // namespace orv
