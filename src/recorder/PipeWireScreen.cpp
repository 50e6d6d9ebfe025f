// SPDX-License-Identifier: MIT
#include "recorder/PipeWireScreen.h"

#include "base/Error.h"
#include "base/Messages.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

// State shared between PipeWire's loop thread, which runs the callbacks below, and the recorder's
// thread. The PipeWire objects belong to the loop, and mutex guards every field from width down.
// Each callback receives this object's address as its data, and the unique_ptr keeps that address
// fixed.
struct PipeWireScreen::Stream {
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_stream* stream = nullptr;
    pw_registry* registry = nullptr;
    spa_hook streamListener{};
    spa_hook coreListener{};
    spa_hook registryListener{};
    // The source node's id, compared in OnGlobalRemove to tell that the cast ended.
    uint32_t node = 0;
    std::atomic<bool>* stop = nullptr;

    mutable std::mutex mutex;
    std::condition_variable changed;
    int width = 0, height = 0;
    bool swapRedBlue = false; // RGBx from the compositor, BGRx for the recorder
    std::vector<uint8_t> latest; // width * 4 bytes a row, B G R X
    // Counts pictures actually copied into latest; the constructor waits until it is above zero.
    int64_t frames = 0;
    // Empty while the stream runs; End keeps only the first reason given.
    std::string ended;

    // Teardown happens under the loop lock so that no callback runs while hooks are removed. The
    // stream and registry go before the core that made them. The loop thread is stopped only after
    // unlocking, and the context and loop are destroyed once it has stopped.
    ~Stream()
    {
        if (loop) {
            pw_thread_loop_lock(loop);
            if (stream) {
                spa_hook_remove(&streamListener);
                pw_stream_disconnect(stream);
                pw_stream_destroy(stream);
            }
            if (registry) {
                spa_hook_remove(&registryListener);
                pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
            }
            if (core) {
                spa_hook_remove(&coreListener);
                pw_core_disconnect(core);
            }
            pw_thread_loop_unlock(loop);
            pw_thread_loop_stop(loop);
        }
        if (context)
            pw_context_destroy(context);
        if (loop)
            pw_thread_loop_destroy(loop);
    }

    // Records why the stream ended, sets *stop so the grab loop finishes its file, and wakes the
    // constructor's wait.
    void End(const std::string& why)
    {
        {
            std::lock_guard lock(mutex);
            if (ended.empty())
                ended = why;
        }
        if (stop)
            *stop = true;
        changed.notify_all();
    }
};

namespace {

using Stream = PipeWireScreen::Stream;

// Both an error and a return to unconnected end the recording; other state changes are ignored.
void OnStateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error)
{
    auto* s = static_cast<Stream*>(data);
    if (state == PW_STREAM_STATE_ERROR)
        s->End(Compose(_("The screen-cast stream failed: %1"), { error ? error : _("no reason given") }));
    else if (state == PW_STREAM_STATE_UNCONNECTED)
        s->End(_("The desktop ended the screen cast"));
}

// Runs when a format is negotiated. It stores the size and byte order and resizes latest to match,
// so 1920x1080 gives 8,294,400 zeroed bytes. It then answers with the buffer layout it can read.
void OnParamChanged(void* data, uint32_t id, const spa_pod* param)
{
    auto* s = static_cast<Stream*>(data);
    if (!param || id != SPA_PARAM_Format)
        return;
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) < 0)
        return;
    {
        std::lock_guard lock(s->mutex);
        s->width = int(info.size.width);
        s->height = int(info.size.height);
        // RGB-ordered formats are reordered to BGR as each frame is copied in OnProcess.
        s->swapRedBlue = info.format == SPA_VIDEO_FORMAT_RGBx || info.format == SPA_VIDEO_FORMAT_RGBA;
        s->latest.assign(size_t(s->width) * 4 * size_t(s->height), 0);
    }
    // Plain memory is all we read; DMA-BUF would need a renderer.
    uint8_t buffer[256];
    spa_pod_builder b{};
    spa_pod_builder_init(&b, buffer, sizeof buffer);
    spa_pod_frame object{}, choice{};
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
    spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_buffers, 0);
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
    // A range choice lists the default first: 8 buffers preferred, anywhere from 2 to 16 accepted.
    spa_pod_builder_int(&b, 8);
    spa_pod_builder_int(&b, 2);
    spa_pod_builder_int(&b, 16);
    spa_pod_builder_pop(&b, &choice);
    spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_dataType, 0);
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Flags, 0);
    // Either kind of plain memory is offered, both bits set in one flags choice.
    spa_pod_builder_int(&b, (1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr));
    spa_pod_builder_pop(&b, &choice);
    const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object))};
    pw_stream_update_params(s->stream, params, 1);
}

// Called on the loop thread when buffers arrive; copies the newest into latest and hands every
// buffer back.
void OnProcess(void* data)
{
    auto* s = static_cast<Stream*>(data);
    pw_buffer* b = pw_stream_dequeue_buffer(s->stream);
    if (!b)
        return;
    // Only the newest picture matters; older ones go straight back.
    while (pw_buffer* newer = pw_stream_dequeue_buffer(s->stream)) {
        pw_stream_queue_buffer(s->stream, b);
        b = newer;
    }
    const spa_buffer* buf = b->buffer;
    const spa_data& d = buf->datas[0];
    auto* header = static_cast<spa_meta_header*>(spa_buffer_find_meta_data(buf, SPA_META_Header, sizeof(spa_meta_header)));
    const bool corrupted = header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED);
    // An empty or corrupted buffer is returned without being counted, and latest keeps the
    // previous picture.
    if (d.data && d.chunk && d.chunk->size > 0 && !corrupted) {
        std::lock_guard lock(s->mutex);
        const size_t row = size_t(s->width) * 4;
        // A stride of zero is read as tightly packed rows of width * 4 bytes.
        const size_t stride = d.chunk->stride > 0 ? size_t(d.chunk->stride) : row;
        const uint8_t* from = static_cast<const uint8_t*>(d.data) + d.chunk->offset;
        // The inner min keeps maxsize - offset from wrapping below zero when the offset lies past
        // the mapped size.
        const size_t available = std::min<size_t>(d.chunk->size, d.maxsize - std::min(d.maxsize, d.chunk->offset));
        // Only whole rows present in the buffer are copied. For example, stride 7680 with 7680 *
        // 1080 bytes available and height 1080 gives 1080 rows.
        const int rows = int(std::min<size_t>(size_t(s->height), stride ? available / stride : 0));
        const size_t bytes = std::min(row, stride);
        for (int y = 0; y < rows; ++y) {
            uint8_t* to = s->latest.data() + size_t(y) * row;
            std::memcpy(to, from + size_t(y) * stride, bytes);
            // Exchanges bytes 0 and 2 of every pixel, turning R G B X into B G R X.
            if (s->swapRedBlue)
                for (size_t x = 0; x < bytes; x += 4)
                    std::swap(to[x], to[x + 2]);
        }
        ++s->frames;
    }
    pw_stream_queue_buffer(s->stream, b);
    // Wakes the constructor, which waits for the first counted frame.
    s->changed.notify_all();
}

// Only errors on the core object itself end the recording. res carries a negative errno, hence the
// -res.
void OnCoreError(void* data, uint32_t id, int, int res, const char* message)
{
    if (id == PW_ID_CORE)
        static_cast<Stream*>(data)->End(
            Compose(_("The PipeWire connection failed: %1"), { message ? message : std::strerror(-res) }));
}

// A stream whose source goes away only pauses; the source's node leaving
// the graph is what tells that the desktop ended the cast.
void OnGlobalRemove(void* data, uint32_t id)
{
    auto* s = static_cast<Stream*>(data);
    if (id == s->node)
        s->End(_("The desktop ended the screen cast"));
}

// Each version field tells PipeWire which callbacks the table holds; the ones left unset stay
// null.
const pw_registry_events kRegistryEvents = [] {
    pw_registry_events e{};
    e.version = PW_VERSION_REGISTRY_EVENTS;
    e.global_remove = OnGlobalRemove;
    return e;
}();

const pw_stream_events kStreamEvents = [] {
    pw_stream_events e{};
    e.version = PW_VERSION_STREAM_EVENTS;
    e.state_changed = OnStateChanged;
    e.param_changed = OnParamChanged;
    e.process = OnProcess;
    return e;
}();

const pw_core_events kCoreEvents = [] {
    pw_core_events e{};
    e.version = PW_VERSION_CORE_EVENTS;
    e.error = OnCoreError;
    return e;
}();

// The formats we read: 32-bit pixels in either byte order, any size.
const spa_pod* FormatParam(spa_pod_builder& b)
{
    spa_pod_frame object{}, choice{};
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_prop(&b, SPA_FORMAT_mediaType, 0);
    spa_pod_builder_id(&b, SPA_MEDIA_TYPE_video);
    spa_pod_builder_prop(&b, SPA_FORMAT_mediaSubtype, 0);
    spa_pod_builder_id(&b, SPA_MEDIA_SUBTYPE_raw);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_format, 0);
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Enum, 0);
    // In an enum choice the first value is the default and the rest are the alternatives, so BGRx
    // appears both as default and as a choice.
    for (uint32_t f : {SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx,
                       SPA_VIDEO_FORMAT_RGBA})
        spa_pod_builder_id(&b, f);
    spa_pod_builder_pop(&b, &choice);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_size, 0);
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
    // The default is 1920x1080, with any size from 1x1 to 16384x16384 accepted.
    spa_pod_builder_rectangle(&b, 1920, 1080);
    spa_pod_builder_rectangle(&b, 1, 1);
    spa_pod_builder_rectangle(&b, 16384, 16384);
    spa_pod_builder_pop(&b, &choice);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_framerate, 0);
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
    // The default is 30 frames a second, with anything from 0 to 1000 accepted.
    spa_pod_builder_fraction(&b, 30, 1);
    spa_pod_builder_fraction(&b, 0, 1);
    spa_pod_builder_fraction(&b, 1000, 1);
    spa_pod_builder_pop(&b, &choice);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));
}

} // namespace

PipeWireScreen::PipeWireScreen(int remoteFd, uint32_t node, TPoint origin, std::atomic<bool>* stop)
    : stream_(std::make_unique<Stream>()), origin_(origin)
{
    Stream& s = *stream_;
    s.stop = stop;
    s.node = node;
    // PipeWire must be initialised before any other pw_ call.
    pw_init(nullptr, nullptr);
    s.loop = pw_thread_loop_new("orvandel-cast", nullptr);
    s.context = s.loop ? pw_context_new(pw_thread_loop_get_loop(s.loop), nullptr, 0) : nullptr;
    // Nothing owns the descriptor yet, so it is closed here before throwing.
    if (!s.context || pw_thread_loop_start(s.loop) < 0) {
        close(remoteFd);
        throw Error(_("Cannot start PipeWire for the screen cast"));
    }
    // The loop thread is already running, so objects are created and listeners added under its
    // lock.
    pw_thread_loop_lock(s.loop);
    // The core owns the descriptor from here on.
    s.core = pw_context_connect_fd(s.context, remoteFd, nullptr, 0);
    if (s.core) {
        pw_core_add_listener(s.core, &s.coreListener, &kCoreEvents, &s);
        s.registry = pw_core_get_registry(s.core, PW_VERSION_REGISTRY, 0);
        if (s.registry)
            pw_registry_add_listener(s.registry, &s.registryListener, &kRegistryEvents, &s);
        s.stream = pw_stream_new(s.core, "Orvandel recording",
                                 pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                   PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    }
    int connected = -1;
    if (s.stream) {
        pw_stream_add_listener(s.stream, &s.streamListener, &kStreamEvents, &s);
        uint8_t buffer[1024];
        spa_pod_builder b{};
        spa_pod_builder_init(&b, buffer, sizeof buffer);
        const spa_pod* params[] = {FormatParam(b)};
        // AUTOCONNECT links the stream to the portal's node. MAP_BUFFERS makes each data pointer
        // address mapped memory, which OnProcess copies directly.
        connected = pw_stream_connect(s.stream, PW_DIRECTION_INPUT, node,
                                      pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS),
                                      params, 1);
    }
    // Unlocking lets the callbacks run, including the format and first-frame events the wait below
    // depends on.
    pw_thread_loop_unlock(s.loop);
    if (connected < 0) {
        const std::string why = s.core ? "the stream could not be connected" : "the portal's remote refused us";
        // Throwing here destroys stream_, whose destructor releases whatever was created.
        throw Error(_("Cannot read the screen cast from PipeWire: ") + why);
    }

    // A compositor sends its first picture at once; a minute is for a machine under load.
    std::unique_lock lock(s.mutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The wait runs in 100 ms slices, because setting *stop from outside does not notify changed.
    while (s.frames == 0 && s.ended.empty() && !(stop && *stop)) {
        if (s.changed.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                                std::chrono::milliseconds(100))) ==
                std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline)
            break;
    }
    // A stop or timeout before any picture is an error too. The reason stored by End is used when
    // there is one.
    if (s.frames == 0)
        throw Error(s.ended.empty() ? _("The desktop sent no picture of the screen cast") : s.ended);
}

PipeWireScreen::~PipeWireScreen() = default;

// The size follows the negotiated format, which OnParamChanged may change while recording.
TSize PipeWireScreen::ScreenSize()
{
    std::lock_guard lock(stream_->mutex);
    return {stream_->width, stream_->height};
}

// Every handle maps to the whole picture at origin. For example, origin (1920, 0) with 2560x1440
// gives (1920, 0, 4480, 1440).
TRect PipeWireScreen::WindowRect(WindowHandle)
{
    const TSize size = ScreenSize();
    return {origin_.X, origin_.Y, origin_.X + size.cx, origin_.Y + size.cy};
}

// x and y are desktop coordinates. Each target row is filled from latest, and any part outside the
// picture is zeroed.
void PipeWireScreen::CopyRect(int x, int y, TBitmap& target)
{
    if (target.Format() != PixelFormat::pf32bit)
        throw Error(_("The screen cast copies into 32-bit pictures only"));
    Stream& s = *stream_;
    std::lock_guard lock(s.mutex);
    const int left = x - origin_.X, top = y - origin_.Y;
    const size_t row = size_t(s.width) * 4;
    for (int ty = 0; ty < target.Height(); ++ty) {
        uint8_t* to = target.Scanline(ty);
        const int sy = top + ty;
        // The columns that overlap the picture. For example, left = -10, a target 100 wide and
        // s.width 1920 give x0 = 10 and x1 = 100, so the first 10 pixels stay black.
        const int x0 = std::max(0, -left), x1 = std::min(target.Width(), s.width - left);
        // Rows above or below the picture, or rows with no overlapping columns, are cleared whole.
        if (sy < 0 || sy >= s.height || x1 <= x0) {
            std::memset(to, 0, size_t(target.Width()) * 4);
            continue;
        }
        std::memset(to, 0, size_t(x0) * 4);
        std::memcpy(to + size_t(x0) * 4, s.latest.data() + size_t(sy) * row + size_t(left + x0) * 4,
                    size_t(x1 - x0) * 4);
        std::memset(to + size_t(x1) * 4, 0, size_t(target.Width() - x1) * 4);
    }
}

// Locked because OnProcess increments the count on the loop thread.
int64_t PipeWireScreen::FramesReceived() const
{
    std::lock_guard lock(stream_->mutex);
    return stream_->frames;
}

// Empty while the stream is still running.
std::string PipeWireScreen::EndedBecause() const
{
    std::lock_guard lock(stream_->mutex);
    return stream_->ended;
}

} // namespace orv
