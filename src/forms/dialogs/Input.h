// SPDX-License-Identifier: MIT
#pragma once

#include "services/Screen.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace orv {

class IDialogOwner;

// "Input Properties": capture options, repaint wait, timer and fixed region.
class TInputForm final : public QDialog {
    Q_OBJECT
public:
    explicit TInputForm(IDialogOwner& owner);

    // Writes the controls into the settings. Every number is checked first:
    // a field without a whole number is reported, focused, and nothing is
    // written. False in that case.
    bool ApplyChanges();

public slots:
    void InputChanged();
    void EnableTimerClick();
    void DefaultsBtnClick();
    void ApplyBtnClick();
    void OKBtnClick();
    // The range check on leaving a fixed-region edit.
    void RegionExit(QLineEdit* edit);
    // Fills the fixed region with the monitor chosen on the Monitors page.
    void UseMonitorClick();

private:
    void FormCreate();

    IDialogOwner& owner_;
    QCheckBox* hideOnCapture_;
    QCheckBox* beepOnCapture_;
    QLineEdit* repaintTime_;
    QCheckBox* enableTimer_;
    QLabel* label3_;
    QLineEdit* captureTime_;
    QRadioButton* units_[4]; // Hours, Minutes, Seconds, Milliseconds
    QLineEdit* region_[4]; // RWidth, RHeight, StartingX, StartingY
    QPushButton* applyBtn_;
    QListWidget* monitors_;
    std::vector<MonitorInfo> monitorList_;
};

} // namespace orv
