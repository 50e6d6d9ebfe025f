// SPDX-License-Identifier: MIT
#include "MemoryFile.h"
#include "base/Error.h"
#include "settings/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryFile file(data, size);
    orv::SettingsStore store(file.Path());
    if (!store.OpenKey(orv::SettingsKeyPath, true))
        return 0;
    // Reads of each kind; a value of another type may only raise an Error.
    for (const char* section : {"Input", "Output", "General", "Preview", ""}) {
        for (const char* name : {"Desktop", "RWidth", "HotKey", "Prefix", "OutputFolder", "Left", "a"}) {
            try {
                store.ReadBool(section, name, true);
                store.ReadInteger(section, name, 7);
                store.ReadString(section, name, "x");
            } catch (const orv::Error&) {
            }
        }
    }
    return 0;
}
