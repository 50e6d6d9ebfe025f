// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

namespace orv {

class IDialogOwner;

// "Quick Help": three steps, the third naming the capture hotkey at creation.
class TQuickHelpForm final : public QDialog {
    Q_OBJECT
public:
    explicit TQuickHelpForm(IDialogOwner& owner);
};

} // namespace orv
