// SPDX-License-Identifier: MIT
#include "record/ClickHighlights.h"

#include <algorithm>
#include <cmath>

namespace orv {

void ClickHighlights::Observe(int64_t ns, TPoint at, uint32_t buttons)
{
    for (Click& c : clicks_)
        if (c.releasedNs < 0 && !(buttons & c.button))
            c.releasedNs = ns;
    for (uint32_t b : {kLeft, kMiddle, kRight})
        if ((buttons & b) && !(held_ & b))
            clicks_.push_back({at, b, ns, -1});
    // A held button's ring follows the pointer: a drag shows where it goes.
    for (Click& c : clicks_)
        if (c.releasedNs < 0)
            c.at = at;
    held_ = buttons;
    std::erase_if(clicks_, [&](const Click& c) { return Strength(c, ns) == 0 && c.releasedNs >= 0; });
}

int ClickHighlights::Strength(const Click& c, int64_t ns) const
{
    if (c.releasedNs < 0)
        return 256;
    // Shown for kShownNs from the press, and at least a little after the release.
    const int64_t end = std::max(c.pressedNs + kShownNs, c.releasedNs + kShownNs / 2);
    if (ns >= end)
        return 0;
    const int64_t fade = kShownNs / 2;
    if (ns <= end - fade)
        return 256;
    return int((end - ns) * 256 / fade);
}

bool ClickHighlights::Visible(int64_t ns) const
{
    return std::any_of(clicks_.begin(), clicks_.end(), [&](const Click& c) { return Strength(c, ns) > 0; });
}

void ClickHighlights::Draw(uint8_t* rows, ptrdiff_t stride, const TRect& area, int64_t ns) const
{
    for (const Click& c : clicks_) {
        const int strength = Strength(c, ns);
        if (strength == 0)
            continue;
        // Yellow for the left button, blue for the right, green for the middle (B, G, R).
        const uint8_t colour[3] = {uint8_t(c.button == kRight ? 255 : 0), uint8_t(c.button == kRight ? 140 : 210),
                                   uint8_t(c.button == kLeft ? 255 : 0)};
        const int cx = c.at.X - area.Left, cy = c.at.Y - area.Top;
        const int reach = kRadius + 1;
        const int x0 = std::max(cx - reach, 0), x1 = std::min(cx + reach, area.Width() - 1);
        const int y0 = std::max(cy - reach, 0), y1 = std::min(cy + reach, area.Height() - 1);
        for (int y = y0; y <= y1; ++y) {
            uint8_t* row = rows + ptrdiff_t(y) * stride;
            for (int x = x0; x <= x1; ++x) {
                // Coverage of the ring from the distance to its middle line, a
                // pixel of soft edge on either side.
                const double d = std::abs(std::hypot(x - cx, y - cy) - (kRadius - kThickness / 2.0));
                const double cover = std::clamp(kThickness / 2.0 + 0.5 - d, 0.0, 1.0);
                const int alpha = int(cover * strength * 0.85);
                if (alpha <= 0)
                    continue;
                uint8_t* p = row + ptrdiff_t(x) * 4;
                for (int k = 0; k < 3; ++k)
                    p[k] = uint8_t((p[k] * (256 - alpha) + colour[k] * alpha) >> 8);
            }
        }
    }
}

} // namespace orv
