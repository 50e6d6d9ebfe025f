// SPDX-License-Identifier: MIT
#include "formats/FormatTable.h"

#include "formats/Bmp.h"
#include "formats/Jpeg.h"
#include "formats/Pcx.h"
#include "formats/QtImage.h"

namespace orv {

namespace {

// A read-only row for one of Qt's readers.
PictureFormat QtRow(const char* extension, const char* description, const char* qtFormat, const char* kind)
{
    return {extension, description,
            [qtFormat, kind](std::span<const uint8_t> data, const std::string& name) {
                return ReadQtImage(data, name, qtFormat, kind);
            },
            nullptr};
}

} // namespace

std::vector<PictureFormat> BuiltinPictureFormats()
{
    auto readBmp = [](std::span<const uint8_t> data, const std::string& name) { return ReadBmp(data, name); };
    auto writeBmp = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions&) { WriteBmp(bmp, sink); };
    auto readJpeg = [](std::span<const uint8_t> data, const std::string& name) { return ReadJpeg(data, name); };
    auto writeJpeg = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions& o) {
        WriteJpeg(bmp, sink, JpegOptions{o.jpegQuality, o.jpegGrayscale, o.jpegProgressive});
    };
    auto readPcx = [](std::span<const uint8_t> data, const std::string& name) { return ReadPcx(data, name); };
    auto writePcx = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions&) { WritePcx(bmp, sink); };
    return {
        {"bmp", "Bitmaps", readBmp, writeBmp},
        {"jpg", "JPEG Image File", readJpeg, writeJpeg},
        {"jpeg", "JPEG Image File", readJpeg, writeJpeg},
        {"pcx", "PCX V3.0+ image", readPcx, writePcx},
        QtRow("gif", "GIF Image", "gif", "GIF"),
        QtRow("png", "Portable Network Graphics", "png", "PNG"),
        QtRow("ico", "Icon", "ico", "icon"),
        QtRow("cur", "Cursor", "cur", "cursor"),
        QtRow("ppm", "Portable Pixmap", "ppm", "PPM"),
        QtRow("pgm", "Portable Graymap", "pgm", "PGM"),
        QtRow("pbm", "Portable Bitmap", "pbm", "PBM"),
        QtRow("xpm", "X Pixmap", "xpm", "XPM"),
        QtRow("xbm", "X Bitmap", "xbm", "XBM"),
    };
}

} // namespace orv
