// SPDX-License-Identifier: MIT
#include "forms/snap/PinForm.h"

#include "qt/QtImage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Each wheel notch multiplies the zoom by 1.25 or divides it by 1.25, so two notches up from 1
// give 1.5625. The result is then held between 0.1 and 16.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.1, kMaxZoom = 16;
constexpr double kMinOpacity = 0.2;

} // namespace

// picture_ is converted from image_ once, here, and every paint reuses it. WA_DeleteOnClose makes
// closing a pin, from Esc or the menu, destroy it.
TPinForm::TPinForm(TBitmap image, PinCommands commands, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      image_(std::move(image)), picture_(ImageFromBitmap(image_)), commands_(std::move(commands))
{
    setWindowTitle(tr("Pinned Capture"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::SizeAllCursor);
    setFocusPolicy(Qt::StrongFocus);
    Resize();
}

// One image pixel per device pixel at zoom 1: the logical size is smaller on
// a scaled display.
void TPinForm::Resize()
{
    // For an 800-pixel-wide image at zoom 1 on a display with ratio 2, the width is 400 logical
    // pixels, which is 800 device pixels. The max(1, ...) keeps a tiny image at zoom 0.1 from
    // collapsing to zero size.
    const double ratio = devicePixelRatioF();
    resize(std::max(1, int(std::lround(image_.Width() * zoom_ / ratio))),
           std::max(1, int(std::lround(image_.Height() * zoom_ / ratio))));
}

void TPinForm::ZoomBy(int steps, QPointF at)
{
    const double old = zoom_;
    zoom_ = std::clamp(zoom_ * std::pow(kZoomStep, steps), kMinZoom, kMaxZoom);
    // keep is where the point `at` lands after scaling. Shifting the corner by at - keep leaves
    // that point under the pointer. For example, `at` (100, 50) going from zoom 1 to 1.25 lands at
    // (125, 62.5), so the corner moves about 25 left and 12 up.
    const QPointF keep = at * (zoom_ / old);
    const QPoint corner = pos() + (at - keep).toPoint();
    Resize();
    move(corner);
    update();
}

void TPinForm::ChangeOpacity(int steps)
{
    // Each notch changes opacity by 0.1. The result stays between 0.2 and fully opaque, so the pin
    // can never vanish.
    setWindowOpacity(std::clamp(windowOpacity() + 0.1 * steps, kMinOpacity, 1.0));
}

void TPinForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Smoothing is used only when shrinking. At zoom 1 and above, each image pixel stays a sharp
    // block.
    p.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 1);
    p.drawImage(rect(), picture_);
    // A thin frame tells the pin from the screen under it.
    p.setPen(QColor(0, 160, 255));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TPinForm::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    // grab_ is the offset from the corner, so the drag keeps that offset and the pin does not jump
    // to the pointer.
    grab_ = e->globalPosition().toPoint() - pos();
}

void TPinForm::mouseMoveEvent(QMouseEvent* e)
{
    if (dragging_)
        move(e->globalPosition().toPoint() - grab_);
}

void TPinForm::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void TPinForm::wheelEvent(QWheelEvent* e)
{
    // A standard notch is 120. Smaller trackpad deltas divide to 0 and are ignored.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0)
        return;
    if (e->modifiers() & Qt::ControlModifier)
        ChangeOpacity(steps);
    else
        ZoomBy(steps, e->position());
}

void TPinForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(e);
        return;
    }
    // The pin under the pointer, which need not be the one with the focus.
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    if (auto* pin = dynamic_cast<TPinForm*>(under ? under->window() : nullptr))
        pin->close();
}

void TPinForm::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    // Only non-empty commands get an entry. The action captures `command` by value because the
    // lambda outlives this call.
    auto offer = [&](const QString& text, const std::function<void(const TBitmap&)>& command) {
        if (command)
            menu.addAction(text, this, [this, command] { command(image_); });
    };
    offer(tr("&Copy"), commands_.copy);
    offer(tr("&Save..."), commands_.save);
    offer(tr("&Open as Capture Window"), commands_.open);
    menu.addSeparator();
    menu.addAction(tr("C&lose"), this, &QWidget::close);
    menu.exec(e->globalPos());
}

} // namespace orv
