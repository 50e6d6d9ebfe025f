// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "base/Error.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace orv {

class EColorError : public Error {
public:
    using Error::Error;
};

// A palette of colour cells, or without a palette the colour spectrum; the
// left button picks the foreground colour, the right the background colour.
class TColorSelector final : public QWidget {
public:
    explicit TColorSelector(QWidget* parent = nullptr);

    // An empty palette shows the spectrum (ColorCount -1).
    void SetPalette(const std::vector<RGBQuad>& palette);
    const std::vector<RGBQuad>& Palette() const { return palette_; }
    int ColorCount() const { return palette_.empty() ? -1 : int(palette_.size()); }
    TColor EntryColor(int i) const;
    int ColumnCount() const { return columnCount_; }
    void SetColumnCount(int count);
    int Luminescence() const { return luminescence_; }
    void SetLuminescence(int value);
    int SelectedIndex() const { return selectedIndex_; }
    TColor SelectedColor() const;
    void SetSelectedColor(TColor color);

    TColor ForegroundColor = clBlack;
    TColor BackgroundColor = clWhite;
    std::function<void()> OnColorSelect;
    std::function<void()> OnDblClick;

    // A press at a client position, as the mouse gives it.
    void Pick(QPoint at, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Layout();

    std::vector<RGBQuad> palette_;
    int columnCount_ = 8;
    int luminescence_ = 120;
    int cellWidth_ = 1, cellHeight_ = 1;
    int selectedIndex_ = -1;
    TColor lastColor_ = clBlack;
};

} // namespace orv
