// SPDX-License-Identifier: MIT
#include "capture/HKHandler.h"
#include "base/Messages.h"

namespace orv {

// Supplies the base hotkey component's message texts, which name the hotkey by its IdString and
// quote the code, and its press, which runs OnBeforeAction, OnAction and OnAfterAction in that
// order and skips any that are unset. Every instance shares the static PreviousHotKey as its
// fall-back code. Codes with no name are neither registered nor reported when their release fails.
TFormHotKeyHandler::TFormHotKeyHandler(IHotKeys& hotKeys, IMessageBoxes& messages)
    : THotKeyComponent(hotKeys, messages, PreviousHotKey, {false, false})
{
}

std::string TFormHotKeyHandler::RegisterRefusedText(const std::string& codeText) const
{
    return Compose(_("Unable to register %1 hotkey %2.  It may be locked by another application.\r\rTry changing the "
                     "hotkey or closing all other applications."),
        { idString_, Quoted(codeText) });
}

std::string TFormHotKeyHandler::ReleaseFailedText(const std::string& codeText) const
{
    return Compose(_("Unable to unregister %1 hotkey %2.\r\rAnother application may have locked it.  Try closing all "
                     "other applications."),
        { idString_, Quoted(codeText) });
}

void TFormHotKeyHandler::Pressed()
{
    if (OnBeforeAction)
        OnBeforeAction(*this);
    if (OnAction)
        OnAction(*this);
    if (OnAfterAction)
        OnAfterAction(*this);
}

} // namespace orv
