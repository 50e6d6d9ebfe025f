// SPDX-License-Identifier: MIT
#include "services/SystemClock.h"

#include <cerrno>
#include <ctime>

namespace orv {

// CLOCK_MONOTONIC milliseconds, unmoved by wall-clock changes; summed in 64 bits before the cut to
// 32.
uint32_t SystemClock::TickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Truncation to 32 bits wraps after 49.7 days, as GetTickCount does.
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

LocalTime SystemClock::Now()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    // tm counts years from 1900 and months from 0.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, int(ts.tv_nsec / 1000000)};
}

void SystemClock::Sleep(uint32_t ms)
{
    timespec left{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // nanosleep stores the unslept rest in left, so an interrupted sleep resumes for only that.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace orv
