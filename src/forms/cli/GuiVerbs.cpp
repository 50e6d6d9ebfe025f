// SPDX-License-Identifier: MIT
#include "cli/GuiVerbs.h"

#include "capture/CaptureOverlays.h"
#include "output/Delivery.h"
#include "platform/QtPrinter.h"
#include "platform/SystemClock.h"
#include "platform/X11Display.h"
#include "platform/X11Screen.h"
#include "platform/X11Services.h"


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
