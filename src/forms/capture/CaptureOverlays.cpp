// SPDX-License-Identifier: MIT
#include "forms/capture/CaptureOverlays.h"

#include "capture/PortalScreen.h"
#include "qt/QtImage.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace orv {

namespace {

constexpr int kPanelWidth = 132, kPanelHeight = 170;

} // namespace

// The palette rule: palette displays give their grabs the system colours.
TBitmap GrabScreen(IScreen& screen, const TRect& r)
{
    TBitmap b(std::max(0, r.Width()), std::max(0, r.Height()), screen.DisplayFormat());
    if (screen.IsPaletteDevice() && IsIndexed(b.Format())) {
        std::vector<RGBQuad> palette = screen.SystemPalette();
        if (!palette.empty())
            b.SetPalette(palette);
    }
    if (!b.Empty())
        screen.CopyRect(r.Left, r.Top, b);
    return b;
}

// How the toolkit scales the overlay's screen.
ScreenScale ScaleOf(const QWidget& w)
{
    const QScreen* screen = w.screen();
    if (!screen)
        return {};
    const QPoint origin = screen->geometry().topLeft();
    return {{origin.x(), origin.y()}, screen->devicePixelRatio()};
}

namespace {

// Within the overlay, which starts at the device origin.
ScreenScale LocalScale(const QWidget& w) { return {{0, 0}, w.devicePixelRatioF()}; }

QRect LogicalRect(const QWidget& w, const TRect& device)
{
    const TRect r = LocalScale(w).ToLogical(device);
    return {r.Left, r.Top, r.Width(), r.Height()};
}

} // namespace

// The device pixel under a mouse event.
TPoint DevicePos(const QWidget& w, const QMouseEvent& e)
{
    return ScaleOf(w).ToDevice(e.globalPosition().x(), e.globalPosition().y());
}

// The overlay covers the screen in device pixels: on a scaled display its
// logical size is smaller, and the copy is painted one pixel per pixel.
void CoverScreen(QDialog& d, const TBitmap& copy)
{
    d.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog);
    d.setAttribute(Qt::WA_OpaquePaintEvent);
    const TRect r = ScaleOf(d).ToLogical({0, 0, copy.Width(), copy.Height()});
    d.setGeometry(r.Left, r.Top, r.Width(), r.Height());
}

namespace {

void PaintDevicePixels(QWidget& w, const QImage& image)
{
    QPainter painter(&w);
    const double ratio = w.devicePixelRatioF();
    painter.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image);
}

// "CURSOR_1": a hand whose index finger points up and to the left, hot spot
// at the finger tip.
QCursor HandCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    const QPoint hand[] = {{0, 0},   {4, 1},   {12, 9},  {14, 8},  {17, 11}, {19, 10}, {22, 13}, {24, 12},
                           {29, 18}, {29, 24}, {24, 30}, {16, 30}, {9, 23},  {6, 16},  {8, 14},  {11, 16},
                           {5, 8},   {1, 4}};
    p.drawPolygon(hand, int(std::size(hand)));
    return QCursor(pm, 0, 0);
}

} // namespace

TCaptureRectForm::TCaptureRectForm(IScreen& screen, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("CaptureRectForm");
    TSize size = screen.ScreenSize();
    screenCopy_ = GrabScreen(screen, {0, 0, size.cx, size.cy});
    monitors_ = screen.Monitors();
    frozen_ = ImageFromBitmap(screenCopy_).convertToFormat(QImage::Format_RGB32);
    surface_ = frozen_;
    CoverScreen(*this, screenCopy_);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);

    zoomPanel_ = new QFrame(this);
    // (8, 8) of the monitor nearest the screen's corner: the corner itself may
    // lie on no monitor.
    const TRect first = monitors_.empty() ? TRect{} : monitors_[MonitorAt(monitors_, {0, 0})].rect;
    zoomPanel_->resize(kPanelWidth, kPanelHeight);
    MovePanel({first.Left + 8, first.Top + 8});
    zoomPanel_->setStyleSheet("QFrame { background: white; border: 2px solid red; }");
    pbox_ = new QLabel(zoomPanel_);
    pbox_->setGeometry(2, 2, 128, 128);
    pbox_->setStyleSheet("border: none;");
    auto* line = new QFrame(zoomPanel_);
    line->setGeometry(0, 130, 129, 2);
    line->setStyleSheet("background: red; border: none;");
    auto* label1 = new QLabel(tr("In here you can see a\r\nzoomed in portion\r\nof your screen"), zoomPanel_);
    label1->setGeometry(3, 132, 123, 36);
    label1->setAlignment(Qt::AlignCenter);
    label1->setStyleSheet("color: blue; border: none; background: transparent;");
    QFont font("Verdana");
    font.setPixelSize(10);
    label1->setFont(font);

    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        band_.Tick();
        DrawBand();
    });
    timer1_.start();
}

void TCaptureRectForm::paintEvent(QPaintEvent*)
{
    PaintDevicePixels(*this, surface_);
}

void TCaptureRectForm::MovePanel(TPoint device)
{
    const QRect r = LogicalRect(*this, {device.X, device.Y, device.X + 1, device.Y + 1});
    zoomPanel_->move(r.topLeft());
}

void TCaptureRectForm::DrawBand()
{
    band_.Draw(start_, end_, [this](int x, int y, bool red) {
        if (x >= 0 && y >= 0 && x < surface_.width() && y < surface_.height())
            surface_.setPixel(x, y, red ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
    });
    TRect r = NormalizedSelection(start_, end_);
    update(LogicalRect(*this, {r.Left - 1, r.Top - 1, r.Right + 2, r.Bottom + 2}));
}

// Only the thin ring around the band's edges is restored from the copy.
void TCaptureRectForm::EraseBand()
{
    TRect r = NormalizedSelection(start_, end_);
    QPainter p(&surface_);
    const QRect outer(r.Left - 1, r.Top - 1, r.Width() + 3, r.Height() + 3);
    for (const QRect& strip : {QRect(outer.left(), outer.top(), outer.width(), 2),
                               QRect(outer.left(), outer.bottom() - 1, outer.width(), 2),
                               QRect(outer.left(), outer.top(), 2, outer.height()),
                               QRect(outer.right() - 1, outer.top(), 2, outer.height())})
        p.drawImage(strip.topLeft(), frozen_, strip);
    update(LogicalRect(*this, {outer.left(), outer.top(), outer.right() + 1, outer.bottom() + 1}));
}

void TCaptureRectForm::UpdateMagnifier(TPoint p)
{
    // The panel is measured in device pixels, as the monitors and the pointer are.
    const QSize panel = zoomPanel_->size() * devicePixelRatioF();
    MovePanel(MagnifierPosition(p, monitors_, {panel.width(), panel.height()}));
    QImage zoom(128, 128, QImage::Format_RGB32);
    zoom.fill(Qt::black);
    {
        QPainter z(&zoom);
        z.drawImage(QRect(0, 0, 128, 128), surface_, QRect(p.X - 32, p.Y - 32, 64, 64));
        z.setPen(QPen(Qt::black, 2));
        z.setBrush(Qt::red);
        z.drawLine(49, 64, 78, 64);
        z.drawLine(64, 49, 64, 78);
    }
    pbox_->setPixmap(QPixmap::fromImage(zoom));
}

void TCaptureRectForm::FormMouseDown(TPoint p)
{
    EraseBand();
    start_ = end_ = p;
}

void TCaptureRectForm::FormMouseMove(TPoint p, bool leftHeld)
{
    UpdateMagnifier(p);
    if (leftHeld) {
        EraseBand();
        end_ = p;
        DrawBand();
    }
}

void TCaptureRectForm::FormMouseUp(TPoint, bool left)
{
    if (!left)
        return;
    TRect r = NormalizedSelection(start_, end_);
    start_ = {r.Left, r.Top};
    end_ = {r.Right, r.Bottom};
    if (r.Left < r.Right && r.Top < r.Bottom) {
        EraseBand();
        zoomPanel_->hide();
        // The overlay shows the frozen copy, so the pixels come from it.
        selection_ = TBitmap(r.Width(), r.Height(), screenCopy_.Format());
        if (IsIndexed(screenCopy_.Format()))
            selection_.SetPalette(screenCopy_.Palette());
        TCanvas(selection_).CopyRect({0, 0, r.Width(), r.Height()}, screenCopy_, r);
        zoomPanel_->show();
    }
    accept();
}

void TCaptureRectForm::mousePressEvent(QMouseEvent* e)
{
    FormMouseDown(DevicePos(*this, *e));
}

void TCaptureRectForm::mouseMoveEvent(QMouseEvent* e)
{
    FormMouseMove(DevicePos(*this, *e), e->buttons() & Qt::LeftButton);
}

void TCaptureRectForm::mouseReleaseEvent(QMouseEvent* e)
{
    FormMouseUp(DevicePos(*this, *e), e->button() == Qt::LeftButton);
}

// Windows without a compositor cannot be left unpainted for the live screen
// to show through, so the object overlay shows the screen as it was.
TCaptureObjectForm::TCaptureObjectForm(IScreen& screen, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Capture Object"));
    TSize size = screen.ScreenSize();
    TBitmap copy = GrabScreen(screen, {0, 0, size.cx, size.cy});
    frozen_ = ImageFromBitmap(copy);
    CoverScreen(*this, copy);
    setCursor(HandCursor());
}

void TCaptureObjectForm::paintEvent(QPaintEvent*)
{
    PaintDevicePixels(*this, frozen_);
}

void TCaptureObjectForm::mouseReleaseEvent(QMouseEvent*)
{
    accept();
}

TASGScreenCapture::TASGScreenCapture(IScreen& screen, IClock& clock, IClipboard& clipboard)
    : screen_(screen), clock_(clock), clipboard_(clipboard)
{
}

std::optional<TBitmap> TASGScreenCapture::Finish()
{
    TBitmap result = bitmap_;
    if (Auto)
        clipboard_.SetImage(bitmap_);
    if (OnCapture)
        OnCapture();
    return result;
}

// Minimizes the application, waits, runs the selection, and restores the
// application whatever happened.
std::optional<TBitmap> TASGScreenCapture::Select(const std::function<std::optional<TBitmap>()>& select)
{
    struct Restore {
        TASGScreenCapture& c;
        ~Restore()
        {
            if (c.Minimize && c.RestoreApplication)
                c.RestoreApplication();
        }
    } restore{*this};
    if (Minimize && MinimizeApplication)
        MinimizeApplication();
    clock_.Sleep(uint32_t(std::max(Delay, 0)));
    std::optional<TBitmap> picked = select();
    if (!picked)
        return std::nullopt;
    bitmap_ = std::move(*picked);
    return Finish();
}

std::optional<TBitmap> TASGScreenCapture::AreaCapture()
{
    return Select([this]() -> std::optional<TBitmap> {
        TCaptureRectForm overlay(screen_);
        if (overlay.exec() != QDialog::Accepted)
            return std::nullopt;
        clock_.Sleep(uint32_t(std::max(Delay, 0)));
        return overlay.Selection();
    });
}

std::optional<TBitmap> TASGScreenCapture::ObjectCapture()
{
    return Select([this]() -> std::optional<TBitmap> {
        // A Wayland session names no windows to us: the desktop lets the user pick.
        if (auto* portal = dynamic_cast<PortalScreen*>(&screen_))
            return portal->PickWindow();
        {
            TCaptureObjectForm overlay(screen_);
            if (overlay.exec() != QDialog::Accepted)
                return std::nullopt;
        }
        // The overlay is gone; the windows below repaint before the grab.
        clock_.Sleep(uint32_t(std::max(Delay, 0)));
        TRect r = screen_.WindowRect(screen_.WindowFromPoint(screen_.CursorPos()));
        return GrabScreen(screen_, r);
    });
}

} // namespace orv
