// SPDX-License-Identifier: MIT
#include "capture/HotKeyComponent.h"
#include "base/Messages.h"

namespace orv {

// Keeps one code registered as a system-wide hotkey on the component's own target. Messages for id
// -1 go to the subclass's Pressed, but only while the component is active. SetHotKey releases the
// current code, stores it in the previous-code reference the subclass supplies, and registers the
// new one. A refusal goes to OnRefused or to a message box and puts the previous code back in
// hotKey_, which SetHotKey then registers again.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

THotKeyComponent::THotKeyComponent(IHotKeys& hotKeys, IMessageBoxes& messages, TShortCut& previousHotKey, Rules rules)
    : target_(hotKeys, [this](int id) { HotKeyMessage(id); }), messages_(messages), previousHotKey_(previousHotKey),
      rules_(rules)
{
}

void THotKeyComponent::ShowError(const std::string& text)
{
    messages_.Show(_("Hotkey Error"), text, MsgIcon::Error, MsgButtons::Ok);
}

void THotKeyComponent::RegisterCurrent()
{
    if (!rules_.registerNameless && HotKeyToText(hotKey_).empty())
        return;
    // The low 13 bits hold the key; the code's Alt, Ctrl and Shift flags become the MOD_ bits the
    // service takes.
    unsigned key = hotKey_ & 0x1FFF;
    unsigned modifiers = 0;
    if (hotKey_ & scAlt)
        modifiers += MOD_ALT;
    if (hotKey_ & scCtrl)
        modifiers += MOD_CONTROL;
    if (hotKey_ & scShift)
        modifiers += MOD_SHIFT;
    keyRegistered_ = true;
    if (!target_.Service().Register(target_.Id(), kHotKeyId, modifiers, key)) {
        keyRegistered_ = false;
        if (OnRefused)
            OnRefused(HotKeyToText(hotKey_));
        else
            ShowError(RegisterRefusedText(HotKeyToText(hotKey_)));
        // Only hotKey_ goes back here; registering the restored code again is left to the caller.
        hotKey_ = previousHotKey_;
    }
}

void THotKeyComponent::Loaded() { RegisterCurrent(); }

void THotKeyComponent::SetHotKey(TShortCut code)
{
    if (!keyRegistered_) {
        if (HotKeyToText(code).empty())
            return;
        hotKey_ = code;
        RegisterCurrent();
        return;
    }
    bool released = target_.Service().Unregister(target_.Id(), kHotKeyId);
    // When namelessReleaseFailureIsError is unset, a failed release of a code with no text is
    // ignored and the change goes ahead.
    if (!released && (rules_.namelessReleaseFailureIsError || !HotKeyToText(hotKey_).empty())) {
        keyRegistered_ = false;
        ShowError(ReleaseFailedText(HotKeyToText(hotKey_)));
        return;
    }
    previousHotKey_ = hotKey_;
    hotKey_ = code;
    RegisterCurrent();
    // Refused: the previous code is back in hotKey_; take it again.
    if (!keyRegistered_)
        RegisterCurrent();
}

void THotKeyComponent::HotKeyMessage(int id)
{
    if (id == kHotKeyId && active_)
        Pressed();
}

} // namespace orv
