// SPDX-License-Identifier: MIT
#include "base/TempFiles.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace orv {

namespace {

// Fixed storage: the handler may only read plain memory and call unlink.
constexpr int kSlots = 16;
// A path is valid only while the matching gUsed entry is nonzero; with all 16 slots taken, further
// paths are not registered.
char gPaths[kSlots][PATH_MAX];
volatile sig_atomic_t gUsed[kSlots];
std::mutex gMutex;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Removes every registered path, then restores the default action and raises the signal again, so
// the process still ends with that signal's status.
void RemoveAndEnd(int sig)
{
    for (int i = 0; i < kSlots; ++i)
        if (gUsed[i])
            unlink(gPaths[i]);
    signal(sig, SIG_DFL);
    raise(sig);
}

void InstallHandlers()
{
    for (int sig : kSignals) {
        struct sigaction old {};
        // A handler is installed only where the signal still has its default action, so handlers
        // set elsewhere, or an ignored signal, are left alone.
        if (sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction act {};
        act.sa_handler = RemoveAndEnd;
        sigemptyset(&act.sa_mask);
        // The other three signals stay blocked while the handler runs, so it is not entered a
        // second time partway through.
        for (int other : kSignals)
            sigaddset(&act.sa_mask, other);
        sigaction(sig, &act, nullptr);
    }
}

} // namespace

void RemoveOnSignal(const std::string& path)
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    // A path must fit in PATH_MAX bytes together with its terminating NUL; longer paths are not
    // registered.
    if (path.size() >= PATH_MAX)
        return;
    std::lock_guard lock(gMutex);
    for (int i = 0; i < kSlots; ++i)
        if (!gUsed[i]) {
            // The path and its NUL are copied before the slot is marked used, so the handler never
            // reads a half-written path.
            std::memcpy(gPaths[i], path.c_str(), path.size() + 1);
            gUsed[i] = 1;
            return;
        }
}

void KeepOnSignal(const std::string& path)
{
    std::lock_guard lock(gMutex);
    for (int i = 0; i < kSlots; ++i)
        if (gUsed[i] && path == gPaths[i]) {
            gUsed[i] = 0;
            return;
        }
}

} // namespace orv
