// SPDX-License-Identifier: MIT
#include "formats/Jpeg.h"

#include "base/Error.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace orv {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return.
// We longjmp back to the one frame that called into the library; that frame
// holds only trivially destructible locals, so no C++ destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

void SilentOutput(j_common_ptr) {}

// Runs the whole compression; returns false with err->message on failure.
// Plain C data only between setjmp and the library calls.
bool Compress(jpeg_compress_struct* cinfo, ErrorManager* err, const TBitmap* bmp, bool bgrx,
              const JpegOptions* options, unsigned char** out, unsigned long* outSize)
{
    if (setjmp(err->jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, out, outSize);
    cinfo->image_width = JDIMENSION(bmp->Width());
    cinfo->image_height = JDIMENSION(bmp->Height());
    cinfo->input_components = bgrx ? 4 : 3;
    cinfo->in_color_space = bgrx ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    if (options->grayscale)
        jpeg_set_colorspace(cinfo, JCS_GRAYSCALE);
    jpeg_set_quality(cinfo, std::clamp(options->quality, 1, 100), TRUE);
    if (options->progressive)
        jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bmp->Scanline(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

bool Decompress(jpeg_decompress_struct* cinfo, ErrorManager* err, const unsigned char* data, unsigned long size,
                TBitmap* out)
{
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    cinfo->out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);
    // Sizing the bitmap can throw; that is done by the caller between phases.
    if (cinfo->output_width > 65535 || cinfo->output_height > 65535 ||
        uint64_t(cinfo->output_width) * cinfo->output_height > (uint64_t(1) << 28)) {
        std::snprintf(err->message, sizeof err->message, "the image is too large (%u x %u)",
                      cinfo->output_width, cinfo->output_height);
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    out->SetSize(int(cinfo->output_width), int(cinfo->output_height));
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = out->Scanline(int(cinfo->output_scanline));
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

} // namespace

TBitmap ReadJpeg(std::span<const uint8_t> data, const std::string& name)
{
    TBitmap bmp(0, 0, PixelFormat::pf24bit);
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = SilentOutput;
    if (!Decompress(&cinfo, &err, data.data(), static_cast<unsigned long>(data.size()), &bmp))
        throw Error("Invalid JPEG image \"" + name + "\": " + err.message);
    return bmp;
}

void WriteJpeg(const TBitmap& bitmap, ByteSink& sink, const JpegOptions& options)
{
    const TBitmap* src = &bitmap;
    TBitmap converted;
    if (bitmap.Format() != PixelFormat::pf24bit && bitmap.Format() != PixelFormat::pf32bit) {
        converted = bitmap;
        converted.SetPixelFormat(PixelFormat::pf24bit);
        src = &converted;
    }
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = SilentOutput;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    bool ok = Compress(&cinfo, &err, src, src->Format() == PixelFormat::pf32bit, &options, &out, &outSize);
    if (!ok) {
        std::free(out);
        throw Error(std::string("JPEG error: ") + err.message);
    }
    try {
        sink.Write(out, outSize);
    } catch (...) {
        std::free(out);
        throw;
    }
    std::free(out);
}

} // namespace orv

