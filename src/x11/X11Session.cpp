// SPDX-License-Identifier: MIT
#include "x11/X11Session.h"

#include "x11/X11Display.h"
#include "x11/X11Screen.h"

#include <optional>

namespace orv {

namespace {

class Session final : public X11Session {
public:
    // display_ is declared before screen_, so it is constructed first and already exists when
    // screen_ takes its reference.
    Session() : screen_(display_) {}
    IScreen& Screen() override { return screen_; }
    // emplace destroys a grab already held before constructing the new one, so repeated holds keep
    // a single grab.
    void HoldServer() override { grab_.emplace(display_); }
    void ReleaseServer() override { grab_.reset(); }

private:
    X11Display display_;
    X11Screen screen_;
    std::optional<XServerGrab> grab_; // released before the display closes
};

} // namespace

std::unique_ptr<X11Session> OpenX11Session() { return std::make_unique<Session>(); }

} // namespace orv
