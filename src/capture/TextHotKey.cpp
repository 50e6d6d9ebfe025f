// SPDX-License-Identifier: MIT
#include "capture/TextHotKey.h"

namespace orv {

// Supplies the copy-text hotkey's texts for a refused registration and a failed release, with the
// code quoted, and a press that runs OnAction when it is set. Its own previousHotKey_ member is
// the fall-back code given to the base. Codes with no name are neither registered nor reported on
// a failed release.
TTextHotKey::TTextHotKey(IHotKeys& hotKeys, IMessageBoxes& messages)
    : THotKeyComponent(hotKeys, messages, previousHotKey_, {false, false})
{
}

std::string TTextHotKey::RegisterRefusedText(const std::string& codeText) const
{
    return "Unable to register copy text hotkey " + Quoted(codeText) +
           ".  It may be locked by another application.\r\rTry changing the hotkey or closing all other applications.";
}

std::string TTextHotKey::ReleaseFailedText(const std::string& codeText) const
{
    return "Unable to unregister copy text hotkey " + Quoted(codeText) +
           ".\r\rAnother application may have locked it.  Try closing all other applications.";
}

void TTextHotKey::Pressed()
{
    if (OnAction)
        OnAction();
}

} // namespace orv
