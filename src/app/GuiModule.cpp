// SPDX-License-Identifier: MIT
// The entry point of orvandel-gui.so: the windowed program, or a command-line
// verb that needs Qt (the clipboard).
#include "app/GuiMain.h"
#include "cli/Cli.h"
#include "cli/ClipboardServer.h"
#include "formats/QtImage.h"

#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) int orv_gui_main(int argc, char** argv)
{
    orv::RegisterQtPictureFormats();
    if (argc <= 1)
        return orv::RunGui(argc, argv);
    // Each verb that needs Qt starts what it needs itself (the clipboard
    // owner, for one, forks before it connects to the display).
    orv::SetClipboardServer(orv::ServeClipboard);
    return orv::RunCli(std::vector<std::string>(argv + 1, argv + argc));
}
