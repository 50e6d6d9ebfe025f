// SPDX-License-Identifier: MIT
#include "forms/cli/GuiVerbs.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "capture/PortalScreen.h"
#include "forms/capture/CaptureOverlays.h"
#include "output/Delivery.h"
#include "qt/DBusScreenshotPortal.h"
#include "qt/ModulePrinter.h"
#include "qt/X11Services.h"
#include "services/SessionRoute.h"
#include "services/SystemClock.h"
#include "x11/X11Display.h"
#include "x11/X11Screen.h"

#include <QtGlobal>

namespace orv {

namespace {

std::optional<TBitmap> SelectOn(IScreen& screen, bool object)
{
    SystemClock clock;
    QtClipboard clipboard;
    TASGScreenCapture selector(screen, clock, clipboard);
    // Nothing of ours is on the screen to hide or wait for.
    selector.Auto = false;
    selector.Minimize = false;
    selector.Delay = object ? 100 : 0;
    return object ? selector.ObjectCapture() : selector.AreaCapture();
}

} // namespace

std::optional<TBitmap> SelectOnScreen(bool object)
{
    if (ChooseCaptureRoute() == CaptureRoute::Portal) {
        // The frozen copy is the portal's screenshot, so the selection holds
        // exactly the pixels the user saw; windows are picked by the desktop.
        DBusScreenshotPortal portal;
        PortalScreen screen(portal);
        if (object)
            return screen.PickWindow();
        return SelectOn(screen, false);
    }
    X11Display display;
    X11Screen screen(display);
    return SelectOn(screen, object);
}

std::unique_ptr<IScreenshotPortal> SessionScreenshotPortal() { return std::make_unique<DBusScreenshotPortal>(); }

std::string WindowsProblem()
{
    // Our windows run on X11 (XWayland in a Wayland session); Qt would abort
    // without a platform it can open.
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!(platform.isEmpty() || platform.startsWith("xcb")))
        return {};
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        // A display that cannot be opened would abort Qt's xcb plugin too.
        try {
            X11Display probe;
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    CaptureRoute route = CaptureRoute::None;
    try {
        route = ChooseCaptureRoute();
    } catch (const Error& e) {
        return e.what();
    }
    return route == CaptureRoute::Portal
        ? std::string(_("Orvandel's windows need XWayland (DISPLAY) in a Wayland session, and this one has none. "
                        "The command line works: orvandel capture --desktop -o FILE"))
        : NoCaptureRouteText();
}

bool PrintOnePage(const TBitmap& image, bool showDialog)
{
    ModulePrinter printer;
    return PrintImage(image, showDialog, printer);
}

} // namespace orv
