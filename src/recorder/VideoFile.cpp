// SPDX-License-Identifier: MIT
#include "recorder/VideoFile.h"
#include "base/Messages.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

namespace orv {

namespace {

std::string AvText(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(err, text, sizeof text);
    return text;
}

// Write errors: a full disk is told apart, so the recording keeps what it has.
void CheckWrite(int err, const std::string& path)
{
    if (err >= 0)
        return;
    if (err == AVERROR(ENOSPC) || err == AVERROR(EFBIG) || err == AVERROR(EDQUOT))
        throw DiskFullError(Compose(_("The disk is full: the recording stopped; \"%1\" keeps what was written"), { path }));
    throw Error(Compose(_("Cannot write \"%1\": %2"), { path, AvText(err) }));
}

void Check(int err, const std::string& what)
{
    if (err < 0)
        throw Error(what + ": " + AvText(err));
}

// Before freeing the context, closes the output file only when one is open and the muxer writes
// files itself. avio_closep nulls pb, so after Finish or RemuxFaststart has closed the file, this
// skips it rather than closing it twice.
struct FormatCloser {
    void operator()(AVFormatContext* f) const
    {
        if (f && f->pb && !(f->oformat && (f->oformat->flags & AVFMT_NOFILE)))
            avio_closep(&f->pb);
        avformat_free_context(f);
    }
};
// A context opened with avformat_open_input has to be released with avformat_close_input, not
// freed like an output context.
struct InputCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
// Each FFmpeg free function takes the pointer's address and nulls it, so the deleters pass the
// address of their own copy.
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct GraphFree {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// Gif shares the matroska muxer with Mkv here. This writer never writes GIF data; MakeGif produces
// a GIF from a file that is already written.
const char* MuxerName(RecordContainer c)
{
    switch (c) {
    case RecordContainer::Mp4:
        return "mp4";
    case RecordContainer::WebM:
        return "webm";
    case RecordContainer::Mkv:
    case RecordContainer::Gif:
        return "matroska";
    }
    // Reached only for a value outside the enumerators.
    return "matroska";
}

} // namespace

// The format context is declared first, so it is destroyed after both encoders. stream and
// soundStream belong to it and are never freed on their own. Both the video and the sound paths
// write through one muxer.
struct VideoState {
    std::string path;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecCloser> codec;
    AVStream* stream = nullptr;
    SwsContext* sws = nullptr;
    FramePtr frame{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    bool finished = false, headerWritten = false;
    // Far in the past, so the first Encode always makes a key frame. At 30 fps a pts of 0 gives 0
    // - (-1,000,000) >= 60.
    int64_t lastKey = -1'000'000;
    // The muxer is shared by the pictures' and the sound's threads.
    std::mutex mux;

    // Sound: samples gathered until a whole encoder frame is there.
    std::unique_ptr<AVCodecContext, CodecCloser> sound;
    AVStream* soundStream = nullptr;
    FramePtr soundFrame{av_frame_alloc()};
    PacketPtr soundPacket{av_packet_alloc()};
    std::vector<float> pending; // interleaved
    // Stays -1 until WriteSound first runs. After that it advances by one encoder frame, `step`,
    // each time a frame is sent.
    int64_t pendingStart = -1;  // sample number of pending[0]
    // Samples per sample frame in `pending`. It is set by AddSound and stays 0 when there is no
    // sound.
    int channels = 0;

    // sws has no deleter of its own. sws_freeContext does nothing for null, so a file that needs
    // no conversion is fine here.
    ~VideoState() { sws_freeContext(sws); }

    // Takes every packet the encoder has ready. EAGAIN means it wants more input, and EOF comes
    // after a flush. Timestamps are rescaled from the codec's time base to the stream's, which the
    // muxer may change in avformat_write_header. The lock covers only the write, so the two
    // encoders run alongside each other.
    void Drain(AVCodecContext* c, AVStream* st, AVPacket* p)
    {
        for (;;) {
            int err = avcodec_receive_packet(c, p);
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
                return;
            Check(err, _("The encoder failed"));
            av_packet_rescale_ts(p, c->time_base, st->time_base);
            p->stream_index = st->index;
            std::lock_guard lock(mux);
            CheckWrite(av_interleaved_write_frame(format.get(), p), path);
        }
    }
    void Drain() { Drain(codec.get(), stream, packet.get()); }

    // Copies samples into soundFrame in the format AddSound picked: planar float (one plane per
    // channel), packed float, or else 16-bit integers clamped to [-1, 1]. For example, 0.5 becomes
    // 16383 and 1.2 becomes 32767.
    void EncodeSound(const float* interleaved, int frames, int64_t pts)
    {
        AVFrame* f = soundFrame.get();
        // The encoder may still hold the previous buffer. In that case this gives the frame a new
        // buffer instead of overwriting it.
        Check(av_frame_make_writable(f), _("Out of memory"));
        // The buffer was sized for nb_samples in AddSound; WriteSound always passes exactly that
        // many.
        f->nb_samples = frames;
        f->pts = pts;
        const AVSampleFormat fmt = AVSampleFormat(f->format);
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < channels; ++ch) {
                const float v = interleaved[i * channels + ch];
                if (fmt == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float*>(f->data[ch])[i] = v;
                else if (fmt == AV_SAMPLE_FMT_FLT)
                    reinterpret_cast<float*>(f->data[0])[i * channels + ch] = v;
                else
                    reinterpret_cast<int16_t*>(f->data[0])[i * channels + ch] =
                        int16_t(std::max(-1.0f, std::min(1.0f, v)) * 32767.0f);
            }
        Check(avcodec_send_frame(sound.get(), f), _("The sound encoder failed"));
        Drain(sound.get(), soundStream, soundPacket.get());
    }
};

// The order of calls is: construct (opens the video encoder and the file), optionally AddSound,
// then Start (writes the header), then the Write calls, then Finish. FFmpeg accepts new streams
// only before the header, so AddSound must come before Start.
class AvVideoFile final : public VideoFile {
public:
    AvVideoFile(const std::string& path, RecordContainer container, const VideoCodecChoice& codec, int width,
                int height, int fps, const std::string& comment);
    void Start() override;
    void AddSound(const std::string& encoder, int sampleRate, int channels) override;
    void Write(const uint8_t* bgr0, ptrdiff_t stride, int64_t pts) override;
    void WriteYuv420(const uint8_t* planes, int64_t pts) override;
    void WriteSound(const float* interleaved, int frames, int64_t firstSample) override;
    void Finish() override;

private:
    void Encode(int64_t pts);

    std::unique_ptr<VideoState> s_;
    // Chooses the muxer options that Start uses.
    bool mp4_ = false;
};

AvVideoFile::AvVideoFile(const std::string& path, RecordContainer container, const VideoCodecChoice& choice, int width,
                     int height, int fps, const std::string& comment)
    : s_(std::make_unique<VideoState>())
{
    s_->path = path;
    AVFormatContext* f = nullptr;
    // The muxer is named outright, so the container decides the format and the file's extension
    // does not.
    Check(avformat_alloc_output_context2(&f, nullptr, MuxerName(container), path.c_str()), Compose(_("Cannot write \"%1\""), { path }));
    s_->format.reset(f);
    const AVCodec* encoder = avcodec_find_encoder_by_name(choice.encoder.c_str());
    if (!encoder)
        throw Error(Compose(_("This FFmpeg has no %1 encoder"), { choice.encoder }));
    s_->codec.reset(avcodec_alloc_context3(encoder));
    AVCodecContext* c = s_->codec.get();
    c->width = width;
    c->height = height;
    // pts counts frame slots. At 30 fps, pts 90 is three seconds in.
    c->time_base = AVRational{1, fps};
    c->framerate = AVRational{fps, 1};
    c->pix_fmt = av_get_pix_fmt(choice.pixelFormat.c_str());
    // A key frame every two seconds: what a killed recording can lose at most.
    c->gop_size = 2 * fps;
    // Zero lets FFmpeg choose the number of threads.
    c->thread_count = 0;
    // Limited range, 16 to 235 for luma.
    c->color_range = AVCOL_RANGE_MPEG;
    // Containers with this flag want codec headers in extradata. The flag must be set before
    // avcodec_open2.
    if (f->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : choice.options)
        av_dict_set(&options, key.c_str(), value.c_str(), 0);
    int err = avcodec_open2(c, encoder, &options);
    // avcodec_open2 leaves only the options the encoder did not use in the dictionary; this frees
    // them.
    av_dict_free(&options);
    Check(err, Compose(_("Cannot start the %1 encoder"), { choice.encoder }));

    s_->stream = avformat_new_stream(f, nullptr);
    // This runs after opening, so extradata made by the encoder reaches the stream.
    Check(avcodec_parameters_from_context(s_->stream->codecpar, c), _("Cannot describe the video"));
    s_->stream->time_base = c->time_base;
    s_->stream->avg_frame_rate = c->framerate;
    if (!comment.empty())
        av_dict_set(&f->metadata, "comment", comment.c_str(), 0);
    av_dict_set(&f->metadata, "encoder", "Orvandel", 0);

    // No file exists on disk before this line. Any earlier failure leaves nothing behind.
    Check(avio_open(&f->pb, path.c_str(), AVIO_FLAG_WRITE), Compose(_("Cannot write \"%1\""), { path }));
    mp4_ = container == RecordContainer::Mp4;

    // One frame in the encoder's own format is reused for every picture, so sws_scale writes
    // straight into it.
    AVFrame* frame = s_->frame.get();
    frame->format = c->pix_fmt;
    frame->width = width;
    frame->height = height;
    Check(av_frame_get_buffer(frame, 0), _("Out of memory"));
    // The BGR0 source is copied as it is only when the encoder takes BGR0. Otherwise a same-size
    // converter is made.
    if (c->pix_fmt != AV_PIX_FMT_BGR0) {
        s_->sws = sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, c->pix_fmt,
                                 SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        if (!s_->sws)
            throw Error(Compose(_("Cannot convert the pixels for %1"), { choice.encoder }));
    }
}

void AvVideoFile::AddSound(const std::string& encoderName, int sampleRate, int channels)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName.c_str());
    if (!encoder)
        throw Error(Compose(_("This FFmpeg has no %1 encoder"), { encoderName }));
    s_->sound.reset(avcodec_alloc_context3(encoder));
    AVCodecContext* c = s_->sound.get();
    c->sample_rate = sampleRate;
    av_channel_layout_default(&c->ch_layout, channels);
    // The default is the encoder's first listed format. The loop then replaces it with a float
    // format, and the last float format in the list wins. An encoder that lists no formats gets
    // planar float.
    c->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    for (const AVSampleFormat* f = encoder->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_FLT)
            c->sample_fmt = *f;
    c->bit_rate = 128000;
    // With one tick per sample, pts counts samples.
    c->time_base = AVRational{1, sampleRate};
    if (s_->format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(c, encoder, nullptr), Compose(_("Cannot start the %1 encoder"), { encoderName }));
    s_->soundStream = avformat_new_stream(s_->format.get(), nullptr);
    Check(avcodec_parameters_from_context(s_->soundStream->codecpar, c), _("Cannot describe the sound"));
    s_->soundStream->time_base = c->time_base;
    s_->channels = channels;
    AVFrame* frame = s_->soundFrame.get();
    frame->format = c->sample_fmt;
    frame->sample_rate = sampleRate;
    // frame_size is the number of samples the encoder requires in each frame. Zero means it takes
    // any count, and then 960 is used, 20 ms at 48000 Hz.
    frame->nb_samples = c->frame_size > 0 ? c->frame_size : 960;
    Check(av_channel_layout_copy(&frame->ch_layout, &c->ch_layout), _("Out of memory"));
    Check(av_frame_get_buffer(frame, 0), _("Out of memory"));
}

// Calls after the first do nothing.
void AvVideoFile::Start()
{
    if (s_->headerWritten)
        return;
    AVDictionary* mux = nullptr;
    // MP4 is written fragmented, with an empty moov and a fragment at each key frame, so a file
    // that is cut off still plays up to its last fragment. RemuxFaststart can later turn it into
    // an ordinary MP4. Matroska closes a cluster at least once a second.
    if (mp4_)
        av_dict_set(&mux, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    else
        av_dict_set(&mux, "cluster_time_limit", "1000", 0);
    // Each packet goes to the disk as it is made: a killed process loses little.
    s_->format->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    int err = avformat_write_header(s_->format.get(), &mux);
    av_dict_free(&mux);
    // CheckWrite rather than Check, so a full disk is reported as such even at the header.
    CheckWrite(err, s_->path);
    s_->headerWritten = true;
}

// firstSample is a sample number on the file's clock. Example with step 960 and empty state: a
// first call with firstSample 4800 and 960 frames pads 4800 zero sample frames, appends 960,
// encodes six frames at pts 0, 960, …, 4800, and leaves pendingStart at 5760 with nothing pending.
void AvVideoFile::WriteSound(const float* interleaved, int frames, int64_t firstSample)
{
    VideoState& s = *s_;
    if (!s.sound || frames <= 0)
        return;
    const int step = s.soundFrame->nb_samples;
    // Silence until the first block: the sound server sends nothing while no one plays.
    if (s.pendingStart < 0)
        s.pendingStart = 0;
    // A gap (the sound server paused) is filled with silence, so what follows
    // keeps its place against the pictures.
    const int64_t expected = s.pendingStart + int64_t(s.pending.size()) / s.channels;
    // Only a gap is filled. A block that starts earlier than expected is appended right after what
    // is pending.
    if (firstSample > expected)
        s.pending.resize(s.pending.size() + size_t(firstSample - expected) * size_t(s.channels), 0.0f);
    s.pending.insert(s.pending.end(), interleaved, interleaved + size_t(frames) * size_t(s.channels));
    size_t used = 0;
    while ((s.pending.size() - used) / size_t(s.channels) >= size_t(step)) {
        s.EncodeSound(s.pending.data() + used, step, s.pendingStart);
        used += size_t(step) * size_t(s.channels);
        s.pendingStart += step;
    }
    // One erase after the loop, instead of one per encoded frame.
    s.pending.erase(s.pending.begin(), s.pending.begin() + ptrdiff_t(used));
}

// bgr0 has four bytes per pixel and `stride` bytes per row. The copy path goes row by row because
// the frame's linesize may include padding.
void AvVideoFile::Write(const uint8_t* bgr0, ptrdiff_t stride, int64_t pts)
{
    AVFrame* frame = s_->frame.get();
    Check(av_frame_make_writable(frame), _("Out of memory"));
    if (s_->sws) {
        const uint8_t* src[] = {bgr0};
        const int srcStride[] = {int(stride)};
        sws_scale(s_->sws, src, srcStride, 0, frame->height, frame->data, frame->linesize);
    } else {
        for (int y = 0; y < frame->height; ++y)
            std::memcpy(frame->data[0] + ptrdiff_t(y) * frame->linesize[0], bgr0 + y * stride, size_t(frame->width) * 4);
    }
    Encode(pts);
}

// `planes` holds tightly packed Y, then U, then V, with chroma at half width and half height. At
// 1920×1080 that is 2,073,600 bytes of Y followed by 518,400 each of U and V.
void AvVideoFile::WriteYuv420(const uint8_t* planes, int64_t pts)
{
    AVFrame* frame = s_->frame.get();
    if (frame->format != AV_PIX_FMT_YUV420P)
        throw Error(_("The encoder does not take yuv420p"));
    Check(av_frame_make_writable(frame), _("Out of memory"));
    const uint8_t* from = planes;
    for (int p = 0; p < 3; ++p) {
        const int w = p ? frame->width / 2 : frame->width, h = p ? frame->height / 2 : frame->height;
        for (int y = 0; y < h; ++y, from += w)
            std::memcpy(frame->data[p] + ptrdiff_t(y) * frame->linesize[p], from, size_t(w));
    }
    Encode(pts);
}

void AvVideoFile::Encode(int64_t pts)
{
    AVFrame* frame = s_->frame.get();
    frame->pts = pts;
    // A key frame at least every two seconds of the clip (not of frames: a
    // still screen sends few), which is what a killed recording loses at most.
    const int64_t keyEvery = 2 * int64_t(s_->codec->framerate.num);
    // NONE leaves the picture type to the encoder.
    frame->pict_type = pts - s_->lastKey >= keyEvery ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    if (frame->pict_type == AV_PICTURE_TYPE_I)
        s_->lastKey = pts;
    Check(avcodec_send_frame(s_->codec.get(), frame), _("The encoder failed"));
    s_->Drain();
}

// finished is set before flushing, so a throw while flushing is not followed by a second attempt.
// The file is closed explicitly so an error in the last write is reported. avio_closep nulls pb,
// so the deleter does not close it again.
void AvVideoFile::Finish()
{
    if (s_->finished)
        return;
    s_->finished = true;
    // A null frame starts the encoder's flush; Drain then collects the packets it held back.
    Check(avcodec_send_frame(s_->codec.get(), nullptr), _("The encoder failed"));
    s_->Drain();
    if (s_->sound) {
        Check(avcodec_send_frame(s_->sound.get(), nullptr), _("The sound encoder failed"));
        s_->Drain(s_->sound.get(), s_->soundStream, s_->soundPacket.get());
    }
    CheckWrite(av_write_trailer(s_->format.get()), s_->path);
    CheckWrite(avio_closep(&s_->format->pb), s_->path);
}

std::unique_ptr<VideoFile> OpenVideoFile(const std::string& path, RecordContainer container,
                                         const VideoCodecChoice& codec, int width, int height, int fps,
                                         const std::string& comment)
{
    // Any setup failure throws from the constructor, so no half-built file is ever returned.
    return std::make_unique<AvVideoFile>(path, container, codec, width, height, fps, comment);
}

// Copies every packet of `from` into a new MP4 without re-encoding. With +faststart, the muxer
// moves the index to the front of the file once it is written.
void RemuxFaststart(const std::string& from, const std::string& to)
{
    AVFormatContext* in = nullptr;
    Check(avformat_open_input(&in, from.c_str(), nullptr, nullptr), Compose(_("Cannot read \"%1\""), { from }));
    std::unique_ptr<AVFormatContext, InputCloser> input(in);
    Check(avformat_find_stream_info(in, nullptr), Compose(_("Cannot read \"%1\""), { from }));
    AVFormatContext* out = nullptr;
    Check(avformat_alloc_output_context2(&out, nullptr, "mp4", to.c_str()), Compose(_("Cannot write \"%1\""), { to }));
    std::unique_ptr<AVFormatContext, FormatCloser> output(out);
    // Output streams are made in input order, so a packet's stream index means the same stream on
    // both sides.
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        AVStream* s = avformat_new_stream(out, nullptr);
        Check(avcodec_parameters_copy(s->codecpar, in->streams[i]->codecpar), _("Cannot copy the streams"));
        // Zero lets the MP4 muxer choose its own tag, because a tag taken from the input container
        // may not fit MP4.
        s->codecpar->codec_tag = 0;
        s->time_base = in->streams[i]->time_base;
        s->avg_frame_rate = in->streams[i]->avg_frame_rate;
    }
    av_dict_copy(&out->metadata, in->metadata, 0);
    CheckWrite(avio_open(&out->pb, to.c_str(), AVIO_FLAG_WRITE), to);
    AVDictionary* mux = nullptr;
    av_dict_set(&mux, "movflags", "+faststart", 0);
    int err = avformat_write_header(out, &mux);
    av_dict_free(&mux);
    CheckWrite(err, to);
    PacketPtr packet(av_packet_alloc());
    while (av_read_frame(in, packet.get()) >= 0) {
        AVStream* is = in->streams[packet->stream_index];
        AVStream* os = out->streams[packet->stream_index];
        av_packet_rescale_ts(packet.get(), is->time_base, os->time_base);
        // The packet's byte position in the input means nothing in the output.
        packet->pos = -1;
        CheckWrite(av_interleaved_write_frame(out, packet.get()), to);
    }
    CheckWrite(av_write_trailer(out), to);
    CheckWrite(avio_closep(&out->pb), to);
}

namespace {

// Decodes every video frame of a file, in order.
void ForEachFrame(const std::string& path, const std::function<void(AVFrame*)>& take)
{
    AVFormatContext* in = nullptr;
    Check(avformat_open_input(&in, path.c_str(), nullptr, nullptr), Compose(_("Cannot read \"%1\""), { path }));
    std::unique_ptr<AVFormatContext, InputCloser> input(in);
    Check(avformat_find_stream_info(in, nullptr), Compose(_("Cannot read \"%1\""), { path }));
    const AVCodec* decoder = nullptr;
    // Picks the main video stream and looks up its decoder.
    const int index = av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    Check(index, Compose(_("No video in \"%1\""), { path }));
    std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(decoder));
    Check(avcodec_parameters_to_context(codec.get(), in->streams[index]->codecpar), Compose(_("Cannot read \"%1\""), { path }));
    // Decoded frames then carry timestamps in the stream's time base.
    codec->pkt_timebase = in->streams[index]->time_base;
    codec->thread_count = 0;
    Check(avcodec_open2(codec.get(), decoder, nullptr), Compose(_("Cannot decode \"%1\""), { path }));
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
            take(frame.get());
            // The frame is unreferenced after each call, so `take` must copy or reference anything
            // it keeps.
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(in, packet.get()) >= 0) {
        // Packets from other streams are skipped. A packet the decoder refuses is dropped, and
        // reading goes on.
        if (packet->stream_index == index && avcodec_send_packet(codec.get(), packet.get()) >= 0)
            drain();
        av_packet_unref(packet.get());
    }
    // A null packet flushes the decoder so it hands out the frames it is still holding.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
}

// A filter graph with named buffer inputs and one output.
struct Graph {
    std::unique_ptr<AVFilterGraph, GraphFree> graph{avfilter_graph_alloc()};
    std::vector<AVFilterContext*> sources;
    AVFilterContext* sink = nullptr;

    // The buffer source is described by its size, its pixel format as an integer, and its time
    // base.
    AVFilterContext* AddSource(const std::string& name, int width, int height, int format, AVRational timeBase)
    {
        char args[256];
        std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=1/1", width, height,
                      format, timeBase.num, timeBase.den);
        AVFilterContext* ctx = nullptr;
        Check(avfilter_graph_create_filter(&ctx, avfilter_get_by_name("buffer"), name.c_str(), args, nullptr,
                                           graph.get()),
              _("Cannot set up the GIF filters"));
        sources.push_back(ctx);
        return ctx;
    }

    // The sink is named "out". names[i] labels sources[i] for the description's labels.
    void Build(const std::string& description, const std::vector<std::string>& names)
    {
        Check(avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                           graph.get()),
              _("Cannot set up the GIF filters"));
        AVFilterInOut* outputs = nullptr;
        // Building from the last source to the first and prepending each one leaves the list in
        // source order.
        for (size_t i = sources.size(); i-- > 0;) {
            AVFilterInOut* o = avfilter_inout_alloc();
            o->name = av_strdup(names[i].c_str());
            o->filter_ctx = sources[i];
            o->pad_idx = 0;
            o->next = outputs;
            outputs = o;
        }
        AVFilterInOut* inputs = avfilter_inout_alloc();
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink;
        inputs->pad_idx = 0;
        inputs->next = nullptr;
        // The labelled pads are linked by parsing. The lists that remain are freed whether or not
        // parsing succeeded.
        int err = avfilter_graph_parse_ptr(graph.get(), description.c_str(), &inputs, &outputs, nullptr);
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        Check(err, _("Cannot set up the GIF filters"));
        Check(avfilter_graph_config(graph.get(), nullptr), _("Cannot set up the GIF filters"));
    }
};

} // namespace

// Two passes over the decoded file: the first builds one palette from all frames, the second maps
// every frame onto it.
void MakeGif(const std::string& from, const std::string& to, RecordQuality quality)
{
    // Pass one: a palette from every frame. stats_mode=diff weighs what moves,
    // as on a screen most pixels stand still.
    int width = 0, height = 0, format = 0;
    AVRational timeBase{1, 1000};
    std::unique_ptr<Graph> first;
    FramePtr palette;
    // Takes every frame the sink has ready right now; with palettegen, that happens only once its
    // input has ended.
    auto pull = [](AVFilterContext* sink, const std::function<void(AVFrame*)>& take) {
        FramePtr out(av_frame_alloc());
        while (av_buffersink_get_frame(sink, out.get()) >= 0) {
            take(out.get());
            av_frame_unref(out.get());
        }
    };
    {
        // Only the stream's size, pixel format and time base are read here. The file is closed
        // again at the end of this block.
        AVFormatContext* in = nullptr;
        Check(avformat_open_input(&in, from.c_str(), nullptr, nullptr), Compose(_("Cannot read \"%1\""), { from }));
        std::unique_ptr<AVFormatContext, InputCloser> input(in);
        Check(avformat_find_stream_info(in, nullptr), Compose(_("Cannot read \"%1\""), { from }));
        const int index = av_find_best_stream(in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        Check(index, Compose(_("No video in \"%1\""), { from }));
        width = in->streams[index]->codecpar->width;
        height = in->streams[index]->codecpar->height;
        format = in->streams[index]->codecpar->format;
        timeBase = in->streams[index]->time_base;
    }
    first = std::make_unique<Graph>();
    first->AddSource("in", width, height, format, timeBase);
    first->Build("[in]palettegen=stats_mode=diff", {"in"});
    // A clone, because pull unreferences the frame after each call.
    auto keepPalette = [&](AVFrame* p) { palette.reset(av_frame_clone(p)); };
    ForEachFrame(from, [&](AVFrame* frame) {
        // KEEP_REF gives the buffer source its own reference, since ForEachFrame unreferences the
        // frame afterwards.
        Check(av_buffersrc_add_frame_flags(first->sources[0], frame, AV_BUFFERSRC_FLAG_KEEP_REF), _("Palette"));
        pull(first->sink, keepPalette);
    });
    // A null frame ends the input, and palettegen then puts out the palette.
    Check(av_buffersrc_add_frame(first->sources[0], nullptr), _("Palette"));
    pull(first->sink, keepPalette);
    if (!palette)
        throw Error(_("The recording has no frames to make a GIF of"));

    // Pass two: every frame onto the palette, changed rectangles only.
    Graph second;
    second.AddSource("in", width, height, format, timeBase);
    second.AddSource("pal", palette->width, palette->height, palette->format, timeBase);
    // Small uses ordered Bayer dithering; the other qualities use error diffusion.
    const char* dither = quality == RecordQuality::Small ? "bayer:bayer_scale=4" : "sierra2_4a";
    second.Build(std::string("[in][pal]paletteuse=dither=") + dither + ":diff_mode=rectangle", {"in", "pal"});
    // The palette is sent once, at pts 0, and its input is ended right after.
    palette->pts = 0;
    Check(av_buffersrc_add_frame_flags(second.sources[1], palette.get(), AV_BUFFERSRC_FLAG_KEEP_REF), _("Palette"));
    Check(av_buffersrc_add_frame(second.sources[1], nullptr), _("Palette"));

    AVFormatContext* out = nullptr;
    Check(avformat_alloc_output_context2(&out, nullptr, "gif", to.c_str()), Compose(_("Cannot write \"%1\""), { to }));
    std::unique_ptr<AVFormatContext, FormatCloser> output(out);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_GIF);
    std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(encoder));
    codec->width = width;
    codec->height = height;
    // The GIF encoder takes paletted frames, which paletteuse puts out.
    codec->pix_fmt = AV_PIX_FMT_PAL8;
    codec->time_base = timeBase;
    Check(avcodec_open2(codec.get(), encoder, nullptr), _("Cannot start the GIF encoder"));
    AVStream* stream = avformat_new_stream(out, nullptr);
    Check(avcodec_parameters_from_context(stream->codecpar, codec.get()), _("Cannot describe the GIF"));
    stream->time_base = timeBase;
    CheckWrite(avio_open(&out->pb, to.c_str(), AVIO_FLAG_WRITE), to);
    AVDictionary* mux = nullptr;
    // Zero loop count.
    av_dict_set(&mux, "loop", "0", 0); // forever
    int err = avformat_write_header(out, &mux);
    av_dict_free(&mux);
    CheckWrite(err, to);
    PacketPtr packet(av_packet_alloc());
    auto drain = [&] {
        while (avcodec_receive_packet(codec.get(), packet.get()) >= 0) {
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            CheckWrite(av_interleaved_write_frame(out, packet.get()), to);
        }
    };
    auto encode = [&](AVFrame* mapped) {
        Check(avcodec_send_frame(codec.get(), mapped), _("The GIF encoder failed"));
        drain();
    };
    ForEachFrame(from, [&](AVFrame* frame) {
        Check(av_buffersrc_add_frame_flags(second.sources[0], frame, AV_BUFFERSRC_FLAG_KEEP_REF), _("GIF"));
        pull(second.sink, encode);
    });
    Check(av_buffersrc_add_frame(second.sources[0], nullptr), _("GIF"));
    pull(second.sink, encode);
    // Flushes the GIF encoder so its last packets reach the file before the trailer is written.
    avcodec_send_frame(codec.get(), nullptr);
    drain();
    CheckWrite(av_write_trailer(out), to);
    CheckWrite(avio_closep(&out->pb), to);
}

} // namespace orv
