// SPDX-License-Identifier: MIT
#include "base/ProgramModule.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <dlfcn.h>

#include <filesystem>

namespace orv {

std::string ProgramFolder()
{
    std::error_code ec;
    // On error read_symlink returns an empty path, so the result is "", and callers then build "/"
    // + fileName.
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

void* ProgramModuleEntry(const std::string& fileName, const char* symbol)
{
    const std::string path = ProgramFolder() + "/" + fileName;
    // A module loaded before is only counted again.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        throw Error(Compose(_("Cannot load %1: %2"), { fileName, why ? why : _("unknown reason") }));
    }
    void* entry = dlsym(module, symbol);
    if (!entry)
        throw Error(Compose(_("%1 has no entry point %2"), { path, symbol }));
    return entry;
}

} // namespace orv
