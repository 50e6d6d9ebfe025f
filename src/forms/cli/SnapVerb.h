// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Cli.h"

namespace orv {

// The snap verb's overlay and deliveries, run in the module.
void RunSnapVerb(const SnapTarget& target);
// record --area: the area dragged on the snap overlay; none after Esc.
std::optional<TRect> PickRecordArea();

} // namespace orv
