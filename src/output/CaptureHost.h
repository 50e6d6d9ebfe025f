// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "output/Delivery.h"

#include <string>

namespace orv {

class ResidentImages;

// What a capture window asks of the main window that hosts it.
class ICaptureHost {
public:
    virtual ~ICaptureHost() = default;
    // "&Undo Last Operation" and the tool button Undo2 together.
    virtual void SetUndoEnabled(bool enabled) = 0;
    // Status panel 0 := ImageStatusText(width, height).
    virtual void ShowImageStatus(int width, int height) = 0;
    // Status panel 0 := text.
    virtual void SetStatusText(const std::string& text) = 0;
    // Open capture windows, this one included.
    virtual int CaptureWindowCount() const = 0;
    // WMDisableButtons: the last capture window is closing.
    virtual void DisableButtons() = 0;
    // The application-wide error dialog.
    virtual void ReportError(const std::string& message) = 0;
    // A delivery of this window's image went through (the desktop is told).
    virtual void CaptureDelivered(const DeliveryOutcome& outcome, const TBitmap& image) = 0;
    // The budget the host's capture windows keep their pixels in; none keeps
    // every window's pixels.
    virtual ResidentImages* Residents() { return nullptr; }
    // "Pin to Screen": shows a copy of the image in a pin; hosts without pins ignore it.
    virtual void PinToScreen(const TBitmap& /*image*/) {}
};

// WMAcceptCapture: the preview was accepted; open a capture window holding a
// copy of the pipeline's current image. Returns when that is done.
class ICaptureAcceptor {
public:
    virtual ~ICaptureAcceptor() = default;
    virtual void AcceptCapture() = 0;
};

} // namespace orv
