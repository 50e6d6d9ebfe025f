// SPDX-License-Identifier: MIT
#include "capture/HKHandler.h"

namespace orv {

TFormHotKeyHandler::TFormHotKeyHandler(IHotKeys& hotKeys, IMessageBoxes& messages)
    : THotKeyComponent(hotKeys, messages, PreviousHotKey, {false, false})
{
}

std::string TFormHotKeyHandler::RegisterRefusedText(const std::string& codeText) const
{
    return "Unable to register " + idString_ + " hotkey " + Quoted(codeText) +
           ".  It may be locked by another application.\r\rTry changing the hotkey or closing all other applications.";
}

std::string TFormHotKeyHandler::ReleaseFailedText(const std::string& codeText) const
{
    return "Unable to unregister " + idString_ + " hotkey " + Quoted(codeText) +
           ".\r\rAnother application may have locked it.  Try closing all other applications.";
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
