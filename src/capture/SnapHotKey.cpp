// SPDX-License-Identifier: MIT
#include "capture/SnapHotKey.h"

namespace orv {

// Supplies the snap-and-annotate hotkey's texts for a refused registration and a failed release,
// with the code quoted, and a press that runs OnAction when it is set. Its own previousHotKey_
// member is the fall-back code handed to the base. Codes with no name are neither registered nor
// reported when their release fails.
TSnapHotKey::TSnapHotKey(IHotKeys& hotKeys, IMessageBoxes& messages)
    : THotKeyComponent(hotKeys, messages, previousHotKey_, {false, false})
{
}

std::string TSnapHotKey::RegisterRefusedText(const std::string& codeText) const
{
    return "Unable to register snap and annotate hotkey " + Quoted(codeText) +
           ".  It may be locked by another application.\r\rTry changing the hotkey or closing all other applications.";
}

std::string TSnapHotKey::ReleaseFailedText(const std::string& codeText) const
{
    return "Unable to unregister snap and annotate hotkey " + Quoted(codeText) +
           ".\r\rAnother application may have locked it.  Try closing all other applications.";
}

void TSnapHotKey::Pressed()
{
    if (OnAction)
        OnAction();
}

} // namespace orv
