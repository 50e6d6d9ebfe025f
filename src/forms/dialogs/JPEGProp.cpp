// SPDX-License-Identifier: MIT
#include "forms/dialogs/JPEGProp.h"

#include "settings/Settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv {

// Lays out the Quality group beside a column holding OK and Cancel, then loads the three controls
// from `settings_`. `settings_` is a reference, so OK writes straight into the caller's
// CaptureSettings, with no copy to apply later.
TJPEGForm::TJPEGForm(CaptureSettings& settings, QWidget* owner)
    : QDialog(owner)
    , settings_(settings)
{
    setWindowTitle(tr("JPEG Options"));
    setObjectName("JPEGForm");
    auto* quality = new QGroupBox(tr("Quality"));
    auto* qualityLayout = new QVBoxLayout(quality);
    grayscale1_ = new QCheckBox(tr("&Grayscale"));
    grayscale1_->setObjectName("Grayscale1");
    grayscale1_->setToolTip(tr("If checked, the image will be saved in grayscale format"));
    progressive1_ = new QCheckBox(tr("&Progressive Encoding"));
    progressive1_->setObjectName("Progressive1");
    progressive1_->setToolTip(tr("If checked, the image will be displayed using progressive encoding"));
    quality1_ = new QSpinBox;
    quality1_->setObjectName("Quality1");
    // The 1..100 range keeps `value()` within what `uint8_t` holds when OKBtnClick stores it. The
    // 90 shows only until the stored quality is loaded below.
    quality1_->setRange(1, 100);
    quality1_->setValue(90);
    auto* qualityLabel = new QLabel(tr("JPEG &Quality:"));
    // The buddy makes the label's Alt+Q shortcut move focus to the spin box.
    qualityLabel->setBuddy(quality1_);
    auto* row = new QHBoxLayout;
    row->addWidget(qualityLabel);
    row->addWidget(quality1_);
    qualityLayout->addWidget(grayscale1_);
    qualityLayout->addWidget(progressive1_);
    qualityLayout->addLayout(row);

    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName("CancelBtn");
    connect(ok, &QPushButton::clicked, this, &TJPEGForm::OKBtnClick);
    // Cancel only rejects, so the settings keep their values.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(quality);
    layout->addLayout(buttons);
    resize(240, 104);

    grayscale1_->setChecked(settings_.JPEGGrayscale);
    // A stored quality outside 1..100 shows at the nearest end.
    quality1_->setValue(settings_.JPEGQuality);
    progressive1_->setChecked(settings_.JPEGProgressive);
    grayscale1_->setFocus();
}

// The only place this dialog writes settings: the three fields are written together, then the
// dialog is accepted.
void TJPEGForm::OKBtnClick()
{
    settings_.JPEGGrayscale = grayscale1_->isChecked();
    settings_.JPEGQuality = uint8_t(quality1_->value());
    settings_.JPEGProgressive = progressive1_->isChecked();
    accept();
}

} // namespace orv
