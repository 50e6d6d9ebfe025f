// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace orv {

// The folder of the running program; its modules lie beside it, in the build
// tree and when installed.
std::string ProgramFolder();

// Entry point `symbol` of the module `fileName` beside the program, loading
// the module on the first call; it stays loaded. Raises an Error with the
// loader's reason when the module or the entry point is missing.
void* ProgramModuleEntry(const std::string& fileName, const char* symbol);

template <class Function>
Function ProgramModuleFunction(const std::string& fileName, const char* symbol)
{
    return reinterpret_cast<Function>(ProgramModuleEntry(fileName, symbol));
}

} // namespace orv
