// SPDX-License-Identifier: MIT
#include "forms/dialogs/Input.h"

#include "forms/dialogs/DialogOwner.h"
#include "forms/dialogs/DialogKit.h"
#include "dialogs/DialogRules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv {

// Builds four tabs and connects every edit, check box and unit button to InputChanged, then loads
// the settings with FormCreate, which replaces the texts given here.
TInputForm::TInputForm(IDialogOwner& owner)
    : QDialog(&owner.Window())
    , owner_(owner)
{
    setWindowTitle(tr("Input Properties"));
    setObjectName("InputForm");
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl1");
    // Each numeric edit gets the digit filter, and any text change, including one made by code,
    // enables Apply.
    auto edit = [this](const char* object, const char* text) {
        auto* e = new QLineEdit(text);
        e->setObjectName(object);
        InstallDigitFilter(e);
        connect(e, &QLineEdit::textChanged, this, &TInputForm::InputChanged);
        return e;
    };

    auto* general = new QWidget;
    auto* generalLayout = new QVBoxLayout(general);
    auto* options = new QGroupBox(tr("Capture Options"));
    auto* optionsLayout = new QVBoxLayout(options);
    hideOnCapture_ = new QCheckBox(tr("H&ide the program on capture"));
    hideOnCapture_->setObjectName("HideOnCapture");
    beepOnCapture_ = new QCheckBox(tr("&Beep on start capture"));
    beepOnCapture_->setObjectName("BeepOnCapture");
    auto* defaults = new QPushButton(tr("&Defaults"));
    defaults->setObjectName("DefaultsBtn");
    optionsLayout->addWidget(hideOnCapture_);
    optionsLayout->addWidget(beepOnCapture_);
    optionsLayout->addWidget(defaults, 0, Qt::AlignRight);
    auto* refresh = new QGroupBox(tr("Refresh Time"));
    auto* refreshLayout = new QVBoxLayout(refresh);
    auto* repaintLabel = new QLabel(tr("Enter time to wait for desktop &repaint:"));
    repaintTime_ = edit("RepaintTime", "20");
    repaintLabel->setBuddy(repaintTime_);
    auto* repaintRow = new QHBoxLayout;
    repaintRow->addWidget(repaintTime_);
    repaintRow->addWidget(new QLabel(tr("milliseconds (20 recommended)")));
    refreshLayout->addWidget(repaintLabel);
    refreshLayout->addLayout(repaintRow);
    generalLayout->addWidget(options);
    generalLayout->addWidget(refresh);
    generalLayout->addStretch();
    pages->addTab(general, tr("General"));

    auto* timer = new QWidget;
    auto* timerLayout = new QVBoxLayout(timer);
    enableTimer_ = new QCheckBox(tr("Enable Timer-Activated Capture"));
    enableTimer_->setObjectName("EnableTimer");
    label3_ = new QLabel(tr("Automatic timer-activated captures will start immediately after the next capture you "
                            "perform.\r\n\r\nTo stop the timer, press the hotkey again."));
    label3_->setObjectName("Label3");
    label3_->setWordWrap(true);
    // The note stays greyed until the timer box is checked; EnableTimerClick keeps it in step.
    label3_->setEnabled(false);
    auto* frequency = new QGroupBox(tr("Frequency"));
    auto* frequencyLayout = new QVBoxLayout(frequency);
    auto* everyLabel = new QLabel(tr("&Perform capture every:"));
    captureTime_ = edit("CaptureTime", "0");
    everyLabel->setBuddy(captureTime_);
    frequencyLayout->addWidget(everyLabel);
    frequencyLayout->addWidget(captureTime_);
    // The unit order (0 hours, 1 minutes, 2 seconds, 3 milliseconds) is the FrequencyType value
    // that ApplyChanges stores and FormCreate reads.
    const char* unitObjects[4] = { "Hours", "Minutes", "Seconds", "Milliseconds" };
    // QT_TR_NOOP only marks the texts for translation; tr translates them when the buttons are
    // made.
    const char* unitTexts[4]
        = { QT_TR_NOOP("&Hours"), QT_TR_NOOP("&Minutes"), QT_TR_NOOP("&Seconds"), QT_TR_NOOP("Millisec&onds") };
    for (int u = 0; u < 4; ++u) {
        units_[u] = new QRadioButton(tr(unitTexts[u]));
        units_[u]->setObjectName(unitObjects[u]);
        frequencyLayout->addWidget(units_[u]);
        connect(units_[u], &QRadioButton::clicked, this, &TInputForm::InputChanged);
    }
    units_[3]->setChecked(true);
    timerLayout->addWidget(enableTimer_);
    timerLayout->addWidget(label3_);
    timerLayout->addWidget(frequency);
    timerLayout->addStretch();
    pages->addTab(timer, tr("Capture Timer"));

    auto* fixed = new QWidget;
    auto* fixedLayout = new QVBoxLayout(fixed);
    auto* rect = new QGroupBox(tr("Rectangle dimensions (in pixels)"));
    auto* form = new QFormLayout(rect);
    // Index order matters: RegionExit treats fields 0 and 2 as horizontal, and ApplyChanges stores
    // 0 to 3 as width, height, X and Y.
    const char* regionObjects[4] = { "RWidth", "RHeight", "StartingX", "StartingY" };
    const char* regionLabels[4]
        = { QT_TR_NOOP("&Width:"), QT_TR_NOOP("&Height:"), QT_TR_NOOP("Starting X:"), QT_TR_NOOP("Starting Y:") };
    for (int r = 0; r < 4; ++r) {
        region_[r] = edit(regionObjects[r], "0");
        form->addRow(tr(regionLabels[r]), region_[r]);
        QLineEdit* e = region_[r];
        // The edit is captured by value, so each callback checks its own field.
        OnLeave(e, [this, e] { RegionExit(e); });
    }
    fixedLayout->addWidget(rect);
    fixedLayout->addStretch();
    pages->addTab(fixed, tr("Fixed Region"));

    // The monitors as the server lists them: "Current monitor" takes the one
    // under the mouse pointer, "capture --monitor N" the N-th.
    auto* monitorsPage = new QWidget;
    auto* monitorsLayout = new QVBoxLayout(monitorsPage);
    auto* monitorsNote = new QLabel(tr("\"Current monitor\" captures the monitor under the mouse pointer. The command "
                                       "line's capture --monitor N captures monitor N:"));
    monitorsNote->setWordWrap(true);
    monitors_ = new QListWidget;
    monitors_->setAccessibleName(tr("Monitors"));
    monitors_->setObjectName("MonitorList");
    monitorList_ = owner_.Services().screen.Monitors();
    const QPoint centre = owner_.Window().frameGeometry().center();
    // The selected row is the monitor under the window's frame centre, or 0 when the screen lists
    // no monitors.
    const size_t mine = monitorList_.empty() ? 0 : MonitorAt(monitorList_, { centre.x(), centre.y() });
    for (size_t i = 0; i < monitorList_.size(); ++i) {
        const TRect& r = monitorList_[i].rect;
        // A row reads like "1: 1920 x 1080 at 1920, 0", with the monitor's name appended when it
        // has one.
        QString text = tr("%1: %2 x %3 at %4, %5").arg(i).arg(r.Width()).arg(r.Height()).arg(r.Left).arg(r.Top);
        if (!monitorList_[i].name.empty())
            text += QString("  (%1)").arg(QString::fromStdString(monitorList_[i].name));
        // The marker is shown only when there is more than one monitor to tell apart.
        if (i == mine && monitorList_.size() > 1)
            text += tr("  - this window");
        monitors_->addItem(text);
    }
    monitors_->setCurrentRow(int(mine));
    auto* useMonitor = new QPushButton(tr("Use as &fixed region"));
    useMonitor->setObjectName("UseMonitorBtn");
    connect(useMonitor, &QPushButton::clicked, this, &TInputForm::UseMonitorClick);
    monitorsLayout->addWidget(monitorsNote);
    monitorsLayout->addWidget(monitors_, 1);
    monitorsLayout->addWidget(useMonitor, 0, Qt::AlignRight);
    pages->addTab(monitorsPage, tr("Monitors"));
    // The capture time gets "0" when emptied, but no range check.
    OnLeave(captureTime_, {});

    auto [ok, cancel, apply] = LayOutPagesAndButtons(*this, pages);
    applyBtn_ = apply;
    resize(296, 253);

    connect(hideOnCapture_, &QCheckBox::clicked, this, &TInputForm::InputChanged);
    connect(beepOnCapture_, &QCheckBox::clicked, this, &TInputForm::InputChanged);
    // toggled rather than clicked, so the note also follows the setChecked in FormCreate.
    connect(enableTimer_, &QCheckBox::toggled, this, &TInputForm::EnableTimerClick);
    connect(defaults, &QPushButton::clicked, this, &TInputForm::DefaultsBtnClick);
    connect(ok, &QPushButton::clicked, this, &TInputForm::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(applyBtn_, &QPushButton::clicked, this, &TInputForm::ApplyBtnClick);

    FormCreate();
    hideOnCapture_->setFocus();
}

void TInputForm::FormCreate()
{
    const CaptureSettings& s = owner_.Settings();
    const int32_t region[4] = { s.RWidth, s.RHeight, s.StartingX, s.StartingY };
    for (int r = 0; r < 4; ++r)
        region_[r]->setText(QString::number(region[r]));
    hideOnCapture_->setChecked(s.HideOnCapture);
    beepOnCapture_->setChecked(s.BeepOnCapture);
    repaintTime_->setText(QString::number(s.RepaintTime));
    captureTime_->setText(QString::number(s.Frequency));
    enableTimer_->setChecked(s.EnableTimer);
    // Called directly because toggled does not fire when the loaded value equals the current
    // state.
    EnableTimerClick();
    // An auto-exclusive radio button cannot be unchecked while it is checked, so exclusivity is
    // lifted to clear all four and then restored.
    for (QRadioButton* u : units_) {
        u->setAutoExclusive(false);
        u->setChecked(false);
        u->setAutoExclusive(true);
    }
    // Any FrequencyType of 3 or more selects Milliseconds.
    units_[s.FrequencyType < 3 ? s.FrequencyType : 3]->setChecked(true);
    // The setText calls above enabled Apply through textChanged, so it is disabled last, showing
    // the loaded settings as unchanged.
    applyBtn_->setEnabled(false);
}

void TInputForm::InputChanged()
{
    applyBtn_->setEnabled(true);
}

void TInputForm::EnableTimerClick()
{
    label3_->setEnabled(enableTimer_->isChecked());
    InputChanged();
}

// Resets only the two check boxes; the timings and region keep their values.
void TInputForm::DefaultsBtnClick()
{
    hideOnCapture_->setChecked(false);
    beepOnCapture_->setChecked(false);
    InputChanged();
}

void TInputForm::UseMonitorClick()
{
    // No selected row gives -1, which the check rejects along with rows past the end of the list.
    const int row = monitors_->currentRow();
    if (row < 0 || size_t(row) >= monitorList_.size())
        return;
    const TRect& r = monitorList_[size_t(row)].rect;
    const int values[4] = { r.Width(), r.Height(), r.Left, r.Top };
    // The monitor's width, height, left and top go to the region fields in their index order; each
    // setText enables Apply.
    for (int i = 0; i < 4; ++i)
        region_[i]->setText(QString::number(values[i]));
}

void TInputForm::RegionExit(QLineEdit* edit)
{
    const TSize screen = owner_.Services().screen.ScreenSize();
    // Width and Starting X are checked against the screen width, and the others against its
    // height.
    const bool horizontal = edit == region_[0] || edit == region_[2];
    const std::string text = edit->text().toStdString();
    std::optional<std::string> warning;
    if (!WholeNumber(text))
        warning = NotAWholeNumberText(text);
    else
        warning = RangeWarning(text, horizontal ? screen.cx : screen.cy);
    if (!warning)
        return;
    // A whole number out of range is a warning and text that is no number is an error; the focus
    // then returns to the field.
    owner_.Services().messages.Show((WholeNumber(text) ? tr("Warning") : tr("Error")).toStdString(), *warning,
        WholeNumber(text) ? MsgIcon::Warning : MsgIcon::Error);
    edit->setFocus();
}

bool TInputForm::ApplyChanges()
{
    // An empty repaint time is written back as 0 before validation.
    if (repaintTime_->text().isEmpty())
        repaintTime_->setText("0");
    // Checked before anything is written, so a bad field leaves the settings whole.
    QLineEdit* numbers[6] = { region_[0], region_[1], region_[2], region_[3], repaintTime_, captureTime_ };
    int32_t values[6];
    // The first field that is not a whole number is reported and focused, and false tells the
    // caller to keep the dialog open.
    for (int i = 0; i < 6; ++i) {
        const std::string text = numbers[i]->text().toStdString();
        std::optional<int32_t> value = WholeNumber(text);
        if (!value) {
            owner_.Services().messages.Show(tr("Error").toStdString(), NotAWholeNumberText(text), MsgIcon::Error);
            numbers[i]->setFocus();
            return false;
        }
        values[i] = *value;
    }
    CaptureSettings& s = owner_.Settings();
    s.HideOnCapture = hideOnCapture_->isChecked();
    s.BeepOnCapture = beepOnCapture_->isChecked();
    s.RWidth = values[0];
    s.RHeight = values[1];
    s.StartingX = values[2];
    s.StartingY = values[3];
    s.RepaintTime = values[4];
    s.EnableTimer = enableTimer_->isChecked();
    s.Frequency = values[5];
    // The first checked unit wins; with none checked the type is 3, milliseconds.
    s.FrequencyType = units_[0]->isChecked() ? 0 : units_[1]->isChecked() ? 1 : units_[2]->isChecked() ? 2 : 3;
    return true;
}

void TInputForm::ApplyBtnClick()
{
    // Apply is greyed before saving and re-enabled only if validation fails, so a later edit is
    // needed to apply again.
    applyBtn_->setEnabled(false);
    if (!ApplyChanges())
        applyBtn_->setEnabled(true);
}

void TInputForm::OKBtnClick()
{
    // The dialog closes only when every field was valid; otherwise it stays open with the bad
    // field focused.
    if (ApplyChanges())
        accept();
}

} // namespace orv
