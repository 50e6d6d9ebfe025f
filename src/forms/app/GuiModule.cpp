// SPDX-License-Identifier: MIT
// The entry point of orvandel-gui.so: the windowed program, or a command-line
// verb that needs Qt (the clipboard, selecting on the screen, printing).
#include "forms/app/GuiMain.h"
#include "cli/Cli.h"
#include "cli/ClipboardServer.h"
#include "forms/cli/GuiVerbs.h"
#include "forms/cli/SnapVerb.h"
#include "forms/cli/TextClipboard.h"
#include "qt/QtImageFormats.h"

#include "services/SessionRoute.h"

#include <QApplication>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) int orv_gui_main(int argc, char** argv)
{
    orv::RegisterQtPictureFormats();
    if (argc <= 1 || (argc == 2 && std::string(argv[1]) == "--new-instance"))
        return orv::RunGui(argc, argv);
    // A process with Qt's threads is not forked: the owner starts afresh.
    if (argc == 5 && std::string(argv[1]) == "capture" && std::string(argv[2]) == "--clipboard-text-owner")
        return orv::RunClipboardTextOwner(std::atoi(argv[3]), std::atoi(argv[4]));
    orv::SetTextClipboardServer(orv::ServeClipboardText);
    orv::SetClipboardServer(orv::ServeClipboard);
    orv::SetAreaSelector(orv::SelectOnScreen);
    orv::SetImagePrinter(orv::PrintOnePage);
    orv::SetScreenshotPortal(orv::SessionScreenshotPortal);
    orv::SetSnapRunner(orv::RunSnapVerb);
    orv::SetRecordAreaPicker(orv::PickRecordArea);
    std::vector<std::string> args(argv + 1, argv + argc);
    // snap makes its QApplication itself, and only when it shows the overlay:
    // with --running it usually just hands over.
    if (args[0] == "snap")
        return orv::RunCli(args);
    // Selecting and printing need a Qt application on the X11 display; the
    // clipboard owner starts its own process instead.
    std::unique_ptr<QCoreApplication> app;
    for (const std::string& a : args)
        if (a == "--area" || a == "--object" || a == "--print") {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "xcb");
            std::string problem = orv::WindowsProblem();
            if (!problem.empty()) {
                std::fprintf(stderr, "orvandel %s: %s\n", args[0].c_str(), problem.c_str());
                return orv::kExitFailed;
            }
            app = std::make_unique<QApplication>(argc, argv);
            break;
        }
    // The portal's answer arrives through the event loop; the compositor's
    // screen copy needs none, but only the portal tells the active window.
    if (!app && args[0] == "capture") {
        bool portal = false;
        try {
            const orv::CaptureRoute route = orv::CommandLineCaptureRoute();
            portal = route == orv::CaptureRoute::Portal ||
                     (route == orv::CaptureRoute::ScreenCopy &&
                      std::find(args.begin(), args.end(), "--active-window") != args.end());
        } catch (const orv::Error&) {
        }
        if (portal)
            app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return orv::RunCli(args);
}
