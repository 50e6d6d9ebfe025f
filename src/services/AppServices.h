// SPDX-License-Identifier: MIT
#pragma once

#include "services/HotKeyService.h"
#include "services/Notifications.h"
#include "services/Printer.h"
#include "services/ProgramWindows.h"
#include "services/Screen.h"
#include "services/Services.h"

#include <string>

namespace orv {

// Every service the windowed program calls, chosen once in RunGui.
struct AppServices {
    IMessageBoxes& messages;
    IFileDialogs& dialogs;
    ISound& sound;
    IClock& clock;
    IClipboard& clipboard;
    IPrinter& printer;
    IScreen& screen;
    IHotKeys& hotKeys;
    IProgramWindows& windows;
    std::string settingsPath;
    std::string defaultFolder;
    // Why the hotkeys cannot work in this session (shown in the status bar and
    // Program Preferences); empty where they do.
    std::string hotKeysNote = {};
    // The desktop's notifications and its programs for files; none where a
    // caller has no use for them (nothing is then shown or opened).
    INotifications* notifications = nullptr;
    IDesktopLauncher* launcher = nullptr;
};

} // namespace orv
