// SPDX-License-Identifier: MIT
#include "capture/ScreenRows.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orv {

ScreenRows::ScreenRows(IScreen& screen, const TRect& rect, size_t stripBytes)
    : screen_(screen), rect_(rect), height_(std::max(rect.Height(), 0))
{
    const int width = std::max(rect.Width(), 0);
    if (width == 0 || height_ == 0) {
        height_ = 0;
        return;
    }
    const size_t rows = std::max<size_t>(1, stripBytes / (size_t(width) * 4));
    strip_ = TBitmap(width, int(std::min<size_t>(rows, size_t(height_))), PixelFormat::pf24bit);
}

const uint8_t* ScreenRows::Row(int y)
{
    const int n = strip_.Height();
    if (top_ < 0 || y < top_ || y >= top_ + n) {
        // Rows asked upwards (a BMP is written bottom-up) read the strip
        // that ends at y, rows asked downwards the one that starts there.
        const bool upwards = top_ < 0 ? y > 0 : y < top_;
        Read(std::clamp(upwards ? y - n + 1 : y, 0, height_ - n));
    }
    return strip_.Scanline(y - top_);
}

void ScreenRows::Read(int top)
{
    // A failed read leaves the target as it was: black, as a failed grab
    // of a whole new bitmap is, rather than the strip before.
    std::memset(strip_.Bits(), 0, strip_.ImageSize());
    const TPoint origin{rect_.Left, rect_.Top + top};
    screen_.CopyRect(origin.X, origin.Y, strip_);
    for (const StripStep& step : steps_)
        step(strip_, origin);
    if (stripsRead_++ == 0 || top + strip_.Height() < readFrom_ || top > readTo_) {
        readFrom_ = top;
        readTo_ = top + strip_.Height();
    } else {
        readFrom_ = std::min(readFrom_, top);
        readTo_ = std::max(readTo_, top + strip_.Height());
    }
    top_ = top;
    if (readFrom_ == 0 && readTo_ == height_ && allRead_)
        std::exchange(allRead_, nullptr)();
}

} // namespace orv
