// SPDX-License-Identifier: MIT
#pragma once

#include "services/Services.h"

namespace orv {

// The IClock of the running system: monotonic ticks, local time and sleeping.
class SystemClock final : public IClock {
public:
    uint32_t TickCount() override;
    LocalTime Now() override;
    void Sleep(uint32_t ms) override;
};

} // namespace orv
