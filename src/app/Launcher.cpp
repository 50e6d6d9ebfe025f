// SPDX-License-Identifier: MIT
#include "cli/CaptureCommand.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The command users start. Loading the toolkit's libraries costs more than a
// whole screen grab, so a grab to a file runs here, in a program linked
// without them; everything else goes on in orvandel-full beside it.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (orv::IsLeanCapture(args))
        return orv::RunLeanCapture(args);
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string full = (self.parent_path() / "orvandel-full").string();
    execv(full.c_str(), argv);
    std::perror(("orvandel: cannot start " + full).c_str());
    return 1;
}
