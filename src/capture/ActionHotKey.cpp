// SPDX-License-Identifier: MIT
#include "capture/ActionHotKey.h"

#include <utility>

namespace orv {

TActionHotKey::TActionHotKey(IHotKeys& hotKeys, IMessageBoxes& messages, std::string name)
    : THotKeyComponent(hotKeys, messages, previousHotKey_, {false, false}), name_(std::move(name))
{
}

std::string TActionHotKey::RegisterRefusedText(const std::string& codeText) const
{
    return "Unable to register " + name_ + " hotkey " + Quoted(codeText) +
           ".  It may be locked by another application.\r\rTry changing the hotkey or closing all other applications.";
}

std::string TActionHotKey::ReleaseFailedText(const std::string& codeText) const
{
    return "Unable to unregister " + name_ + " hotkey " + Quoted(codeText) +
           ".\r\rAnother application may have locked it.  Try closing all other applications.";
}

void TActionHotKey::Pressed()
{
    if (OnAction)
        OnAction();
}

} // namespace orv
