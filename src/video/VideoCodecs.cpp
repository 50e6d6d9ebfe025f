// SPDX-License-Identifier: MIT
#include "video/VideoCodecs.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <dlfcn.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace orv {

namespace {

// Motion JPEG through libjpeg-turbo: every frame is a complete JPEG image.
struct JpegErrors {
    // Must be the first member: libjpeg hands back cinfo->err, and JpegErrorExit casts it to the
    // whole JpegErrors.
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's exit on a fatal error. It formats the text into err->message, then jumps back
// to the setjmp of whichever of JpegSetup or JpegFrame is running.
void JpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Installed as output_message, so warnings are not printed.
void JpegSilent(j_common_ptr) {}

// Plain C data only between setjmp and the library calls, so the longjmp
// skips no destructor.
bool JpegSetup(jpeg_compress_struct* cinfo, JpegErrors* err, int width, int height, bool bgrx, int quality,
               bool fullChroma)
{
    // Answers false when a library call below fails and jumps back here.
    if (setjmp(err->jump))
        return false;
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    cinfo->input_components = bgrx ? 4 : 3;
    // The extended BGR and BGRX colour spaces match a DIB's byte order, so rows go to the library
    // without conversion; in 32-bit frames the fourth byte is ignored.
    cinfo->in_color_space = bgrx ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    // jpeg_set_defaults samples luma 2 by 2 against chroma; making it 1 by 1 keeps the full colour
    // resolution, at the cost of larger frames.
    if (fullChroma)
        cinfo->comp_info[0].h_samp_factor = cinfo->comp_info[0].v_samp_factor = 1;
    return true;
}

bool JpegFrame(jpeg_compress_struct* cinfo, JpegErrors* err, const uint8_t* top, ptrdiff_t stride,
               unsigned char** out, unsigned long* outSize)
{
    // On failure the compress object is aborted, so the next frame can start again with the same
    // object.
    if (setjmp(err->jump)) {
        jpeg_abort_compress(cinfo);
        return false;
    }
    // Output goes into *out, which holds *outSize bytes. When that buffer is null or too small,
    // the library allocates its own; on return *out and *outSize give the buffer in use and the
    // bytes written.
    jpeg_mem_dest(cinfo, out, outSize);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // Row y lies at top + y*stride, so a negative stride reads a bottom-up DIB from its top
        // row.
        JSAMPROW row = const_cast<JSAMPROW>(top + ptrdiff_t(cinfo->next_scanline) * stride);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

// cinfo_ is set up once and reused for every frame. Each frame goes into buffer_, and the returned
// span points there until the next Encode or destruction.
class MjpegEncoder final : public IVideoEncoder {
public:
    MjpegEncoder(const avi::BitmapInfoHeader& input, int quality, bool fullChroma)
        : width_(input.biWidth), height_(std::abs(input.biHeight))
    {
        cinfo_.err = jpeg_std_error(&err_.pub);
        err_.pub.error_exit = JpegErrorExit;
        err_.pub.output_message = JpegSilent;
        jpeg_create_compress(&cinfo_);
        // Maps the 0 to 10000 quality scale to libjpeg's 1 to 100 with rounding: 7550 gives 76,
        // 7549 gives 75, and 0 is raised to 1.
        int q = std::clamp((quality + 50) / 100, 1, 100);
        // A 32-bit frame is read as BGRX and any other as BGR; Query lets only 24 and 32 bits
        // through.
        if (!JpegSetup(&cinfo_, &err_, width_, height_, input.biBitCount == 32, q, fullChroma))
            throw Error(Compose(_("Motion JPEG: %1"), { err_.message }));
    }
    ~MjpegEncoder() override
    {
        jpeg_destroy_compress(&cinfo_);
        std::free(buffer_);
    }

    std::vector<uint8_t> OutputFormat() const override
    {
        avi::BitmapInfoHeader h;
        h.biWidth = width_;
        h.biHeight = height_;
        h.biBitCount = 24;
        h.biCompression = avi::FourCC('M', 'J', 'P', 'G');
        // The raw 24-bit frame size, for example 921600 for 640 by 480.
        h.biSizeImage = uint32_t(width_) * uint32_t(height_) * 3;
        std::vector<uint8_t> out(40);
        h.WriteTo(out.data());
        return out;
    }

    std::span<const uint8_t> Encode(const uint8_t* topRow, ptrdiff_t stride, bool, bool& isKey) override
    {
        // libjpeg grows the buffer by itself and leaves the old one to us.
        unsigned char* out = buffer_;
        unsigned long size = capacity_;
        bool ok = JpegFrame(&cinfo_, &err_, topRow, stride, &out, &size);
        // The library replaced the buffer: the old one is freed, the new one is kept, and the
        // output size is recorded as its capacity for the next frame.
        if (out != buffer_) {
            std::free(buffer_);
            buffer_ = out;
            capacity_ = size;
        }
        if (!ok)
            throw Error(Compose(_("Motion JPEG: %1"), { err_.message }));
        // Every frame is a complete JPEG, so each is a key frame and the force flag has nothing to
        // change.
        isKey = true;
        return {buffer_, size_t(size)};
    }

private:
    int width_, height_;
    jpeg_compress_struct cinfo_{};
    JpegErrors err_{};
    unsigned char* buffer_ = nullptr;
    unsigned long capacity_ = 0;
};

class MjpegCompressor final : public IVideoCompressor {
public:
    // A single option, set to index 0, "Half", by default; Open reads value 1 as full chroma.
    MjpegCompressor() { options_.push_back({"Colour detail", {"Half (smaller files)", "Full (sharper text)"}, 0}); }
    uint32_t Handler() const override { return avi::FourCC('M', 'J', 'P', 'G'); }
    std::string Name() const override { return "Motion JPEG"; }
    std::string Description() const override { return "Motion JPEG (libjpeg-turbo)"; }
    bool Query(const avi::BitmapInfoHeader& in) const override
    {
        // Takes only uncompressed 24-bit or 32-bit frames with a positive width and a nonzero
        // height, each at most 65500.
        return in.biCompression == 0 && (in.biBitCount == 24 || in.biBitCount == 32) && in.biWidth > 0 &&
               in.biWidth <= 65500 && in.biHeight != 0 && std::abs(in.biHeight) <= 65500;
    }
    std::unique_ptr<IVideoEncoder> Open(const avi::BitmapInfoHeader& in, std::span<const uint8_t>, int quality,
                                        int) override
    {
        if (!Query(in))
            throw Error(_("Motion JPEG cannot compress these frames"));
        return std::make_unique<MjpegEncoder>(in, quality, options_[0].value == 1);
    }
    std::vector<CodecOption>& Options() override { return options_; }

private:
    std::vector<CodecOption> options_;
};

// 8-bit run-length encoding (BI_RLE8), as Windows' own codec writes it:
// every frame whole, rows bottom-up, runs of one colour and literal stretches.
class Rle8Encoder final : public IVideoEncoder {
public:
    // The output format is the 40-byte header followed by a 256-entry colour table of 1024 bytes.
    // Entries that the input's table does not fill stay zero.
    Rle8Encoder(const avi::BitmapInfoHeader& in, std::span<const uint8_t> format)
        : width_(in.biWidth), height_(std::abs(in.biHeight))
    {
        avi::BitmapInfoHeader h;
        h.biWidth = width_;
        h.biHeight = height_;
        h.biBitCount = 8;
        h.biCompression = 1; // BI_RLE8
        format_.assign(40 + 1024, 0);
        h.WriteTo(format_.data());
        if (format.size() > 40)
            std::copy(format.begin() + 40, format.begin() + std::min<size_t>(format.size(), 40 + 1024),
                      format_.begin() + 40);
    }

    std::vector<uint8_t> OutputFormat() const override { return format_; }

    std::span<const uint8_t> Encode(const uint8_t* topRow, ptrdiff_t stride, bool, bool& isKey) override
    {
        out_.clear();
        // y = height - 1, taken from the top-row pointer, is the image's bottom row, so rows are
        // emitted bottom-up to match the format's positive height.
        for (int y = height_ - 1; y >= 0; --y) {
            const uint8_t* p = topRow + ptrdiff_t(y) * stride;
            int x = 0;
            while (x < width_) {
                int run = 1;
                // A run counts the pixels equal to p[x], at most 255, because the count is a
                // single byte.
                while (x + run < width_ && run < 255 && p[x + run] == p[x])
                    ++run;
                // Encoded mode is a count byte followed by the colour, so 9 9 9 becomes 3 9.
                if (run >= 2) {
                    out_.push_back(uint8_t(run));
                    out_.push_back(p[x]);
                    x += run;
                    continue;
                }
                // A literal stretch ends before two equal pixels.
                int n = 1;
                // Stops before a pair that could start a run. For the row 5 7 9 9 the stretch is 5
                // 7 (n = 2), written as 1 5 1 7, and then the run 9 9 is written as 2 9.
                while (x + n < width_ && n < 255 && !(x + n + 1 < width_ && p[x + n] == p[x + n + 1]))
                    ++n;
                if (n < 3) { // the literal form needs at least 3 pixels
                    for (int i = 0; i < n; ++i) {
                        out_.push_back(1);
                        out_.push_back(p[x + i]);
                    }
                } else {
                    // An escape byte 0 followed by a count of 3 or more starts a literal stretch;
                    // the second bytes 0, 1 and 2 mean end of line, end of bitmap and delta.
                    out_.push_back(0);
                    out_.push_back(uint8_t(n));
                    out_.insert(out_.end(), p + x, p + x + n);
                    if (n & 1)
                        out_.push_back(0); // literal stretches end on a 16-bit boundary
                }
                x += n;
            }
            out_.push_back(0);
            // Every row ends with 0 0, except the last, whose 0 1 ends the bitmap.
            out_.push_back(y == 0 ? 1 : 0); // end of bitmap, or end of line
        }
        isKey = true;
        // Points into out_, which the next Encode clears.
        return out_;
    }

private:
    int width_, height_;
    std::vector<uint8_t> format_;
    std::vector<uint8_t> out_;
};

class Rle8Compressor final : public IVideoCompressor {
public:
    uint32_t Handler() const override { return avi::FourCC('M', 'R', 'L', 'E'); }
    std::string Name() const override { return "Run-length 8-bit"; }
    std::string Description() const override { return "Run-length encoding of 8-bit frames"; }
    bool Query(const avi::BitmapInfoHeader& in) const override
    {
        // Takes uncompressed 8-bit frames with a positive width and height; top-down frames are
        // refused.
        return in.biCompression == 0 && in.biBitCount == 8 && in.biWidth > 0 && in.biHeight > 0;
    }
    std::unique_ptr<IVideoEncoder> Open(const avi::BitmapInfoHeader& in, std::span<const uint8_t> format, int,
                                        int) override
    {
        if (!Query(in))
            throw Error(_("Run-length encoding takes 8-bit frames only"));
        return std::make_unique<Rle8Encoder>(in, format);
    }
};

// Process-wide codec state. The mutex is held while Compressors adds the built-ins and loads the
// optional codecs, and while the loader is replaced; builtIn and loaded make each of those steps
// happen once.
struct Registry {
    std::mutex mutex;
    std::vector<std::unique_ptr<IVideoCompressor>> compressors;
    std::function<void()> loader;
    bool builtIn = false;
    bool loaded = false;
    CompressorDialog dialog;
};

Registry& TheRegistry()
{
    static Registry r;
    return r;
}

// Called by the module to register a compressor, and takes ownership of the raw pointer.
void AddFromModule(IVideoCompressor* compressor) { RegisterVideoCompressor(std::unique_ptr<IVideoCompressor>(compressor)); }

void LoadCodecModule()
{
    std::error_code ec;
    // Looks for the module next to the running executable; the error code keeps a failed lookup
    // from throwing.
    auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    std::string path = (dir / "orvandel-codecs.so").string();
    // Stays loaded: the compressors' code lives in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return; // the list then holds the built-in codecs only
    using Entry = void (*)(void (*)(IVideoCompressor*));
    // The module's entry point is handed AddFromModule to register its compressors; a module
    // without that symbol adds nothing.
    if (auto entry = reinterpret_cast<Entry>(dlsym(module, "orv_video_codecs")))
        entry(AddFromModule);
}

} // namespace

// The first compressor registered for a handler wins; a later one with the same handler is
// destroyed along with the argument.
void RegisterVideoCompressor(std::unique_ptr<IVideoCompressor> compressor)
{
    auto& list = TheRegistry().compressors;
    auto same = [&](const auto& c) { return c->Handler() == compressor->Handler(); };
    if (std::find_if(list.begin(), list.end(), same) == list.end())
        list.push_back(std::move(compressor));
}

// Replaces LoadCodecModule as the way optional codecs are loaded; it takes effect only if set
// before the first call that loads them.
void SetVideoCodecLoader(std::function<void()> loader)
{
    std::lock_guard lock(TheRegistry().mutex);
    TheRegistry().loader = std::move(loader);
}

namespace {

// The built-in compressors always; the optional ones when `all`.
const std::vector<std::unique_ptr<IVideoCompressor>>& Compressors(bool all)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (!r.builtIn) {
        r.builtIn = true;
        // Motion JPEG is inserted at the front last, so the list starts with it, then run-length,
        // then anything registered before.
        r.compressors.insert(r.compressors.begin(), std::make_unique<Rle8Compressor>());
        r.compressors.insert(r.compressors.begin(), std::make_unique<MjpegCompressor>());
    }
    // loaded is set before loading, so a failed or empty load is not tried again.
    if (all && !r.loaded) {
        r.loaded = true;
        if (r.loader)
            r.loader();
        else
            LoadCodecModule();
    }
    return r.compressors;
}

} // namespace

const std::vector<std::unique_ptr<IVideoCompressor>>& VideoCompressors() { return Compressors(true); }

// Searches the built-in list first and loads the optional codecs only when no built-in has the
// handler, so asking for MJPG never loads the module.
IVideoCompressor* FindCompressor(uint32_t handler)
{
    // A built-in codec spares loading the codec libraries.
    for (bool all : {false, true})
        for (const auto& c : Compressors(all))
            if (c->Handler() == handler)
                return c.get();
    return nullptr;
}

IVideoCompressor* LocateCompressor(uint32_t handler, const avi::BitmapInfoHeader& input)
{
    IVideoCompressor* c = FindCompressor(handler);
    return c && c->Query(input) ? c : nullptr;
}

void SetCompressorDialog(CompressorDialog dialog) { TheRegistry().dialog = std::move(dialog); }

// Answers false, showing nothing, when no dialog was set or the compressor has no options.
bool ShowCompressorConfiguration(void* owner, IVideoCompressor& compressor)
{
    if (!TheRegistry().dialog || compressor.Options().empty())
        return false;
    TheRegistry().dialog(owner, compressor);
    return true;
}

// Rows are padded to whole 32-bit words: 3 pixels at 24 bits is 72 bits, rounded up to 96 bits,
// which is 12 bytes.
size_t DibStride(int width, int bitCount) { return (size_t(width) * size_t(bitCount) + 31) / 32 * 4; }

} // namespace orv
