// SPDX-License-Identifier: MIT
#include "forms/editing/BitmapEditorWidget.h"

#include "qt/QtImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>

namespace orv {

namespace {

// The custom cursors, drawn white with a black edge so they show on any
// picture; the hot spot is where the tool acts.
QCursor DrawnCursor(void (*draw)(QPainterPath&), QPoint hotSpot)
{
    // The path is stroked twice on a transparent 32×32 pixmap: first black at 3 pixels, then white
    // at 1 pixel on top, leaving a black edge on each side of the white line.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    draw(path);
    p.strokePath(path, QPen(Qt::black, 3));
    p.strokePath(path, QPen(Qt::white, 1));
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

// Each drawn cursor is built once, in its own function-local static, the first time it is asked
// for. An editor cursor value not listed here falls back to the arrow.
QCursor CursorFor(TEditorCursor cursor)
{
    switch (cursor) {
    case TEditorCursor::Arrow: return Qt::ArrowCursor;
    case TEditorCursor::Cross: return Qt::CrossCursor;
    case TEditorCursor::None: return Qt::BlankCursor;
    case TEditorCursor::Pencil: {
        static const QCursor c = DrawnCursor(
            [](QPainterPath& p) {
                p.moveTo(1, 30);
                p.lineTo(5, 20);
                p.lineTo(22, 3);
                p.lineTo(28, 9);
                p.lineTo(11, 26);
                p.closeSubpath();
            },
            {1, 30});
        return c;
    }
    case TEditorCursor::PotOPaint: {
        static const QCursor c = DrawnCursor(
            [](QPainterPath& p) {
                p.moveTo(12, 4);
                p.lineTo(26, 16);
                p.lineTo(16, 26);
                p.lineTo(4, 14);
                p.closeSubpath();
                p.moveTo(4, 14);
                p.lineTo(2, 28);
            },
            {2, 29});
        return c;
    }
    case TEditorCursor::Magnifier: {
        static const QCursor c = DrawnCursor(
            [](QPainterPath& p) {
                p.addEllipse(QPointF(12, 12), 8, 8);
                p.moveTo(18, 18);
                p.lineTo(29, 29);
            },
            {12, 12});
        return c;
    }
    case TEditorCursor::DotCross: {
        static const QCursor c = DrawnCursor(
            [](QPainterPath& p) {
                p.moveTo(16, 4);
                p.lineTo(16, 13);
                p.moveTo(16, 19);
                p.lineTo(16, 28);
                p.moveTo(4, 16);
                p.lineTo(13, 16);
                p.moveTo(19, 16);
                p.lineTo(28, 16);
                p.addEllipse(QPointF(16, 16), 1, 1);
            },
            {16, 16});
        return c;
    }
    case TEditorCursor::Dropper: {
        static const QCursor c = DrawnCursor(
            [](QPainterPath& p) {
                p.moveTo(1, 30);
                p.lineTo(17, 14);
                p.moveTo(14, 11);
                p.lineTo(20, 17);
                p.addEllipse(QPointF(23, 8), 5, 5);
            },
            {1, 30});
        return c;
    }
    }
    return Qt::ArrowCursor;
}

TMouseButton ButtonOf(Qt::MouseButton b)
{
    // Any button other than left or right, including extra side buttons, is reported to the editor
    // as Middle.
    return b == Qt::LeftButton ? TMouseButton::Left : b == Qt::RightButton ? TMouseButton::Right : TMouseButton::Middle;
}

} // namespace

// Mouse tracking delivers moves with no button held, which the crosshair and MouseMove need. The
// release callback ungrabs only when this widget holds the mouse grab.
TBitmapEditorWidget::TBitmapEditorWidget(IClipboard* clipboard, QWidget* parent) : QWidget(parent), Editor(clipboard)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    Editor.OnInvalidate = [this] { Invalidate(); };
    Editor.OnReleaseMouse = [this] {
        if (QWidget::mouseGrabber() == this)
            releaseMouse();
    };
    // The first Invalidate sizes the widget to the editor's client area and sets its cursor.
    Invalidate();
}

void TBitmapEditorWidget::Invalidate()
{
    TSize size = Editor.ClientSize();
    // The widget keeps a fixed size equal to the editor's client size, which is what an enclosing
    // scroll area scrolls. It is resized only when that size changes.
    if (this->size() != QSize(size.cx, size.cy))
        setFixedSize(size.cx, size.cy);
    setCursor(CursorFor(Editor.Cursor()));
    // Dropping the cached image makes the next paintEvent convert WorkBitmap again.
    shown_ = QImage();
    update();
}

TPoint TBitmapEditorWidget::ToImage(QPoint client) const
{
    // Integer division maps a client pixel to its image cell. For example, at magnification 4,
    // client (13, 7) becomes cell (3, 1).
    int m = Editor.Magnification();
    return {client.x() / m, client.y() / m};
}

// The visible area is the widget's rect, clipped by the viewport of the nearest QScrollArea
// ancestor, mapped into this widget's coordinates.
bool TBitmapEditorWidget::InsideVisibleArea(QPoint client) const
{
    QRect visible = rect();
    // Inside a scroll area only the part in its viewport counts.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            QWidget* viewport = area->viewport();
            visible &= QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
            break;
        }
    return visible.contains(client);
}

void TBitmapEditorWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    int m = Editor.Magnification();
    // The converted image is kept until the next Invalidate, so repaints without edits skip the
    // conversion.
    if (shown_.isNull())
        shown_ = ImageFromBitmap(Editor.WorkBitmap);
    p.drawImage(QRect(0, 0, width(), height()), shown_);
    // Grid lines appear when magnification reaches the GridLines threshold. They fall on the last
    // pixel of each cell: for m = 4 at x = 3, 7, 11 and so on, stopping before the widget's last
    // column.
    if (m >= Editor.GridLines()) {
        p.setPen(QPen(Qt::black, 1));
        for (int x = m - 1; x < width() - 1; x += m)
            p.drawLine(x, 0, x, height() - 1);
        for (int y = m - 1; y < height() - 1; y += m)
            p.drawLine(0, y, width() - 1, y);
    }
    // A black not-xor pen inverts what lies beneath: visible on any colour.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    // A pen m pixels wide with square caps covers whole cells, so the outline below covers the
    // selection's edge cells.
    p.setPen(QPen(Qt::black, m, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    if (Editor.HasSelection()) {
        TSelectionRect s = Editor.NormalizedSelection();
        // centre() gives the middle of a cell: for m = 4 and v = 2 it is 2 × 4 + 2 = 10.
        auto centre = [m](int v) { return v * m + m / 2; };
        p.drawRect(QRect(QPoint(centre(s.Left), centre(s.Top)), QPoint(centre(s.Right), centre(s.Bottom))));
    }
    // The crosshair stands in for a blank cursor while not drawing. paintEvent has no mouse
    // position, so it reads the current global cursor position.
    if (mouseInside_ && Editor.Cursor() == TEditorCursor::None && !Editor.Drawing()) {
        TPoint cell = ToImage(mapFromGlobal(QCursor::pos()));
        p.drawLine(cell.X * m + m / 2, 0, cell.X * m + m / 2, height());
        p.drawLine(0, cell.Y * m + m / 2, width(), cell.Y * m + m / 2);
    }
}

void TBitmapEditorWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    // Focus is taken explicitly before the press is passed on as an image cell.
    Editor.MouseDown(ButtonOf(event->button()), ToImage(event->position().toPoint()));
}

void TBitmapEditorWidget::mouseMoveEvent(QMouseEvent* event)
{
    QPoint pos = event->position().toPoint();
    bool inside = InsideVisibleArea(pos);
    bool leftDown = event->buttons() & Qt::LeftButton;
    // Outside the viewport with the left button up, the crosshair is hidden and the move is not
    // passed on. With the left button held, moves are still sent with inside = false, so a drag
    // continues past the edge.
    if (!inside && !leftDown) {
        mouseInside_ = false;
        update();
        return;
    }
    if (inside)
        mouseInside_ = true;
    Editor.MouseMove(ToImage(pos), inside);
}

void TBitmapEditorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint pos = event->position().toPoint();
    // On release, being inside is judged against the whole widget rect, not the scroll viewport.
    mouseInside_ = rect().contains(pos);
    Editor.MouseUp(ButtonOf(event->button()), ToImage(pos));
}

void TBitmapEditorWidget::leaveEvent(QEvent*)
{
    // Leaving the widget hides the crosshair on the next repaint.
    mouseInside_ = false;
    update();
}

} // namespace orv
