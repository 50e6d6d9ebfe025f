// SPDX-License-Identifier: MIT
#pragma once

#include "services/Screen.h"

#include <cstdint>

namespace orv {

// The rectangle of the window under `p` as Object would grab it, looking
// past the window `self` (an overlay that covers everything); empty where
// the display names no windows.
TRect WindowUnder(IScreen& screen, uintptr_t self, TPoint p);

} // namespace orv
