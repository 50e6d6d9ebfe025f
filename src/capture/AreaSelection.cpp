// SPDX-License-Identifier: MIT
#include "capture/AreaSelection.h"

#include <algorithm>
#include <cmath>

namespace orv {

TPoint MagnifierPosition(TPoint p, TSize overlay, TSize panel)
{
    // The pointer is in overlay coordinates. For example, (100, 100) on a 1920 x 1080 overlay with
    // a 200 x 150 panel gives (1712, 922), while (300, 10) gives (8, 8).
    if (p.X >= 256 || p.Y >= 256)
        return {8, 8};
    return {overlay.cx - panel.cx - 8, overlay.cy - panel.cy - 8};
}

TPoint MagnifierPosition(TPoint p, const std::vector<MonitorInfo>& monitors, TSize panel)
{
    if (monitors.empty())
        return {8, 8};
    // The pointer is shifted into the monitor's own coordinates for the single-rectangle rule, and
    // the answer is shifted back to screen coordinates.
    const TRect& m = monitors[MonitorAt(monitors, p)].rect;
    TPoint at = MagnifierPosition({p.X - m.Left, p.Y - m.Top}, {m.Width(), m.Height()}, panel);
    return {m.Left + at.X, m.Top + at.Y};
}

TRect NormalizedSelection(TPoint start, TPoint end)
{
    return {std::min(start.X, end.X), std::min(start.Y, end.Y), std::max(start.X, end.X), std::max(start.Y, end.Y)};
}

TPoint ScreenScale::ToDevice(double x, double y) const
{
    // Events carry logical positions of whole device pixels; rounding undoes
    // the division exactly, also at 1.25 or 1.5.
    return {int(std::lround((x - origin.X) * ratio)) + origin.X, int(std::lround((y - origin.Y) * ratio)) + origin.Y};
}

TRect ScreenScale::ToLogical(const TRect& r) const
{
    // The left and top edges are floored and the right and bottom edges ceiled, so partly covered
    // logical units are included. At ratio 1.5 and origin 0, device 0..4 becomes logical 0..3.
    auto down = [&](int v, int o) { return int(std::floor((v - o) / ratio)) + o; };
    auto up = [&](int v, int o) { return int(std::ceil((v - o) / ratio)) + o; };
    return {down(r.Left, origin.X), down(r.Top, origin.Y), up(r.Right, origin.X), up(r.Bottom, origin.Y)};
}

} // namespace orv
