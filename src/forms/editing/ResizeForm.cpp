// SPDX-License-Identifier: MIT
#include "forms/editing/ResizeForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv {

namespace {
// Section name shared by showEvent() and done(); a value comes back only if both use the same
// section and key.
const std::string kResizeSection = "Resize";
} // namespace

// The controls are built first, the model is opened with the base size, and the handlers are
// connected only afterwards, so filling the controls from the model here calls no model setter.
TResizeForm::TResizeForm(int baseWidth, int baseHeight, std::string settingsPath, QWidget* parent)
    : QDialog(parent), settingsPath_(std::move(settingsPath))
{
    setWindowTitle(tr("Resize"));
    QFont font("Verdana");
    font.setPointSize(8);
    setFont(font);
    auto* layout = new QVBoxLayout(this);

    auto* image = new QGroupBox(tr(" Image "), this);
    auto* imageLayout = new QFormLayout(image);
    TrackBar1 = new QSlider(Qt::Horizontal, image);
    TrackBar1->setAccessibleName(tr("Percent of original size"));
    // The slider takes ResizeModel's track limits and the spin box its separate percent limits;
    // after this, Sync() writes both from the model.
    TrackBar1->setRange(ResizeModel::kTrackMin, ResizeModel::kTrackMax);
    TrackBar1->setTickInterval(5);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    // Placeholder only: the first Sync() below replaces it with model_.TrackBar().
    TrackBar1->setValue(100);
    imageLayout->addRow(TrackBar1);
    Percent = new QSpinBox(image);
    Percent->setRange(ResizeModel::kPercentMin, ResizeModel::kPercentMax);
    auto* label3 = new QLabel(tr("&Percent of original size:"), image);
    label3->setBuddy(Percent);
    imageLayout->addRow(label3, Percent);
    W = new QSpinBox(image);
    auto* wLabel = new QLabel(tr("&Width, in pixels:"), image);
    wLabel->setBuddy(W);
    imageLayout->addRow(wLabel, W);
    H = new QSpinBox(image);
    auto* hLabel = new QLabel(tr("&Height, in pixels:"), image);
    hLabel->setBuddy(H);
    imageLayout->addRow(hLabel, H);
    layout->addWidget(image);

    auto* options = new QGroupBox(tr(" Options "), this);
    auto* optionsLayout = new QGridLayout(options);
    KeepRatio = new QCheckBox(tr("&Keep aspect ratio"), options);
    KeepRatio->setChecked(true);
    optionsLayout->addWidget(KeepRatio, 0, 0, 1, 3);
    auto* radiusLabel = new QLabel(tr("&Radius:"), options);
    Radius = new QSlider(Qt::Horizontal, options);
    Radius->setRange(0, 100);
    Radius->setTickInterval(4);
    Radius->setTickPosition(QSlider::TicksBelow);
    radiusLabel->setBuddy(Radius);
    lblPos = new QLabel("0", options);
    optionsLayout->addWidget(radiusLabel, 1, 0);
    optionsLayout->addWidget(Radius, 1, 1);
    optionsLayout->addWidget(lblPos, 1, 2);
    auto* resampleBox = new QGroupBox(tr(" Resample "), options);
    auto* resampleLayout = new QGridLayout(resampleBox);
    Resample = new QButtonGroup(this);
    // One radio button per filter, with the filter's index as its group id, three to a row: filter
    // 4 goes to row 1, column 1. SetFilterIndex receives this id and Sync() looks it up.
    for (int i = 0; i < kResampleFilterCount; ++i) {
        auto* b = new QRadioButton(FilterName(ResampleFilter(i)), resampleBox);
        Resample->addButton(b, i);
        resampleLayout->addWidget(b, i / 3, i % 3);
    }
    Resample->button(0)->setChecked(true);
    optionsLayout->addWidget(resampleBox, 2, 0, 1, 3);
    layout->addWidget(options);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // accepted_ records which button closed the dialog; closing another way, such as Escape, goes
    // through done() and leaves it unchanged.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        accepted_ = true;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        accepted_ = false;
        reject();
    });
    layout->addWidget(buttons);

    // The command's setup, then the controls follow the model.
    model_.Open(baseWidth, baseHeight);
    // Ranges are set before Sync() so the model's width and height aren't clamped by QSpinBox's
    // default maximum of 99.
    W->setRange(1, model_.MaxWidth());
    H->setRange(1, model_.MaxHeight());
    Sync();
    // Each control passes its value to the model, then Sync() rewrites every control from the
    // model, so a change to one also updates the others that the model derives from it.
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) {
        model_.SetTrackBar(v);
        Sync();
    });
    connect(Percent, &QSpinBox::valueChanged, this, [this](int v) {
        model_.SetPercent(v);
        Sync();
    });
    connect(W, &QSpinBox::valueChanged, this, [this](int v) {
        model_.SetWidth(v);
        Sync();
    });
    connect(H, &QSpinBox::valueChanged, this, [this](int v) {
        model_.SetHeight(v);
        Sync();
    });
    connect(KeepRatio, &QCheckBox::toggled, this, [this](bool on) {
        model_.SetKeepRatio(on);
        Sync();
    });
    connect(Radius, &QSlider::valueChanged, this, [this](int v) {
        model_.SetRadius(v);
        Sync();
    });
    // Only the model is updated: the clicked button is already checked and no other control reads
    // the filter.
    connect(Resample, &QButtonGroup::idClicked, this, [this](int id) { model_.SetFilterIndex(id); });
}

void TResizeForm::Sync()
{
    // The blockers stop every setValue and setChecked below from firing the handlers above, which
    // would call a setter with the value the model just gave and re-enter Sync().
    const QSignalBlocker b1(TrackBar1), b2(Percent), b3(W), b4(H), b5(KeepRatio), b6(Radius);
    TrackBar1->setValue(model_.TrackBar());
    Percent->setValue(model_.Percent());
    W->setValue(model_.Width());
    H->setValue(model_.Height());
    KeepRatio->setChecked(model_.KeepRatio());
    // Only the slider and percent box follow PercentEnabled(); W and H stay enabled.
    TrackBar1->setEnabled(model_.PercentEnabled());
    Percent->setEnabled(model_.PercentEnabled());
    Radius->setValue(model_.Radius());
    lblPos->setText(QString::number(model_.Radius()));
    // button() gives null for an id with no button, for example a stored index outside the filter
    // count, and then no button is checked.
    if (QAbstractButton* b = Resample->button(model_.FilterIndex()))
        b->setChecked(true);
}

// The stored values come back each time the dialog is shown, after the
// command's setup; each one that differs fires its control's handler.
void TResizeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // restored_ limits restoring to the first show; later shows keep whatever the user has changed
    // since.
    if (restored_)
        return;
    restored_ = true;
    SettingsStore store(settingsPath_);
    // If the key can't be opened, the model keeps the state it got from Open().
    if (!store.OpenKey(SettingsKeyPath, true))
        return;
    // Each read falls back to the model's current value, so a missing entry changes nothing; width
    // and height aren't stored and return only through the slider position.
    model_.SetKeepRatio(store.ReadBool(kResizeSection, "KeepRatio.Checked", model_.KeepRatio()));
    model_.SetFilterIndex(store.ReadInteger(kResizeSection, "Resample.ItemIndex", model_.FilterIndex()));
    model_.SetRadius(store.ReadInteger(kResizeSection, "Radius.Position", model_.Radius()));
    model_.SetTrackBar(store.ReadInteger(kResizeSection, "TrackBar1.Position", model_.TrackBar()));
    // Pushes the restored model into the controls with their signals blocked.
    Sync();
}

// Writes on every close, accepted or cancelled, so the next dialog starts from the last values
// either way.
void TResizeForm::done(int result)
{
    SettingsStore store(settingsPath_);
    if (store.OpenKey(SettingsKeyPath, true)) {
        store.WriteBool(kResizeSection, "KeepRatio.Checked", model_.KeepRatio());
        store.WriteInteger(kResizeSection, "Resample.ItemIndex", model_.FilterIndex());
        store.WriteInteger(kResizeSection, "Radius.Position", model_.Radius());
        store.WriteInteger(kResizeSection, "TrackBar1.Position", model_.TrackBar());
    }
    QDialog::done(result);
}

} // namespace orv
