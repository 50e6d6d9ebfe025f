// SPDX-License-Identifier: MIT
#include "forms/dialogs/Output.h"

#include "forms/dialogs/DialogKit.h"
#include "forms/dialogs/DialogOwner.h"
#include "dialogs/DialogRules.h"
#include "forms/dialogs/JPEGProp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

// Builds the General, Image File and Catalog tabs, connects the controls, loads the settings
// through FormCreate, and opens on the Image File tab with the format list focused.
TOutputForm::TOutputForm(IDialogOwner& owner)
    : QDialog(&owner.Window())
    , owner_(owner)
{
    setWindowTitle(tr("Output Properties"));
    setObjectName("OutputForm");
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl1");

    auto* general = new QWidget;
    auto* generalLayout = new QVBoxLayout(general);
    auto* note = new QLabel(tr("Note:  Be careful when using timer-activated captures and printing the output.  If the "
                               "delay between captures is too small, you may not be able to reach printing the file "
                               "and the next output will contain the printer dialog."));
    note->setWordWrap(true);
    note->setStyleSheet("color: grey");
    auto* capture = new QGroupBox(tr("Capture Options"));
    auto* captureLayout = new QVBoxLayout(capture);
    beepOnFinish_ = new QCheckBox(tr("&Beep on finish capture"));
    beepOnFinish_->setObjectName("BeepOnFinish");
    captureLayout->addWidget(beepOnFinish_);
    auto* printer = new QGroupBox(tr("Printer Options"));
    auto* printerLayout = new QVBoxLayout(printer);
    showPrintDialog_ = new QCheckBox(tr("Always show print &dialog before printing"));
    showPrintDialog_->setObjectName("ShowPrintDialog");
    auto* printSetup = new QPushButton(tr("Printer &Setup"));
    printSetup->setObjectName("PrintSetupBtn");
    printerLayout->addWidget(showPrintDialog_);
    printerLayout->addWidget(printSetup, 0, Qt::AlignLeft);
    generalLayout->addWidget(note);
    generalLayout->addWidget(capture);
    generalLayout->addWidget(printer);
    generalLayout->addStretch();
    pages->addTab(general, tr("General"));

    // A text field with a browse button that opens the folder browser.
    auto folderEdit = [this](const char* object, const QString& caption) {
        const std::string title = caption.toStdString();
        auto* edit = new QLineEdit;
        edit->setObjectName(object);
        edit->setAccessibleName(caption);
        auto* browse = new QToolButton;
        browse->setText("...");
        browse->setAccessibleName(tr("Browse"));
        browse->setAccessibleDescription(caption);
        connect(browse, &QToolButton::clicked, this, [this, edit, title] {
            if (auto folder = owner_.Services().dialogs.SelectFolder(title, edit->text().toStdString()))
                edit->setText(QString::fromStdString(*folder));
        });
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(edit);
        row->addWidget(browse);
        connect(edit, &QLineEdit::textChanged, this, &TOutputForm::OutputChanged);
        return std::pair { edit, row };
    };

    auto* image = new QWidget;
    auto* imageLayout = new QVBoxLayout(image);
    auto* format = new QGroupBox(tr("File Format"));
    auto* formatLayout = new QHBoxLayout(format);
    fileFormat_ = new QListWidget;
    fileFormat_->setAccessibleName(tr("File Format"));
    fileFormat_->setObjectName("FileFormat");
    fileFormat_->addItems({ tr("BMP - Windows Bitmap"), tr("JPG - JPEG Image"), tr("TIFF - Tagged Image Format"),
        tr("PNG - Portable Network Graphics") });
    // All four rows visible, without a scroll bar.
    fileFormat_->setMaximumHeight(4 * fileFormat_->sizeHintForRow(0) + 2 * fileFormat_->frameWidth());
    optionsBtn_ = new QPushButton(tr("&Options"));
    optionsBtn_->setObjectName("OptionsBtn");
    // Stays disabled until FileFormatClick finds the JPG row selected.
    optionsBtn_->setEnabled(false);
    formatLayout->addWidget(fileFormat_);
    formatLayout->addWidget(optionsBtn_, 0, Qt::AlignTop);
    auto* name = new QGroupBox(tr("File Name"));
    auto* nameLayout = new QGridLayout(name);
    askForName_ = new QRadioButton(tr("As&k for file name"));
    askForName_->setObjectName("AskForName");
    askForName_->setChecked(true);
    fixedName_ = new QRadioButton(tr("&Fixed file name"));
    fixedName_->setObjectName("FixedName");
    label2_ = new QLabel(tr("&Name:"));
    label2_->setObjectName("Label2");
    // "GRAB" and "GRAB-" only show until FormCreate loads the stored names.
    fixedFileName_ = new QLineEdit("GRAB");
    fixedFileName_->setObjectName("FixedFileName");
    label2_->setBuddy(fixedFileName_);
    label3_ = new QLabel(".BMP");
    label3_->setObjectName("Label3");
    autoName_ = new QRadioButton(tr("Au&tomatic file name"));
    autoName_->setObjectName("AutoName");
    label4_ = new QLabel(tr("&Prefix:"));
    label4_->setObjectName("Label4");
    prefix_ = new QLineEdit("GRAB-");
    prefix_->setObjectName("Prefix");
    label4_->setBuddy(prefix_);
    label5_ = new QLabel("####.BMP");
    label5_->setObjectName("Label5");
    auto* label6 = new QLabel(tr("O&utput Folder:"));
    auto [outputEdit, outputRow] = folderEdit("OutputFolder", tr("Choose output folder"));
    outputFolder_ = outputEdit;
    label6->setBuddy(outputFolder_);
    nameLayout->addWidget(askForName_, 0, 0, 1, 4);
    nameLayout->addWidget(fixedName_, 1, 0);
    nameLayout->addWidget(label2_, 1, 1);
    nameLayout->addWidget(fixedFileName_, 1, 2);
    nameLayout->addWidget(label3_, 1, 3);
    nameLayout->addWidget(autoName_, 2, 0);
    nameLayout->addWidget(label4_, 2, 1);
    nameLayout->addWidget(prefix_, 2, 2);
    nameLayout->addWidget(label5_, 2, 3);
    nameLayout->addWidget(label6, 3, 0);
    nameLayout->addLayout(outputRow, 3, 1, 1, 3);
    // These stay disabled until NameRadioClick enables the row that goes with the checked radio.
    for (QWidget* w : std::initializer_list<QWidget*> { label2_, fixedFileName_, label3_, label4_, prefix_, label5_ })
        w->setEnabled(false);
    imageLayout->addWidget(format);
    imageLayout->addWidget(name);
    imageLayout->addStretch();
    pages->addTab(image, tr("Image File"));

    auto* catalog = new QWidget;
    auto* catalogLayout = new QVBoxLayout(catalog);
    auto* label7 = new QLabel(tr("&Catalog Folder:"));
    auto [catalogEdit, catalogRow] = folderEdit("CatalogFolder", tr("Choose catalog folder"));
    catalogFolder_ = catalogEdit;
    label7->setBuddy(catalogFolder_);
    auto* naming = new QGroupBox(tr("How to name files added to the catalog"));
    auto* namingLayout = new QVBoxLayout(naming);
    catalogAutoName_ = new QRadioButton(tr("&Automatic file name (IMAGE-xxxx.BMP)"));
    catalogAutoName_->setObjectName("Catalog_AutoName");
    catalogAskName_ = new QRadioButton(tr("As&k for file name"));
    catalogAskName_->setObjectName("Catalog_AskName");
    catalogAskName_->setChecked(true);
    namingLayout->addWidget(catalogAutoName_);
    namingLayout->addWidget(catalogAskName_);
    catalogLayout->addWidget(label7);
    catalogLayout->addLayout(catalogRow);
    catalogLayout->addWidget(naming);
    catalogLayout->addStretch();
    pages->addTab(catalog, tr("Catalog"));

    auto [ok, cancel, apply] = LayOutPagesAndButtons(*this, pages);
    applyBtn_ = apply;
    resize(439, 287);

    for (QCheckBox* c : { beepOnFinish_, showPrintDialog_ })
        connect(c, &QCheckBox::clicked, this, &TOutputForm::OutputChanged);
    for (QRadioButton* r : { catalogAutoName_, catalogAskName_ })
        connect(r, &QRadioButton::clicked, this, &TOutputForm::OutputChanged);
    for (QLineEdit* e : { fixedFileName_, prefix_ })
        connect(e, &QLineEdit::textChanged, this, &TOutputForm::OutputChanged);
    // Name radios go through NameRadioClick, which enables the matching edits and then marks the
    // form changed.
    for (QRadioButton* r : { askForName_, fixedName_, autoName_ })
        connect(r, &QRadioButton::clicked, this, &TOutputForm::NameRadioClick);
    connect(fileFormat_, &QListWidget::currentRowChanged, this, &TOutputForm::FileFormatClick);
    connect(optionsBtn_, &QPushButton::clicked, this, &TOutputForm::OptionsBtnClick);
    connect(printSetup, &QPushButton::clicked, this, &TOutputForm::PrintSetupBtnClick);
    connect(ok, &QPushButton::clicked, this, &TOutputForm::OKBtnClick);
    // Cancel goes to the overridden reject, so it also resets `closeAllowed_`.
    connect(cancel, &QPushButton::clicked, this, &TOutputForm::reject);
    connect(applyBtn_, &QPushButton::clicked, this, &TOutputForm::ApplyBtnClick);

    FormCreate();
    // FormCreate runs before tab 1, Image File, is shown, so the labels already carry the loaded
    // format's extension.
    pages->setCurrentIndex(1);
    fileFormat_->setFocus();
}

void TOutputForm::FormCreate()
{
    const CaptureSettings& s = owner_.Settings();
    {
        // Signals are blocked so FileFormatClick does not run while the other controls still hold
        // their defaults.
        const QSignalBlocker quiet(fileFormat_);
        fileFormat_->setCurrentRow(0);
    }
    beepOnFinish_->setChecked(s.BeepOnFinishCapture);
    showPrintDialog_->setChecked(s.ShowPrintDialog);
    {
        const QSignalBlocker quiet(fileFormat_);
        // List positions are the stored numbers.
        fileFormat_->setCurrentRow(int(s.FileFormat));
    }
    // Called directly because the row change above was silent. The labels update even when the
    // stored row equals the one already selected.
    FileFormatClick();
    // Checking one radio unchecks the other two; with none set the form's choice stays.
    if (s.AskImageName)
        askForName_->setChecked(true);
    if (s.FixedImageName)
        fixedName_->setChecked(true);
    if (s.AutoImageName)
        autoName_->setChecked(true);
    // A checked auto-exclusive radio cannot be unchecked on its own, so exclusivity is switched
    // off briefly to clear the default "ask" choice.
    if (!s.AskImageName && !s.FixedImageName && !s.AutoImageName) {
        askForName_->setAutoExclusive(false);
        askForName_->setChecked(false);
        askForName_->setAutoExclusive(true);
    }
    fixedFileName_->setText(QString::fromStdString(s.FixedName));
    prefix_->setText(QString::fromStdString(s.Prefix));
    outputFolder_->setText(QString::fromStdString(s.OutputFolder));
    catalogFolder_->setText(QString::fromStdString(s.CatalogFolder));
    catalogAutoName_->setChecked(s.AutoCatalogName);
    catalogAskName_->setChecked(s.AskCatalogName);
    // The same clearing for the catalog pair when neither flag is stored.
    if (!s.AutoCatalogName && !s.AskCatalogName) {
        catalogAskName_->setAutoExclusive(false);
        catalogAskName_->setChecked(false);
        catalogAskName_->setAutoExclusive(true);
    }
    // With no name radio checked, the fixed and automatic edits keep the disabled state set in the
    // constructor.
    if (askForName_->isChecked() || fixedName_->isChecked() || autoName_->isChecked())
        NameRadioClick();
    // `setText` and the radio changes above enabled Apply, so loading ends with it disabled.
    applyBtn_->setEnabled(false);
}

void TOutputForm::OutputChanged()
{
    applyBtn_->setEnabled(true);
}

void TOutputForm::FileFormatClick()
{
    // Rows 0 to 3 update the extension labels: row 1 gives "." plus FormatExtension(1) beside the
    // fixed name, and "####." plus the same beside the prefix. A row of -1 updates nothing but
    // still marks a change.
    const int position = fileFormat_->currentRow();
    if (position >= 0 && position <= 3) {
        const QString e = QString::fromStdString(FormatExtension(position));
        label3_->setText("." + e);
        label5_->setText("####." + e);
        catalogAutoName_->setText(tr("&Automatic file name (IMAGE-xxxx.%1)").arg(e));
        // JPEG options apply only to row 1, the JPG entry.
        optionsBtn_->setEnabled(position == 1);
    }
    OutputChanged();
}

void TOutputForm::NameRadioClick()
{
    const bool fixed = fixedName_->isChecked();
    const bool automatic = autoName_->isChecked();
    // Disabled edits take the button-face background and grey text from the style.
    for (QWidget* w : std::initializer_list<QWidget*> { label2_, fixedFileName_, label3_ })
        w->setEnabled(fixed);
    for (QWidget* w : std::initializer_list<QWidget*> { label4_, prefix_, label5_ })
        w->setEnabled(automatic);
    OutputChanged();
}

void TOutputForm::OptionsBtnClick()
{
    // The JPEG dialog opens only while the JPG row is selected.
    if (fileFormat_->currentRow() != 1)
        return;
    // The JPEG dialog writes the settings itself on its own OK, without waiting for this form's
    // Apply and without enabling it.
    TJPEGForm dialog(owner_.Settings(), this);
    dialog.exec();
}

void TOutputForm::PrintSetupBtnClick()
{
    owner_.Services().printer.ExecuteSetupDialog();
}

// Returns true for an empty path or an existing folder. Otherwise the user is asked: No and Cancel
// both return false, Yes creates the folder at once, and a failed creation shows an error and
// returns false.
bool TOutputForm::FolderStep(const QLineEdit* folder, const QString& question, const QString& failure)
{
    const std::string path = folder->text().toStdString();
    if (path.empty() || FolderExists(path))
        return true;
    IMessageBoxes& messages = owner_.Services().messages;
    if (messages.Show(
            tr("Create Folder").toStdString(), question.toStdString(), MsgIcon::Question, MsgButtons::YesNoCancel)
        != MsgResult::Yes)
        return false;
    if (CreateFolderPath(path))
        return true;
    messages.Show(tr("Error").toStdString(), failure.toStdString(), MsgIcon::Error);
    return false;
}

void TOutputForm::ApplyChanges()
{
    // Starts as allowed and is cleared only when a folder step fails, so OK and Apply can tell
    // whether anything was written.
    closeAllowed_ = true;
    // The `||` means the catalog folder is checked only after the output folder passes. If either
    // fails, no setting is written.
    if (!FolderStep(outputFolder_, tr("Output folder does not exists.\r\rWould you like to create it now?"),
            tr("Unable to create output folder."))
        || !FolderStep(catalogFolder_, tr("Catalog folder does not exists.\r\rWould you like to create it now?"),
            tr("Unable to create catalog folder."))) {
        closeAllowed_ = false;
        return;
    }
    CaptureSettings& s = owner_.Settings();
    s.BeepOnFinishCapture = beepOnFinish_->isChecked();
    s.ShowPrintDialog = showPrintDialog_->isChecked();
    const int position = fileFormat_->currentRow();
    // A row outside 0..3, such as -1 with nothing selected, stores BMP.
    s.FileFormat = position >= 0 && position <= 3 ? ImageFileFormat(position) : ImageFileFormat::BMP;
    s.AskImageName = askForName_->isChecked();
    s.FixedImageName = fixedName_->isChecked();
    s.FixedName = fixedFileName_->text().toStdString();
    s.AutoImageName = autoName_->isChecked();
    s.Prefix = prefix_->text().toStdString();
    s.OutputFolder = outputFolder_->text().toStdString();
    s.CatalogFolder = catalogFolder_->text().toStdString();
    s.AutoCatalogName = catalogAutoName_->isChecked();
    s.AskCatalogName = catalogAskName_->isChecked();
}

void TOutputForm::ApplyBtnClick()
{
    ApplyChanges();
    // A refused folder leaves Apply enabled, so the changes can be applied again.
    if (closeAllowed_)
        applyBtn_->setEnabled(false);
}

void TOutputForm::OKBtnClick()
{
    ApplyChanges();
    if (closeAllowed_)
        accept();
}

// Used as Cancel's slot and as QDialog's own Esc handling, so both clear the block that a failed
// apply set.
void TOutputForm::reject()
{
    // Cancel and Esc always close, applying nothing.
    closeAllowed_ = true;
    QDialog::reject();
}

void TOutputForm::closeEvent(QCloseEvent* event)
{
    // While a failed ApplyChanges has left `closeAllowed_` false, a close request is ignored until
    // an apply succeeds or Cancel or Esc resets it.
    if (!closeAllowed_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace orv
