// SPDX-License-Identifier: MIT
#include "services/Screen.h"

#include <algorithm>
#include <cstdint>

namespace orv {

size_t MonitorAt(const std::vector<MonitorInfo>& monitors, TPoint p)
{
    size_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const TRect& r = monitors[i].rect;
        // Distance to the rectangle; 0 inside it.
        int64_t dx = std::max({ r.Left - p.X, 0, p.X - (r.Right - 1) });
        int64_t dy = std::max({ r.Top - p.Y, 0, p.Y - (r.Bottom - 1) });
        int64_t d = dx * dx + dy * dy;
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace orv
