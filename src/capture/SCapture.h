// SPDX-License-Identifier: MIT
#pragma once

#include "capture/HotKeyComponent.h"
#include "services/Screen.h"

#include <functional>
#include <thread>

namespace orv {

// Owns the capture hotkey and grabs the desktop or the foreground window
// into its bitmap, between the OnBeforeCapture and OnCapture events.
class TScreenCapture final : public THotKeyComponent {
public:
    struct Services {
        IHotKeys& hotKeys;
        IMessageBoxes& messages;
        IScreen& screen;
        IClipboard& clipboard;
    };
    using TNotifyEvent = std::function<void(TScreenCapture& sender)>;

    explicit TScreenCapture(Services services);

    // One value for the whole class: the code to fall back to after a refusal.
    static inline TShortCut PreviousHotKey = 0;

    bool TimerActivated() const { return timerActivated_; }
    void SetTimerActivated(bool on) { timerActivated_ = on; }
    bool Autocopy() const { return autocopy_; }
    void SetAutocopy(bool on) { autocopy_ = on; }
    bool Desktop() const { return desktop_; }
    void SetDesktop(bool on) { desktop_ = on; }
    TNotifyEvent OnBeforeCapture;
    TNotifyEvent OnCapture;

    // The working image; the owner changes its content freely.
    TBitmap& Bitmap() { return bitmap_; }
    // Where on the screen the last grab's top-left pixel was.
    TPoint GrabOrigin() const { return grabOrigin_; }
    // One grab, from the hotkey or the owner's timer.
    void Capture();
    // Before the first grab, while the program is idle: a working image of
    // the whole screen that the screen has readied for grabs, and, in the
    // bitmaps' pool, the frames the first captures take (the capture
    // window's 24-bit copy, the copy of the last capture). Grabs nothing a
    // capture shows. Asks the screen for the desktop's rectangle: only for
    // screens that answer that without a grab.
    void Prepare();

private:
    std::string RegisterRefusedText(const std::string& codeText) const override;
    std::string ReleaseFailedText(const std::string& codeText) const override;
    void Pressed() override;

    IScreen& screen_;
    IClipboard& clipboard_;
    TBitmap bitmap_;
    TPoint grabOrigin_;
    bool timerActivated_ = false;
    bool autocopy_ = false;
    bool desktop_ = false;
    std::jthread framesReadied_;
};

} // namespace orv
