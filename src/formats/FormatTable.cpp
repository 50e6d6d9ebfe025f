// SPDX-License-Identifier: MIT
#include "formats/FormatTable.h"

#include "formats/Bmp.h"
#include "formats/Jpeg.h"
#include "formats/Pcx.h"
#include "formats/Png.h"
#include "formats/QtFormatList.h"
#include "formats/Tiff.h"

namespace orv {

std::vector<PictureFormat> BuiltinPictureFormats()
{
    auto readBmp = [](std::span<const uint8_t> data, const std::string& name) { return ReadBmp(data, name); };
    auto writeBmp = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions&) { WriteBmp(bmp, sink); };
    auto readJpeg = [](std::span<const uint8_t> data, const std::string& name) { return ReadJpeg(data, name); };
    auto writeJpeg = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions& o) {
        WriteJpeg(bmp, sink, JpegOptions{o.jpegQuality, o.jpegGrayscale, o.jpegProgressive});
    };
    auto writeTiff = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions&) { WriteTiffStream(sink, bmp); };
    auto readPcx = [](std::span<const uint8_t> data, const std::string& name) { return ReadPcx(data, name); };
    auto writePcx = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions&) { WritePcx(bmp, sink); };
    auto readPng = [](std::span<const uint8_t> data, const std::string& name) { return ReadPng(data, name); };
    auto writePng = [](const TBitmap& bmp, ByteSink& sink, const WriteOptions& o) { WritePng(bmp, sink, o.pngLevel); };
    return {
        {"bmp", "Bitmaps", readBmp, writeBmp},
        {"jpg", "JPEG Image File", readJpeg, writeJpeg},
        {"jpeg", "JPEG Image File", readJpeg, writeJpeg},
        // TIFF is written, never read.
        {"tif", "TIFF Image", nullptr, writeTiff},
        {"tiff", "TIFF Image", nullptr, writeTiff},
        {"pcx", "PCX V3.0+ image", readPcx, writePcx},
        {"png", "Portable Network Graphics", readPng, writePng},
    };
}

bool IsQtImageExtension(const std::string& extension)
{
    for (const QtFormat& f : kQtFormats)
        if (extension == f.extension)
            return true;
    return false;
}

} // namespace orv
