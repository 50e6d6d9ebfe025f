// SPDX-License-Identifier: MIT
#include "editing/ResizeModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orv {

namespace {

// Round half to even, as everywhere in the program. The dialog's real
// arithmetic runs in the 64-bit-mantissa format: at exact halves (9 % of 650
// is 58.5) double would round the other way.
int Round(long double v) { return int(std::nearbyintl(v)); }

// A spin edit with a maximum keeps its value within its range.
int Limit(int v, int min, int max) { return max > 0 ? std::clamp(v, min, max) : std::max(v, min); }

} // namespace

// Base size first, then the limits, then the boxes: the limits are 11 times the base (1100 %), and
// they are set before SetWidth and SetHeight so that the base size is clamped against the new
// limits rather than the old ones.
void ResizeModel::Open(int baseWidth, int baseHeight)
{
    baseW_ = baseWidth;
    baseH_ = baseHeight;
    SetPercent(100);
    maxW_ = Round(11.0L * baseW_);
    maxH_ = Round(11.0L * baseH_);
    SetWidth(baseW_);
    SetHeight(baseH_);
}

void ResizeModel::SetTrackBar(int position)
{
    position = std::clamp(position, kTrackMin, kTrackMax);
    // Returning on an unchanged value is what ends the loop between track bar and percentage.
    if (position == track_)
        return;
    track_ = position;
    TrackBar1Change();
}

void ResizeModel::SetPercent(int percent)
{
    percent = std::clamp(percent, kPercentMin, kPercentMax);
    if (percent == percent_)
        return;
    percent_ = percent;
    PercentChange();
}

void ResizeModel::SetPercentText(const std::string& text)
{
    int p = 0;
    // The whole text must be a number. Empty text, a trailing "%" or leading spaces are ignored,
    // and so is a number too large for an int.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), p);
    if (ec != std::errc() || end != text.data() + text.size())
        return;
    SetPercent(p);
}

void ResizeModel::SetWidth(int w)
{
    w = Limit(w, 1, maxW_);
    if (w == w_)
        return;
    // Only the outermost call marks its box. HChange then leaves the width the user gave alone.
    const bool typed = typed_ == Box::None;
    if (typed)
        typed_ = Box::Width;
    w_ = w;
    WChange();
    if (typed)
        typed_ = Box::None;
}

void ResizeModel::SetHeight(int h)
{
    h = Limit(h, 1, maxH_);
    if (h == h_)
        return;
    const bool typed = typed_ == Box::None;
    if (typed)
        typed_ = Box::Height;
    h_ = h;
    HChange();
    if (typed)
        typed_ = Box::None;
}

void ResizeModel::SetKeepRatio(bool keep)
{
    keep_ = keep;
    // The 64-bit product keeps large sizes from overflowing. For example, base 640 x 480 with
    // width 320 gives height 240.
    if (keep && baseW_ > 0)
        SetHeight(Round((long double)(int64_t(w_) * baseH_) / baseW_));
}

void ResizeModel::TrackBar1Change()
{
    // Positions below 100 are percentages, and each step above adds 10 %: 101 gives 110 and 200
    // gives 1100.
    SetPercent(track_ < 100 ? track_ : 10 * track_ - 900);
}

void ResizeModel::PercentChange()
{
    const int p = percent_;
    SetWidth(Round(p / 100.0L * baseW_));
    SetHeight(Round(p / 100.0L * baseH_));
    // This is the inverse of TrackBar1Change. For example, 150 % gives position 105, which maps
    // back to 150 and stops.
    SetTrackBar(p > 100 ? Round((p - 100) / 10.0L + 100) : p);
}

void ResizeModel::WChange()
{
    if (keep_ && baseW_ > 0 && typed_ != Box::Height)
        SetHeight(Round((long double)(int64_t(w_) * baseH_) / baseW_));
}

void ResizeModel::HChange()
{
    if (keep_ && baseH_ > 0 && typed_ != Box::Width)
        SetWidth(Round((long double)(int64_t(h_) * baseW_) / baseH_));
}

} // namespace orv
