// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

class QObject;

namespace orv {

// Opens a file, folder or address with xdg-open. The opener is watched, not
// waited for (a viewer may keep it running); `failed` runs on the GUI thread
// when nothing opened the target: xdg-open missing, or reporting that no
// program takes it. Started with an argument vector: the target never passes
// through a shell, and its bytes reach xdg-open unchanged (a file name need
// not be UTF-8).
void OpenWithDesktop(const std::string& target, QObject* context, std::function<void()> failed);

} // namespace orv
