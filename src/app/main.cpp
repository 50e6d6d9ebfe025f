// SPDX-License-Identifier: MIT
#include "app/GuiMain.h"
#include "cli/Cli.h"

#include <string>
#include <vector>

// Arguments that IsCliInvocation accepts run the command line; all others open the windowed
// program.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (orv::IsCliInvocation(args))
        return orv::RunCli(args);
    return orv::RunGui(argc, argv);
}
