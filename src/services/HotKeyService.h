// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

// Modifier flags as RegisterHotKey takes them.
constexpr unsigned MOD_ALT = 1;
constexpr unsigned MOD_CONTROL = 2;
constexpr unsigned MOD_SHIFT = 4;

// System-wide hotkeys. A target stands for the window a registration is made
// on: presses of its hotkeys call its handler with the identifier, on the
// GUI thread, and destroying it ends its registrations.
class IHotKeys {
public:
    using Handler = std::function<void(int id)>;
    virtual ~IHotKeys() = default;
    virtual int CreateTarget(Handler onPress) = 0;
    virtual void DestroyTarget(int target) = 0;
    // False when refused: the key is held by another program or by another
    // of our own targets, or the keyboard has no such key. Key byte 0 is
    // accepted and never fires.
    virtual bool Register(int target, int id, unsigned modifiers, unsigned key) = 0;
    // False when the target has no registration with that identifier.
    virtual bool Unregister(int target, int id) = 0;
    // What the desktop bound for a registration where the desktop chooses the
    // key (global shortcuts of a Wayland desktop); empty where the key
    // registered is the key that fires.
    virtual std::string BoundTrigger(int /*target*/, int /*id*/) const { return {}; }
};

// A target owned by one component; created on first need like a window.
class HotKeyTarget {
public:
    HotKeyTarget(IHotKeys& service, IHotKeys::Handler onPress) : service_(service), onPress_(std::move(onPress)) {}
    ~HotKeyTarget()
    {
        if (id_)
            service_.DestroyTarget(id_);
    }
    HotKeyTarget(const HotKeyTarget&) = delete;
    HotKeyTarget& operator=(const HotKeyTarget&) = delete;

    int Id()
    {
        if (!id_)
            id_ = service_.CreateTarget(onPress_);
        return id_;
    }
    IHotKeys& Service() { return service_; }

private:
    IHotKeys& service_;
    IHotKeys::Handler onPress_;
    int id_ = 0;
};

} // namespace orv
