// SPDX-License-Identifier: MIT
#pragma once

namespace orv {

// Hiding and showing the whole program, as ShowWindow and the application's
// minimize, restore and bring-to-front operations do.
class IProgramWindows {
public:
    virtual ~IProgramWindows() = default;
    virtual void HideMainWindow() = 0;
    // The program's other top-level windows (on Windows the one that carries
    // the task-bar button).
    virtual void HideApplication() = 0;
    virtual void ShowApplication() = 0;
    virtual void ShowMainWindow() = 0;
    // Undoes a minimized state.
    virtual void RestoreApplication() = 0;
    virtual void BringToFront() = 0;
};

} // namespace orv
