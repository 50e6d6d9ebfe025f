// SPDX-License-Identifier: MIT
#include "forms/cli/GuiVerbs.h"

#include "forms/capture/CaptureOverlays.h"
#include "output/Delivery.h"
#include "qt/QtPrinter.h"
#include "services/SystemClock.h"
#include "x11/X11Display.h"
#include "x11/X11Screen.h"
#include "qt/X11Services.h"


namespace orv {

std::optional<TBitmap> SelectOnScreen(bool object)
{
    X11Display display;
    X11Screen screen(display);
    SystemClock clock;
    QtClipboard clipboard;
    TASGScreenCapture selector(screen, clock, clipboard);
    // Nothing of ours is on the screen to hide or wait for.
    selector.Auto = false;
    selector.Minimize = false;
    selector.Delay = object ? 100 : 0;
    return object ? selector.ObjectCapture() : selector.AreaCapture();
}

bool PrintOnePage(const TBitmap& image, bool showDialog)
{
    QtPrinter printer;
    return PrintImage(image, showDialog, printer);
}

} // namespace orv
