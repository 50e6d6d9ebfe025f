// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace orv {

// What a pin's menu does with its picture; a command left empty is not offered.
struct PinCommands {
    std::function<void(const TBitmap&)> copy, save, open;
};

// A capture pinned to the screen: borderless, always on top, one image pixel
// per device pixel until zoomed. Drag moves it, the wheel zooms, Ctrl+wheel
// changes its opacity, Esc closes the pin under the pointer.
class TPinForm final : public QWidget {
public:
    TPinForm(TBitmap image, PinCommands commands, QWidget* parent = nullptr);

    const TBitmap& Image() const { return image_; }
    double Zoom() const { return zoom_; }
    // Zooms about the point `at` of the pin (logical pixels), which stays put.
    void ZoomBy(int steps, QPointF at);
    void ChangeOpacity(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Resize();

    TBitmap image_;
    QImage picture_;
    PinCommands commands_;
    double zoom_ = 1;
    QPoint grab_; // where the pin was taken, relative to its corner
    bool dragging_ = false;
};

} // namespace orv
