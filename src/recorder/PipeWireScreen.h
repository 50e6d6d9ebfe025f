// SPDX-License-Identifier: MIT
#pragma once

#include "services/Screen.h"

#include <atomic>
#include <memory>

namespace orv {

// The picture of a screen-cast stream as a screen for the recorder: PipeWire
// delivers frames when the compositor has something new, and each grab
// copies the latest one, so the recorder's frame grid and its duplicate
// check work as they do on X11. The screen is the stream's picture, placed
// at `origin` on the desktop.
class PipeWireScreen final : public IScreen {
public:
    // Connects to the remote (taking the descriptor) and waits for the first
    // frame. When the stream ends (the desktop stops the cast), *stop is set
    // so that the recording finishes its file.
    PipeWireScreen(int remoteFd, uint32_t node, TPoint origin, std::atomic<bool>* stop);
    ~PipeWireScreen() override;

    TSize ScreenSize() override;
    PixelFormat DisplayFormat() override { return PixelFormat::pf32bit; }
    WindowHandle DesktopWindow() override { return 1; }
    WindowHandle ForegroundWindow() override { return 1; }
    WindowHandle WindowFromPoint(TPoint) override { return 1; }
    TPoint CursorPos() override { return {}; }
    TRect WindowRect(WindowHandle window) override;
    void CopyRect(int x, int y, TBitmap& target) override;
    bool IsPaletteDevice() override { return false; }
    std::vector<RGBQuad> SystemPalette() override { return {}; }

    // Frames the stream delivered so far; why it ended, when it did.
    int64_t FramesReceived() const;
    std::string EndedBecause() const;

    struct Stream;

private:
    std::unique_ptr<Stream> stream_;
    TPoint origin_;
};

} // namespace orv
