// SPDX-License-Identifier: MIT
#pragma once

#include "record/ScreenCast.h"

#include <atomic>
#include <memory>

namespace orv {

// The ScreenCast portal over GDBus: the recorder module has no Qt, and GIO
// is loaded with FFmpeg's libraries anyway. A set *stop abandons a request
// that waits for the user.
std::unique_ptr<IScreenCastPortal> OpenDBusScreenCastPortal(std::atomic<bool>* stop);

} // namespace orv
