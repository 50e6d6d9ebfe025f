// SPDX-License-Identifier: MIT
#pragma once

#include "services/HotKeyService.h"
#include "services/ProgramWindows.h"
#include "services/Screen.h"
#include "services/ScreenshotPortal.h"
#include "services/Services.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

// A screen made of one bitmap and a table of window rectangles.
class ScriptedScreen final : public IScreen {
public:
    static constexpr WindowHandle kDesktop = 1;

    // The desktop entry covers the whole image, so WindowFromPoint and WindowRect always have a
    // fallback.
    explicit ScriptedScreen(TBitmap image) : image(std::move(image)) { windows[kDesktop] = {0, 0, Width(), Height()}; }
    int Width() const { return image.Width(); }
    int Height() const { return image.Height(); }

    TSize ScreenSize() override { return {Width(), Height()}; }
    PixelFormat DisplayFormat() override { return image.Format(); }
    WindowHandle DesktopWindow() override { return kDesktop; }
    WindowHandle ForegroundWindow() override { return foreground; }
    // Rectangles are half open: Right and Bottom are outside. A 10 x 10 window (area 100) beats
    // the 64 x 48 desktop (3072). On equal areas the lower handle wins, because the map runs in
    // order and the test is strict. A point outside every rectangle gives kDesktop.
    WindowHandle WindowFromPoint(TPoint p) override
    {
        // The smallest window that holds the point stands for the deepest.
        WindowHandle best = kDesktop;
        for (const auto& [w, r] : windows)
            if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom &&
                r.Width() * r.Height() < windows[best].Width() * windows[best].Height())
                best = w;
        return best;
    }
    TPoint CursorPos() override { return cursor; }
    TRect WindowRect(WindowHandle w) override
    {
        auto it = windows.find(w);
        // An unknown handle yields an empty rectangle rather than the desktop's.
        return it == windows.end() ? TRect{} : it->second;
    }
    // Every call is counted, even an empty target. Source pixels outside the image come out black,
    // so x = -2 blackens the target's first two columns.
    void CopyRect(int x, int y, TBitmap& target) override
    {
        ++copies;
        for (int ty = 0; ty < target.Height(); ++ty)
            for (int tx = 0; tx < target.Width(); ++tx) {
                int sx = x + tx, sy = y + ty;
                bool inside = sx >= 0 && sy >= 0 && sx < Width() && sy < Height();
                target.SetPixel(tx, ty, inside ? image.Pixel(sx, sy) : clBlack);
            }
    }
    // Only the requested size is kept; the target is left untouched.
    void PrepareGrab(TBitmap& target) override { prepared.push_back({target.Width(), target.Height()}); }
    bool IsPaletteDevice() override { return IsIndexed(image.Format()); }
    std::vector<RGBQuad> SystemPalette() override { return image.Palette(); }
    std::optional<CursorImage> Cursor() override { return cursorImage; }
    // With no monitors set, the base class's default list is used.
    std::vector<MonitorInfo> Monitors() override { return monitors.empty() ? IScreen::Monitors() : monitors; }

    TBitmap image;
    std::optional<CursorImage> cursorImage;
    std::vector<MonitorInfo> monitors; // empty: the whole screen
    std::map<WindowHandle, TRect> windows;
    WindowHandle foreground = kDesktop;
    TPoint cursor;
    int copies = 0;
    std::vector<TSize> prepared; // the sizes PrepareGrab was asked for
};

// The system's hotkey table: combinations held by other programs are refused,
// as are those another of our targets holds. Key 0 is accepted and never fires.
class FakeHotKeys final : public IHotKeys {
public:
    struct Registration {
        int target, id;
        unsigned modifiers, key;
    };

    // What a desktop that chooses the keys says it bound; empty: the key asked for.
    std::string BoundTrigger(int, int) const override { return boundTrigger; }
    std::string boundTrigger;

    // Target numbers start at 1 and are never reused, even after DestroyTarget.
    int CreateTarget(Handler onPress) override
    {
        targets[++lastTarget] = std::move(onPress);
        return lastTarget;
    }
    // Registrations go first, so a later Press cannot reach the handler being erased.
    void DestroyTarget(int target) override
    {
        std::erase_if(registrations, [&](const Registration& r) { return r.target == target; });
        targets.erase(target);
    }
    // The attempt is logged before any check, so refused ones appear in calls. Key 0 skips both
    // conflict checks and is always stored. Any other combination is refused if any registration
    // holds it, including one by the same target.
    bool Register(int target, int id, unsigned modifiers, unsigned key) override
    {
        calls.push_back("register " + std::to_string(modifiers) + "+" + std::to_string(key));
        if (key != 0) {
            if (heldElsewhere.count({modifiers, key}))
                return false;
            for (const Registration& r : registrations)
                if (r.modifiers == modifiers && r.key == key)
                    return false;
        }
        registrations.push_back({target, id, modifiers, key});
        return true;
    }
    // With failReleases set, the registration stays and false is returned. Otherwise the result is
    // true only if a matching registration was removed.
    bool Unregister(int target, int id) override
    {
        calls.push_back("unregister");
        if (failReleases)
            return false;
        return std::erase_if(registrations, [&](const Registration& r) { return r.target == target && r.id == id; }) >
               0;
    }

    // A press of the key with the modifiers; false when nothing has it.
    bool Press(unsigned modifiers, unsigned key)
    {
        for (const Registration& r : registrations)
            if (key != 0 && r.modifiers == modifiers && r.key == key) {
                // The handler is copied out before it runs, so it stays alive even if it destroys
                // its own target.
                Handler h = targets[r.target];
                h(r.id);
                return true;
            }
        return false;
    }
    // Unlike Press, this also reports key 0 registrations.
    bool Holds(unsigned modifiers, unsigned key) const
    {
        for (const Registration& r : registrations)
            if (r.modifiers == modifiers && r.key == key)
                return true;
        return false;
    }

    std::map<int, Handler> targets;
    std::vector<Registration> registrations;
    std::set<std::pair<unsigned, unsigned>> heldElsewhere;
    std::vector<std::string> calls;
    bool failReleases = false;
    int lastTarget = 0;
};

class FakeClipboard final : public IClipboard {
public:
    void SetImage(const TBitmap& i) override
    {
        image = i;
        ++sets;
    }
    // Text is ignored and does not clear the stored image.
    void SetText(const std::string&) override {}
    bool HasImage() const override { return !image.Empty(); }
    // The caller gets a 24-bit copy; the stored image keeps its format.
    TBitmap GetImage() const override
    {
        TBitmap copy = image;
        copy.SetPixelFormat(PixelFormat::pf24bit);
        return copy;
    }
    TBitmap image;
    int sets = 0;
};

// Records the program's window operations in order.
class FakeProgramWindows final : public IProgramWindows {
public:
    // The assignment inside the argument updates the visibility flag; Log itself ignores the
    // value.
    void HideMainWindow() override { Log("hide main", mainVisible = false); }
    void HideApplication() override { Log("hide application", appVisible = false); }
    void ShowApplication() override { Log("show application", appVisible = true); }
    void ShowMainWindow() override { Log("show main", mainVisible = true); }
    // These two only log and change no visibility flag.
    void RestoreApplication() override { log.push_back("restore"); }
    void BringToFront() override { log.push_back("bring to front"); }

    bool mainVisible = true, appVisible = true;
    std::vector<std::string> log;

private:
    void Log(const char* what, bool) { log.push_back(what); }
};

// A clock the test winds by hand; Sleep advances it.
class ScriptedClock final : public IClock {
public:
    uint32_t TickCount() override { return ticks; }
    LocalTime Now() override { return now; }
    void Sleep(uint32_t ms) override
    {
        ticks += ms;
        slept.push_back(ms);
    }
    uint32_t ticks = 0;
    LocalTime now{2024, 1, 2, 3, 4, 5, 6};
    std::vector<uint32_t> slept;
};

// Answers screenshot requests from a script; an empty script answers with
// `screen` (Ok) every time.
class ScriptedPortal final : public IScreenshotPortal {
public:
    explicit ScriptedPortal(TBitmap screen) : screen(std::move(screen)) {}
    // Each request is counted by kind before answering, so scripted failures are counted too. An
    // empty script returns the fixed screen with an empty third field.
    PortalShot Take(bool interactive) override
    {
        (interactive ? interactiveRequests : requests)++;
        if (answers.empty())
            return {PortalShot::Status::Ok, screen, ""};
        PortalShot shot = answers.front();
        answers.pop_front();
        return shot;
    }
    // Only reported; Take answers interactive requests whether or not this is set.
    bool OffersInteractive() override { return interactive; }

    TBitmap screen;
    std::deque<PortalShot> answers;
    bool interactive = false;
    int requests = 0, interactiveRequests = 0;
};

} // namespace orv::test
