// SPDX-License-Identifier: MIT
#include "forms/output/CaptureForm.h"

#include "qt/QtImage.h"
#include "output/WindowLayout.h"
#include "base/Error.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace orv {

void ImageView::SetImage(QImage image)
{
    image_ = std::move(image);
    FitSize();
    update();
}

void ImageView::SetZoom(double zoom)
{
    zoom_ = zoom;
    FitSize();
    update();
}

void ImageView::FitSize()
{
    const double scale = zoom_ / devicePixelRatioF();
    resize(QSize(int(std::ceil(image_.width() * scale)), int(std::ceil(image_.height() * scale))));
}

void ImageView::showEvent(QShowEvent* event)
{
    // The device pixel ratio is known once the widget is on a screen.
    FitSize();
    QWidget::showEvent(event);
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (zoom_ != 1)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = zoom_ / devicePixelRatioF();
    painter.drawImage(QRectF(0, 0, image_.width() * scale, image_.height() * scale), image_);
}

CentringScrollArea::CentringScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
}

bool CentringScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    bool handled = QScrollArea::eventFilter(watched, event);
    if (watched == widget() && event->type() == QEvent::Resize)
        Recentre();
    return handled;
}

void CentringScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    Recentre();
}

void CentringScrollArea::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    Recentre();
}

void CentringScrollArea::Recentre()
{
    QWidget* content = widget();
    if (!content)
        return;
    const QSize client = viewport()->size();
    QPoint pos = content->pos();
    if (content->width() < client.width())
        pos.setX(CentredOffset(client.width(), content->width()));
    if (content->height() < client.height())
        pos.setY(CentredOffset(client.height(), content->height()));
    content->move(pos);
}

TCaptureForm::TCaptureForm(ICaptureHost& host, CaptureSettings& settings, IMessageBoxes& messages,
                           DeliveryServices& services, const std::string& title, TBitmap image, QWidget* parent)
    : CentringScrollArea(parent), host_(host), settings_(settings), messages_(messages), services_(services),
      back_(LoadBitmapResource("BACK")), backImage_(ImageFromBitmap(back_)), view_(new ImageView),
      copyFilePath_(new QAction("Copy File Path", this)), showInFolder_(new QAction("Show in Folder", this))
{
    setWidget(view_);
    copyFilePath_->setObjectName("CopyFilePath");
    showInFolder_->setObjectName("ShowInFolder");
    connect(copyFilePath_, &QAction::triggered, this, [this] {
        if (!doc_.SavedPath.empty())
            services_.clipboard.SetText(doc_.SavedPath);
    });
    connect(showInFolder_, &QAction::triggered, this, [this] {
        if (!doc_.SavedPath.empty() && services_.launcher)
            services_.launcher->ShowInFolder(doc_.SavedPath);
    });
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(copyFilePath_);
    addAction(showInFolder_);
    UpdateFileCommands();
    resize(281, 251);
    doc_.Title = title;
    doc_.Modified = true;
    doc_.Image = std::move(image);
    if (!doc_.Image.Empty())
        doc_.Image.SetPixelFormat(PixelFormat::pf24bit);
    ImageChanged();
    SyncTitle();
}

void TCaptureForm::ImageChanged()
{
    view_->SetImage(ImageFromBitmap(doc_.Image));
}

QPoint TCaptureForm::ImagePosition() const { return view_->pos(); }

void TCaptureForm::SyncTitle() { setWindowTitle(QString::fromStdString(doc_.Title)); }

void TCaptureForm::WMSavePicture(int wParam)
{
    DeliveryOutcome outcome = DeliverPicture(doc_, wParam, settings_, services_);
    SyncTitle();
    // A grayscale JPEG save shows what was stored.
    ImageChanged();
    UpdateFileCommands();
    if (outcome.delivered)
        host_.CaptureDelivered(outcome, doc_.Image);
}

void TCaptureForm::UpdateFileCommands()
{
    copyFilePath_->setEnabled(!doc_.SavedPath.empty());
    showInFolder_->setEnabled(!doc_.SavedPath.empty() && services_.launcher);
}

bool TCaptureForm::event(QEvent* e)
{
    // The document area's frame carries the window's menu.
    if (e->type() == QEvent::ParentChange && !inWindowMenu_)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->systemMenu()) {
            sub->systemMenu()->addSeparator();
            sub->systemMenu()->addAction(copyFilePath_);
            sub->systemMenu()->addAction(showInFolder_);
            inWindowMenu_ = true;
        }
    return CentringScrollArea::event(e);
}

void TCaptureForm::FormActivate()
{
    host_.SetUndoEnabled(doc_.UndoBitmap != nullptr);
    host_.ShowImageStatus(doc_.Image.Width(), doc_.Image.Height());
}

void TCaptureForm::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // The tiles cover the window's full size, frame included; painting clips.
    const QWidget* outer = parentWidget() ? parentWidget() : this;
    for (TPoint p : WindowTiles({back_.Width(), back_.Height()}, {outer->width(), outer->height()}))
        painter.drawImage(p.X, p.Y, backImage_);
}

void TCaptureForm::closeEvent(QCloseEvent* event)
{
    bool allow = false;
    try {
        allow = CaptureCloseQuery(doc_, settings_, messages_, services_.dialogs);
    } catch (const std::exception& e) {
        host_.ReportError(e.what());
    }
    SyncTitle();
    UpdateFileCommands();
    if (!allow) {
        event->ignore();
        return;
    }
    if (host_.CaptureWindowCount() == 1) {
        host_.DisableButtons();
        host_.SetStatusText("No Image");
    }
    event->accept();
}

} // namespace orv
