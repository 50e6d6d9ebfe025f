// SPDX-License-Identifier: MIT
#pragma once

#include "capture/HotKeyComponent.h"

#include <functional>

namespace orv {

// The hotkey that opens the snap overlay; a component of its own so that its
// previous code is kept apart from the others'.
class TSnapHotKey final : public THotKeyComponent {
public:
    TSnapHotKey(IHotKeys& hotKeys, IMessageBoxes& messages);

    std::function<void()> OnAction;

private:
    std::string RegisterRefusedText(const std::string& codeText) const override;
    std::string ReleaseFailedText(const std::string& codeText) const override;
    void Pressed() override;

    TShortCut previousHotKey_ = 0;
};

} // namespace orv
