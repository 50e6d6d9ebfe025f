// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace orv {

// Memory the system can still give this process without swapping: the
// kernel's MemAvailable, or the physical memory when that is unknown.
uint64_t AvailableMemoryBytes();

} // namespace orv
