// SPDX-License-Identifier: MIT
#pragma once

namespace orv {

// Starts the windowed program and runs its message loop.
int RunGui(int argc, char** argv);

} // namespace orv
