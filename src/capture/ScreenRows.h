// SPDX-License-Identifier: MIT
#pragma once

#include "image/RowSource.h"
#include "services/Screen.h"

#include <functional>
#include <vector>

namespace orv {

// A rectangle of the screen as 24-bit rows, read strip by strip into one
// small bitmap that is used again for every strip: a writer streams the
// capture into its file with no full-frame copy in between, and the screen's
// shared memory stays a few hundred kilobytes, warm in the cache.
class ScreenRows final : public RowSource {
public:
    // About this many bytes of 32-bit screen pixels per strip.
    static constexpr size_t kStripBytes = 256 * 1024;

    // Runs on every strip once it is read, with the strip's top-left corner
    // on the screen: what a capture adds to the pixels (the mouse cursor)
    // is drawn strip by strip.
    using StripStep = std::function<void(TBitmap& strip, TPoint screenOrigin)>;

    ScreenRows(IScreen& screen, const TRect& rect, size_t stripBytes = kStripBytes);
    void AddStripStep(StripStep step) { steps_.push_back(std::move(step)); }
    // Runs once every row has been read (a hold on the screen can end there,
    // before the writer finishes).
    void WhenAllRead(std::function<void()> done) { allRead_ = std::move(done); }

    int Width() const override { return strip_.Width(); }
    int Height() const override { return height_; }
    PixelFormat Format() const override { return PixelFormat::pf24bit; }
    const std::vector<RGBQuad>& Palette() const override { return strip_.Palette(); }
    // A row outside the strip in hand reads the next strip in the direction
    // the rows are asked in, top-down or bottom-up.
    const uint8_t* Row(int y) override;

    int StripHeight() const { return strip_.Height(); }
    int StripsRead() const { return stripsRead_; }

private:
    void Read(int top);

    IScreen& screen_;
    TRect rect_;
    int height_;
    TBitmap strip_;
    int top_ = -1; // first row of the strip in hand; -1 before the first
    int stripsRead_ = 0;
    int readFrom_ = 0, readTo_ = 0; // the rows read so far, one run of strips
    std::vector<StripStep> steps_;
    std::function<void()> allRead_;
};

} // namespace orv
