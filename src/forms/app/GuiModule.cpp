// SPDX-License-Identifier: MIT
// The entry point of orvandel-gui.so: the windowed program, or a command-line
// verb that needs Qt (the clipboard, selecting on the screen, printing).
#include "forms/app/GuiMain.h"
#include "cli/Cli.h"
#include "forms/cli/ClipboardServer.h"
#include "forms/cli/GuiVerbs.h"
#include "qt/QtImageFormats.h"
#include "x11/X11Display.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Qt's xcb plugin aborts without a display; say what is wrong instead, as the
// command line does. Other platforms (offscreen in tests) need no display.
bool CanOpenDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qgetenv("QT_QPA_PLATFORM") != "xcb")
        return true;
    try {
        orv::X11Display probe;
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvandel: %s\n", e.what());
        return false;
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int orv_gui_main(int argc, char** argv)
{
    orv::RegisterQtPictureFormats();
    if (argc <= 1)
        return CanOpenDisplay() ? orv::RunGui(argc, argv) : orv::kExitFailed;
    // The clipboard owner that ServeClipboard starts as a fresh process.
    if (argc == 5 && std::string(argv[1]) == "capture" && std::string(argv[2]) == "--clipboard-owner")
        return orv::RunClipboardOwner(std::atoi(argv[3]), std::atoi(argv[4]));
    orv::SetClipboardServer(orv::ServeClipboard);
    orv::SetAreaSelector(orv::SelectOnScreen);
    orv::SetImagePrinter(orv::PrintOnePage);
    std::vector<std::string> args(argv + 1, argv + argc);
    // Selecting and printing need a Qt application on the X11 display; the
    // clipboard owner starts its own process instead.
    std::unique_ptr<QApplication> app;
    for (const std::string& a : args)
        if (a == "--area" || a == "--object" || a == "--print") {
            if (!CanOpenDisplay())
                return orv::kExitFailed;
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "xcb");
            app = std::make_unique<QApplication>(argc, argv);
            break;
        }
    return orv::RunCli(args);
}
