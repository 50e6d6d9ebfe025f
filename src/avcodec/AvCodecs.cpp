// SPDX-License-Identifier: MIT
#include "avcodec/AvCodecs.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace orv {

namespace {

// Turns a negative libavcodec error code into readable text for the messages thrown below.
std::string AvMessage(int err)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

// How one libavcodec encoder is set up for our frames.
struct AvCodecSpec {
    // The FourCC that Handler reports and that is written as the compression field of the stream
    // format.
    uint32_t handler;
    const char* name;        // short name, at most 16 characters
    const char* description;
    const char* encoder;     // libavcodec's encoder name
    // Picks the encoder's input pixel format from the source frames' bits per pixel, 24 or 32.
    AVPixelFormat (*pixelFormat)(int bitCount);
    bool evenSize;           // chroma subsampling needs even sizes
    // When set, the caller's quality is turned into a fixed quantiser; otherwise quality is
    // ignored.
    bool usesQuality;
    // Applies the codec's own settings (its CodecOption values).
    void (*configure)(AVCodecContext* ctx, const std::vector<CodecOption>& options);
    // The configure function reads these by position, so their order must match the indexes it
    // uses.
    std::vector<CodecOption> options;
};

// Encodes one frame per call: the caller's BGR rows are converted by swscale into the codec's
// pixel format, sent to the encoder, and at most one packet is taken back. The context, frame,
// packet and swscale objects are freed by the destructor.
class AvEncoder final : public IVideoEncoder {
public:
    AvEncoder(const AvCodecSpec& entry, const avi::BitmapInfoHeader& in, const std::vector<CodecOption>& options,
              int quality, int keyFrameEvery)
        : handler_(entry.handler), width_(in.biWidth), height_(std::abs(in.biHeight))
    {
        const AVCodec* codec = avcodec_find_encoder_by_name(entry.encoder);
        if (!codec)
            throw Error(Compose(_("The %1 encoder is not installed"), { entry.name }));
        ctx_ = avcodec_alloc_context3(codec);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!ctx_ || !frame_ || !packet_)
            throw Error(_("Out of memory for the video encoder"));
        ctx_->width = width_;
        ctx_->height = height_;
        ctx_->pix_fmt = entry.pixelFormat(in.biBitCount);
        // Timestamps count up by one per frame in this time base; only their order matters to the
        // encoder.
        ctx_->time_base = AVRational{1, 25};
        ctx_->gop_size = std::max(1, keyFrameEvery);
        ctx_->max_b_frames = 0; // one packet out for every frame in
        ctx_->thread_count = 1;
        if (entry.usesQuality) {
            // 10000 is the finest quantiser (2), 0 the coarsest (31).
            int q = int(std::lround(2 + (10000 - std::clamp(quality, 0, 10000)) * 29.0 / 10000));
            ctx_->flags |= AV_CODEC_FLAG_QSCALE;
            // global_quality is in lambda units, hence the scaling of the quantiser.
            ctx_->global_quality = FF_QP2LAMBDA * q;
        }
        // Codec-specific settings go in before avcodec_open2, since the encoder reads them when it
        // opens.
        entry.configure(ctx_, options);
        if (int err = avcodec_open2(ctx_, codec, nullptr); err < 0)
            throw Error(Compose(_("Cannot start the %1 encoder: %2"), { entry.name, AvMessage(err) }));
        // The frame takes the opened context's format and size so that sws_scale can write
        // straight into its planes.
        frame_->format = ctx_->pix_fmt;
        frame_->width = width_;
        frame_->height = height_;
        if (av_frame_get_buffer(frame_, 0) < 0)
            throw Error(_("Out of memory for the video encoder"));
        // Sizes are equal on both sides, so swscale only converts the format; SWS_POINT avoids any
        // filtering.
        AVPixelFormat src = in.biBitCount == 32 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGR24;
        sws_ = sws_getContext(width_, height_, src, width_, height_, ctx_->pix_fmt, SWS_POINT, nullptr, nullptr,
                              nullptr);
        if (!sws_)
            throw Error(Compose(_("Cannot convert frames for the %1 encoder"), { entry.name }));
        // The stream format is a 40-byte bitmap header followed by the codec's extradata, which
        // biSize counts. biBitCount falls back to 24 when the encoder reports none, and
        // biSizeImage is reckoned at 3 bytes per pixel.
        format_.resize(40);
        avi::BitmapInfoHeader h;
        h.biSize = uint32_t(40 + ctx_->extradata_size);
        h.biWidth = width_;
        h.biHeight = height_;
        h.biBitCount = uint16_t(ctx_->bits_per_coded_sample > 0 ? ctx_->bits_per_coded_sample : 24);
        h.biCompression = handler_;
        h.biSizeImage = uint32_t(width_) * uint32_t(height_) * 3;
        h.WriteTo(format_.data());
        if (ctx_->extradata_size > 0)
            format_.insert(format_.end(), ctx_->extradata, ctx_->extradata + ctx_->extradata_size);
    }

    ~AvEncoder() override
    {
        sws_freeContext(sws_);
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&ctx_);
    }

    std::vector<uint8_t> OutputFormat() const override { return format_; }

    // Reads height_ rows starting at topRow, stride bytes apart. The returned span points into
    // out_ and stays valid only until the next call.
    std::span<const uint8_t> Encode(const uint8_t* topRow, ptrdiff_t stride, bool forceKey, bool& isKey) override
    {
        // The encoder may still hold a reference to the last frame's buffer; this gives the frame
        // a buffer of its own before it is overwritten.
        if (av_frame_make_writable(frame_) < 0)
            throw Error(_("Out of memory for the video encoder"));
        const uint8_t* src[4] = {topRow, nullptr, nullptr, nullptr};
        int srcStride[4] = {int(stride), 0, 0, 0};
        sws_scale(sws_, src, srcStride, 0, height_, frame_->data, frame_->linesize);
        frame_->pts = pts_++;
        frame_->pict_type = forceKey ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        // Carries the quantiser on every frame, which the fixed-quality mode reads per frame.
        frame_->quality = ctx_->global_quality;
        if (int err = avcodec_send_frame(ctx_, frame_); err < 0)
            throw Error(Compose(_("Video encoding failed: %1"), { AvMessage(err) }));
        out_.clear();
        isKey = false;
        int err = avcodec_receive_packet(ctx_, packet_);
        if (err == AVERROR(EAGAIN))
            return {}; // held back by the encoder: an empty (dropped) frame
        if (err < 0)
            throw Error(Compose(_("Video encoding failed: %1"), { AvMessage(err) }));
        out_.assign(packet_->data, packet_->data + packet_->size);
        // Key status comes from the packet, so it reflects what the encoder actually produced, not
        // just forceKey.
        isKey = packet_->flags & AV_PKT_FLAG_KEY;
        av_packet_unref(packet_);
        return out_;
    }

private:
    uint32_t handler_;
    int width_, height_;
    AVCodecContext* ctx_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    int64_t pts_ = 0;
    std::vector<uint8_t> format_;
    std::vector<uint8_t> out_;
};

// Wraps one spec as a compressor. Options returns the spec's own list, so changes made through it
// apply to every encoder opened afterwards.
class AvCompressor final : public IVideoCompressor {
public:
    explicit AvCompressor(AvCodecSpec entry) : spec_(std::move(entry)) {}
    uint32_t Handler() const override { return spec_.handler; }
    std::string Name() const override { return spec_.name; }
    std::string Description() const override { return spec_.description; }
    bool Query(const avi::BitmapInfoHeader& in) const override
    {
        // Only uncompressed frames of 24 or 32 bits, up to 8192 pixels on a side, are accepted.
        if (in.biCompression != 0 || (in.biBitCount != 24 && in.biBitCount != 32))
            return false;
        int w = in.biWidth, h = std::abs(in.biHeight);
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
            return false;
        // For example 1921 × 1080 is refused by MPEG-4, which needs even sizes, but accepted by
        // FFV1 and HuffYUV.
        return !spec_.evenSize || (w % 2 == 0 && h % 2 == 0);
    }
    // The unnamed span of codec data is ignored; these encoders start from their options alone.
    std::unique_ptr<IVideoEncoder> Open(const avi::BitmapInfoHeader& in, std::span<const uint8_t>, int quality,
                                        int keyFrameEvery) override
    {
        if (!Query(in))
            throw Error(Compose(_("%1 cannot compress these frames"), { std::string(spec_.name) }));
        return std::make_unique<AvEncoder>(spec_, in, spec_.options, quality, keyFrameEvery);
    }
    std::vector<CodecOption>& Options() override { return spec_.options; }

private:
    AvCodecSpec spec_;
};

AVPixelFormat Yuv420(int) { return AV_PIX_FMT_YUV420P; }
AVPixelFormat Bgr0(int) { return AV_PIX_FMT_BGR0; }
// HuffYUV keeps the input depth: 32-bit frames go in as RGB32, all others as RGB24.
AVPixelFormat HuffYuvRgb(int bits) { return bits == 32 ? AV_PIX_FMT_RGB32 : AV_PIX_FMT_RGB24; }

// Option 0 picks rate-distortion macroblock decision when set to its second choice; option 1 turns
// on four motion vectors.
void ConfigureMpeg4(AVCodecContext* ctx, const std::vector<CodecOption>& o)
{
    ctx->mb_decision = o[0].value == 1 ? FF_MB_DECISION_RD : FF_MB_DECISION_SIMPLE;
    if (o[1].value == 1)
        ctx->flags |= AV_CODEC_FLAG_4MV;
}

void ConfigureFfv1(AVCodecContext* ctx, const std::vector<CodecOption>& o)
{
    // Option 0 chooses between the Golomb-Rice coder and the range coder with default tables.
    av_opt_set(ctx->priv_data, "coder", o[0].value == 1 ? "range_def" : "rice", 0);
    // The context option's value, 0 for small and 1 for large, is passed to the encoder as it is.
    av_opt_set_int(ctx->priv_data, "context", o[1].value, 0);
}

void ConfigureNothing(AVCodecContext*, const std::vector<CodecOption>&) {}

} // namespace

// Encoders missing from the installed libavcodec are left out, so the list may hold fewer than
// three compressors or none.
std::vector<std::unique_ptr<IVideoCompressor>> MakeAvCompressors()
{
    std::vector<AvCodecSpec> specs = {
        {avi::FourCC('F', 'M', 'P', '4'), "MPEG-4 Part 2", "MPEG-4 part 2 (libavcodec)", "mpeg4", Yuv420, true,
         true, ConfigureMpeg4,
         {{"Macroblock decision", {"Fast", "Best quality (slower)"}, 0},
          {"Four motion vectors per macroblock", {"Off", "On"}, 0}}},
        {avi::FourCC('F', 'F', 'V', '1'), "FFV1 Lossless", "FFV1 lossless (libavcodec)", "ffv1", Bgr0, false, false,
         ConfigureFfv1,
         {{"Entropy coder", {"Golomb-Rice (faster)", "Range coder (smaller)"}, 0},
          {"Context model", {"Small", "Large"}, 0}}},
        {avi::FourCC('H', 'F', 'Y', 'U'), "HuffYUV Lossless", "HuffYUV lossless (libavcodec)", "huffyuv", HuffYuvRgb,
         false, false, ConfigureNothing, {}},
    };
    std::vector<std::unique_ptr<IVideoCompressor>> out;
    // Each spec is moved into its compressor, so specs must not be used after this loop.
    for (auto& s : specs)
        if (avcodec_find_encoder_by_name(s.encoder))
            out.push_back(std::make_unique<AvCompressor>(std::move(s)));
    return out;
}

} // namespace orv
