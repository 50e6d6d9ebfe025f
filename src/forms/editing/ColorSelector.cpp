// SPDX-License-Identifier: MIT
#include "forms/editing/ColorSelector.h"

#include "editing/ColorModel.h"
#include "qt/QtImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace orv {

namespace {

// RGBQuad keeps the channels in separate fields; RGB packs them back into one TColor.
TColor QuadColor(const RGBQuad& q) { return RGB(q.red, q.green, q.blue); }

} // namespace

TColorSelector::TColorSelector(QWidget* parent) : QWidget(parent)
{
    // The selector starts with the default palette for the 4-bit format, not the spectrum; the
    // size set just before this gives Layout real dimensions to divide.
    resize(100, 100);
    SetPalette(DefaultPalette(PixelFormat::pf4bit));
}

void TColorSelector::SetPalette(const std::vector<RGBQuad>& palette)
{
    // The palette is copied, and then the cell sizes are worked out again, because the row count
    // depends on the number of entries.
    palette_ = palette;
    Layout();
    update();
}

TColor TColorSelector::EntryColor(int i) const { return QuadColor(palette_.at(size_t(i))); }

void TColorSelector::SetColumnCount(int count)
{
    // A column count of zero becomes 1, so the divisions in Layout and Pick never divide by zero.
    columnCount_ = count == 0 ? 1 : count;
    Layout();
    update();
}

void TColorSelector::SetLuminescence(int value)
{
    // An unchanged value returns before the range check, so it never throws and never repaints.
    if (value == luminescence_)
        return;
    if (value < 0 || value > 240)
        throw EColorError("Luminescense must be in range 0..240");
    luminescence_ = value;
    update();
}

TColor TColorSelector::SelectedColor() const
{
    // An index of -1, as after a spectrum pick, or an index past the end of a shorter palette
    // falls back to the last picked colour.
    if (!palette_.empty() && selectedIndex_ >= 0 && selectedIndex_ < int(palette_.size()))
        return EntryColor(selectedIndex_);
    return lastColor_;
}

void TColorSelector::SetSelectedColor(TColor c)
{
    if (!palette_.empty() && selectedIndex_ >= 0 && selectedIndex_ < int(palette_.size())) {
        std::vector<RGBQuad> entries = palette_;
        // RGBQuad is filled blue, green, red, reserved. It goes through SetPalette so the cells
        // are laid out and painted again.
        entries[size_t(selectedIndex_)] = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
        SetPalette(entries);
    } else {
        lastColor_ = c;
    }
}

void TColorSelector::Layout()
{
    if (palette_.empty())
        return;
    // Rows are rounded up: 16 entries in 4 columns give 4 rows, and 17 give 5.
    int rows = (int(palette_.size()) + columnCount_ - 1) / columnCount_;
    // Cells are at least 1 pixel, so Pick's divisions stay valid. For example, 60 pixels wide in 4
    // columns gives cells 15 wide.
    cellWidth_ = std::max(width() / columnCount_, 1);
    cellHeight_ = std::max(height() / std::max(rows, 1), 1);
}

void TColorSelector::resizeEvent(QResizeEvent*) { Layout(); }

void TColorSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (palette_.empty()) {
        p.drawImage(0, 0, ImageFromBitmap(Spectrum(width(), height(), luminescence_)));
        return;
    }
    p.setPen(Qt::black);
    int x = 0, y = 0;
    for (const RGBQuad& q : palette_) {
        // Painting wraps at the widget's right edge, while Pick counts columns with columnCount_.
        // The two agree while columnCount_ cells fit across the width.
        if (x + cellWidth_ > width()) {
            x = 0;
            y += cellHeight_;
        }
        p.setBrush(QColor(q.red, q.green, q.blue));
        // Drawing one pixel short leaves a black-framed gap between neighbouring cells.
        p.drawRect(x, y, cellWidth_ - 1, cellHeight_ - 1);
        x += cellWidth_;
    }
}

void TColorSelector::Pick(QPoint at, Qt::MouseButton button)
{
    TColor color;
    int index = -1;
    if (!palette_.empty()) {
        Layout(); // a hidden control hears of its size only when shown
        // With cells 15x57 and 4 columns, a press at (20, 130) falls in column 1, row 2, which is
        // index 9.
        index = at.x() / cellWidth_ + (at.y() / cellHeight_) * columnCount_;
        // Negative coordinates are turned away before the division because integer division
        // truncates toward zero, so x = -5 would still land in column 0.
        if (at.x() < 0 || at.y() < 0 || index >= int(palette_.size()))
            return;
        color = EntryColor(index);
    } else {
        TBitmap spectrum = Spectrum(width(), height(), luminescence_);
        // The point is clamped so that Pixel always reads inside the spectrum bitmap.
        int x = std::clamp(at.x(), 0, spectrum.Width() - 1), y = std::clamp(at.y(), 0, spectrum.Height() - 1);
        color = spectrum.Pixel(x, y);
    }
    bool changed = false;
    // Any other button changes neither colour, but the index and lastColor_ below are still
    // updated.
    if (button == Qt::LeftButton) {
        changed = ForegroundColor != color;
        ForegroundColor = color;
    } else if (button == Qt::RightButton) {
        changed = BackgroundColor != color;
        BackgroundColor = color;
    }
    selectedIndex_ = index;
    lastColor_ = color;
    // The callback fires only when the foreground or background colour really changed.
    if (changed && OnColorSelect)
        OnColorSelect();
}

void TColorSelector::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    Pick(event->position().toPoint(), event->button());
}

void TColorSelector::mouseDoubleClickEvent(QMouseEvent*)
{
    if (OnDblClick)
        OnDblClick();
}

} // namespace orv
