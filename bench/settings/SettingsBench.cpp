// SPDX-License-Identifier: MIT
// Opening a settings file of many sections, reading one value and saving it
// again, in process: the work a start and a save do with a file that has
// grown (or was made) that large.
#include "base/ByteSink.h"
#include "settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A file of `sections` sections, each with a comment and two values.
std::string MakeFile(int sections)
{
    std::string path = (std::filesystem::temp_directory_path() / ("orv-settings-bench-" + std::to_string(getpid()) +
                                                                   "-" + std::to_string(sections) + ".ini"))
                            .string();
    std::string text;
    for (int i = 0; i < sections; ++i)
        text += "; section " + std::to_string(i) + "\n[Software\\Orvandel\\Orvandel\\S" + std::to_string(i) +
                "]\nValue=" + std::to_string(i) + "\nOther=x\n";
    orv::WriteWholeFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    return path;
}

void BM_OpenAndRead(benchmark::State& state)
{
    const int sections = int(state.range(0));
    const std::string path = MakeFile(sections);
    const std::string last = "S" + std::to_string(sections - 1);
    for (auto _ : state) {
        orv::SettingsStore store(path);
        if (!store.OpenKey(orv::SettingsKeyPath, true))
            state.SkipWithError("cannot open the file");
        benchmark::DoNotOptimize(store.ReadInteger(last, "Value", 0));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAndRead)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenWriteAndSave(benchmark::State& state)
{
    const int sections = int(state.range(0));
    const std::string path = MakeFile(sections);
    for (auto _ : state) {
        orv::SettingsStore store(path);
        if (!store.OpenKey(orv::SettingsKeyPath, true))
            state.SkipWithError("cannot open the file");
        store.WriteInteger("S0", "Value", 0);
        store.WriteInteger("Input", "RWidth", 640);
        store.Close();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenWriteAndSave)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
