// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "base/Messages.h"
#include "services/SingleInstance.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The windowed program lives in orvandel-gui.so beside the executable, so
// that command-line verbs start without loading Qt.
int RunGuiModule(int argc, char** argv)
{
    std::error_code ec;
    auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    std::string path = (dir / "orvandel-gui.so").string();
    // Text recognition's OpenMP threads wait by spinning and made it three
    // times slower on a busy desktop than one thread. OpenMP reads this once,
    // when Qt brings it in, so it is set before; a user's own setting wins.
    setenv("OMP_THREAD_LIMIT", "1", 0);
    // Its calls are bound when first made: a run makes few of them.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, _("orvandel: cannot load the windowed program: %s\n"), dlerror());
        return orv::kExitFailed;
    }
    using Entry = int (*)(int, char**);
    auto entry = reinterpret_cast<Entry>(dlsym(module, "orv_gui_main"));
    if (!entry) {
        std::fprintf(stderr, _("orvandel: %s has no entry point\n"), path.c_str());
        return orv::kExitFailed;
    }
    return entry(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    orv::StartMessages();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--new-instance")
        return RunGuiModule(argc, argv);
    if (!args.empty() && !orv::CliNeedsGui(args))
        return orv::RunCli(args);
    // A running windowed program comes to the front instead, without Qt loaded here.
    if (args.empty()) {
        try {
            if (orv::SendRequest(orv::DefaultInstancePaths(), {}, orv::kHandOverTimeoutMs))
                return orv::kExitOk;
        } catch (const orv::Error&) {
        }
    }
    return RunGuiModule(argc, argv);
}
