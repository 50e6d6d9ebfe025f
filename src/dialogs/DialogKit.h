// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QLineEdit;
class QWidget;

namespace orv {

// Lets only digits and backspace through from the keyboard into a numeric edit.
void InstallDigitFilter(QLineEdit* edit);
// Makes an emptied edit read "0" when it loses the focus, then calls `after`.
void OnLeave(QLineEdit* edit, std::function<void()> after);
// Draws the radio buttons under `root` with a red check mark.
void UseRedCheckMarks(QWidget* root);

} // namespace orv
