// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CliArgs.h"

#include <string>
#include <vector>

namespace orv {

// One verb of the command line.
struct CliCommand {
    const char* verb;
    const char* usage;   // arguments after the verb
    const char* summary; // one line for --help
    int (*run)(const std::vector<std::string>& args);
};

// True when the arguments (without the program name) ask for the command line.
bool IsCliInvocation(const std::vector<std::string>& args);
// Runs a verb, --help or --version; errors go to stderr. Returns the exit status.
int RunCli(const std::vector<std::string>& args);

// The verbs, one per file.
int ConvertCommand(const std::vector<std::string>& args);
int CaptureCommand(const std::vector<std::string>& args);

} // namespace orv
