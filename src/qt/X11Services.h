// SPDX-License-Identifier: MIT
#pragma once

#include "services/ProgramWindows.h"
#include "services/Services.h"
#include "x11/X11Display.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace orv {

// The standard beep: the X bell at the user's volume.
class X11Sound final : public ISound {
public:
    explicit X11Sound(X11Display& display) : display_(display) {}
    void Beep() override;

private:
    X11Display& display_;
};

// The clipboard through Qt. Images go as image/png and image/bmp; at exit Qt
// hands the clipboard to a running clipboard manager.
class QtClipboard final : public IClipboard {
public:
    void SetImage(const TBitmap& image) override;
    void SetText(const std::string& text) override;
    bool HasImage() const override;
    TBitmap GetImage() const override;
};

// The program's windows: the main window and the other top-level widgets.
class QtProgramWindows final : public IProgramWindows {
public:
    void SetMainWindow(QWidget* window) { main_ = window; }

    void HideMainWindow() override;
    void HideApplication() override;
    void ShowApplication() override;
    void ShowMainWindow() override;
    void RestoreApplication() override;
    void BringToFront() override;

private:
    QPointer<QWidget> main_;
    QList<QPointer<QWidget>> hidden_;
};

// True when no part of `window` is on the screen: on X11 the window and the
// window manager's frame around it are both unmapped, so a minimize has
// finished its animation. Always true off X11.
bool WindowOffScreen(QWidget& window);

// Bitmap and QImage conversions for the clipboard: 24 and 32-bit bitmaps
// keep their pixels, other formats go through 24 bits.
QImage ToQImage(const TBitmap& bitmap);
TBitmap FromQImage(const QImage& image);

} // namespace orv
