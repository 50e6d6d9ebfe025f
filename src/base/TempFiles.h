// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace orv {

// Temporary files of ours that a signal must not leave behind. While a path
// is registered, SIGTERM, SIGHUP, SIGINT and SIGQUIT remove it before the
// process ends as the signal says. Signals that already have a handler or
// are ignored are left alone. Unnamed temporaries need none of this.
void RemoveOnSignal(const std::string& path);
void KeepOnSignal(const std::string& path);

} // namespace orv
