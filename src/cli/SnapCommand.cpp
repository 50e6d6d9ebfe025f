// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "base/Messages.h"

#include "services/SessionRoute.h"
#include "services/SingleInstance.h"
#include "services/SystemClock.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orv {

int SnapCommand(const std::vector<std::string>& args)
{
    SnapTarget target;
    bool toClipboard = false, running = false;
    int delay = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // i is advanced before the end check, so on return i points at the value; `a` still refers
        // to the option, so the error names it.
        auto value = [&]() -> const std::string& {
            if (++i == args.size())
                throw UsageError(Compose(_("%1 needs a value"), { a }));
            return args[i];
        };
        // The picture options are tried first; TakeOption may consume a value too, and the empty
        // branch just moves on to the next argument.
        if (target.picture.TakeOption(args, i)) {
        } else if (a == "-o" || a == "--output") {
            target.output = value();
        } else if (a == "--clipboard") {
            toClipboard = true;
        } else if (a == "--delay") {
            delay = ParseIntArg(value(), "--delay", 0, 86400000);
        } else if (a == "--running") {
            running = true;
        } else {
            throw UsageError(Compose(_("unknown argument %1"), { a }));
        }
    }
    if (!target.output.empty() && toClipboard)
        throw UsageError(_("give -o FILE or --clipboard, not both"));
    // With --running, the already running program decides where the picture goes, so an output
    // file is refused.
    if (running && !target.output.empty())
        throw UsageError(_("--running delivers as the running program's keys say; it takes no -o FILE"));
    if (!target.output.empty())
        target.picture.Check(target.output);
    if (running) {
        try {
            // If the running instance accepts the capture request, together with its delay, within
            // kHandOverTimeoutMs, it does the work and this process is done. A false result falls
            // through to a capture here.
            if (HandToRunningInstance(DefaultInstancePaths(), {InstanceRequest::Action::Capture, "snap", delay},
                                      kHandOverTimeoutMs))
                return kExitOk;
        } catch (const Error&) {
            // No private folder: there can be no running program to find.
        }
    }
    // The command is run again through /proc/self/exe, without --running, so the new process
    // captures by itself instead of trying another hand-over.
    if (running && !GetSnapRunner()) {
        // This process was started without Qt for the hand-over: the overlay
        // runs in a fresh one that loads it.
        std::vector<std::string> again{"orvandel", "snap"};
        for (const std::string& a : args)
            if (a != "--running")
                again.push_back(a);
        std::vector<char*> argv;
        for (std::string& a : again)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Flushes every output stream, because execv replaces the process and would drop any
        // buffered text.
        std::fflush(nullptr);
        execv("/proc/self/exe", argv.data());
        // execv returns only on failure, so errno still describes why.
        throw Error(Compose(_("Cannot start the snap overlay: %1"), { std::strerror(errno) }));
    }
    if (delay)
        SystemClock().Sleep(uint32_t(delay));
    // The route check comes before the runner check, so a missing capture route is reported first.
    if (ChooseCaptureRoute() == CaptureRoute::None)
        throw Error(NoCaptureRouteText());
    if (!GetSnapRunner())
        throw Error(_("The snap overlay needs the graphical environment"));
    GetSnapRunner()(target);
    return kExitOk;
}

} // namespace orv
