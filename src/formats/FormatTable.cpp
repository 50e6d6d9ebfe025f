// SPDX-License-Identifier: MIT
#include "formats/FormatTable.h"

#include "formats/Bmp.h"
#include "formats/Pcx.h"
#include "formats/PictureCoders.h"
#include "formats/QtFormatList.h"
#include "formats/Tiff.h"

namespace orv {

// Builds the table anew on each call. Every entry gives, in order, an extension, a description, a
// whole-bitmap reader, a bitmap writer, a row writer and the pixel formats offered, and for BMP
// and PCX also a row opener.
std::vector<PictureFormat> BuiltinPictureFormats()
{
    auto readBmp = [](std::span<const uint8_t> data, const std::string& name) { return ReadBmp(data, name); };
    // The writers all take WriteOptions so that they share one signature; only the JPEG and PNG
    // writers read any of it.
    auto writeBmp = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions&) { WriteBmp(bmp, sink); };
    auto rowsBmp = [](RowSource& rows, ByteSink& sink, const WriteOptions&) { WriteBmp(rows, sink); };
    // JPEG and PNG through their coder tables: see formats/PictureCoders.h.
    auto readJpeg = [](std::span<const uint8_t> data, const std::string& name) {
        return TheJpegCoder().read(data, name);
    };
    auto writeJpeg = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions& o) {
        // The options are rebuilt from three WriteOptions fields on every call; the JPEG writer
        // clamps the quality to 1..100.
        TheJpegCoder().write(bmp, sink, JpegOptions{o.jpegQuality, o.jpegGrayscale, o.jpegProgressive});
    };
    auto rowsJpeg = [](RowSource& rows, ByteSink& sink, const WriteOptions& o) {
        TheJpegCoder().writeRows(rows, sink, JpegOptions{o.jpegQuality, o.jpegGrayscale, o.jpegProgressive});
    };
    auto writeTiff = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions&) { WriteTiffStream(sink, bmp); };
    auto rowsTiff = [](RowSource& rows, ByteSink& sink, const WriteOptions&) { WriteTiffStream(sink, rows); };
    auto readPcx = [](std::span<const uint8_t> data, const std::string& name) { return ReadPcx(data, name); };
    auto writePcx = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions&) { WritePcx(bmp, sink); };
    auto rowsPcx = [](RowSource& rows, ByteSink& sink, const WriteOptions&) { WritePcx(rows, sink); };
    auto readPng = [](std::span<const uint8_t> data, const std::string& name) {
        return ThePngCoder().read(data, name);
    };
    auto writePng = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions& o) {
        // PNG takes only the compression level from the options.
        ThePngCoder().write(bmp, sink, o.pngLevel);
    };
    auto rowsPng = [](RowSource& rows, ByteSink& sink, const WriteOptions& o) {
        ThePngCoder().writeRows(rows, sink, o.pngLevel);
    };
    // Only BMP and PCX have row openers; the other entries leave that member out of their braces.
    auto bmpRows = [](std::span<const uint8_t> data, const std::string& name) { return OpenBmpRows(data, name); };
    auto pcxRows = [](std::span<const uint8_t> data, const std::string& name) { return OpenPcxRows(data, name); };
    using enum PixelFormat;
    // All six bitmap formats, offered by BMP and PNG.
    const std::vector<PixelFormat> all = {pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit};
    // The bitmap writers convert 16 bits (TIFF, PCX, JPEG), 4 bits (PCX) and
    // every indexed format (JPEG) before they write rows.
    const std::vector<PixelFormat> tiff = {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit};
    const std::vector<PixelFormat> pcx = {pf1bit, pf8bit, pf24bit, pf32bit};
    // The JPEG row writer throws on rows of any other format, so only these two are offered.
    const std::vector<PixelFormat> jpeg = {pf24bit, pf32bit};
    // "jpg" and "jpeg", like "tif" and "tiff", are separate entries sharing the same functions, so
    // either spelling of the extension is found.
    return {
        {"bmp", "Bitmaps", readBmp, writeBmp, rowsBmp, all, bmpRows},
        {"jpg", "JPEG Image File", readJpeg, writeJpeg, rowsJpeg, jpeg},
        {"jpeg", "JPEG Image File", readJpeg, writeJpeg, rowsJpeg, jpeg},
        // TIFF is written, never read.
        {"tif", "TIFF Image", nullptr, writeTiff, rowsTiff, tiff},
        {"tiff", "TIFF Image", nullptr, writeTiff, rowsTiff, tiff},
        {"pcx", "PCX V3.0+ image", readPcx, writePcx, rowsPcx, pcx, pcxRows},
        {"png", "Portable Network Graphics", readPng, writePng, rowsPng, all},
    };
}

bool IsQtImageExtension(const std::string& extension)
{
    // A linear scan with exact comparison: an empty table or no matching extension gives false.
    for (const QtFormat& f : kQtFormats)
        if (extension == f.extension)
            return true;
    return false;
}

} // namespace orv
