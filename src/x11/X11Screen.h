// SPDX-License-Identifier: MIT
#pragma once

#include "services/Screen.h"
#include "x11/ServerPixels.h"
#include "x11/X11Display.h"

#include <cstdint>
#include <memory>

namespace orv {

// The screen of an X display. Grabs go through one MIT-SHM segment kept for
// the next grab when the server offers shared memory, through XGetImage
// otherwise.
class X11Screen final : public IScreen {
public:
    explicit X11Screen(X11Display& display);
    ~X11Screen() override;
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

    TSize ScreenSize() override;
    PixelFormat DisplayFormat() override;
    WindowHandle DesktopWindow() override;
    WindowHandle ForegroundWindow() override;
    WindowHandle WindowFromPoint(TPoint point) override;
    TPoint CursorPos() override;
    uint32_t PointerButtons(TPoint& at) override;
    TRect WindowRect(WindowHandle window) override;
    void CopyRect(int x, int y, TBitmap& target) override;
    void PrepareGrab(TBitmap& target) override;
    bool IsPaletteDevice() override;
    std::vector<RGBQuad> SystemPalette() override;
    std::optional<CursorImage> Cursor() override;
    std::vector<MonitorInfo> Monitors() override;

    bool UsesSharedMemory() const { return useShm_; }
    // Turns shared memory off, for comparing both paths.
    void DisableSharedMemory();

private:
    bool GrabShm(int x, int y, int w, int h, TBitmap& target, int dx, int dy);
    bool GrabIntoTarget(int x, int y, TBitmap& target);
    bool BoundTo(const TBitmap& target) const;
    bool Bind(TBitmap& target);
    void ReleaseBound();
    bool GrabPlain(int x, int y, int w, int h, TBitmap& target, int dx, int dy);
    bool EnsureSegment(size_t bytes);
    void ReleaseSegment();
    ServerPixelLayout LayoutOf(int bitsPerPixel, bool msbFirst);
    unsigned long TopLevelOf(unsigned long window);
    bool HasProperty(unsigned long window, unsigned long property);

    // Xlib stays out of this header: its macros (Bool, Status) break Qt headers.
    struct Segment;
    X11Display& display_;
    void* visual_;
    int depth_;
    bool useShm_ = false;
    bool haveXFixes_ = false, haveRandR_ = false;
    std::unique_ptr<Segment> segment_;
    size_t segmentSize_ = 0;
    // A segment mapped in place of a target bitmap's own pages, so that the
    // server writes the grab straight into the bitmap; `bound_` is our second
    // view of it, for telling whether a bitmap still shows it.
    std::unique_ptr<Segment> boundSegment_;
    uint8_t* bound_ = nullptr;
    size_t boundSize_ = 0;
};

} // namespace orv
