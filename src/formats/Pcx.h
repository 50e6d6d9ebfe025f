// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "base/ByteSink.h"
#include "image/RowSource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TCanvas;
struct TRect;

// The clipboard form of a PCX picture: the bytes of a whole PCX file, offered
// on X11 as the target kPcxMimeType beside the bitmap.
inline constexpr std::string_view kPcxClipboardFormatName = "PCX Image";
inline constexpr std::string_view kPcxMimeType = "image/x-pcx";

// The 128-byte PCX header, field by field.
struct TPCXHeader {
    uint8_t Manufacturer = 10;
    uint8_t Version = 5;
    uint8_t Encoding = 1;
    uint8_t BitsPerPixel = 0; // per plane
    uint16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    uint16_t HDpi = 72, VDpi = 72;
    std::array<uint8_t, 48> ColorMap{};
    uint8_t Reserved = 0;
    uint8_t NPlanes = 0;
    uint16_t BytesPerLine = 0;
    uint16_t PaletteInfo = 1;
    std::array<uint8_t, 58> Filler{};

    static constexpr size_t kSize = 128;
    void Parse(const uint8_t* bytes);
    std::array<uint8_t, kSize> Serialize() const;
};

// The file side of a PCX picture: header, encoded rows and palette block.
// Reading keeps a view of the caller's bytes instead of copying the encoded
// rows; the view lives until the pixels are decoded. Writing hands the
// encoded rows to the sink as they are made.
class TPCXFile {
public:
    static constexpr size_t kPaletteBlockSize = 769;
    static constexpr uint8_t kPaletteSignature = 12;

    // The checks of the header and palette block, in the file's order; the
    // first failing one raises its message. Then data too short to fill the
    // declared image is refused.
    void ReadFromFile(const std::string& FileName);
    void ReadFromStream(std::span<const uint8_t> stream);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    TPCXHeader Header;
    std::array<uint8_t, kPaletteBlockSize> PaletteBlock{};
    uint8_t BitsPerImagePixel = 0;
    bool HasPalette = false;
    // The encoded rows of the last read, until they are decoded.
    std::span<const uint8_t> EncodedData;

private:
    friend class TPCXImage;
    void CheckDataCanFill() const;
    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint8_t> FFileBytes; // what ReadFromFile read
};

// A PCX picture: version 5 headers, run-length coded, 1 bit, 8 bits with a
// 256-colour palette, or 24 bits as three planes.
class TPCXImage {
public:
    TPCXImage() = default;
    TPCXImage(const TPCXImage&) = delete;
    TPCXImage& operator=(const TPCXImage&) = delete;

    // The size from the last header read (0 before any), not the bitmap's.
    int Width() const { return FPCXFile.FWidth; }
    int Height() const { return FPCXFile.FHeight; }
    // Resize the bitmap; negative values are ignored.
    void SetWidth(int value);
    void SetHeight(int value);
    // pf1bit, pf8bit or pf24bit for the last file read or written; none
    // (the platform's "device" format) before any.
    std::optional<PixelFormat> ImagePixelFormat() const;
    TBitmap& Bitmap() { return FBitmap; }
    const TBitmap& Bitmap() const { return FBitmap; }
    const TPCXFile& File() const { return FPCXFile; }
    bool Empty() const { return FBitmap.Empty(); }

    void LoadFromFile(const std::string& FileName);
    void LoadFromStream(std::span<const uint8_t> stream);
    // Raises "The bitmap is empty" before the file is touched; the file is
    // replaced only once it is written whole.
    void SaveToFile(const std::string& FileName);
    // 1 and 8-bit bitmaps keep their layout; every other format is written as
    // 24 bits, and the bitmap itself is converted to 24 bits.
    void SaveToStream(ByteSink& sink);

    void Draw(TCanvas& canvas, const TRect& rect) const;

    // From or to a bitmap; the file's size and layout stay those of the last
    // header read. Another PCX image is neither source nor destination, as
    // with the platform's graphic classes.
    void Assign(const TBitmap& source);
    [[noreturn]] void Assign(const TPCXImage& source);
    void AssignTo(TBitmap& dest) const;
    [[noreturn]] void AssignTo(TPCXImage& dest) const;

    // Clipboard data by its X11 target: kPcxMimeType (a PCX file) or
    // "image/bmp" (a bitmap file). No data or another target raises
    // "Loading from clipboard failed".
    void LoadFromClipboardFormat(std::string_view format, std::span<const uint8_t> data);
    // The kPcxMimeType data; empty for an empty image.
    std::vector<uint8_t> SaveToClipboardFormat();

private:
    void Decode();

    TBitmap FBitmap;
    TPCXFile FPCXFile;
};

// The picture layer's PCX reader: an Error naming the file on any fault.
// Zero-sized images are refused, and so is encoded data that ends before the
// last row (the message names the row).
TBitmap ReadPcx(std::span<const uint8_t> data, const std::string& name);
// The same rows one at a time, decoded in place in any order, never the whole
// picture; a file ReadPcx refuses is refused here, with its message, before
// any row is asked for. The data must outlive the rows.
std::unique_ptr<RowSource> OpenPcxRows(std::span<const uint8_t> data, const std::string& name);
// Writes without changing the bitmap: 1 and 8 bits as they are, every other
// format as 24 bits.
void WritePcx(const TBitmap& bitmap, ByteSink& sink);
// From 1, 8, 24 or 32-bit rows asked top-down.
void WritePcx(RowSource& rows, ByteSink& sink);

// For the clipboard service: the kPcxMimeType bytes of a bitmap (empty for
// an empty bitmap), and a bitmap from such bytes.
std::vector<uint8_t> EncodePcxForClipboard(const TBitmap& bitmap);
TBitmap DecodePcxFromClipboard(std::span<const uint8_t> data);

} // namespace orv
