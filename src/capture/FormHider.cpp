// SPDX-License-Identifier: MIT
#include "capture/FormHider.h"
#include "base/Messages.h"

namespace orv {

// The base gets the class-wide static PreviousHotKey, so every TFormHider shares one previous
// code.
TFormHider::TFormHider(IHotKeys& hotKeys, IMessageBoxes& messages, IProgramWindows& windows)
    : THotKeyComponent(hotKeys, messages, PreviousHotKey, {false, false}), windows_(windows)
{
}

std::string TFormHider::RegisterRefusedText(const std::string& codeText) const
{
    return Compose(_("Unable to register hide/unhide hotkey %1.  It may be locked by another application.\r\rTry "
                     "changing the hotkey or closing all other applications."),
        { Quoted(codeText) });
}

std::string TFormHider::ReleaseFailedText(const std::string& codeText) const
{
    return Compose(_("Unable to unregister hide/unhide hotkey %1.\r\rAnother application may have locked it.  Try "
                     "closing all other applications."),
        { Quoted(codeText) });
}

// OnBeforeAction sees the old hidden state and OnAfterAction sees the new one.
void TFormHider::Pressed()
{
    if (OnBeforeAction)
        OnBeforeAction(*this);
    formIsHidden_ = !formIsHidden_;
    // Hiding takes down the main window before the application. Showing brings back the
    // application, then the window, then restores and raises it.
    if (formIsHidden_) {
        windows_.HideMainWindow();
        windows_.HideApplication();
    } else {
        windows_.ShowApplication();
        windows_.ShowMainWindow();
        windows_.RestoreApplication();
        windows_.BringToFront();
    }
    if (OnAfterAction)
        OnAfterAction(*this);
}

} // namespace orv
