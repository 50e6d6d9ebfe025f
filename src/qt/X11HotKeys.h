// SPDX-License-Identifier: MIT
#pragma once

#include "services/HotKeyService.h"
#include "x11/X11Display.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace orv {

// The X keysym of a hotkey's key byte; NoSymbol (0) for bytes without a key.
unsigned long KeySymForKeyByte(unsigned key);

// Global hotkeys as passive key grabs on the root window. Each hotkey is
// grabbed once for every combination of Caps Lock, Num Lock and Scroll Lock,
// so it works whatever lock is on. Presses are read from the connection by a
// socket notifier on the GUI thread.
class X11HotKeys final : public IHotKeys {
public:
    explicit X11HotKeys(X11Display& display);
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    int CreateTarget(Handler onPress) override;
    void DestroyTarget(int target) override;
    bool Register(int target, int id, unsigned modifiers, unsigned key) override;
    bool Unregister(int target, int id) override;

    // Reads what the server has sent and delivers hotkey presses.
    void ProcessEvents();

private:
    struct Registration {
        int target, id;
        uint8_t keycode; // 0 for the key byte 0, which grabs nothing
        unsigned mods;
    };
    void ReadLockMasks();
    std::vector<unsigned> LockCombinations() const;
    void Ungrab(const Registration& r);
    void Deliver(unsigned keycode, unsigned state);

    X11Display& display_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, Handler> targets_;
    std::vector<Registration> registrations_;
    int lastTarget_ = 0;
    unsigned numLockMask_ = 0, scrollLockMask_ = 0;
};

} // namespace orv
