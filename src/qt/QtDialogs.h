// SPDX-License-Identifier: MIT
#pragma once

#include "services/Services.h"

#include <QStringList>

namespace orv {

// Message boxes as QMessageBox, each "\r" shown as a line break.
class QtMessageBoxes final : public IMessageBoxes {
public:
    MsgResult Show(const std::string& caption, const std::string& text, MsgIcon icon, MsgButtons buttons) override;
};

// The open, save and folder dialogs as QFileDialog.
class QtFileDialogs final : public IFileDialogs {
public:
    std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) override;
    std::vector<std::string> OpenFiles(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> SelectFolder(const std::string& title, const std::string& initialDir) override;
};

// "Description|*.a;*.b|..." as Qt name filters "Description (*.a *.b)". A
// description whose own brackets already list the patterns is kept as it
// is; an entry without patterns lists every file.
QStringList QtNameFilters(const std::string& windowsFilter);

} // namespace orv
