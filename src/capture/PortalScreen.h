// SPDX-License-Identifier: MIT
#pragma once

#include "services/Screen.h"
#include "services/ScreenshotPortal.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace orv {

// The screen of a Wayland session, read through the screenshot portal. The
// portal only gives whole screenshots, so every grab takes one and cuts the
// rectangle from it. Windows cannot be named: the active window is the one
// the user picks in the desktop's interactive mode, where it offers one.
class PortalScreen final : public IScreen {
public:
    explicit PortalScreen(IScreenshotPortal& portal) : portal_(portal) {}

    // A request that delivers nothing (cancelled, refused, no portal) calls
    // this once with the reason and the grab's target is emptied; without
    // it, the reason is thrown as an Error.
    std::function<void(const std::string& message)> onFailure;

    TSize ScreenSize() override;
    PixelFormat DisplayFormat() override { return PixelFormat::pf24bit; }
    WindowHandle DesktopWindow() override { return kDesktop; }
    // The user's pick through the desktop; none (0) when cancelled or when
    // the desktop offers no interactive mode.
    WindowHandle ForegroundWindow() override;
    WindowHandle WindowFromPoint(TPoint) override { return kDesktop; }
    TPoint CursorPos() override { return {0, 0}; }
    TRect WindowRect(WindowHandle window) override;
    void CopyRect(int x, int y, TBitmap& target) override;
    bool IsPaletteDevice() override { return false; }
    std::vector<RGBQuad> SystemPalette() override { return {}; }

    // Object capture: the window or area the user picks; none when cancelled
    // or not offered (the reason has been reported).
    std::optional<TBitmap> PickWindow();

    // The text for inputs that need a pick where the desktop offers none.
    static std::string NoPickText(const std::string& input);

private:
    static constexpr WindowHandle kDesktop = 1, kPicked = 2;
    // A shot taken to answer WindowRect stays for the CopyRect that follows
    // it, so one capture costs one portal round trip; older ones are stale.
    static constexpr std::chrono::milliseconds kPendingLife{1000};

    // `input` names what an interactive shot was for, for the message.
    std::optional<TBitmap> Shoot(bool interactive, const char* input = "");
    void Fail(const std::string& message);
    const TBitmap* Fresh(bool picked);
    void Keep(TBitmap image, bool picked);

    IScreenshotPortal& portal_;
    std::optional<TBitmap> pending_;
    bool pendingPicked_ = false;
    std::chrono::steady_clock::time_point pendingTime_;
    TSize size_{0, 0};
};

} // namespace orv
