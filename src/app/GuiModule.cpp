// SPDX-License-Identifier: MIT
// The entry point of orvandel-gui.so: the windowed program, or a command-line
// verb that needs Qt (the clipboard, text drawing).
#include "app/GuiMain.h"
#include "cli/Cli.h"
#include "cli/ClipboardServer.h"
#include "platform/QtTextRenderer.h"

#include <QGuiApplication>

#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) int orv_gui_main(int argc, char** argv)
{
    if (argc <= 1)
        return orv::RunGui(argc, argv);
    QGuiApplication app(argc, argv);
    orv::InstallQtTextRenderer();
    orv::SetClipboardServer(orv::ServeClipboard);
    return orv::RunCli(std::vector<std::string>(argv + 1, argv + argc));
}
