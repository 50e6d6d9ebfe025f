// SPDX-License-Identifier: MIT
#pragma once

#include "editing/BitmapEditor.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace orv {

// Shows a TBitmapEditor's working bitmap enlarged, with grid lines, the
// selection outline and the crosshair of the selection tools, and feeds it
// the mouse in image pixels.
class TBitmapEditorWidget final : public QWidget {
public:
    explicit TBitmapEditorWidget(IClipboard* clipboard, QWidget* parent = nullptr);

    TBitmapEditor Editor;

    // Client position to image pixel, truncating toward zero.
    TPoint ToImage(QPoint client) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Invalidate();
    bool InsideVisibleArea(QPoint client) const;

    bool mouseInside_ = false;
    QImage shown_;
};

} // namespace orv
