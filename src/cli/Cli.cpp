// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include "cli/CaptureCommand.h"

#include <cstdio>
#include <iostream>

namespace orv {

namespace {

const CliCommand kCommands[] = {
    {"convert", "IN OUT [--jpeg-quality N] [--grayscale] [--progressive]",
     "read any known picture and write it by OUT's extension", ConvertCommand},
    {"capture", kCaptureUsage,
     "grab the screen once and write the file by its extension or serve it on the clipboard", CaptureCommand},
};

const CliCommand* FindCommand(const std::string& verb)
{
    for (const CliCommand& c : kCommands)
        if (verb == c.verb)
            return &c;
    return nullptr;
}

void PrintHelp(std::ostream& out)
{
    out << "Usage: orvandel                 start the screen-capture program\n"
           "       orvandel VERB ARGS...    work on the command line\n"
           "       orvandel --help | --version\n\nVerbs:\n";
    for (const CliCommand& c : kCommands)
        out << "  " << c.verb << " " << c.usage << "\n      " << c.summary << "\n";
    out << "\nExit status: 0 success, 1 the operation failed, 2 bad arguments.\n";
}

} // namespace

bool IsCliInvocation(const std::vector<std::string>& args)
{
    return !args.empty();
}

int RunCli(const std::vector<std::string>& args)
{
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintHelp(std::cout);
        return kExitOk;
    }
    if (args[0] == "--version") {
        std::cout << "Orvandel Version 2.0\n";
        return kExitOk;
    }
    const CliCommand* command = FindCommand(args[0]);
    if (!command) {
        std::cerr << "orvandel: unknown verb or option \"" << args[0] << "\"; see orvandel --help\n";
        return kExitUsage;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        return command->run(rest);
    } catch (const UsageError& e) {
        std::cerr << "orvandel " << command->verb << ": " << e.what() << "\nUsage: orvandel " << command->verb
                  << " " << command->usage << "\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "orvandel " << command->verb << ": " << e.what() << "\n";
        return kExitFailed;
    }
}

} // namespace orv
