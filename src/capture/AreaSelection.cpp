// SPDX-License-Identifier: MIT
#include "capture/AreaSelection.h"

#include <algorithm>

namespace orv {

TPoint MagnifierPosition(TPoint p, TSize overlay, TSize panel)
{
    if (p.X >= 256 || p.Y >= 256)
        return {8, 8};
    return {overlay.cx - panel.cx - 8, overlay.cy - panel.cy - 8};
}

TPoint MagnifierPosition(TPoint p, const std::vector<MonitorInfo>& monitors, TSize panel)
{
    if (monitors.empty())
        return {8, 8};
    const TRect& m = monitors[MonitorAt(monitors, p)].rect;
    TPoint at = MagnifierPosition({p.X - m.Left, p.Y - m.Top}, {m.Width(), m.Height()}, panel);
    return {m.Left + at.X, m.Top + at.Y};
}

TRect NormalizedSelection(TPoint start, TPoint end)
{
    return {std::min(start.X, end.X), std::min(start.Y, end.Y), std::max(start.X, end.X), std::max(start.Y, end.Y)};
}

} // namespace orv
