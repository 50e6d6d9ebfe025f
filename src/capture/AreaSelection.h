// SPDX-License-Identifier: MIT
#pragma once

#include "image/Canvas.h"
#include "services/Screen.h"

#include <cstdint>
#include <vector>

namespace orv {

// The area overlay's rubber band: marching ants of 5 white and 3 red points,
// walked along the four edges with the pattern running on across them.
class MarchingBand {
public:
    // The timer's step: the phase runs 128, 32, 8, 2, 128, ...
    void Tick()
    {
        BandPhase = uint8_t(BandPhase >> 2);
        if (BandPhase == 0)
            BandPhase = 128;
    }
    // Calls plot(x, y, red) for every point of the band from start to end.
    template <typename Plot> void Draw(TPoint start, TPoint end, Plot plot) const
    {
        uint8_t pattern = BandPhase;
        auto visit = [&](int x, int y) {
            pattern = uint8_t(pattern << 1);
            if (pattern == 0)
                pattern = 1;
            plot(x, y, (pattern & 0xE0) != 0);
        };
        LineDDA(start.X, start.Y, end.X, start.Y, visit);
        LineDDA(end.X, start.Y, end.X, end.Y, visit);
        LineDDA(end.X, end.Y, start.X, end.Y, visit);
        LineDDA(start.X, end.Y, start.X, start.Y, visit);
    }
    uint8_t BandPhase = 128;
};

// Where the magnifier panel goes: the top-left corner, unless the pointer is
// inside the top-left 256 x 256 square; then the bottom-right corner.
TPoint MagnifierPosition(TPoint pointer, TSize overlay, TSize panel);
// The same rule within the monitor under the pointer (the nearest one when
// it is between monitors), so the panel always lands on a monitor. One
// monitor at (0, 0) that fills the overlay gives the rule above.
TPoint MagnifierPosition(TPoint pointer, const std::vector<MonitorInfo>& monitors, TSize panel);

// The rectangle of two drag points with left <= right and top <= bottom.
TRect NormalizedSelection(TPoint start, TPoint end);

// A scaled display's two coordinate systems, as the toolkit maps them: a
// window's logical position is measured from its screen's origin (which is
// the same in both) in units of `ratio` device pixels. The overlays work in
// device pixels, one screen pixel per image pixel.
struct ScreenScale {
    TPoint origin;
    double ratio = 1;

    // The device pixel under a logical point.
    TPoint ToDevice(double x, double y) const;
    // The logical rectangle that covers the device rectangle `r`.
    TRect ToLogical(const TRect& r) const;
};

} // namespace orv
