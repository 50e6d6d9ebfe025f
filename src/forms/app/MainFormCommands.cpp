// SPDX-License-Identifier: MIT
#include "forms/app/MainForm.h"

#include "base/Product.h"
#include "base/UserFolders.h"
#include "editing/Resample.h"
#include "formats/Picture.h"
#include "output/Naming.h"
#include "forms/dialogs/Input.h"
#include "forms/dialogs/Options.h"
#include "forms/dialogs/Output.h"
#include "forms/dialogs/QHelp.h"
#include "forms/dialogs/Wizard.h"
#include "forms/editing/EffectForm.h"
#include "forms/editing/GraphicsResourceForm.h"
#include "forms/editing/ResizeForm.h"
#include "forms/editing/TextEffectForm.h"
#include "qt/DesktopOpen.h"
#include "qt/Icons.h"
#include "qt/QtImage.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QVBoxLayout>

#include <filesystem>

namespace orv {

// The editing protocol: the old image becomes the undo copy, the result the
// image, and the window is marked modified.
void TMainForm::ApplyEdit(TCaptureForm& form, TBitmap result)
{
    // The undo copy is created on a window's first edit and reused after that, so one step back is
    // kept: each edit overwrites the copy left by the previous one.
    if (!form.UndoBitmap())
        form.UndoBitmap() = std::make_unique<TBitmap>();
    *form.UndoBitmap() = std::move(form.Image());
    // The old image must be moved out to the undo copy before the result is moved in; in the other
    // order the undo copy would end up holding the result.
    form.Image() = std::move(result);
    // ImageChanged runs after both moves, so the window redraws from the final image and not from
    // a moved-from one.
    form.ImageChanged();
    form.SetModified(true);
    SetUndoEnabled(true);
    // The status bar shows the new size, for example 800 and 600 after a resize to those numbers.
    ShowImageStatus(form.Image().Width(), form.Image().Height());
}

void TMainForm::EffectClick(int kind)
{
    // Effects act only on the active capture window, and with none open the command does nothing.
    TCaptureForm* form = ActiveCaptureForm();
    if (!form)
        return;
    // The dialog works on ShownImage. Its Preview becomes the new image only when the dialog
    // reports Applied, and closing it any other way leaves the window untouched.
    Guard([&] {
        // The kind is passed to the effect dialog unchanged, so this one handler serves every
        // effect command.
        TEffectForm dialog(form->ShownImage(), kind, services_.settingsPath, this);
        dialog.exec();
        if (dialog.Applied())
            ApplyEdit(*form, dialog.Preview());
    });
}

void TMainForm::InsertTextClick()
{
    TCaptureForm* form = ActiveCaptureForm();
    if (!form)
        return;
    Guard([&] {
        // The text dialog follows the same protocol as EffectClick: nothing changes unless it
        // reports Applied, and then the Preview goes through ApplyEdit.
        TTextEffectForm dialog(form->ShownImage(), services_.settingsPath, this);
        dialog.exec();
        if (dialog.Applied())
            ApplyEdit(*form, dialog.Preview());
    });
}

void TMainForm::InsertImage1Click()
{
    TCaptureForm* form = ActiveCaptureForm();
    if (!form)
        return;
    Guard([&] {
        // The graphics resource window is also given the clipboard service, so it can take its
        // picture from there.
        TfmGraphicsResource window(form->ShownImage(), &services_.clipboard, this);
        window.exec();
        // Size and pixel format changes go into the capture as they are.
        if (window.Applied())
            ApplyEdit(*form, window.Result());
    });
}

void TMainForm::OpenImage1Click()
{
    Guard([this] {
        FileDialogRequest request;
        request.title = tr("Open Image").toStdString();
        request.filter = OpenPictureFilter();
        // DialogFolder is given the remembered open folder, then the output folder, then the
        // delivery default, in that order.
        request.initialDir = DialogFolder(settings_.OpenDialogFolder, settings_.OutputFolder, delivery_.defaultFolder);
        std::optional<FileDialogResult> chosen = services_.dialogs.OpenFile(request);
        if (!chosen)
            return;
        // The folder is remembered as soon as a file is chosen, before the picture is loaded, so
        // it is kept even when the load goes wrong.
        RememberFolder(settings_.OpenDialogFolder, chosen->fileName);
        // Opened pictures share the Untitled numbering with captures, each taking the pipeline's
        // next number.
        std::string title = tr("Untitled%1").arg(pipeline_.NextCaptureNumber()).toStdString();
        auto* form = new TCaptureForm(*this, settings_, services_.messages, delivery_, title);
        QMdiSubWindow* sub = mdi_->addSubWindow(form);
        // WA_DeleteOnClose makes closing the sub-window destroy the form along with it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        // A file the reader rejects leaves the new window open and empty.
        TBitmap image = LoadPicture(chosen->fileName);
        // Every loaded picture is converted to 24 bits a pixel, whatever format the file held.
        image.SetPixelFormat(PixelFormat::pf24bit);
        form->Image() = std::move(image);
        form->ImageChanged();
        // The sub-window is fitted only after the image is set, so it takes the loaded picture's
        // size.
        FitToPicture(*sub);
        ShowImageStatus(form->Image().Width(), form->Image().Height());
        // Image and effect commands are enabled now that a window with a picture exists.
        EnableImageCommands();
        EnableEffectCommands();
    });
}

void TMainForm::SaveBtn2Click()
{
    // The output kind checked in the main window goes to the active window's save. With no active
    // window nothing happens.
    if (TCaptureForm* form = ActiveCaptureForm())
        Guard([&] { form->WMSavePicture(CheckedOutputKind(*this)); });
}

void TMainForm::HotKeyIsActive1Click()
{
    // The menu item's check state is copied to the toolbar button and to the screen capture's
    // active flag, so all three agree.
    hotKeyBtn_->setChecked(hotKeyIsActive1_->isChecked());
    screenCapture_.SetActive(hotKeyIsActive1_->isChecked());
    ShowHint();
}

void TMainForm::CaptureNowClick()
{
    // The hotkey's road: its toggle and every capture setting apply.
    if (!hotKeyBtn_->isChecked()) {
        ShowHint();
        return;
    }
    screenCapture_.Capture();
}

// The toolbar button follows the menu item's check state.
void TMainForm::PreviewWindow1Click() { previewBtn_->setChecked(previewWindow1_->isChecked()); }

void TMainForm::Undo1Click()
{
    TCaptureForm* form = ActiveCaptureForm();
    // Undo needs a window and an undo copy. A window that was never edited has no undo copy.
    if (!form || !form->UndoBitmap())
        return;
    // Image and UndoBitmap change places, so a second Undo redoes.
    std::swap(form->Image(), *form->UndoBitmap());
    form->ImageChanged();
    // The swap counts as a change, so the window is marked modified even when the swap returns it
    // to a saved image.
    form->SetModified(true);
    ShowImageStatus(form->Image().Width(), form->Image().Height());
}

void TMainForm::Resize1Click()
{
    TCaptureForm* form = ActiveCaptureForm();
    if (!form)
        return;
    Guard([&] {
        // The resize dialog starts from the shown image's width and height.
        TResizeForm dialog(form->ShownImage().Width(), form->ShownImage().Height(), services_.settingsPath, this);
        dialog.exec();
        // A cancelled dialog leaves the image as it is.
        if (!dialog.Accepted())
            return;
        const ResizeModel& m = dialog.Model();
        TBitmap resized;
        // The resample reads form->Image() into a fresh bitmap, which ApplyEdit then installs and
        // keeps the old one for undo.
        ResampleBitmap(m.Width(), m.Height(), m.Filter(), resized, form->Image(), float(m.Radius()));
        ApplyEdit(*form, std::move(resized));
    });
}

void TMainForm::HelpContents1Click()
{
    std::error_code ec;
    // The program's folder comes from the /proc/self/exe link. If reading the link fails, ec is
    // set and the path is empty, so dir is empty too.
    const std::string dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    const std::string pdf = HelpFilePath(dir, product::kHelpFile);
    // ChooseManual picks between the PDF and the HTML manual. An empty result means neither can be
    // used, and the error message names the PDF.
    const std::string path = ChooseManual(pdf, HelpFilePath(dir, product::kHelpHtmlFile), services_.launcher);
    if (path.empty()) {
        services_.messages.Show(tr("Help Contents").toStdString(),
            tr("The manual \"%1\" is missing.").arg(QString::fromStdString(pdf)).toStdString(), MsgIcon::Error);
        return;
    }
    // xdg-open reports through its exit status when no program opens the file.
    OpenWithDesktop(path, this, [this, path] {
        services_.messages.Show(tr("Help Contents").toStdString(),
            tr("No program to open the manual was found.\r\rThe manual is the file\r%1"
               "\r\rInstall a PDF viewer or a web browser, or open the file with one you have.")
                .arg(QString::fromStdString(path))
                .toStdString(),
            MsgIcon::Information);
    });
}

void TMainForm::OpenUrl(const QString& caption, const QString& url)
{
    // Both the caption and the URL are captured by value, so the failure message can be built
    // after this function has returned.
    OpenWithDesktop(url.toStdString(), this, [this, caption, url] {
        services_.messages.Show(caption.toStdString(),
            tr("No web browser was found to open\r%1"
               "\r\rInstall a web browser, or open the address in one you have.")
                .arg(url)
                .toStdString(),
            MsgIcon::Information);
    });
}

void TMainForm::HomePageClick()
{
    // The home page and the support page share OpenUrl and differ only in caption and address.
    OpenUrl(tr("Home Page"), product::kHomePage);
}

void TMainForm::SupportPageClick()
{
    OpenUrl(tr("Help"), product::kSupportPage);
}

void TMainForm::About1Click()
{
    // The dialog lives on the stack. The widgets parented to it are deleted with it when exec
    // returns and the function ends.
    QDialog about(this);
    about.setWindowTitle(product::kTitle);
    auto* layout = new QVBoxLayout(&about);
    auto* picture = new QLabel(&about);
    // The program icon is drawn at 64 by 64 pixels above the title and the version.
    picture->setPixmap(ProgramIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto* name = new QLabel(QString("<b>%1</b>").arg(product::kTitle), &about);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto* version = new QLabel(product::kVersionText, &about);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    about.exec();
}

void TMainForm::InputProperties1Click()
{
    Guard([this] {
        // The input dialog is given the main form itself and works on its settings.
        TInputForm dialog(*this);
        dialog.exec();
    });
    // Whatever closed the dialog, the hint and the timer follow the settings.
    ShowHint();
    StartTimedCapture(settings_, *this, services_.sound);
}

void TMainForm::OutputProperties1Click()
{
    // The output, options, wizard and quick help dialogs each get the main form and run modally
    // inside Guard.
    Guard([this] {
        TOutputForm dialog(*this);
        dialog.exec();
    });
}

void TMainForm::ProgramPreferences1Click()
{
    Guard([this] {
        TOptionsForm dialog(*this);
        dialog.exec();
    });
}

void TMainForm::WizardBtnClick()
{
    Guard([this] {
        TWizardForm dialog(*this);
        dialog.exec();
    });
}

void TMainForm::QuickHelp1Click()
{
    Guard([this] {
        TQuickHelpForm dialog(*this);
        dialog.exec();
    });
}

} // namespace orv
