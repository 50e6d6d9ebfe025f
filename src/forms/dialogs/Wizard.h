// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace orv {

class IDialogOwner;

// "Capture Wizard": five pages that pick an input and an output for the main
// window's menus and show the capture hotkey.
class TWizardForm final : public QDialog {
    Q_OBJECT
public:
    explicit TWizardForm(IDialogOwner& owner);

    int Page() const;

public slots:
    void NextBtnClick();
    void BackBtnClick();
    void ChgHotkeyBtnClick();
    void MoreInfoBtnClick(int which);

private:
    void ShowHotKey();
    void Finish();

    IDialogOwner& owner_;
    QStackedWidget* notebook_;
    QPushButton* backBtn_;
    QPushButton* nextBtn_;
    QLabel* lblHotKey_;
    QRadioButton* screen1_;
    QRadioButton* activeWindow1_;
    QRadioButton* region1_;
    QRadioButton* printer1_;
    QRadioButton* graphicsFile1_;
    QRadioButton* clipboard1_;
    QRadioButton* catalogFolder1_;
};

} // namespace orv
