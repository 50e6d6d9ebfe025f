// SPDX-License-Identifier: MIT
#include "base/ProgramModule.h"

#include "base/Error.h"

#include <dlfcn.h>

#include <filesystem>

namespace orv {

std::string ProgramFolder()
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
}

void* ProgramModuleEntry(const std::string& fileName, const char* symbol)
{
    const std::string path = ProgramFolder() + "/" + fileName;
    // A module loaded before is only counted again.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        throw Error("Cannot load " + fileName + ": " + (why ? why : "unknown reason"));
    }
    void* entry = dlsym(module, symbol);
    if (!entry)
        throw Error(path + " has no entry point " + symbol);
    return entry;
}

} // namespace orv
