#pragma once
#include "services/AppServices.h"
#include "support/Fakes.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

namespace orv::test {

// Every service a main window uses, faked: the screen is 64 x 48, and the
// settings file and the capture folder lie in a fresh temporary folder.
struct FakeAppServices {
    TempDir dir;
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs dialogs;
    CountingSound sound;
    ScriptedClock clock;
    FakeClipboard clipboard;
    FakePrinter printer;
    ScriptedScreen screen{Gradient(64, 48)};
    FakeHotKeys hotKeys;
    FakeProgramWindows windows;
    AppServices services{messages, dialogs, sound, clock, clipboard, printer, screen, hotKeys, windows,
                         dir / "s.ini", dir.path().string() + "/"};
};

} // namespace orv::test
