// SPDX-License-Identifier: MIT
#include "editing/ResizeModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orv {

namespace {

// Round half to even, as everywhere in the program.
int Round(double v) { return int(std::nearbyint(v)); }

// A spin edit with a maximum keeps its value within its range.
int Limit(int v, int min, int max) { return max > 0 ? std::clamp(v, min, max) : std::max(v, min); }

} // namespace

void ResizeModel::Open(int baseWidth, int baseHeight)
{
    baseW_ = baseWidth;
    baseH_ = baseHeight;
    SetPercent(100);
    maxW_ = Round(11.0 * baseW_);
    maxH_ = Round(11.0 * baseH_);
    SetWidth(baseW_);
    SetHeight(baseH_);
}

void ResizeModel::SetTrackBar(int position)
{
    position = std::clamp(position, kTrackMin, kTrackMax);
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
    w_ = w;
    WChange();
}

void ResizeModel::SetHeight(int h)
{
    h = Limit(h, 1, maxH_);
    if (h == h_)
        return;
    h_ = h;
    HChange();
}

void ResizeModel::SetKeepRatio(bool keep)
{
    keep_ = keep;
    if (keep && baseW_ > 0)
        SetHeight(Round(double(int64_t(w_) * baseH_) / baseW_));
}

void ResizeModel::TrackBar1Change()
{
    SetPercent(track_ < 100 ? track_ : 10 * track_ - 900);
}

void ResizeModel::PercentChange()
{
    const int p = percent_;
    SetWidth(Round(p / 100.0 * baseW_));
    SetHeight(Round(p / 100.0 * baseH_));
    SetTrackBar(p > 100 ? Round((p - 100) / 10.0 + 100) : p);
}

void ResizeModel::WChange()
{
    if (keep_ && baseW_ > 0)
        SetHeight(Round(double(int64_t(w_) * baseH_) / baseW_));
}

void ResizeModel::HChange()
{
    if (keep_ && baseH_ > 0)
        SetWidth(Round(double(int64_t(h_) * baseW_) / baseH_));
}

} // namespace orv
