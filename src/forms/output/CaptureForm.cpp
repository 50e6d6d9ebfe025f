// SPDX-License-Identifier: MIT
#include "forms/output/CaptureForm.h"

#include "qt/QtImage.h"
#include "output/ResidentImages.h"
#include "output/WindowLayout.h"
#include "base/Error.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orv {

// Zoom that fits the image in the room, never enlarging and never below 0.01: room 500×300 for a
// 1000×400 image gives min(1, 0.5, 0.75) = 0.5.
double FitZoom(QSizeF room, int width, int height)
{
    return std::max(std::min({1.0, room.width() / width, room.height() / height}), 0.01);
}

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
    // Dividing by the device pixel ratio makes one image pixel one device pixel at zoom 1; ceil
    // keeps a fraction from being cut, so 801 pixels at ratio 2 give 401.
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
    // Smoothing is used only when scaling; at zoom 1 the image is drawn pixel for pixel.
    if (zoom_ != 1)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = zoom_ / devicePixelRatioF();
    painter.drawImage(QRectF(0, 0, image_.width() * scale, image_.height() * scale), image_);
}

CentringScrollArea::CentringScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The content keeps its own size; Recentre() places it.
    setWidgetResizable(false);
}

bool CentringScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The base class handles the widget's resize first, then the content is recentred.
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

// Scrolling moves the content, so each scroll is followed by recentring on any axis smaller than
// the viewport.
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
    // Only an axis where the content is smaller than the viewport is centred; a larger axis keeps
    // its scroll position.
    if (content->width() < client.width())
        pos.setX(CentredOffset(client.width(), content->width()));
    if (content->height() < client.height())
        pos.setY(CentredOffset(client.height(), content->height()));
    content->move(pos);
}

namespace {

// The tile as painted, shared by every window (QImage copies share their
// pixels): a long timed run opens a window per capture.
const QImage& BackTile(const TBitmap& back)
{
    // Function-local static: built from the bitmap passed on the first call and returned unchanged
    // to every later call, whatever bitmap those pass.
    static const QImage tile = ImageFromBitmap(back);
    return tile;
}

} // namespace

// Paints the window's image straight from the bitmap's own memory: no copy
// is made to show a capture, and every paint reads the current pixels.
class CaptureView final : public QWidget {
public:
    explicit CaptureView(TCaptureForm& form) : form_(form) {}

    void FitSize(int width, int height)
    {
        width_ = width;
        height_ = height;
        // Same device-pixel scaling as ImageView; width_ and height_ stay in image pixels for
        // showEvent and ImagePoint.
        const double scale = 1 / devicePixelRatioF();
        resize(QSize(int(std::ceil(width * scale)), int(std::ceil(height * scale))));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // The device pixel ratio is known once the widget is on a screen.
        FitSize(width_, height_);
        QWidget::showEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        // ShownImage() runs UsePixels(); an empty image paints nothing, leaving only the area's
        // tiles.
        const TBitmap& image = form_.ShownImage();
        if (image.Empty())
            return;
        // 24- and 32-bit bitmaps are wrapped in a QImage over the bitmap's own memory and stride,
        // with no copy, so that QImage must not outlive this paint; other formats are converted
        // through ImageFromBitmap.
        QImage::Format format = image.Format() == PixelFormat::pf24bit   ? QImage::Format_BGR888
                                : image.Format() == PixelFormat::pf32bit ? QImage::Format_RGB32
                                                                         : QImage::Format_Invalid;
        QImage shown = format == QImage::Format_Invalid
                           ? ImageFromBitmap(image)
                           : QImage(image.Bits(), image.Width(), image.Height(), qsizetype(image.Stride()), format);
        QPainter painter(this);
        const double scale = 1 / devicePixelRatioF();
        painter.drawImage(QRectF(0, 0, image.Width() * scale, image.Height() * scale), shown);
        if (const std::optional<TRect>& r = form_.Selection()) {
            // Dashes in black over white show on any picture.
            const QRectF box(r->Left * scale, r->Top * scale, r->Width() * scale - 1, r->Height() * scale - 1);
            // A solid white line goes down first and black dashes over it, so the gaps between
            // dashes show white.
            painter.setPen(QPen(Qt::white, 1));
            painter.drawRect(box);
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.drawRect(box);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        // A press clears any old selection at once, so a click without a drag leaves none.
        dragFrom_ = ImagePoint(event->position());
        form_.SetSelection(std::nullopt);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // dragFrom_ is set only by a left press in this widget, so a drag that started elsewhere
        // selects nothing.
        if (!(event->buttons() & Qt::LeftButton) || !dragFrom_)
            return QWidget::mouseMoveEvent(event);
        const QPoint to = ImagePoint(event->position());
        // Normalised for any drag direction: from (50,40) to (10,70) gives Left 10, Top 40, Right
        // 50, Bottom 70; anything 2 pixels or less across becomes no selection.
        const TRect r{std::min(dragFrom_->x(), to.x()), std::min(dragFrom_->y(), to.y()),
                      std::max(dragFrom_->x(), to.x()), std::max(dragFrom_->y(), to.y())};
        // A click that wobbles is no selection.
        form_.SetSelection(r.Width() > 2 && r.Height() > 2 ? std::optional<TRect>(r) : std::nullopt);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            dragFrom_.reset();
        QWidget::mouseReleaseEvent(event);
    }

private:
    // A widget position as image pixels, within the image.
    QPoint ImagePoint(QPointF at) const
    {
        const double ratio = devicePixelRatioF();
        // Rounded to image pixels and clamped to 0..width inclusive, so Right can reach the
        // image's far edge.
        return {std::clamp(int(std::lround(at.x() * ratio)), 0, width_),
                std::clamp(int(std::lround(at.y() * ratio)), 0, height_)};
    }

    TCaptureForm& form_;
    int width_ = 0, height_ = 0;
    std::optional<QPoint> dragFrom_;
};

TCaptureForm::TCaptureForm(ICaptureHost& host, CaptureSettings& settings, IMessageBoxes& messages,
    DeliveryServices& services, const std::string& title, TBitmap image, QWidget* parent)
    : CentringScrollArea(parent)
    , host_(host)
    , settings_(settings)
    , messages_(messages)
    , services_(services)
    , back_(LoadBitmapResource("BACK"))
    , backImage_(BackTile(back_))
    , view_(new CaptureView(*this))
    , residents_(host.Residents())
    , copyFilePath_(new QAction(tr("Copy File Path"), this))
    , showInFolder_(new QAction(tr("Show in Folder"), this))
    , pinToScreen_(new QAction(tr("Pin to Screen"), this))
{
    setWidget(view_);
    copyFilePath_->setObjectName("CopyFilePath");
    showInFolder_->setObjectName("ShowInFolder");
    // The path actions do nothing without a saved path; UpdateFileCommands also disables them
    // then.
    connect(copyFilePath_, &QAction::triggered, this, [this] {
        if (!doc_.SavedPath.empty())
            services_.clipboard.SetText(doc_.SavedPath);
    });
    connect(showInFolder_, &QAction::triggered, this, [this] {
        if (!doc_.SavedPath.empty() && services_.launcher)
            services_.launcher->ShowInFolder(doc_.SavedPath);
    });
    pinToScreen_->setObjectName("PinToScreen");
    connect(pinToScreen_, &QAction::triggered, this, [this] { host_.PinToScreen(ShownImage()); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(copyFilePath_);
    addAction(showInFolder_);
    addAction(pinToScreen_);
    UpdateFileCommands();
    resize(281, 251);
    doc_.Title = title;
    doc_.Modified = true;
    doc_.Image = std::move(image);
    // Non-empty images are held as 24-bit, one of the two formats CaptureView paints without a
    // copy.
    if (!doc_.Image.Empty())
        doc_.Image.SetPixelFormat(PixelFormat::pf24bit);
    // UsePixels() runs before ImageChanged() reads the image's size.
    UsePixels();
    ImageChanged();
    SyncTitle();
}

TCaptureForm::~TCaptureForm()
{
    // With no resident store there is nothing to forget.
    if (residents_)
        residents_->Forget(doc_);
}

void TCaptureForm::UsePixels()
{
    if (!residents_)
        return;
    try {
        // On failure the view shrinks to nothing and the error is reported later through the host.
        residents_->Use(doc_);
    } catch (const std::exception& e) {
        view_->FitSize(0, 0);
        // Reported once control is back in the event loop: this may run inside a paint.
        QMetaObject::invokeMethod(
            this, [this, message = std::string(e.what())] { host_.ReportError(message); }, Qt::QueuedConnection);
    }
}

TBitmap& TCaptureForm::Image()
{
    UsePixels();
    // Handing out a writable image clears Saved, since the caller may change the pixels;
    // ShownImage() leaves it.
    doc_.Saved.reset();
    return doc_.Image;
}

const TBitmap& TCaptureForm::ShownImage()
{
    UsePixels();
    return doc_.Image;
}

void TCaptureForm::SetModified(bool modified)
{
    // Only marking the document modified clears Saved; marking it unmodified keeps it.
    if (modified)
        doc_.Saved.reset();
    doc_.Modified = modified;
}

void TCaptureForm::ImageChanged()
{
    view_->FitSize(doc_.Image.Width(), doc_.Image.Height());
    view_->update();
}

QPoint TCaptureForm::ImagePosition() const { return view_->pos(); }

void TCaptureForm::SetSelection(std::optional<TRect> selection)
{
    selection_ = selection;
    view_->update();
}

TBitmap TCaptureForm::SelectedImage()
{
    const TBitmap& image = ShownImage();
    if (!selection_)
        return image;
    // The image may have changed size since the selection was made.
    const TRect r{std::max(0, selection_->Left), std::max(0, selection_->Top),
                  std::min(image.Width(), selection_->Right), std::min(image.Height(), selection_->Bottom)};
    if (r.Width() <= 0 || r.Height() <= 0)
        return image;
    // A 24-bit copy gives 3 bytes per pixel, so each row of the part is one copy_n starting 3·Left
    // bytes into the source row.
    const TBitmap whole = image.Converted(PixelFormat::pf24bit);
    TBitmap part(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        std::copy_n(whole.Scanline(r.Top + y) + 3 * r.Left, 3 * r.Width(), part.Scanline(y));
    return part;
}

void TCaptureForm::SyncTitle() { setWindowTitle(QString::fromStdString(doc_.Title)); }

void TCaptureForm::WMSavePicture(int wParam)
{
    UsePixels();
    // The buffer address before delivery shows afterwards whether delivery replaced the pixels.
    const uint8_t* shown = doc_.Image.Bits();
    DeliveryOutcome outcome = DeliverPicture(doc_, wParam, settings_, services_);
    SyncTitle();
    // Only a grayscale JPEG save replaces the image (the window shows what
    // was stored); the others leave the pixels as they are.
    if (doc_.Image.Bits() != shown)
        ImageChanged();
    // Saved now, so older windows' pixels may go.
    UsePixels();
    UpdateFileCommands();
    // The host hears only of a delivered picture, and gets the image as it now stands.
    if (outcome.delivered)
        host_.CaptureDelivered(outcome, doc_.Image);
}

void TCaptureForm::UpdateFileCommands()
{
    // Both need a saved path; Show in Folder also needs a launcher.
    copyFilePath_->setEnabled(!doc_.SavedPath.empty());
    showInFolder_->setEnabled(!doc_.SavedPath.empty() && services_.launcher);
}

bool TCaptureForm::event(QEvent* e)
{
    // The document area's frame carries the window's menu.
    if (e->type() == QEvent::ParentChange && !inWindowMenu_)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->systemMenu()) {
            // inWindowMenu_ makes this happen once, on the first parent change into a sub-window
            // that has a system menu.
            sub->systemMenu()->addSeparator();
            sub->systemMenu()->addAction(copyFilePath_);
            sub->systemMenu()->addAction(showInFolder_);
            sub->systemMenu()->addAction(pinToScreen_);
            inWindowMenu_ = true;
        }
    return CentringScrollArea::event(e);
}

void TCaptureForm::FormActivate()
{
    UsePixels();
    // Activation points the host's Undo and status bar at this window's document.
    host_.SetUndoEnabled(doc_.UndoBitmap != nullptr);
    host_.ShowImageStatus(doc_.Image.Width(), doc_.Image.Height());
}

void TCaptureForm::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // The tiles cover the window's full size, frame included; painting clips.
    const QWidget* outer = parentWidget() ? parentWidget() : this;
    // The shared tile is drawn at each position WindowTiles gives for the outer size.
    for (TPoint p : WindowTiles({back_.Width(), back_.Height()}, {outer->width(), outer->height()}))
        painter.drawImage(p.X, p.Y, backImage_);
}

bool TCaptureForm::QueryClose()
{
    // Once closing is agreed, later queries don't ask again.
    if (closeAgreed_)
        return true;
    // An exception is reported and leaves closeAgreed_ false, so the window stays open.
    try {
        closeAgreed_ = CaptureCloseQuery(doc_, settings_, messages_, services_.dialogs, services_.defaultFolder);
    } catch (const std::exception& e) {
        host_.ReportError(e.what());
    }
    SyncTitle();
    UpdateFileCommands();
    return closeAgreed_;
}

void TCaptureForm::closeEvent(QCloseEvent* event)
{
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    // When this is the last capture window, the host's buttons are disabled and the status reads
    // "No Image" before it closes.
    if (host_.CaptureWindowCount() == 1) {
        host_.DisableButtons();
        host_.SetStatusText(tr("No Image").toStdString());
    }
    event->accept();
}

} // namespace orv
