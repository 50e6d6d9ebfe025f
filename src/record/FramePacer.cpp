// SPDX-License-Identifier: MIT
#include "record/FramePacer.h"

#include <cerrno>
#include <ctime>

namespace orv {

FramePacer::FramePacer(int fps, int64_t startNs) : fps_(fps), start_(startNs) {}

int64_t FramePacer::Due(int64_t slot) const
{
    // Computed from the start each time, not summed: no rounding drift.
    return start_ + slot * 1'000'000'000 / fps_;
}

int64_t FramePacer::SlotAt(int64_t nowNs) const
{
    if (nowNs < start_)
        return -1;
    int64_t slot = (nowNs - start_) * fps_ / 1'000'000'000;
    while (Due(slot + 1) <= nowNs)
        ++slot;
    while (slot > 0 && Due(slot) > nowNs)
        --slot;
    return slot;
}

int64_t FramePacer::NextSlot(int64_t nowNs, int64_t lastSlot, int64_t& skipped) const
{
    int64_t next = lastSlot + 1;
    // A slot passed by more than half a frame is given up: a picture grabbed
    // for it now would stand at the wrong time. The nearest slot is taken.
    const int64_t half = 500'000'000 / fps_;
    if (nowNs - Due(next) > half)
        next = SlotAt(nowNs + half);
    skipped = next - lastSlot - 1;
    return next;
}

int64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void SleepUntil(int64_t ns)
{
    timespec ts{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

} // namespace orv
