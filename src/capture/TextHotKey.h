// SPDX-License-Identifier: MIT
#pragma once

#include "capture/HotKeyComponent.h"

#include <functional>

namespace orv {

// The "Copy text from an area" hotkey: a press runs OnAction, which selects
// an area and copies its text. Registers nothing while its code has no name
// (the default: no key).
class TTextHotKey final : public THotKeyComponent {
public:
    TTextHotKey(IHotKeys& hotKeys, IMessageBoxes& messages);
    std::function<void()> OnAction;

private:
    std::string RegisterRefusedText(const std::string& codeText) const override;
    std::string ReleaseFailedText(const std::string& codeText) const override;
    void Pressed() override;

    TShortCut previousHotKey_ = 0;
};

} // namespace orv
