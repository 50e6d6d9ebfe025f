// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace orv {

// Opens a file, folder or address with xdg-open. The opener is watched, not
// waited for (a viewer may keep it running); `failed` runs on the GUI thread
// when nothing opened the target: xdg-open missing, or reporting that no
// program takes it. Started with an argument vector: the target never passes
// through a shell.
void OpenWithDesktop(const QString& target, QObject* context, std::function<void()> failed);

} // namespace orv
