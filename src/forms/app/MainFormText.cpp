// SPDX-License-Identifier: MIT
// Text recognition in the main window: Image > Copy Text and the "Copy text
// from an area" hotkey.
#include "forms/app/MainForm.h"

namespace orv {

void TMainForm::SetUpTextCopy(std::vector<std::string>& refused)
{
    textCopier_ = new TextCopier(services_.clipboard, services_.messages, services_.notifications, this);
    textHotKey_.OnAction = [this] { Guard([this] { CopyTextFromArea(); }); };
    textHotKey_.SetActive(true);
    textHotKey_.OnRefused = [&refused](const std::string& key) { refused.push_back(key); };
    textHotKey_.SetHotKey(settings_.TextHotKey);
    textHotKey_.OnRefused = nullptr;
}

void TMainForm::CopyText1Click()
{
    TCaptureForm* form = ActiveCaptureForm();
    if (!form)
        return;
    CopyTextOf(form->SelectedImage());
}

void TMainForm::CopyTextOf(const TBitmap& picture)
{
    textCopier_->SetLanguages(settings_.TextLanguages);
    textCopier_->CopyText(picture);
}

void TMainForm::CopyTextFromArea()
{
    std::optional<TBitmap> area = vorScreenCapture_.AreaCapture();
    // Esc on the selection copies nothing.
    if (!area || area->Empty())
        return;
    CopyTextOf(*area);
}

} // namespace orv
