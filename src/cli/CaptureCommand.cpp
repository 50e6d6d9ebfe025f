// SPDX-License-Identifier: MIT
#include "capture/CursorBlend.h"
#include "base/Messages.h"
#include "capture/PortalScreen.h"
#include "capture/ScreenRows.h"
#include "base/ProgramModule.h"
#include "cli/Cli.h"
#include "cli/ClipboardServer.h"
#include "cli/TextOptions.h"
#include "formats/Picture.h"
#include "services/SessionRoute.h"
#include "services/SingleInstance.h"
#include "services/SystemClock.h"
#include "wayland/WaylandSession.h"
#include "x11/X11Session.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <memory>
#include <optional>

namespace orv {

namespace {

// Runs the capture command line. It parses the options into one source (desktop, active window,
// region, monitor, area or object) and one destination (file, clipboard, printer or recognised
// text). It may hand the request to a running program, then waits out the delay. It reads the
// pixels through the route that CommandLineCaptureRoute chooses once per process: a Wayland
// screen-copy session, the screenshot portal through PortalScreen, or an X11 session loaded from a
// module. Files from X11 and screen-copy are streamed row by row; the other paths build one image,
// may blend the cursor into it and deliver it.
enum class Source { Desktop, ActiveWindow, Region, Area, Object, Monitor };

// The monitor asked for, or the one under the pointer when none is.
TRect MonitorRect(IScreen& screen, std::optional<int> index)
{
    std::vector<MonitorInfo> monitors = screen.Monitors();
    // With no index, MonitorAt picks the monitor that holds the pointer's position.
    if (!index)
        return monitors[MonitorAt(monitors, screen.CursorPos())].rect;
    // Example: with two monitors, --monitor 2 fails here, and the message gives the range 0 to 1.
    if (size_t(*index) >= monitors.size())
        throw Error(Compose(_("There is no monitor %1: this display has %2 (0 to %3)"),
            { std::to_string(*index), std::to_string(monitors.size()), std::to_string(monitors.size() - 1) }));
    return monitors[size_t(*index)].rect;
}

// The region given, cut to the screen: what lies off it would only be black
// (and a region of any size, a file of any size).
TRect ClippedRegion(IScreen& screen, const std::vector<int>& region)
{
    // The region is x, y, width, height; e.g. 1800,100,400,300 on a 1920 by 1080 desktop at 0,0
    // clips to 1800,100,120,300, and a notice is printed.
    const TRect asked{region[0], region[1], region[0] + region[2], region[1] + region[3]};
    const TRect desk = screen.WindowRect(screen.DesktopWindow());
    const TRect r{std::max(asked.Left, desk.Left), std::max(asked.Top, desk.Top), std::min(asked.Right, desk.Right),
                  std::min(asked.Bottom, desk.Bottom)};
    auto text = [](const TRect& x) {
        return std::to_string(x.Left) + "," + std::to_string(x.Top) + "," + std::to_string(x.Width()) + "," +
               std::to_string(x.Height());
    };
    // A region with no overlap at all is an error; a partial overlap only prints a notice on
    // stderr and goes on.
    if (r.Width() <= 0 || r.Height() <= 0)
        throw Error(Compose(_("The region %1 lies wholly outside the screen (%2)"), { text(asked), text(desk) }));
    if (r.Left != asked.Left || r.Top != asked.Top || r.Right != asked.Right || r.Bottom != asked.Bottom)
        std::fprintf(stderr, _("orvandel capture: the region was clipped to the screen: %s\n"), text(r).c_str());
    return r;
}

// The X display, from the module that carries the X libraries.
std::unique_ptr<X11Session> OpenX11SessionModule()
{
    // The module writes the reason it could not open the display into `why`, and a null session
    // turns that text into an Error.
    auto open = ProgramModuleFunction<X11SessionEntry>(kX11ModuleFile, kX11SessionEntry);
    char why[512] = "";
    std::unique_ptr<X11Session> session(open(why, sizeof why));
    if (!session)
        throw Error(why);
    return session;
}

// The Wayland session the route was chosen with, kept for the capture.
std::unique_ptr<WaylandSession>& ChosenWaylandSession()
{
    // A function-local static, so the session opened while choosing the route lives on until the
    // capture moves it out; after that it stays empty.
    static std::unique_ptr<WaylandSession> session;
    return session;
}

// The text of a capture, printed or served on the clipboard.
int CaptureText(const TBitmap& image, const TextOptions& text, bool toClipboard)
{
    std::string recognised;
    try {
        recognised = text.Recognise(image);
    } catch (const Error& e) {
        return TextErrorStatus("capture", e);
    }
    if (!toClipboard) {
        std::fputs((recognised + "\n").c_str(), stdout);
        // A failed flush of stdout makes the exit status kExitFailed.
        return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
    }
    if (!GetTextClipboardServer())
        throw Error(_("The clipboard needs the graphical environment"));
    GetTextClipboardServer()(recognised);
    return kExitOk;
}

} // namespace

CaptureRoute CommandLineCaptureRoute()
{
    // The route is chosen once per process, and every later call returns the same one.
    static std::optional<CaptureRoute> chosen;
    if (chosen)
        return *chosen;
    const SessionEnvironment env = SessionEnvironment::FromProcess();
    CaptureRoute route = ChooseCaptureRoute(env);
    // Only a portal route whose backend is not set to portal tries the compositor's screen-copy
    // session. Success switches the route to ScreenCopy; failure keeps the portal, unless the
    // backend was forced to wlr, in which case the reason is thrown.
    if (route == CaptureRoute::Portal && env.backend != "portal") {
        // Asking the compositor costs a connection, which the capture then uses.
        char why[512] = "";
        int unsupported = 0;
        try {
            auto open = ProgramModuleFunction<WaylandSessionEntry>(kWaylandModuleFile, kWaylandSessionEntry);
            ChosenWaylandSession().reset(open(why, sizeof why, &unsupported));
        } catch (const Error& e) {
            // A module that cannot be loaded is reported through the same `why` text as a session
            // that cannot be opened.
            std::snprintf(why, sizeof why, "%s", e.what());
        }
        if (ChosenWaylandSession())
            route = CaptureRoute::ScreenCopy;
        else if (env.backend == "wlr")
            throw Error(Compose(_("%1 (ORVANDEL_BACKEND=wlr)"), { std::string(why) }));
    }
    chosen = route;
    return route;
}

int CaptureCommand(const std::vector<std::string>& args)
{
    // The process ServeClipboard starts.
    if (args.size() == 3 && args[0] == "--clipboard-owner")
        return RunClipboardOwner(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
    std::optional<Source> source;
    std::vector<int> region;
    std::optional<int> monitor;
    bool withCursor = false;
    int delay = 0;
    std::string output;
    bool toClipboard = false, toPrinter = false, printDialog = false, running = false;
    PictureOutput picture;
    bool toText = false;
    TextOptions text;
    // Rejects a second source option, so at most one source is set; when none is given, the
    // desktop is captured.
    auto pickSource = [&](Source s) {
        if (source)
            throw UsageError(
                _("give only one of --desktop, --active-window, --region, --monitor, --area and --object"));
        source = s;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i past the value, so the loop does not read it again as an option; a missing
        // value is a usage error.
        auto value = [&]() -> const std::string& {
            if (++i == args.size())
                throw UsageError(Compose(_("%1 needs a value"), { a }));
            return args[i];
        };
        // Picture and text options are offered each argument first; when either one takes it, no
        // other option is checked.
        if (picture.TakeOption(args, i) || text.TakeOption(args, i)) {
        } else if (a == "--text") {
            toText = true;
        } else if (a == "--desktop") {
            pickSource(Source::Desktop);
        } else if (a == "--active-window") {
            pickSource(Source::ActiveWindow);
        } else if (a == "--region") {
            pickSource(Source::Region);
            region = ParseIntList(value(), "--region", 4);
            if (region[2] <= 0 || region[3] <= 0)
                throw UsageError(_("--region needs a positive width and height"));
        } else if (a == "--monitor") {
            // E.g. --monitor 1 -o f.png takes 1, while --monitor -o f.png leaves -o for the next
            // pass and captures the pointer's monitor.
            pickSource(Source::Monitor);
            // The number is optional: only a following whole number is taken.
            if (i + 1 < args.size() && !args[i + 1].empty() &&
                args[i + 1].find_first_not_of("0123456789") == std::string::npos)
                monitor = ParseIntArg(value(), "--monitor", 0, 255);
        } else if (a == "--cursor") {
            withCursor = true;
        } else if (a == "--area") {
            pickSource(Source::Area);
        } else if (a == "--object") {
            pickSource(Source::Object);
        } else if (a == "--print") {
            toPrinter = true;
        } else if (a == "--print-dialog") {
            printDialog = true;
        } else if (a == "--delay") {
            delay = ParseIntArg(value(), "--delay", 0, 86400000);
        } else if (a == "-o" || a == "--output") {
            output = value();
        } else if (a == "--clipboard") {
            toClipboard = true;
        } else if (a == "--running") {
            running = true;
        } else {
            throw UsageError(Compose(_("unknown argument %1"), { a }));
        }
    }
    // With --text the result is printed or copied, so a file or printer destination is refused.
    if (toText && (!output.empty() || toPrinter))
        throw UsageError(
            _("--text prints the text, or copies it with --clipboard: it goes with neither -o nor --print"));
    // Without --text exactly one destination is needed; e.g. -o a.png together with --clipboard
    // counts two and is refused.
    if (!toText && int(!output.empty()) + int(toClipboard) + int(toPrinter) != 1)
        throw UsageError(_("give one of -o FILE, --clipboard and --print"));
    if (!toText && (!text.languages.empty() || text.mode))
        throw UsageError(_("--lang and --psm go with --text"));
    if (withCursor && (source == Source::Area || source == Source::Object))
        throw UsageError(_("--cursor goes with --desktop, --active-window, --region and --monitor"));
    if (printDialog && !toPrinter)
        throw UsageError(_("--print-dialog goes with --print"));
    // Checked here, before any hand-over, delay or capture takes place.
    if (!output.empty())
        picture.Check(output);

    if (running && toText)
        throw UsageError(_("--running goes with a capture to a file, the clipboard or the printer, not --text"));
    // A region cannot be named in the handed-over request, so it is refused.
    if (running && source == Source::Region)
        throw UsageError(_("--running goes with --desktop, --active-window, --area or --object"));
    // The windowed program of this user and display takes the capture with its own settings.
    if (running) {
        const char* inputs[] = {"desktop", "active-window", "", "area", "object"};
        // With no source given, the running program is asked for a desktop capture.
        InstanceRequest request{InstanceRequest::Action::Capture, inputs[int(source.value_or(Source::Desktop))], delay};
        try {
            // When no running program takes the request, the capture goes on in this process.
            if (HandToRunningInstance(DefaultInstancePaths(), request, kHandOverTimeoutMs))
                return kExitOk;
        } catch (const Error&) {
            // No private folder: there can be no running program to find.
        }
    }
    if (delay)
        SystemClock().Sleep(uint32_t(delay));
    const CaptureRoute route = CommandLineCaptureRoute();
    if (route == CaptureRoute::None)
        throw Error(NoCaptureRouteText());
    TBitmap image;
    // Started before the screen is read, so that its connection to the
    // display is made meanwhile.
    std::optional<EarlyClipboardOwner> clipboardOwner;
    // Area and object selections go through the graphical selector whatever the route; an empty or
    // cancelled selection is an error.
    if (source == Source::Area || source == Source::Object) {
        if (!GetAreaSelector())
            throw Error(_("Selecting on the screen needs the graphical environment"));
        std::optional<TBitmap> selected = GetAreaSelector()(source == Source::Object);
        if (!selected || selected->Empty())
            throw Error(_("Nothing was selected"));
        image = std::move(*selected);
    } else {
        // The chosen route's screen; a portal's refusal is thrown as an Error.
        std::unique_ptr<X11Session> display;
        std::unique_ptr<WaylandSession> wayland;
        std::unique_ptr<IScreenshotPortal> portal;
        std::unique_ptr<PortalScreen> portalScreen;
        IScreen* screen = nullptr;
        // The active window is known only to the portal.
        const bool activeWindow = source == Source::ActiveWindow;
        // Active-window captures need the portal: on a screen-copy route they fall through to the
        // portal branch below, unless the backend was forced to wlr.
        const bool forced = SessionEnvironment::FromProcess().backend == "wlr";
        if (route == CaptureRoute::ScreenCopy && activeWindow && forced)
            throw Error(_("The screen-copy protocol does not tell the active window; leave ORVANDEL_BACKEND unset (or "
                          "set it to portal) to capture it through the desktop portal"));
        if (route == CaptureRoute::ScreenCopy && !activeWindow) {
            // Takes the session out of the static, which is why a second capture in the same
            // process finds it gone.
            wayland = std::move(ChosenWaylandSession());
            if (!wayland)
                throw Error(_("The Wayland session was used up by an earlier capture in this process"));
            wayland->DrawCursor(withCursor);
            screen = &wayland->Screen();
        } else if (route == CaptureRoute::Portal || route == CaptureRoute::ScreenCopy) {
            if (!GetScreenshotPortal())
                throw Error(_("Capturing in a Wayland session needs the graphical environment"));
            portal = GetScreenshotPortal()();
            portalScreen = std::make_unique<PortalScreen>(*portal);
            screen = portalScreen.get();
        } else {
            display = OpenX11SessionModule();
            screen = &display->Screen();
            if (toClipboard && !toText && ClipboardServerForks())
                clipboardOwner.emplace();
        }
        TRect r;
        switch (source.value_or(Source::Desktop)) {
        case Source::Desktop: r = screen->WindowRect(screen->DesktopWindow()); break;
        // On the portal, ForegroundWindow asks the user to pick; the rectangle is the picked
        // shot's size, and the shot is kept for the CopyRect below.
        case Source::ActiveWindow: r = screen->WindowRect(screen->ForegroundWindow()); break;
        case Source::Region: r = ClippedRegion(*screen, region); break;
        case Source::Monitor: r = MonitorRect(*screen, monitor); break;
        default: break;
        }
        // A zero-sized rectangle is stopped here, before any bitmap is allocated.
        if (r.Width() <= 0 || r.Height() <= 0)
            throw Error(_("Nothing to capture: the window has no area"));
        // Screen-copy to a file streams the compositor's rows into the writer and returns without
        // any full-frame bitmap.
        if (wayland && !output.empty()) {
            // Straight from the compositor's buffers into the file.
            picture.Save(*wayland->Rows(r), output);
            return kExitOk;
        }
        if (display && !output.empty()) {
            // Straight from the screen into the file, strip by strip; the
            // server holds other clients off until the last strip is read.
            display->HoldServer();
            ScreenRows rows(*screen, r);
            // The release is registered before Save starts reading rows, so it runs partway
            // through the save.
            rows.WhenAllRead([&] { display->ReleaseServer(); });
            // One cursor picture for the whole file, blended into each strip it crosses.
            std::optional<CursorImage> cursor;
            // The cursor is read once, so every strip blends the same picture at the same
            // position.
            if (withCursor)
                cursor = screen->Cursor();
            if (cursor)
                rows.AddStripStep([&cursor](TBitmap& strip, TPoint origin) { BlendCursor(strip, origin, *cursor); });
            picture.Save(rows, output);
            return kExitOk;
        }
        // Built at the rectangle's size in 24-bit, to match the 3 bytes per pixel copied below.
        image = TBitmap(r.Width(), r.Height(), PixelFormat::pf24bit);
        if (display) {
            // Strip by strip too: one small shared segment, warm, instead of
            // a fresh one of the whole screen that both sides fault in.
            display->HoldServer();
            ScreenRows rows(*screen, r);
            rows.WhenAllRead([&] { display->ReleaseServer(); });
            // Three bytes per pixel: ScreenRows hands out 24-bit rows as wide as the rectangle.
            const size_t rowBytes = size_t(image.Width()) * 3;
            for (int y = 0; y < image.Height(); ++y)
                std::memcpy(image.Scanline(y), rows.Row(y), rowBytes);
        } else {
            // Screen-copy and portal screens fill the whole image in one call; the portal cuts it
            // from the shot taken or kept for WindowRect.
            screen->CopyRect(r.Left, r.Top, image);
        }
        // The cursor is blended with the rectangle's top-left corner as its screen origin.
        if (withCursor)
            if (std::optional<CursorImage> cursor = screen->Cursor())
                BlendCursor(image, {r.Left, r.Top}, *cursor);
    }
    if (toText)
        return CaptureText(image, text, toClipboard);
    if (toPrinter) {
        if (!GetImagePrinter())
            throw Error(_("Printing needs the graphical environment"));
        GetImagePrinter()(image, printDialog);
    } else if (clipboardOwner) {
        clipboardOwner->Deliver(image);
    } else if (toClipboard) {
        if (!GetClipboardServer())
            throw Error(_("The clipboard needs the graphical environment"));
        GetClipboardServer()(image);
    }
    else
        picture.Save(image, output);
    return kExitOk;
}

} // namespace orv
