// SPDX-License-Identifier: MIT
#pragma once

#include "settings/HotKeys.h"
#include "services/HotKeyService.h"
#include "services/Services.h"

#include <functional>
#include <string>

namespace orv {

// One system-wide hotkey owned by a component, registered on a target of
// its own with the identifier -1. The capture component and the two hotkey
// components of the main window differ only in the rules given to the
// constructor and in their message texts.
class THotKeyComponent {
public:
    static constexpr int kHotKeyId = -1;

    virtual ~THotKeyComponent() = default;
    THotKeyComponent(const THotKeyComponent&) = delete;
    THotKeyComponent& operator=(const THotKeyComponent&) = delete;

    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    bool KeyRegistered() const { return keyRegistered_; }
    TShortCut HotKey() const { return hotKey_; }
    // Releases the current code and registers the new one; on refusal the
    // previous code is registered again.
    void SetHotKey(TShortCut code);
    // The owner has loaded its components: register the current code.
    void Loaded();
    // A hotkey message for this component's target.
    void HotKeyMessage(int id);
    // The desktop's own text for the key, where the desktop chose it; empty otherwise.
    std::string BoundTrigger() { return target_.Service().BoundTrigger(target_.Id(), kHotKeyId); }

    // While set, a refused code goes here with its text instead of to a
    // message box, so that the owner can report several at once.
    std::function<void(const std::string& codeText)> OnRefused;

protected:
    struct Rules {
        // The capture hotkey registers codes without a name too (0 included).
        bool registerNameless;
        // A failed release is an error even when the current code has no name.
        bool namelessReleaseFailureIsError;
    };
    THotKeyComponent(IHotKeys& hotKeys, IMessageBoxes& messages, TShortCut& previousHotKey, Rules rules);

    virtual std::string RegisterRefusedText(const std::string& codeText) const = 0;
    virtual std::string ReleaseFailedText(const std::string& codeText) const = 0;
    // A press while active.
    virtual void Pressed() = 0;

    bool keyRegistered_ = false;

private:
    void RegisterCurrent();
    void ShowError(const std::string& text);

    HotKeyTarget target_;
    IMessageBoxes& messages_;
    TShortCut& previousHotKey_;
    Rules rules_;
    bool active_ = false;
    TShortCut hotKey_ = TextToHotKey("");
};

// "dq" + text + "dq": the code as the messages quote it.
std::string Quoted(const std::string& text);

} // namespace orv
