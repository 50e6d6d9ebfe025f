// SPDX-License-Identifier: MIT
#pragma once

#include "image/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

// Mouse clicks drawn into recorded frames: a ring where a button went down,
// shown while it is held and for a moment after, fading out.
class ClickHighlights {
public:
    // Buttons as a mask: 1 left, 2 middle, 4 right.
    static constexpr uint32_t kLeft = 1, kMiddle = 2, kRight = 4;
    static constexpr int64_t kShownNs = 400'000'000;
    static constexpr int kRadius = 18, kThickness = 4;

    // The pointer as one grab found it (screen coordinates, monotonic time).
    // A press between two grabs that is released before the second is not
    // seen: the price of asking at each grab instead of listening to events.
    void Observe(int64_t ns, TPoint at, uint32_t buttons);
    // Whether a ring is to be drawn into the frame of moment `ns`.
    bool Visible(int64_t ns) const;
    // Draws the rings of moment `ns` into 32-bit BGRX rows that show the
    // screen's `area`.
    void Draw(uint8_t* rows, ptrdiff_t stride, const TRect& area, int64_t ns) const;

private:
    struct Click {
        TPoint at;
        uint32_t button = 0;
        int64_t pressedNs = 0;
        int64_t releasedNs = -1; // -1 while held
    };
    // How strong the ring is at `ns`, 0 to 256.
    int Strength(const Click& c, int64_t ns) const;

    std::vector<Click> clicks_;
    uint32_t held_ = 0;
};

} // namespace orv
