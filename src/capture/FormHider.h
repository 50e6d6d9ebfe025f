// SPDX-License-Identifier: MIT
#pragma once

#include "capture/HotKeyComponent.h"
#include "services/ProgramWindows.h"

#include <functional>

namespace orv {

// The hide/unhide hotkey: each press hides the whole program or shows it again.
class TFormHider final : public THotKeyComponent {
public:
    using TNotifyEvent = std::function<void(TFormHider& sender)>;

    TFormHider(IHotKeys& hotKeys, IMessageBoxes& messages, IProgramWindows& windows);

    static inline TShortCut PreviousHotKey = 0;

    // Toggled only by this component's own action.
    bool FormIsHidden() const { return formIsHidden_; }
    void SetFormIsHidden(bool hidden) { formIsHidden_ = hidden; }
    TNotifyEvent OnBeforeAction;
    TNotifyEvent OnAfterAction;

private:
    std::string RegisterRefusedText(const std::string& codeText) const override;
    std::string ReleaseFailedText(const std::string& codeText) const override;
    void Pressed() override;

    IProgramWindows& windows_;
    bool formIsHidden_ = false;
};

} // namespace orv
