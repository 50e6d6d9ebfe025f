// SPDX-License-Identifier: MIT
// The entry point of orvandel-gui.so: the windowed program, or a command-line
// verb that needs Qt (the clipboard).
#include "app/GuiMain.h"
#include "cli/Cli.h"
#include "cli/ClipboardServer.h"
#include "formats/QtImage.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) int orv_gui_main(int argc, char** argv)
{
    orv::RegisterQtPictureFormats();
    if (argc <= 1)
        return orv::RunGui(argc, argv);
    // The clipboard owner that ServeClipboard starts as a fresh process.
    if (argc == 5 && std::string(argv[1]) == "capture" && std::string(argv[2]) == "--clipboard-owner")
        return orv::RunClipboardOwner(std::atoi(argv[3]), std::atoi(argv[4]));
    orv::SetClipboardServer(orv::ServeClipboard);
    return orv::RunCli(std::vector<std::string>(argv + 1, argv + argc));
}
