// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace orv {

// The grid of frame times of a recording: slot n is due at start + n / fps.
// A grab that comes too late for its slot takes the next one that is still
// ahead, and the slots passed over are counted as dropped, so timestamps
// stay on the grid and never drift.
class FramePacer {
public:
    FramePacer(int fps, int64_t startNs);
    int64_t Due(int64_t slot) const;
    // The slot to grab for at `nowNs`, given the slot grabbed last (-1 before
    // the first): the next one, or a later one when time has passed it by.
    // `skipped` gets how many were passed over.
    int64_t NextSlot(int64_t nowNs, int64_t lastSlot, int64_t& skipped) const;
    // The slot a moment falls in (the last one due at or before it).
    int64_t SlotAt(int64_t nowNs) const;

private:
    int fps_;
    int64_t start_;
};

// CLOCK_MONOTONIC in nanoseconds; SleepUntil waits for such a moment.
int64_t MonotonicNs();
void SleepUntil(int64_t ns);

} // namespace orv
