// SPDX-License-Identifier: MIT
#include "capture/ActionHotKey.h"
#include "base/Messages.h"

#include <utility>

namespace orv {

// Hands the base a reference to this object's own previousHotKey_. Each action hotkey therefore
// keeps its previous code apart from the others'.
TActionHotKey::TActionHotKey(IHotKeys& hotKeys, IMessageBoxes& messages, std::string name)
    : THotKeyComponent(hotKeys, messages, previousHotKey_, {false, false}), name_(std::move(name))
{
}

std::string TActionHotKey::RegisterRefusedText(const std::string& codeText) const
{
    return Compose(_("Unable to register %1 hotkey %2.  It may be locked by another application.\r\rTry changing the "
                     "hotkey or closing all other applications."),
        { name_, Quoted(codeText) });
}

std::string TActionHotKey::ReleaseFailedText(const std::string& codeText) const
{
    return Compose(_("Unable to unregister %1 hotkey %2.\r\rAnother application may have locked it.  Try closing all "
                     "other applications."),
        { name_, Quoted(codeText) });
}

// A press with no OnAction set does nothing.
void TActionHotKey::Pressed()
{
    if (OnAction)
        OnAction();
}

} // namespace orv
