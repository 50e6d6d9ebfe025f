// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/Canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// A window of the display server; 0 is none.
using WindowHandle = uint64_t;

// The mouse pointer's picture as the server draws it: premultiplied ARGB
// pixels, row by row, and where it stands on the screen.
struct CursorImage {
    int width = 0, height = 0;
    // Screen position of the picture's top-left pixel: the pointer's position
    // less the hot spot.
    TPoint origin;
    std::vector<uint32_t> argb;
};

// One monitor: a rectangle of the screen, in the server's order.
struct MonitorInfo {
    std::string name;
    TRect rect;
};

// Reading the screen and its windows, as GetDC, GetWindowRect, BitBlt and
// their companions give it.
class IScreen {
public:
    virtual ~IScreen() = default;
    // Width and height of the whole screen in pixels.
    virtual TSize ScreenSize() = 0;
    // The pixel format a grab has: the display's own.
    virtual PixelFormat DisplayFormat() = 0;
    // The desktop (root) window; its rectangle is the screen.
    virtual WindowHandle DesktopWindow() = 0;
    // The window in front; the desktop window when there is none.
    virtual WindowHandle ForegroundWindow() = 0;
    // The deepest window under a screen point.
    virtual WindowHandle WindowFromPoint(TPoint point) = 0;
    virtual TPoint CursorPos() = 0;
    // A window's whole rectangle in screen coordinates, frame and title bar
    // included; empty when the window is gone.
    virtual TRect WindowRect(WindowHandle window) = 0;
    // Copies the screen from (x, y) into the whole of `target`, converting to
    // the target's format. Parts outside the screen come back black; a failed
    // copy leaves the target as it was.
    virtual void CopyRect(int x, int y, TBitmap& target) = 0;
    // The palette rule: true on palette displays, whose grabs carry the
    // system colours (up to 256).
    virtual bool IsPaletteDevice() = 0;
    virtual std::vector<RGBQuad> SystemPalette() = 0;
    // Readies later grabs into a bitmap of target's size and format while the
    // program is idle (shared memory, pages faulted in), so that the first
    // capture costs what later ones do. Shows nothing and asks nothing.
    virtual void PrepareGrab(TBitmap& /*target*/) {}
    // The pointer's picture; none where the server does not tell it.
    virtual std::optional<CursorImage> Cursor() { return std::nullopt; }
    // The mouse buttons held now (1 left, 2 middle, 4 right), with the
    // pointer's position in `at`; none where the server does not tell.
    virtual uint32_t PointerButtons(TPoint& at)
    {
        at = CursorPos();
        return 0;
    }
    // The monitors; the whole screen as one where the server lists none.
    virtual std::vector<MonitorInfo> Monitors()
    {
        TSize s = ScreenSize();
        return {{"screen", {0, 0, s.cx, s.cy}}};
    }
};

// The monitor that holds the point, or the nearest one when it lies between
// monitors; the list must not be empty.
size_t MonitorAt(const std::vector<MonitorInfo>& monitors, TPoint point);

// Where a remembered window placement goes: onto the work area that holds
// most of it, shrunk to fit and moved inside; nothing when it lies on none.
std::optional<TRect> FitPlacement(const TRect& placement, const std::vector<TRect>& workAreas);

} // namespace orv
