// SPDX-License-Identifier: MIT
#include "forms/output/PreviewForm.h"

#include "qt/QtImage.h"
#include "output/WindowLayout.h"
#include "qt/FormPlacement.h"
#include "qt/Icons.h"

#include <QAction>
#include <QKeySequence>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace orv {

// Builds the preview window that shows a finished capture until the user accepts or rejects it,
// and the scroll box under it that tiles a background image. TPreviewForm keeps its own copy of
// the capture in image_ and hands a QImage of it to an ImageView held inside the TMyScrollBox.
// FitImage sets the view's zoom again whenever an image is set, the Fit button is toggled or the
// scroll box is resized, which the form sees through an event filter. The size and pixel format
// panels are filled in showEvent, and the time panel by SetCaptureTime. Accept tells the acceptor
// and then hides the window; Don't Accept only hides it.
TMyScrollBox::TMyScrollBox(QWidget* parent) : CentringScrollArea(parent) {}

void TMyScrollBox::SetBackBitmap(const TBitmap& bitmap)
{
    back_ = bitmap;
    // Converted once here, so each paint draws from this QImage without converting the bitmap
    // again.
    backImage_ = ImageFromBitmap(back_);
    viewport()->update();
}

void TMyScrollBox::paintEvent(QPaintEvent*)
{
    // An empty background paints nothing at all.
    if (back_.Empty())
        return;
    QPainter painter(viewport());
    const QSize client = viewport()->size();
    // Each rectangle ScrollBoxTiles gives for the background size, the viewport size and the
    // scroll offsets is drawn from the background's top-left corner at that rectangle's size, so a
    // tile cut off at an edge shows the background's top-left part.
    for (const TRect& r : ScrollBoxTiles({back_.Width(), back_.Height()}, {client.width(), client.height()},
                                         horizontalScrollBar()->value(), verticalScrollBar()->value()))
        painter.drawImage(QPoint(r.Left, r.Top), backImage_, QRect(0, 0, r.Width(), r.Height()));
}

TPreviewForm::TPreviewForm(ICaptureAcceptor& acceptor, QWidget* parent)
    : QMainWindow(parent), acceptor_(acceptor), scrollBox_(new TMyScrollBox), view_(new ImageView)
{
    setWindowTitle(tr("Preview Output"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Large enough to judge a capture by; a stored placement wins.
    QSize size(640, 480);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.8).expandedTo(QSize(372, 313));
    resize(size);
    setMinimumHeight(28);

    QToolBar* toolbar = addToolBar(tr("Toolbar"));
    toolbar->setFloatable(false);
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(20, 20));
    AcceptBtn = toolbar->addAction(GlyphIcon(Glyph::Accept), tr("Accept Capture"));
    AcceptBtn->setToolTip(tr("Accept Capture"));
    AcceptBtn->setStatusTip(tr("Accept the capture"));
    toolbar->addSeparator();
    DontAcceptBtn = toolbar->addAction(GlyphIcon(Glyph::Reject), tr("Don't Accept Capture"));
    DontAcceptBtn->setToolTip(tr("Don't Accept Capture"));
    DontAcceptBtn->setStatusTip(tr("Does not accept the capture"));
    toolbar->addSeparator();
    FitBtn = toolbar->addAction(GlyphIcon(Glyph::Fit), tr("Fit to Window"));
    FitBtn->setObjectName("FitBtn");
    FitBtn->setCheckable(true);
    FitBtn->setChecked(true);
    FitBtn->setToolTip(tr("Fit to Window"));
    FitBtn->setStatusTip(tr("Shows the whole capture; off shows it pixel for pixel"));
    // Toggling refits at once: on shrinks the image to the room, off returns it to zoom 1.
    connect(FitBtn, &QAction::toggled, this, &TPreviewForm::FitImage);
    // Enter accepts and Esc rejects, as in a dialog.
    AcceptBtn->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    DontAcceptBtn->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(AcceptBtn, &QAction::triggered, this, &TPreviewForm::AcceptBtnClick);
    connect(DontAcceptBtn, &QAction::triggered, this, &TPreviewForm::DontAcceptBtnClick);

    scrollBox_->setWidget(view_);
    // The filter lets the form refit whenever the scroll box changes size.
    scrollBox_->installEventFilter(this);
    scrollBox_->SetBackBitmap(LoadBitmapResource("BACK"));
    setCentralWidget(scrollBox_);

    // Panel 0 takes the size text, panel 1 the pixel format and panel 2 the capture time.
    const int widths[3] = {200, 125, 50};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel;
        // At least the classic widths; longer texts widen their panel.
        panels_[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panels_[i]);
    }

    // Centres the window on the primary screen's free area. This has to follow resize, because
    // rect() gives the current size.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

namespace {
const std::string kPlacementKey = SettingsKeyPath + "\\Preview";
} // namespace

void TPreviewForm::RestorePlacement(SettingsStore& store) { RestoreFormPlacement(*this, store, kPlacementKey); }

void TPreviewForm::SavePlacement(SettingsStore& store) const { SaveFormPlacement(*this, store, kPlacementKey); }

void TPreviewForm::SetPreviewImage(const TBitmap& image)
{
    image_ = image;
    // SetPreviewImage does not rewrite the status panels; they change only when the window is
    // shown.
    view_->SetImage(ImageFromBitmap(image_));
    FitImage();
}

double TPreviewForm::ImageZoom() const { return view_->Zoom(); }

void TPreviewForm::FitImage()
{
    double zoom = 1;
    if (FitBtn->isChecked() && !image_.Empty()) {
        // The room the box has without scroll bars, in device pixels.
        zoom = FitZoom(QSizeF(scrollBox_->maximumViewportSize()) * devicePixelRatioF(), image_.Width(),
                       image_.Height());
    }
    // A resize that leaves the zoom the same does not call SetZoom.
    if (zoom != view_->Zoom())
        view_->SetZoom(zoom);
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only the scroll box's own resizes refit. The event is then passed on to the base class, so
    // it is never swallowed.
    if (watched == scrollBox_ && event->type() == QEvent::Resize)
        FitImage();
    return QMainWindow::eventFilter(watched, event);
}

void TPreviewForm::SetCaptureTime(const std::string& text) { panels_[2]->setText(QString::fromStdString(text)); }

// panel runs 0 to 2, in the order the constructor added the labels.
QString TPreviewForm::PanelText(int panel) const { return panels_[panel]->text(); }

QPoint TPreviewForm::ImagePosition() const { return view_->pos(); }

void TPreviewForm::showEvent(QShowEvent* event)
{
    // Written only when the window becomes visible: later captures shown in
    // the open window keep these panels.
    panels_[0]->setText(QString::fromStdString(PreviewSizeText(image_.Width(), image_.Height())));
    panels_[1]->setText(QString::fromStdString(PixelFormatName(image_.BitsPerPixel())));
    QMainWindow::showEvent(event);
}

void TPreviewForm::AcceptBtnClick()
{
    // The acceptor is told before the window hides.
    acceptor_.AcceptCapture();
    hide();
}

void TPreviewForm::DontAcceptBtnClick() { hide(); }

} // namespace orv
