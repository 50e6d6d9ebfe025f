// SPDX-License-Identifier: MIT
#include "services/Screen.h"

#include <algorithm>
#include <cstdint>

namespace orv {

size_t MonitorAt(const std::vector<MonitorInfo>& monitors, TPoint p)
{
    // Only a strictly smaller distance replaces the best, so on a tie the monitor listed first
    // wins.
    size_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const TRect& r = monitors[i].rect;
        // Distance to the rectangle; 0 inside it.
        int64_t dx = std::max({ r.Left - p.X, 0, p.X - (r.Right - 1) });
        // Right and Bottom are exclusive, hence the -1: for r = {0, 0, 1920, 1080} and p = (2000,
        // 500), dx = 2000 - 1919 = 81 and dy = 0.
        int64_t dy = std::max({ r.Top - p.Y, 0, p.Y - (r.Bottom - 1) });
        // Comparing squared distances gives the same order as true distances without a square
        // root.
        int64_t d = dx * dx + dy * dy;
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::optional<TRect> FitPlacement(const TRect& r, const std::vector<TRect>& workAreas)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return std::nullopt;
    const TRect* best = nullptr;
    int64_t bestArea = 0;
    for (const TRect& a : workAreas) {
        // The overlap of the placement with this work area; zero or negative where they do not
        // meet.
        const int64_t w = std::min(r.Right, a.Right) - std::max(r.Left, a.Left);
        const int64_t h = std::min(r.Bottom, a.Bottom) - std::max(r.Top, a.Top);
        if (w > 0 && h > 0 && w * h > bestArea)
            best = &a, bestArea = w * h;
    }
    if (!best)
        return std::nullopt;
    // Shrinks to the chosen area, then clamps so the far edge stays inside it: r = {1800, 100,
    // 2200, 400} on {0, 0, 1920, 1080} keeps width 400 and moves left to 1520.
    const int width = std::min(r.Width(), best->Width()), height = std::min(r.Height(), best->Height());
    const int left = std::clamp(r.Left, best->Left, best->Right - width);
    const int top = std::clamp(r.Top, best->Top, best->Bottom - height);
    return TRect{left, top, left + width, top + height};
}

} // namespace orv
