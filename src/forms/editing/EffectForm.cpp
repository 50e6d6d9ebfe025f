// SPDX-License-Identifier: MIT
#include "forms/editing/EffectForm.h"
#include "base/Messages.h"

#include "editing/EffectTable.h"
#include "forms/output/CaptureForm.h"
#include "forms/output/PreviewForm.h"
#include "qt/QtImage.h"
#include "base/Error.h"
#include "qt/FormPlacement.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

namespace {
// Window placement is saved under a subkey of the application's settings path, shared by every
// effect.
const std::string kPlacementKey = SettingsKeyPath + "\\Effects";
} // namespace

TEffectForm::TEffectForm(const TBitmap& source, int effectKind, std::string settingsPath, QWidget* parent)
    : QDialog(parent), source_(source), effectKind_(effectKind), settingsPath_(std::move(settingsPath))
{
    // at() throws std::out_of_range for an effect kind outside the table, before any widget is
    // built.
    const EffectSpec& entry = EffectTable().at(size_t(effectKind));
    setWindowTitle(QString::fromUtf8(_(entry.caption)));
    QFont font("Verdana");
    font.setPointSize(8);
    setFont(font);
    resize(465, 391);
    setMinimumSize(465, 200);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollBox_ = new TMyScrollBox(this);
    // A missing BACK resource is ignored, and the scroll box then has no background bitmap.
    try {
        scrollBox_->SetBackBitmap(LoadBitmapResource("BACK"));
    } catch (const Error&) {
    }
    view_ = new ImageView;
    scrollBox_->setWidget(view_);
    layout->addWidget(scrollBox_, 1);

    auto* panel1 = new QFrame(this);
    panel1->setFixedHeight(36);
    panel1->setFrameShape(QFrame::Panel);
    panel1->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout(panel1);
    row->setContentsMargins(4, 2, 4, 2);
    TrackBar = new QSlider(Qt::Horizontal, panel1);
    TrackBar->setRange(0, 100);
    TrackBar->setAccessibleName(tr("Amount"));
    lblPos = new QLabel("0%", panel1);
    QFont bold = lblPos->font();
    bold.setBold(true);
    lblPos->setFont(bold);
    lblPos->setMinimumWidth(40);
    FitBtn = new QPushButton(tr("&Fit"), panel1);
    FitBtn->setCheckable(true);
    FitBtn->setChecked(true);
    FitBtn->setToolTip(tr("Shows the whole picture; off shows it pixel for pixel"));
    connect(FitBtn, &QPushButton::toggled, this, &TEffectForm::FitImage);
    ApplyBtn = new QPushButton(tr("Apply"), panel1);
    ApplyBtn->setDefault(true);
    CancelBtn = new QPushButton(tr("Cancel"), panel1);
    row->addWidget(TrackBar, 1);
    row->addWidget(lblPos);
    row->addWidget(FitBtn);
    row->addWidget(ApplyBtn);
    row->addWidget(CancelBtn);
    layout->addWidget(panel1);

    // The preview starts as the unchanged source, so Preview() gives back the original if the
    // slider never moves.
    ProEffectImage.Picture = source_;
    view_->SetImage(ImageFromBitmap(ProEffectImage.Picture));
    // Resizes of the scroll box reach eventFilter, which fits the image again.
    scrollBox_->installEventFilter(this);
    // The fit is done only after the image is set, because the fit zoom is worked out from the
    // picture's size.
    FitImage();

    // Every slider move recomputes the preview at once. The Apply button only accepts the dialog.
    connect(TrackBar, &QSlider::valueChanged, this, [this](int v) {
        lblPos->setText(QString::number(v) + "%");
        ApplyBtn_Click();
    });
    connect(ApplyBtn, &QPushButton::clicked, this, [this] {
        applied_ = true;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Grayscale and Invert open with the finished preview and no slider.
    if (!entry.takesAmount) {
        TrackBar->hide();
        lblPos->hide();
        // The slider starts at 0, so setting it to 100 emits valueChanged. The lambda connected
        // above then builds the full-strength preview; this only works because the connect comes
        // before this point.
        TrackBar->setValue(100);
        // The buttons keep their size at the right, as beside the slider.
        row->insertStretch(0, 1);
    }
    SettingsStore store(settingsPath_);
    // Placement is restored only when the settings key opens; otherwise the size set above stays.
    if (store.OpenKey(SettingsKeyPath, true))
        RestoreFormPlacement(*this, store, kPlacementKey);
}

TEffectForm::~TEffectForm() = default;

double TEffectForm::ImageZoom() const { return view_->Zoom(); }

void TEffectForm::FitImage()
{
    double zoom = 1;
    const TBitmap& picture = ProEffectImage.Picture;
    // When Fit is off, or the picture is empty, the zoom stays 1, which is pixel for pixel.
    if (FitBtn->isChecked() && !picture.Empty()) {
        // The room the box has without scroll bars, in device pixels.
        zoom = FitZoom(QSizeF(scrollBox_->maximumViewportSize()) * devicePixelRatioF(), picture.Width(),
                       picture.Height());
    }
    // SetZoom is skipped when the zoom already matches, since this runs on every resize of the
    // box.
    if (zoom != view_->Zoom())
        view_->SetZoom(zoom);
}

bool TEffectForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scrollBox_ && event->type() == QEvent::Resize)
        FitImage();
    // The base filter's result is passed on, so the resize still reaches the scroll box itself.
    return QDialog::eventFilter(watched, event);
}

void TEffectForm::ApplyBtn_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor is restored when this guard is destroyed, including when Preview throws.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Every preview starts from the unchanged image.
    ProEffectImage.Picture = source_;
    // Preview changes ProEffectImage in place, using the slider's 0..100 value as the amount.
    EffectTable().at(size_t(effectKind_)).Preview(ProEffectImage, TrackBar->value());
    view_->SetImage(ImageFromBitmap(ProEffectImage.Picture));
}

void TEffectForm::done(int result)
{
    // done() runs for Apply, Cancel and closing the window alike, so placement is saved on every
    // exit.
    SettingsStore store(settingsPath_);
    if (store.OpenKey(SettingsKeyPath, true))
        SaveFormPlacement(*this, store, kPlacementKey);
    QDialog::done(result);
}

} // namespace orv
