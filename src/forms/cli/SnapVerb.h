// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Cli.h"

namespace orv {

// The snap verb's overlay and deliveries, run in the module.
void RunSnapVerb(const SnapTarget& target);

} // namespace orv
