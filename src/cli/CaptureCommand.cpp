// SPDX-License-Identifier: MIT
#include "cli/CaptureCommand.h"

#include "cli/CliArgs.h"
#include "platform/Picture.h"
#include "platform/SystemClock.h"
#include "platform/X11Screen.h"

#include <iostream>

namespace orv {

CaptureRequest ParseCaptureArgs(const std::vector<std::string>& args)
{
    CaptureRequest r;
    bool sourceGiven = false;
    auto pickSource = [&](CaptureRequest::Source s) {
        if (sourceGiven)
            throw UsageError("give only one of --desktop, --active-window and --region");
        sourceGiven = true;
        r.source = s;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (++i == args.size())
                throw UsageError(a + " needs a value");
            return args[i];
        };
        if (a == "--desktop") {
            pickSource(CaptureRequest::Source::Desktop);
        } else if (a == "--active-window") {
            pickSource(CaptureRequest::Source::ActiveWindow);
        } else if (a == "--region") {
            pickSource(CaptureRequest::Source::Region);
            std::vector<int> v = ParseIntList(value(), "--region", 4);
            if (v[2] <= 0 || v[3] <= 0)
                throw UsageError("--region needs a positive width and height");
            r.region = {v[0], v[1], v[0] + v[2], v[1] + v[3]};
        } else if (a == "--delay") {
            r.delay = ParseIntArg(value(), "--delay", 0, 86400000);
        } else if (a == "-o" || a == "--output") {
            r.output = value();
        } else if (a == "--clipboard") {
            r.toClipboard = true;
        } else {
            throw UsageError("unknown argument " + a);
        }
    }
    if (r.output.empty() == !r.toClipboard)
        throw UsageError("give either -o FILE or --clipboard");
    if (!r.output.empty()) {
        const PictureFormat* format = FindPictureFormat(ExtensionOf(r.output));
        if (!format || !format->write)
            throw UsageError("cannot write pictures with the extension ." + ExtensionOf(r.output));
    }
    return r;
}

TBitmap GrabRequested(const CaptureRequest& request)
{
    if (request.delay)
        SystemClock().Sleep(uint32_t(request.delay));
    X11Display display;
    X11Screen screen(display);
    TRect r = request.region;
    if (request.source == CaptureRequest::Source::Desktop)
        r = screen.WindowRect(screen.DesktopWindow());
    else if (request.source == CaptureRequest::Source::ActiveWindow)
        r = screen.WindowRect(screen.ForegroundWindow());
    if (r.Width() <= 0 || r.Height() <= 0)
        throw Error("Nothing to capture: the window has no area");
    // Packed to 24 bits on the way out of the shared segment: one pass.
    TBitmap image(r.Width(), r.Height(), PixelFormat::pf24bit);
    screen.CopyRect(r.Left, r.Top, image);
    return image;
}

bool IsLeanCapture(const std::vector<std::string>& args)
{
    if (args.empty() || args[0] != "capture")
        return false;
    for (const std::string& a : args)
        if (a.starts_with("--clipboard"))
            return false;
    return true;
}

int RunLeanCapture(const std::vector<std::string>& args)
{
    try {
        CaptureRequest request = ParseCaptureArgs({args.begin() + 1, args.end()});
        SavePicture(GrabRequested(request), request.output);
        return kExitOk;
    } catch (const UsageError& e) {
        std::cerr << "orvandel capture: " << e.what() << "\nUsage: orvandel capture " << kCaptureUsage << "\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "orvandel capture: " << e.what() << "\n";
        return kExitFailed;
    }
}

} // namespace orv
