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

TRect NormalizedSelection(TPoint start, TPoint end)
{
    return {std::min(start.X, end.X), std::min(start.Y, end.Y), std::max(start.X, end.X), std::max(start.Y, end.Y)};
}

} // namespace orv
