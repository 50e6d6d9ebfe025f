// SPDX-License-Identifier: MIT
#include "qt/X11HotKeys.h"

#include "settings/KeyNames.h"

#include <QMetaObject>
#include <QSocketNotifier>
// Xlib after Qt: its macros clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>

namespace orv {

namespace {

// When a press is matched, only Shift, Control and Alt count; lock bits and other state bits are
// dropped.
constexpr unsigned kModifierMask = ShiftMask | ControlMask | Mod1Mask;

} // namespace

unsigned long KeySymForKeyByte(unsigned key)
{
    switch (key) {
    case 0x08: return XK_BackSpace;
    case 0x09: return XK_Tab;
    case 0x0D: return XK_Return;
    case 0x13: return XK_Pause;
    case 0x14: return XK_Caps_Lock;
    case 0x1B: return XK_Escape;
    case 0x20: return XK_space;
    case 0x21: return XK_Prior;
    case 0x22: return XK_Next;
    case 0x23: return XK_End;
    case 0x24: return XK_Home;
    case 0x25: return XK_Left;
    case 0x26: return XK_Up;
    case 0x27: return XK_Right;
    case 0x28: return XK_Down;
    case 0x2C: return XK_Print;
    case 0x2D: return XK_Insert;
    case 0x2E: return XK_Delete;
    case 0x6A: return XK_KP_Multiply;
    case 0x6B: return XK_KP_Add;
    case 0x6D: return XK_KP_Subtract;
    case 0x6E: return XK_KP_Decimal;
    case 0x6F: return XK_KP_Divide;
    case 0x90: return XK_Num_Lock;
    case 0x91: return XK_Scroll_Lock;
    default: break;
    }
    // Digits and letters map by offset from XK_0 and XK_a: 'C' (0x43) gives XK_a + 2, the keysym
    // of c.
    if (key >= '0' && key <= '9')
        return XK_0 + (key - '0');
    if (key >= 'A' && key <= 'Z')
        return XK_a + (key - 'A');
    // The keypad digits under both of their bytes.
    if (key >= 0x60 && key <= 0x69)
        return XK_KP_0 + (key - 0x60);
    // The second keypad range comes from KeypadDigitByte, so both byte ranges give the same
    // keysyms.
    if (key >= KeypadDigitByte(0) && key <= KeypadDigitByte(9))
        return XK_KP_0 + (key - KeypadDigitByte(0));
    // 0x70 to 0x87 are the 24 function keys: 0x70 gives F1 and 0x87 gives F1 + 23, which is F24.
    if (key >= 0x70 && key <= 0x87)
        return XK_F1 + (key - 0x70);
    return NoSymbol;
}

// The lock masks must be known before any Register, since every grab is repeated for each lock
// combination.
X11HotKeys::X11HotKeys(X11Display& display) : display_(display)
{
    ReadLockMasks();
    // Auto-repeat sends presses only, as a held Windows hotkey repeats.
    XkbSetDetectableAutoRepeat(display_.Get(), True, nullptr);
    // The notifier fires only when new bytes arrive on the socket; onEventsQueued lets the display
    // ask for a ProcessEvents pass at other times, queued to the notifier's thread.
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_.Get()), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ProcessEvents(); });
    display_.onEventsQueued = [this] {
        QMetaObject::invokeMethod(notifier_.get(), [this] { ProcessEvents(); }, Qt::QueuedConnection);
    };
}

// The hook that captures `this` is cleared first; every grab is released, and the flush sends
// those requests at once.
X11HotKeys::~X11HotKeys()
{
    display_.onEventsQueued = nullptr;
    for (const Registration& r : registrations_)
        Ungrab(r);
    XFlush(display_.Get());
}

// Finds the modifier bit that Num Lock and Scroll Lock are mapped to; a mask stays 0 when the key
// is missing or unmapped. Num Lock on Mod2 (index 4) gives 1 << 4, which is Mod2Mask.
void X11HotKeys::ReadLockMasks()
{
    Display* d = display_.Get();
    numLockMask_ = scrollLockMask_ = 0;
    KeyCode num = XKeysymToKeycode(d, XK_Num_Lock);
    KeyCode scroll = XKeysymToKeycode(d, XK_Scroll_Lock);
    XModifierKeymap* map = XGetModifierMapping(d);
    if (!map)
        return;
    for (int mod = 0; mod < 8; ++mod)
        for (int k = 0; k < map->max_keypermod; ++k) {
            KeyCode c = map->modifiermap[mod * map->max_keypermod + k];
            // XKeysymToKeycode returns 0 for a missing key, and empty slots hold 0, so requiring c
            // keeps 0 from matching.
            if (c && c == num)
                numLockMask_ = 1u << mod;
            if (c && c == scroll)
                scrollLockMask_ = 1u << mod;
        }
    XFreeModifiermap(map);
}

std::vector<unsigned> X11HotKeys::LockCombinations() const
{
    std::vector<unsigned> combos;
    // Up to eight masks; an unmapped lock adds only duplicates, which are removed: without Scroll
    // Lock there are four.
    for (unsigned lock : {0u, unsigned(LockMask)})
        for (unsigned num : {0u, numLockMask_})
            for (unsigned scroll : {0u, scrollLockMask_})
                combos.push_back(lock | num | scroll);
    std::sort(combos.begin(), combos.end());
    combos.erase(std::unique(combos.begin(), combos.end()), combos.end());
    return combos;
}

// Target ids start at 1 and are never reused.
int X11HotKeys::CreateTarget(Handler onPress)
{
    targets_[++lastTarget_] = std::move(onPress);
    return lastTarget_;
}

// Releases the target's grabs and registrations before its handler is dropped.
void X11HotKeys::DestroyTarget(int target)
{
    for (const Registration& r : registrations_)
        if (r.target == target)
            Ungrab(r);
    std::erase_if(registrations_, [&](const Registration& r) { return r.target == target; });
    targets_.erase(target);
}

void X11HotKeys::Ungrab(const Registration& r)
{
    // A registration for key byte 0 grabbed nothing.
    if (!r.keycode)
        return;
    XErrorTrap trap(display_);
    for (unsigned combo : LockCombinations())
        XUngrabKey(display_.Get(), r.keycode, r.mods | combo, display_.Root());
}

bool X11HotKeys::Register(int target, int id, unsigned modifiers, unsigned key)
{
    // Alt is Mod1 on X.
    unsigned mods = 0;
    if (modifiers & MOD_ALT)
        mods |= Mod1Mask;
    if (modifiers & MOD_CONTROL)
        mods |= ControlMask;
    if (modifiers & MOD_SHIFT)
        mods |= ShiftMask;
    // Recorded without a grab so that Unregister finds it; Deliver never matches it.
    if (key == 0) {
        registrations_.push_back({target, id, 0, mods});
        return true;
    }
    unsigned long sym = KeySymForKeyByte(key);
    KeyCode keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(display_.Get(), sym);
    // The evdev code is 191 plus the offset from F13: F13 gives 191 and F24 gives 202, used only
    // if the server's keycode range holds it.
    if (!keycode && sym >= XK_F13 && sym <= XK_F24) {
        // Common layouts give F13-F24 other names (XF86Tools...): grab the
        // physical keys by their evdev codes, 191 onwards.
        int minCode = 0, maxCode = 0;
        XDisplayKeycodes(display_.Get(), &minCode, &maxCode);
        int code = 191 + int(sym - XK_F13);
        if (code >= minCode && code <= maxCode)
            keycode = KeyCode(code);
    }
    if (!keycode)
        return false; // no such key on this keyboard
    // A key and modifier pair already held here is refused, even under another target or id.
    for (const Registration& r : registrations_)
        if (r.keycode == keycode && r.mods == mods)
            return false;

    XErrorTrap trap(display_);
    // One grab per lock combination, so the hotkey fires with Caps Lock or Num Lock on;
    // asynchronous mode keeps the keyboard and pointer events flowing.
    for (unsigned combo : LockCombinations())
        XGrabKey(display_.Get(), keycode, mods | combo, display_.Root(), False, GrabModeAsync, GrabModeAsync);
    // Sync makes the grab errors known before the result is returned.
    if (trap.Sync() != 0) {
        // Another client holds the combination (BadAccess): undo our part.
        Ungrab({target, id, keycode, mods});
        return false;
    }
    registrations_.push_back({target, id, keycode, mods});
    return true;
}

bool X11HotKeys::Unregister(int target, int id)
{
    auto it = std::find_if(registrations_.begin(), registrations_.end(),
                           [&](const Registration& r) { return r.target == target && r.id == id; });
    if (it == registrations_.end())
        return false;
    // Copied before erasing, because the iterator's element is gone afterwards.
    Registration r = *it;
    registrations_.erase(it);
    Ungrab(r);
    return true;
}

void X11HotKeys::Deliver(unsigned keycode, unsigned state)
{
    unsigned mods = state & kModifierMask;
    for (const Registration& r : registrations_)
        if (r.keycode && r.keycode == keycode && r.mods == mods) {
            auto it = targets_.find(r.target);
            if (it == targets_.end())
                return;
            // The handler may change the registrations; call a copy.
            Handler handler = it->second;
            int id = r.id;
            handler(id);
            return;
        }
}

void X11HotKeys::ProcessEvents()
{
    Display* d = display_.Get();
    // Drains every event Xlib has or can read now, so one notification handles a burst.
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == KeyPress) {
            Deliver(e.xkey.keycode, e.xkey.state);
        } else if (e.type == MappingNotify) {
            // Updates Xlib's keycode tables after a keyboard change; a modifier change also
            // re-reads the lock masks used by later grabs.
            XRefreshKeyboardMapping(&e.xmapping);
            if (e.xmapping.request == MappingModifier)
                ReadLockMasks();
        }
    }
}

} // namespace orv
