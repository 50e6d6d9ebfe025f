// SPDX-License-Identifier: MIT
#include "formats/Jpeg.h"
#include "base/Messages.h"

#include "formats/PictureCoders.h"

#include "base/Error.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace orv {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return.
// We longjmp back to the one frame that called into the library; that frame
// holds only trivially destructible locals, so no C++ destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int maxScans; // set once the header is read
    // The first "Corrupt JPEG data" warning and the byte it was found at.
    char corrupt[JMSG_LENGTH_MAX + 64];
    unsigned long corruptAt;
    unsigned long dataSize;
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
bool Compress(jpeg_compress_struct* cinfo, ErrorManager* err, RowSource* rows, bool bgrx,
              const JpegOptions* options, unsigned char** out, unsigned long* outSize)
{
    if (setjmp(err->jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, out, outSize);
    cinfo->image_width = JDIMENSION(rows->Width());
    cinfo->image_height = JDIMENSION(rows->Height());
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
        JSAMPROW row = const_cast<JSAMPROW>(rows->Row(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

// Every scan passes over the whole image, so thousands of empty ones burn
// minutes. Real encoders write a dozen at most; a large image may have 16,
// a small one more, as long as the work stays under a second.
constexpr uint64_t kScanWork = uint64_t(1) << 24; // blocks times scans
constexpr int kMinScanLimit = 16, kMaxScanLimit = 1000;
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

[[noreturn]] void Stop(j_common_ptr cinfo, const char* message)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "%s", message);
    longjmp(err->jump, 1);
}

void LimitScans(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > err->maxScans)
        Stop(cinfo, "the file has more scans than any real image needs");
}

// Warnings are ignored, but data that ends before the image does is an
// error: the rest would be invented. When corrupt data came first, that is
// what the message names, with the byte where the decoder found it.
void WarnOrStop(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    const unsigned long at = cinfo->is_decompressor && dinfo->src ? err->dataSize - dinfo->src->bytes_in_buffer : 0;
    const int code = cinfo->err->msg_code;
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    if (!err->corrupt[0] && code != JWRN_JPEG_EOF && std::strncmp(text, "Corrupt JPEG data", 17) == 0) {
        // Where: the row being decoded, or the scan of a progressive file
        // (read whole before the first row).
        if (cinfo->is_decompressor && dinfo->progressive_mode)
            std::snprintf(err->corrupt, sizeof err->corrupt, "%s, in scan %d", text, dinfo->input_scan_number);
        else if (cinfo->is_decompressor)
            std::snprintf(err->corrupt, sizeof err->corrupt, "%s, in row %u of %u", text,
                          std::min(dinfo->output_scanline + 1, dinfo->output_height), dinfo->output_height);
        else
            std::snprintf(err->corrupt, sizeof err->corrupt, "%s", text);
        err->corruptAt = at;
    }
    if (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)
        return;
    char message[sizeof ErrorManager::corrupt + 64];
    if (err->corrupt[0])
        std::snprintf(message, sizeof message, "%s (at byte %lu of %lu)", err->corrupt, err->corruptAt, err->dataSize);
    else
        std::snprintf(message, sizeof message, "the file ends before its image data (at byte %lu)", err->dataSize);
    Stop(cinfo, message);
}

// CMYK as Adobe's programs (and ImageMagick) write it holds inverted inks.
void CmykToBgr(const JSAMPLE* cmyk, uint8_t* bgr, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        bgr[0] = JSAMPLE((y * k + 127) / 255);
        bgr[1] = JSAMPLE((m * k + 127) / 255);
        bgr[2] = JSAMPLE((c * k + 127) / 255);
    }
}

bool Decompress(jpeg_decompress_struct* cinfo, ErrorManager* err, jpeg_progress_mgr* progress,
                const unsigned char* data, unsigned long size, TBitmap* out)
{
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, size);
    progress->progress_monitor = LimitScans;
    cinfo->progress = progress;
    jpeg_read_header(cinfo, TRUE);
    // The size is checked before anything is decoded: a progressive file
    // reads all its scans inside jpeg_start_decompress.
    const uint64_t pixels = uint64_t(cinfo->image_width) * cinfo->image_height;
    if (cinfo->image_width > 65535 || cinfo->image_height > 65535 || pixels > kMaxPixels) {
        std::snprintf(err->message, sizeof err->message, "the image is too large (%u x %u)", cinfo->image_width,
                      cinfo->image_height);
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    // Huffman coding spends at least one bit on every 8 x 8 block; a file
    // that cannot hold them is refused before anything is allocated.
    // Arithmetic coding can spend less on blank blocks, but not a bit on 64.
    uint64_t blocks = 0;
    for (int c = 0; c < cinfo->num_components; ++c)
        blocks += uint64_t(cinfo->comp_info[c].width_in_blocks) * cinfo->comp_info[c].height_in_blocks;
    if (uint64_t(size) * 8 * (cinfo->arith_code ? 64 : 1) < blocks) {
        std::snprintf(err->message, sizeof err->message,
                      "the file is too small to hold a %u x %u image; its data is missing", cinfo->image_width,
                      cinfo->image_height);
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    err->maxScans = int(std::clamp<uint64_t>(kScanWork / std::max<uint64_t>(blocks, 1), kMinScanLimit, kMaxScanLimit));
    // Twice the decoded image covers a progressive file's coefficients;
    // a file that asks for more is refused instead of swapping.
    cinfo->mem->max_memory_to_use = long(std::min<uint64_t>(pixels * 6 + (16u << 20), LONG_MAX));
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);
    JSAMPARRAY cmykRow =
        cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, cinfo->output_width * 4, 1)
             : nullptr;
    // Sizing the bitmap can throw; that is done by the caller between phases.
    out->SetSize(int(cinfo->output_width), int(cinfo->output_height));
    while (cinfo->output_scanline < cinfo->output_height) {
        uint8_t* dst = out->Scanline(int(cinfo->output_scanline));
        JSAMPROW row = cmyk ? cmykRow[0] : dst;
        jpeg_read_scanlines(cinfo, &row, 1);
        if (cmyk)
            CmykToBgr(row, dst, cinfo->output_width, cinfo->saw_Adobe_marker);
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
    err.pub.emit_message = WarnOrStop;
    err.maxScans = kMaxScanLimit;
    err.dataSize = static_cast<unsigned long>(data.size());
    jpeg_progress_mgr progress{};
    if (!Decompress(&cinfo, &err, &progress, data.data(), static_cast<unsigned long>(data.size()), &bmp))
        throw Error(Compose(_("Invalid JPEG image \"%1\": %2"), { name, err.message }));
    return bmp;
}

void WriteJpeg(RowSource& rows, ByteSink& sink, const JpegOptions& options)
{
    if (rows.Format() != PixelFormat::pf24bit && rows.Format() != PixelFormat::pf32bit)
        throw Error(_("JPEG error: rows of 24 or 32 bits expected"));
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = SilentOutput;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    bool ok = Compress(&cinfo, &err, &rows, rows.Format() == PixelFormat::pf32bit, &options, &out, &outSize);
    if (!ok) {
        std::free(out);
        throw Error(Compose(_("JPEG error: %1"), { err.message }));
    }
    try {
        sink.Write(out, outSize);
    } catch (...) {
        std::free(out);
        throw;
    }
    std::free(out);
}

void WriteJpeg(const TBitmap& bitmap, ByteSink& sink, const JpegOptions& options)
{
    if (bitmap.Format() == PixelFormat::pf24bit || bitmap.Format() == PixelFormat::pf32bit) {
        BitmapRows rows(bitmap);
        WriteJpeg(rows, sink, options);
        return;
    }
    TBitmap converted = bitmap;
    converted.SetPixelFormat(PixelFormat::pf24bit);
    BitmapRows rows(converted);
    WriteJpeg(rows, sink, options);
}

namespace {
// Wherever this file is linked, the picture table calls it directly.
const bool kLinked =
    LinkJpegCoder({ReadJpeg, static_cast<void (*)(const TBitmap&, ByteSink&, const JpegOptions&)>(WriteJpeg),
                   static_cast<void (*)(RowSource&, ByteSink&, const JpegOptions&)>(WriteJpeg)});
} // namespace

} // namespace orv
