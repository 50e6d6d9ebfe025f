// SPDX-License-Identifier: MIT
#include "capture/PortalScreen.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <algorithm>
#include <cstring>

namespace orv {

// Answers the screen interface from whole portal screenshots. Shoot asks the portal for one,
// reports failures through Fail and converts the image to 24-bit. Keep holds one shot together
// with its kind and time, and Fresh returns it only while it is young and of the kind asked for.
// WindowRect and ScreenSize take and keep a shot so that the following CopyRect cuts from it
// instead of asking the portal again. ForegroundWindow's pick is kept under the handle kPicked,
// and CopyRect always clears whatever was kept.
std::string PortalScreen::NoPickText(const std::string& input)
{
    return Compose(_("The %1 cannot be captured in this Wayland session: the desktop does not let programs pick a "
                     "window. Desktop, Fixed Region and Area captures work here."),
        { input });
}

void PortalScreen::Fail(const std::string& message)
{
    // Without a handler the failure leaves as an Error; with one, the caller goes on and returns
    // its empty result.
    if (!onFailure)
        throw Error(message);
    onFailure(message);
}

std::optional<TBitmap> PortalScreen::Shoot(bool interactive, const char* input)
{
    PortalShot shot = portal_.Take(interactive);
    // Desktops that claim the interactive mode but have no picker (wlroots) refuse it.
    if (interactive && shot.status == PortalShot::Status::Refused)
        shot.message = NoPickText(input);
    if (shot.status != PortalShot::Status::Ok || shot.image.Empty()) {
        Fail(shot.message.empty() ? "The desktop delivered no screenshot." : shot.message);
        return std::nullopt;
    }
    if (shot.image.Format() != PixelFormat::pf24bit)
        shot.image.SetPixelFormat(PixelFormat::pf24bit);
    // A picked shot is a window or area, not the screen, so only full shots update the cached
    // screen size.
    if (!interactive)
        size_ = {shot.image.Width(), shot.image.Height()};
    return std::move(shot.image);
}

void PortalScreen::Keep(TBitmap image, bool picked)
{
    pending_ = std::move(image);
    pendingPicked_ = picked;
    pendingTime_ = std::chrono::steady_clock::now();
}

const TBitmap* PortalScreen::Fresh(bool picked)
{
    // Drops the kept shot when the other kind is asked for or when it is older than kPendingLife;
    // e.g. a pick kept 1500 ms ago is gone by the next call.
    if (pending_ && (pendingPicked_ != picked || std::chrono::steady_clock::now() - pendingTime_ > kPendingLife))
        pending_.reset();
    return pending_ ? &*pending_ : nullptr;
}

TSize PortalScreen::ScreenSize()
{
    // A failed shot under onFailure leaves size_ at 0 by 0, which is returned as it is.
    if (size_.cx <= 0 || size_.cy <= 0)
        if (std::optional<TBitmap> shot = Shoot(false))
            Keep(std::move(*shot), false);
    return size_;
}

WindowHandle PortalScreen::ForegroundWindow()
{
    if (!portal_.OffersInteractive()) {
        Fail(NoPickText("active window"));
        return 0;
    }
    std::optional<TBitmap> shot = Shoot(true, "active window");
    if (!shot)
        return 0;
    Keep(std::move(*shot), true);
    return kPicked;
}

TRect PortalScreen::WindowRect(WindowHandle window)
{
    if (window == kPicked) {
        const TBitmap* picked = Fresh(true);
        return picked ? TRect{0, 0, picked->Width(), picked->Height()} : TRect{};
    }
    if (window != kDesktop)
        return {};
    // The screen's size can change between grabs: ask the portal now.
    if (!Fresh(false))
        if (std::optional<TBitmap> shot = Shoot(false))
            Keep(std::move(*shot), false);
    return {0, 0, size_.cx, size_.cy};
}

void PortalScreen::CopyRect(int x, int y, TBitmap& target)
{
    std::optional<TBitmap> shot;
    // Each kept shot serves at most one CopyRect; without a fresh one a new full screenshot is
    // taken.
    if (pending_ && (Fresh(pendingPicked_)))
        shot = std::move(pending_);
    else
        shot = Shoot(false);
    pending_.reset();
    if (!shot) {
        target.SetSize(0, 0);
        return;
    }
    // Example: x = -10, a target 100 wide and a shot 1920 wide give left 0 and right 90, so 90
    // pixels land in columns 10 to 99 of cut.
    TBitmap cut(target.Width(), target.Height(), PixelFormat::pf24bit);
    // Parts outside the screen stay black.
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + target.Width(), shot->Width()), bottom = std::min(y + target.Height(), shot->Height());
    for (int sy = top; sy < bottom; ++sy)
        if (right > left)
            std::memcpy(cut.Scanline(sy - y) + size_t(left - x) * 3, shot->Scanline(sy) + size_t(left) * 3,
                        size_t(right - left) * 3);
    if (target.Format() != PixelFormat::pf24bit)
        cut.SetPixelFormat(target.Format());
    target = std::move(cut);
}

std::optional<TBitmap> PortalScreen::PickWindow()
{
    if (!portal_.OffersInteractive()) {
        Fail(NoPickText("window under the mouse"));
        return std::nullopt;
    }
    return Shoot(true, "window under the mouse");
}

} // namespace orv
