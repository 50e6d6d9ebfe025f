// SPDX-License-Identifier: MIT
// The entry point of orvandel-pictures.so: JPEG and PNG coding for the
// command line, which loads libjpeg, libpng and libdeflate only with it.
#include "formats/Jpeg.h"
#include "formats/PictureCoders.h"
#include "formats/Png.h"

extern "C" __attribute__((visibility("default"))) void orv_picture_coders(orv::JpegCoder* jpeg, orv::PngCoder* png)
{
    using namespace orv;
    jpeg->read = ReadJpeg;
    jpeg->write = static_cast<void (*)(const TBitmap&, ByteSink&, const JpegOptions&)>(WriteJpeg);
    jpeg->writeRows = static_cast<void (*)(RowSource&, ByteSink&, const JpegOptions&)>(WriteJpeg);
    png->read = ReadPng;
    png->write = static_cast<void (*)(const TBitmap&, ByteSink&, int)>(WritePng);
    png->writeRows = static_cast<void (*)(RowSource&, ByteSink&, int)>(WritePng);
}
