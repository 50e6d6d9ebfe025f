// SPDX-License-Identifier: MIT
#pragma once

#include "capture/HotKeyComponent.h"

#include <functional>
#include <string>

namespace orv {

// A hotkey that runs one command (the snap overlay, copying text); a component
// of its own so that its previous code is kept apart from the others'.
class TActionHotKey : public THotKeyComponent {
public:
    // `name` completes its messages: "Unable to register <name> hotkey ...".
    TActionHotKey(IHotKeys& hotKeys, IMessageBoxes& messages, std::string name);

    std::function<void()> OnAction;

private:
    std::string RegisterRefusedText(const std::string& codeText) const override;
    std::string ReleaseFailedText(const std::string& codeText) const override;
    void Pressed() override;

    std::string name_;
    TShortCut previousHotKey_ = 0;
};

class TSnapHotKey final : public TActionHotKey {
public:
    TSnapHotKey(IHotKeys& hotKeys, IMessageBoxes& messages) : TActionHotKey(hotKeys, messages, "snap and annotate") {}
};

class TTextHotKey final : public TActionHotKey {
public:
    TTextHotKey(IHotKeys& hotKeys, IMessageBoxes& messages) : TActionHotKey(hotKeys, messages, "copy text") {}
};

// Starts a recording with the last choices, and stops it the next time.
class TRecordHotKey final : public TActionHotKey {
public:
    TRecordHotKey(IHotKeys& hotKeys, IMessageBoxes& messages) : TActionHotKey(hotKeys, messages, "recording") {}
};

} // namespace orv
