// SPDX-License-Identifier: MIT
#pragma once

#include "capture/HotKeyComponent.h"

#include <functional>
#include <string>

namespace orv {

// A general hotkey that only fires events; the main window uses it to repeat
// the last capture.
class TFormHotKeyHandler final : public THotKeyComponent {
public:
    using TNotifyEvent = std::function<void(TFormHotKeyHandler& sender)>;

    TFormHotKeyHandler(IHotKeys& hotKeys, IMessageBoxes& messages);

    static inline TShortCut PreviousHotKey = 0;

    // The hotkey's name inside its error messages.
    const std::string& IdString() const { return idString_; }
    void SetIdString(std::string id) { idString_ = std::move(id); }
    void SetKeyRegistered(bool registered) { keyRegistered_ = registered; }
    TNotifyEvent OnBeforeAction;
    TNotifyEvent OnAction;
    TNotifyEvent OnAfterAction;

private:
    std::string RegisterRefusedText(const std::string& codeText) const override;
    std::string ReleaseFailedText(const std::string& codeText) const override;
    void Pressed() override;

    std::string idString_;
};

} // namespace orv
