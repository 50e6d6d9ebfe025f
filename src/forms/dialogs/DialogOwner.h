// SPDX-License-Identifier: MIT
#pragma once

#include "capture/FormHider.h"
#include "capture/HKHandler.h"
#include "capture/SCapture.h"
#include "capture/ActionHotKey.h"
#include "services/AppServices.h"
#include "settings/Settings.h"

#include <QString>

class QAction;
class QWidget;

namespace orv {

// What the preference dialogs reach in the window that opens them: the
// settings, the services, the three hotkey components and a few commands.
class IDialogOwner {
public:
    virtual ~IDialogOwner() = default;
    // The dialogs' parent window.
    virtual QWidget& Window() = 0;
    virtual CaptureSettings& Settings() = 0;
    virtual AppServices& Services() = 0;
    virtual TScreenCapture& ScreenCapture() = 0;
    virtual TFormHider& FormHider() = 0;
    virtual TFormHotKeyHandler& FormHotKeyHandler() = 0;
    // The snap overlay's hotkey; none where the owner has no overlay.
    virtual TSnapHotKey* SnapHotKey() { return nullptr; }
    // The "Copy text from an area" hotkey; none where the owner has no text recognition.
    virtual TTextHotKey* TextHotKey() { return nullptr; }
    // The recording hotkey; none where the owner does not record.
    virtual TRecordHotKey* RecordHotKey() { return nullptr; }
    virtual QAction* Action(const QString& objectName) const = 0;
    virtual void SetOutputChecked(OutputKind kind, bool checked) = 0;
    virtual void SetTrayIconVisible(bool visible) = 0;
    virtual void ShowHint(const QString& hint = {}) = 0;
};

} // namespace orv
