// SPDX-License-Identifier: MIT
#include "wayland/WaylandSession.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <wayland-client.h>
#include <wayland/wlr-screencopy-unstable-v1-client.h>
#include <wayland/xdg-output-unstable-v1-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace orv {

namespace {

struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    std::string name;
    int32_t x = 0, y = 0;              // logical position
    int32_t width = 0, height = 0;     // logical size; 0 until xdg-output tells it
    int32_t modeWidth = 0, modeHeight = 0; // the current mode, in the output's own orientation
    int32_t scale = 1;
    int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
};

// One output's frame, copied into a shared-memory buffer.
struct Frame {
    // Holds the resources of one capture. Each Frame sits behind a unique_ptr so its address stays
    // fixed while the compositor's events arrive. The listener's data pointer is that address.
    Output* output = nullptr;
    zwlr_screencopy_frame_v1* frame = nullptr;
    wl_shm* shm = nullptr;
    wl_buffer* buffer = nullptr;
    // MAP_FAILED means nothing is mapped yet, so the destructor knows whether to unmap.
    void* pixels = MAP_FAILED;
    size_t size = 0;
    uint32_t format = 0, width = 0, height = 0, stride = 0;
    bool yInvert = false, done = false, failed = false;
    std::string problem;

    // Releases only what OnBuffer got as far as creating. A frame that failed early has no buffer
    // and no mapping to free.
    ~Frame()
    {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (frame)
            zwlr_screencopy_frame_v1_destroy(frame);
        if (pixels != MAP_FAILED)
            munmap(pixels, size);
    }
};

// These four formats store each pixel in 4 bytes, which is what PlaceFrame reads. Any other format
// makes OnBuffer refuse the frame.
bool Supported(uint32_t format)
{
    return format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888 ||
           format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
}

// The compositor calls this first, with the buffer shape it will fill. The handler makes a memfd
// of stride × height bytes, maps it, wraps it in a wl_buffer and asks for the copy. For example, a
// width of 1920, a stride of 7680 and a height of 1080 give 8294400 bytes. On any failure it sets
// failed and a problem text, which OnFailed later keeps.
void OnBuffer(void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width, uint32_t height,
              uint32_t stride)
{
    auto* f = static_cast<Frame*>(data);
    f->format = format;
    f->width = width;
    f->height = height;
    f->stride = stride;
    // The stride check makes sure each row holds width whole 4-byte pixels, so PlaceFrame never
    // reads past a row.
    if (!Supported(format) || stride < width * 4 || height == 0) {
        f->failed = true;
        f->problem = "the compositor offers the screen in a pixel format this program does not read (" +
                     std::to_string(format) + ")";
        return;
    }
    // The size_t cast comes before the multiplication, so a large stride times the height does not
    // overflow 32 bits.
    f->size = size_t(stride) * height;
    int fd = memfd_create("orvandel-screen", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(f->size)) != 0) {
        f->failed = true;
        f->problem = std::string("no shared memory for the screen: ") + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return;
    }
    f->pixels = mmap(nullptr, f->size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (f->pixels == MAP_FAILED) {
        f->failed = true;
        f->problem = std::string("no shared memory for the screen: ") + std::strerror(errno);
        close(fd);
        return;
    }
    wl_shm_pool* pool = wl_shm_create_pool(f->shm, fd, int32_t(f->size));
    f->buffer = wl_shm_pool_create_buffer(pool, 0, int32_t(width), int32_t(height), int32_t(stride), format);
    wl_shm_pool_destroy(pool);
    close(fd);
    // After this request the compositor answers with either ready (OnReady) or failed (OnFailed).
    zwlr_screencopy_frame_v1_copy(frame, f->buffer);
}

// With Y_INVERT set, the buffer's rows run bottom-up, and PlaceFrame reverses them.
void OnFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags)
{
    static_cast<Frame*>(data)->yInvert = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}

// Setting done ends Grab's dispatch loop for this frame.
void OnReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t)
{
    static_cast<Frame*>(data)->done = true;
}

// A reason set earlier by OnBuffer is more specific, so this handler only fills in a generic one.
void OnFailed(void* data, zwlr_screencopy_frame_v1*)
{
    auto* f = static_cast<Frame*>(data);
    f->failed = true;
    if (f->problem.empty())
        f->problem = "the compositor refused to copy the screen";
}

// The four entries are the buffer, flags, ready and failed events, in the protocol's order.
// Version 1 of the manager is bound, so no other frame events come.
const zwlr_screencopy_frame_v1_listener kFrameListener = {OnBuffer, OnFlags, OnReady, OnFailed};

// wl_output's events; only what places the output is kept.
void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*, const char*,
                int32_t transform)
{
    // The constructor creates the xdg-output objects before the roundtrip that brings these
    // events. Whenever xdg-output exists, its logical position therefore wins, whatever the order
    // of arrival.
    auto* o = static_cast<Output*>(data);
    if (!o->xdg) {
        o->x = x;
        o->y = y;
    }
    o->transform = transform;
}
// Only the current mode counts. It is in the output's untransformed orientation, and the
// constructor swaps it for rotated outputs.
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        static_cast<Output*>(data)->modeWidth = width;
        static_cast<Output*>(data)->modeHeight = height;
    }
}
void OnOutputDone(void*, wl_output*) {}
// Clamped to at least 1, because the constructor divides the mode by this scale.
void OnScale(void* data, wl_output*, int32_t factor) { static_cast<Output*>(data)->scale = std::max(1, factor); }
// The xdg-output name (OnXdgName) always overwrites. This wl_output name is only kept when nothing
// set one before it.
void OnOutputName(void* data, wl_output*, const char* name)
{
    if (static_cast<Output*>(data)->name.empty())
        static_cast<Output*>(data)->name = name;
}
void OnOutputDescription(void*, wl_output*, const char*) {}
// Six handlers cover the wl_output events up to version 4, the highest that Global binds.
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnOutputDone, OnScale, OnOutputName,
                                            OnOutputDescription};

void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y)
{
    static_cast<Output*>(data)->x = x;
    static_cast<Output*>(data)->y = y;
}
void OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height)
{
    static_cast<Output*>(data)->width = width;
    static_cast<Output*>(data)->height = height;
}
void OnXdgDone(void*, zxdg_output_v1*) {}
void OnXdgName(void* data, zxdg_output_v1*, const char* name) { static_cast<Output*>(data)->name = name; }
void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {OnLogicalPosition, OnLogicalSize, OnXdgDone, OnXdgName,
                                                    OnXdgDescription};

// Where each pixel of a frame goes: the output's transform undone, rows
// turned when the compositor says they are bottom-up, and the result
// stretched (nearest pixel) to `dw` x `dh` when the output's scale is not
// the picture's. Writes 24-bit BGR into `target` at (dx, dy), clipped.
void PlaceFrame(const Frame& f, int32_t transform, int dx, int dy, int dw, int dh, TBitmap& target)
{
    // swapped is set for the 90 and 270 transforms and their flipped forms. The transformed
    // picture's width and height then exchange: a 1920×1080 buffer becomes 1080×1920.
    const bool swapped = transform & WL_OUTPUT_TRANSFORM_90;
    const int tw = int(swapped ? f.height : f.width), th = int(swapped ? f.width : f.height);
    // The low two bits give 0 to 3 quarter turns. The FLIPPED bit adds a mirror on top of that.
    const int rotation = transform & 3; // quarter turns
    const bool flipped = transform & WL_OUTPUT_TRANSFORM_FLIPPED;
    // In XBGR/ABGR the bytes in memory are R, G, B, so they are swapped to get BGR. The XRGB
    // formats are already stored B, G, R.
    const bool rgb = f.format == WL_SHM_FORMAT_XBGR8888 || f.format == WL_SHM_FORMAT_ABGR8888;
    const auto* src = static_cast<const uint8_t*>(f.pixels);
    const int W = int(f.width), H = int(f.height);
    // x0 and x1 bound the columns of the dw-wide placement that fall inside target. For example,
    // dx = -100, dw = 1920 and a target width of 1280 give x0 = 100 and x1 = 1380.
    const int x0 = std::max(0, -dx), x1 = std::min(dw, target.Width() - dx);
    const int y0 = std::max(0, -dy), y1 = std::min(dh, target.Height() - dy);
    if (x0 >= x1 || y0 >= y1)
        return;
    // When there is no transform and no stretch, the picture and buffer columns coincide, and each
    // row is copied straight.
    const bool plain = transform == WL_OUTPUT_TRANSFORM_NORMAL && tw == dw && th == dh;
    for (int y = y0; y < y1; ++y) {
        uint8_t* out = target.Scanline(dy + y) + size_t(dx + x0) * 3;
        // The destination row maps to the nearest source row by y × th / dh, computed in 64 bits.
        // For example, a 1080-row buffer placed 2160 rows high takes row y/2, so each source row
        // is used twice.
        const int ty = plain ? y : int(int64_t(y) * th / dh);
        if (plain) {
            const int by = f.yInvert ? H - 1 - ty : ty;
            const uint8_t* in = src + size_t(by) * f.stride + size_t(x0) * 4;
            for (int x = x0; x < x1; ++x, in += 4, out += 3) {
                out[0] = rgb ? in[2] : in[0];
                out[1] = in[1];
                out[2] = rgb ? in[0] : in[2];
            }
            continue;
        }
        for (int x = x0; x < x1; ++x, out += 3) {
            // The column is mapped the same way, then mirrored when flipped, before the rotation
            // is undone.
            int tx = int(int64_t(x) * tw / dw);
            if (flipped)
                tx = tw - 1 - tx;
            // The transformed picture's (tx, ty) back to the buffer's (bx, by).
            int bx = tx, by = ty;
            // Undoes the quarter turns to find the buffer pixel. For example, case 2 (180°) sends
            // the picture's (0, 0) to the buffer's (W-1, H-1).
            switch (rotation) {
            case 1: bx = ty; by = H - 1 - tx; break;
            case 2: bx = W - 1 - tx; by = H - 1 - ty; break;
            case 3: bx = W - 1 - ty; by = tx; break;
            default: break;
            }
            // The row inversion applies in buffer coordinates, after the rotation has been undone.
            if (f.yInvert)
                by = H - 1 - by;
            const uint8_t* in = src + size_t(by) * f.stride + size_t(bx) * 4;
            out[0] = rgb ? in[2] : in[0];
            out[1] = in[1];
            out[2] = rgb ? in[0] : in[2];
        }
    }
}

// Presents the compositor's outputs as one screen. Picture coordinates are logical coordinates
// times scale_, the largest output scale. Outputs with a lower scale are stretched up to it when
// placed.
class WaylandScreen final : public IScreen, public WaylandSession {
public:
    explicit WaylandScreen(bool& unsupported)
    {
        display_ = wl_display_connect(nullptr);
        if (!display_)
            throw Error(Compose(_("Cannot connect to the Wayland compositor (WAYLAND_DISPLAY): %1"),
                { std::string(std::strerror(errno)) }));
        registry_ = wl_display_get_registry(display_);
        // Global removals are ignored, so an output unplugged later stays in outputs_.
        static const wl_registry_listener listener = {
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
                static_cast<WaylandScreen*>(data)->Global(registry, name, interface, version);
            },
            [](void*, wl_registry*, uint32_t) {}};
        wl_registry_add_listener(registry_, &listener, this);
        // This roundtrip delivers the globals, so copier_, shm_, xdgManager_ and the wl_outputs
        // are bound after it.
        Roundtrip();
        // Only a missing screencopy counts as unsupported. A missing shm also stops here, and
        // OpenWaylandSession then returns null because Usable() is false.
        unsupported = !copier_;
        if (!copier_ || !shm_)
            return;
        if (xdgManager_)
            for (Output& o : outputs_) {
                o.xdg = zxdg_output_manager_v1_get_xdg_output(xdgManager_, o.output);
                zxdg_output_v1_add_listener(o.xdg, &kXdgOutputListener, &o);
            }
        Roundtrip(); // wl_output's and xdg-output's first events
        // Example: a 3840×2160 mode at scale 2 with a 90° transform gives a logical size of
        // 1080×1920.
        for (Output& o : outputs_) {
            if (o.width > 0 && o.height > 0)
                continue;
            // No xdg-output: the mode, turned and divided by the scale.
            const bool swapped = o.transform & WL_OUTPUT_TRANSFORM_90;
            o.width = (swapped ? o.modeHeight : o.modeWidth) / o.scale;
            o.height = (swapped ? o.modeWidth : o.modeHeight) / o.scale;
        }
        // Outputs still without an area (no xdg size and no current mode) are left out of shown_.
        for (Output& o : outputs_)
            if (o.width > 0 && o.height > 0)
                shown_.push_back(&o);
        if (shown_.empty())
            throw Error(_("The Wayland compositor shows no output to capture"));
        // bounds_ is the union of the logical rectangles. For example, 1920×1080 at (0,0) and
        // 1280×720 at (1920,0) give (0, 0, 3200, 1080).
        for (const Output* p : shown_) {
            const Output& o = *p;
            scale_ = std::max(scale_, o.scale);
            bounds_.Left = std::min(bounds_.Left, o.x);
            bounds_.Top = std::min(bounds_.Top, o.y);
            bounds_.Right = std::max(bounds_.Right, o.x + o.width);
            bounds_.Bottom = std::max(bounds_.Bottom, o.y + o.height);
        }
    }

    // Each xdg-output is destroyed before its wl_output, and every bound global before the
    // registry and display.
    ~WaylandScreen() override
    {
        for (Output& o : outputs_) {
            if (o.xdg)
                zxdg_output_v1_destroy(o.xdg);
            if (o.output)
                wl_output_destroy(o.output);
        }
        if (xdgManager_)
            zxdg_output_manager_v1_destroy(xdgManager_);
        if (copier_)
            zwlr_screencopy_manager_v1_destroy(copier_);
        if (shm_)
            wl_shm_destroy(shm_);
        if (registry_)
            wl_registry_destroy(registry_);
        if (display_)
            wl_display_disconnect(display_);
    }

    bool Usable() const { return copier_ && shm_; }

    IScreen& Screen() override { return *this; }
    void DrawCursor(bool on) override { cursor_ = on; }

    // The bounds' size times scale_. The left and top offset only appears in WindowRect.
    TSize ScreenSize() override { return {bounds_.Width() * scale_, bounds_.Height() * scale_}; }
    PixelFormat DisplayFormat() override { return PixelFormat::pf24bit; }
    // Wayland gives no window queries, so every window query answers with the same handle 1.
    WindowHandle DesktopWindow() override { return 1; }
    WindowHandle ForegroundWindow() override { return 1; }
    WindowHandle WindowFromPoint(TPoint) override { return 1; }
    // Not told on Wayland: the first output's corner, so --monitor alone takes the first.
    TPoint CursorPos() override { return {Rect(*shown_[0]).Left, Rect(*shown_[0]).Top}; }
    TRect WindowRect(WindowHandle) override
    {
        return {bounds_.Left * scale_, bounds_.Top * scale_, bounds_.Right * scale_, bounds_.Bottom * scale_};
    }
    bool IsPaletteDevice() override { return false; }
    std::vector<RGBQuad> SystemPalette() override { return {}; }
    std::vector<MonitorInfo> Monitors() override
    {
        std::vector<MonitorInfo> monitors;
        for (const Output* o : shown_)
            monitors.push_back({o->name, Rect(*o)});
        return monitors;
    }

    // A target that is not 24-bit is filled through a 24-bit bitmap of the same size and then
    // converted. The recursion goes only one level deep.
    void CopyRect(int x, int y, TBitmap& target) override
    {
        if (target.Format() != PixelFormat::pf24bit) {
            TBitmap grab(target.Width(), target.Height(), PixelFormat::pf24bit);
            CopyRect(x, y, grab);
            grab.SetPixelFormat(target.Format());
            target = std::move(grab);
            return;
        }
        // Cleared first, so the parts of the rectangle outside every output come out black.
        std::memset(target.Bits(), 0, target.Stride() * size_t(target.Height()));
        // Each call captures the touched outputs afresh. Each frame is placed at its output's
        // offset from (x, y).
        for (const auto& f : Grab({x, y, x + target.Width(), y + target.Height()})) {
            const TRect r = Rect(*f->output);
            PlaceFrame(*f, f->output->transform, r.Left - x, r.Top - y, r.Width(), r.Height(), target);
        }
    }

    std::unique_ptr<RowSource> Rows(const TRect& rect) override;

    // The frames of every output the rectangle touches, all asked for at once.
    std::vector<std::unique_ptr<Frame>> Grab(const TRect& want)
    {
        std::vector<std::unique_ptr<Frame>> frames;
        for (Output* p : shown_) {
            Output& o = *p;
            const TRect r = Rect(o);
            if (r.Right <= want.Left || r.Left >= want.Right || r.Bottom <= want.Top || r.Top >= want.Bottom)
                continue;
            auto f = std::make_unique<Frame>();
            f->output = &o;
            f->shm = shm_;
            // The second argument asks the compositor to overlay the cursor, as DrawCursor last
            // set it.
            f->frame = zwlr_screencopy_manager_v1_capture_output(copier_, cursor_ ? 1 : 0, o.output);
            zwlr_screencopy_frame_v1_add_listener(f->frame, &kFrameListener, f.get());
            frames.push_back(std::move(f));
        }
        auto pending = [&] {
            return std::any_of(frames.begin(), frames.end(), [](const auto& f) { return !f->done && !f->failed; });
        };
        while (pending())
            if (wl_display_dispatch(display_) < 0)
                throw Error(_("The Wayland compositor closed the connection while copying the screen"));
        for (const auto& f : frames)
            if (f->failed)
                throw Error(Compose(_("Cannot copy the screen: %1"), { f->problem }));
        return frames;
    }

    // An output's rectangle in the picture's pixels.
    TRect Rect(const Output& o) const
    {
        // Example: an output at logical (1920, 0), 1280×720, with scale_ 2 gives (3840, 0, 6400,
        // 1440).
        return {o.x * scale_, o.y * scale_, (o.x + o.width) * scale_, (o.y + o.height) * scale_};
    }

private:
    void Roundtrip()
    {
        // A negative result means the connection failed.
        if (wl_display_roundtrip(display_) < 0)
            throw Error(_("The Wayland compositor closed the connection"));
    }

    // Screencopy and shm are bound at version 1. xdg-output is capped at 3 and wl_output at 4, the
    // versions the listeners are written for.
    void Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
    {
        const std::string i = interface;
        if (i == zwlr_screencopy_manager_v1_interface.name) {
            copier_ = static_cast<zwlr_screencopy_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
        } else if (i == wl_shm_interface.name) {
            shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (i == zxdg_output_manager_v1_interface.name && version >= 2) {
            // Version 2 names the outputs.
            xdgManager_ = static_cast<zxdg_output_manager_v1*>(
                wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, std::min(version, 3u)));
        } else if (i == wl_output_interface.name) {
            // Emplacing into a deque keeps earlier Outputs in place, so the &o given to the
            // listener stays valid.
            Output& o = outputs_.emplace_back();
            o.output = static_cast<wl_output*>(
                wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 4u)));
            wl_output_add_listener(o.output, &kOutputListener, &o);
        }
    }

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    zwlr_screencopy_manager_v1* copier_ = nullptr;
    wl_shm* shm_ = nullptr;
    zxdg_output_manager_v1* xdgManager_ = nullptr;
    std::deque<Output> outputs_; // their listeners hold their addresses
    std::vector<Output*> shown_; // those with an area, in the compositor's order
    int32_t scale_ = 1;
    // Starts inverted, so the first output's rectangle sets every edge through min and max.
    TRect bounds_{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    bool cursor_ = false;
};

// The rows of a rectangle, each made from the frames' shared memory when it
// is asked for: no bitmap of the whole screen to fault in.
class FrameRows final : public RowSource {
public:
    // frames_ is declared, and so built, after screen_ and rect_. The grab happens once here, and
    // every row comes from these same frames.
    FrameRows(WaylandScreen& screen, const TRect& rect)
        : screen_(screen), rect_(rect), row_(rect.Width(), 1, PixelFormat::pf24bit), frames_(screen.Grab(rect))
    {
    }
    int Width() const override { return rect_.Width(); }
    int Height() const override { return rect_.Height(); }
    PixelFormat Format() const override { return PixelFormat::pf24bit; }
    const std::vector<RGBQuad>& Palette() const override { return row_.Palette(); }
    // Shifting the placement up by y makes the one-row bitmap show picture row rect.Top + y, and
    // PlaceFrame clips away everything else. The pointer stays valid only until the next Row call,
    // which reuses row_.
    const uint8_t* Row(int y) override
    {
        std::memset(row_.Bits(), 0, row_.Stride());
        for (const auto& f : frames_) {
            const TRect r = screen_.Rect(*f->output);
            PlaceFrame(*f, f->output->transform, r.Left - rect_.Left, r.Top - rect_.Top - y, r.Width(), r.Height(),
                       row_);
        }
        return row_.Bits();
    }

private:
    WaylandScreen& screen_;
    TRect rect_;
    TBitmap row_;
    std::vector<std::unique_ptr<Frame>> frames_;
};

std::unique_ptr<RowSource> WaylandScreen::Rows(const TRect& rect) { return std::make_unique<FrameRows>(*this, rect); }

} // namespace

// The constructor throws when it cannot connect or finds no output with an area. A missing
// screencopy returns null with unsupported set. A missing shm returns null with unsupported clear.
std::unique_ptr<WaylandSession> OpenWaylandSession(bool& unsupported)
{
    unsupported = false;
    auto screen = std::make_unique<WaylandScreen>(unsupported);
    if (!screen->Usable())
        return nullptr;
    return screen;
}

} // namespace orv
