// SPDX-License-Identifier: MIT
#pragma once

#include "editing/Resample.h"

#include <string>

namespace orv {

// The Resize dialog's coupled controls as plain state: the track bar, the
// percentage, width and height boxes and the aspect-ratio lock. Setting a
// control fires its change handler only when its value changes, and the
// handlers set each other, exactly as the dialog's controls do; the Qt dialog
// mirrors this state into its widgets.
class ResizeModel {
public:
    static constexpr int kTrackMin = 1, kTrackMax = 200;
    static constexpr int kPercentMin = 1, kPercentMax = 1100;

    // The command's setup: base size, 100 %, the box limits, the base size in the boxes.
    void Open(int baseWidth, int baseHeight);

    void SetTrackBar(int position);
    void SetPercent(int percent);
    // Typed text; unreadable text is ignored, as the handler swallows it.
    void SetPercentText(const std::string& text);
    // The box set by the user keeps the value given; with the ratio kept only
    // the other box follows (it is not pulled back by its own rounding).
    void SetWidth(int w);
    void SetHeight(int h);
    void SetKeepRatio(bool keep);
    void SetRadius(int position) { radius_ = position; }
    void SetFilterIndex(int index) { filterIndex_ = index; }

    int TrackBar() const { return track_; }
    int Percent() const { return percent_; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    int MaxWidth() const { return maxW_; }
    int MaxHeight() const { return maxH_; }
    // Characters the boxes accept: the digits of their maximum.
    int WidthDigits() const { return int(std::to_string(maxW_).size()); }
    int HeightDigits() const { return int(std::to_string(maxH_).size()); }
    bool KeepRatio() const { return keep_; }
    // Track bar and percentage are usable only while the ratio is kept.
    bool PercentEnabled() const { return keep_; }
    int Radius() const { return radius_; }
    int FilterIndex() const { return filterIndex_; }
    ResampleFilter Filter() const { return FilterFromIndex(filterIndex_); }
    int BaseWidth() const { return baseW_; }
    int BaseHeight() const { return baseH_; }

private:
    void TrackBar1Change();
    void PercentChange();
    void WChange();
    void HChange();

    enum class Box { None, Width, Height };
    // The box the user is setting, which the other box's change leaves alone.
    Box typed_ = Box::None;
    int baseW_ = 0, baseH_ = 0;
    int track_ = 100;
    int percent_ = 100;
    int w_ = 1, h_ = 1;
    int maxW_ = 0, maxH_ = 0;
    bool keep_ = true;
    int radius_ = 0;
    int filterIndex_ = 0;
};

} // namespace orv
