// SPDX-License-Identifier: MIT
#include "capture/SCapture.h"
#include "base/Messages.h"

#include <algorithm>
#include <new>

namespace orv {

TScreenCapture::TScreenCapture(Services s)
    : THotKeyComponent(s.hotKeys, s.messages, PreviousHotKey, {true, true}), screen_(s.screen),
      clipboard_(s.clipboard), bitmap_(0, 0, s.screen.DisplayFormat())
{
}

std::string TScreenCapture::RegisterRefusedText(const std::string& codeText) const
{
    return Compose(_("Unable to register capture hotkey %1.  It may be locked by another application.\r\rTry changing "
                     "the hotkey or closing all other applications."),
        { Quoted(codeText) });
}

std::string TScreenCapture::ReleaseFailedText(const std::string& codeText) const
{
    return Compose(_("Unable to unregister capture hotkey %1.\r\rAnother application may have locked it.  Try closing "
                     "all other applications."),
        { Quoted(codeText) });
}

void TScreenCapture::Pressed()
{
    // A press during timed captures ends them: the owner's timer sees the flag.
    if (timerActivated_) {
        timerActivated_ = false;
        return;
    }
    Capture();
}

void TScreenCapture::Capture()
{
    if (OnBeforeCapture)
        OnBeforeCapture(*this);
    WindowHandle source = desktop_ ? screen_.DesktopWindow() : screen_.ForegroundWindow();
    TRect r = screen_.WindowRect(source);
    grabOrigin_ = {r.Left, r.Top};
    // Same size: keep the frame, the copy overwrites all of it. A fresh frame
    // costs more in first-touch page faults than the grab itself.
    int w = std::max(r.Width(), 0), h = std::max(r.Height(), 0);
    if (w != bitmap_.Width() || h != bitmap_.Height())
        bitmap_.SetSize(w, h);
    if (!bitmap_.Empty())
        screen_.CopyRect(r.Left, r.Top, bitmap_);
    if (autocopy_)
        clipboard_.SetImage(bitmap_);
    if (OnCapture)
        OnCapture(*this);
}

void TScreenCapture::Prepare()
{
    if (!bitmap_.Empty())
        return;
    TRect r = screen_.WindowRect(screen_.DesktopWindow());
    const int w = std::max(r.Width(), 0), h = std::max(r.Height(), 0);
    if (w == 0 || h == 0)
        return;
    bitmap_.SetSize(w, h);
    screen_.PrepareGrab(bitmap_);
    // Freed at once, both wait in the pool with their pages faulted in; on
    // another core, as nothing here touches the display.
    framesReadied_ = std::jthread([w, h, format = bitmap_.Format()] {
        try {
            TBitmap windowFrame(w, h, PixelFormat::pf24bit);
            TBitmap lastFrame(w, h, format);
        } catch (const std::bad_alloc&) {
            // The captures make their frames themselves.
        }
    });
}

} // namespace orv
