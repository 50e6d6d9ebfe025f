// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv {

// Drops typed printable characters other than digits from a numeric edit;
// navigation, editing and shortcut keys pass.
void InstallDigitFilter(QLineEdit* edit);
// Makes an emptied edit read "0" when it loses the focus, then calls `after`.
void OnLeave(QLineEdit* edit, std::function<void()> after);
// The preference dialogs' frame: the pages above a row of OK (the default),
// Cancel and Apply (disabled until something changes).
struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* apply;
};
DialogButtons LayOutPagesAndButtons(QDialog& dialog, QWidget* pages);

// Draws the radio buttons under `root` with a red check mark.
void UseRedCheckMarks(QWidget* root);

} // namespace orv
