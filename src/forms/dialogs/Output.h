// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace orv {

class IDialogOwner;

// "Output Properties": print options, file format and naming, output and
// catalog folders. Offers to create a missing folder and stays open while a
// folder step fails.
class TOutputForm final : public QDialog {
    Q_OBJECT
public:
    explicit TOutputForm(IDialogOwner& owner);

    void ApplyChanges();
    bool CloseAllowed() const { return closeAllowed_; }

public slots:
    void OutputChanged();
    void FileFormatClick();
    void NameRadioClick();
    void OptionsBtnClick();
    void PrintSetupBtnClick();
    void ApplyBtnClick();
    void OKBtnClick();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    // False when the folder is missing and is not created.
    bool FolderStep(const QLineEdit* folder, const QString& question, const QString& failure);

    IDialogOwner& owner_;
    bool closeAllowed_ = true;
    QCheckBox* beepOnFinish_;
    QCheckBox* showPrintDialog_;
    QListWidget* fileFormat_;
    QPushButton* optionsBtn_;
    QRadioButton* askForName_;
    QRadioButton* fixedName_;
    QRadioButton* autoName_;
    QLabel* label2_;
    QLabel* label3_;
    QLabel* label4_;
    QLabel* label5_;
    QLineEdit* fixedFileName_;
    QLineEdit* prefix_;
    QLineEdit* outputFolder_;
    QLineEdit* catalogFolder_;
    QRadioButton* catalogAutoName_;
    QRadioButton* catalogAskName_;
    QPushButton* applyBtn_;
};

} // namespace orv
