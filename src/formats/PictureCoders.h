// SPDX-License-Identifier: MIT
#pragma once

#include "base/ByteSink.h"
#include "formats/Jpeg.h"
#include "image/Bitmap.h"
#include "image/RowSource.h"

#include <span>
#include <string>

namespace orv {

// JPEG and PNG coding needs libjpeg, libpng and libdeflate. The picture table
// calls it through these tables. A process that links Jpeg.cpp and Png.cpp
// (anything that names their functions, as the windowed program does) fills
// them as it starts; the command line names neither, is linked without those
// libraries, and fills them from the module orvandel-pictures.so on the first
// JPEG or PNG, so that its other work starts without them.
struct JpegCoder {
    TBitmap (*read)(std::span<const uint8_t> data, const std::string& name) = nullptr;
    void (*write)(const TBitmap& bitmap, ByteSink& sink, const JpegOptions& options) = nullptr;
    void (*writeRows)(RowSource& rows, ByteSink& sink, const JpegOptions& options) = nullptr;
};
struct PngCoder {
    TBitmap (*read)(std::span<const uint8_t> data, const std::string& name) = nullptr;
    void (*write)(const TBitmap& bitmap, ByteSink& sink, int level) = nullptr;
    void (*writeRows)(RowSource& rows, ByteSink& sink, int level) = nullptr;
};

// Called as Jpeg.cpp and Png.cpp start.
bool LinkJpegCoder(const JpegCoder& coder);
bool LinkPngCoder(const PngCoder& coder);
// The linked coder, else the module's (an Error when it cannot be loaded).
const JpegCoder& TheJpegCoder();
const PngCoder& ThePngCoder();

// The module's entry point: fills both with its own coders.
using PictureCodersEntry = void (*)(JpegCoder* jpeg, PngCoder* png);
inline constexpr const char* kPicturesModuleFile = "orvandel-pictures.so";
inline constexpr const char* kPictureCodersEntry = "orv_picture_coders";

} // namespace orv
