// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/Canvas.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace orv::test {

bool HaveDisplay();
#define ORV_REQUIRE_DISPLAY()                                                                                          \
    if (!orv::test::HaveDisplay())                                                                                     \
    GTEST_SKIP() << "needs an X display in $DISPLAY"

// A private Xvfb on a free display number, for tests that need a window
// manager or another depth. Killed with the object.
class PrivateXServer {
public:
    explicit PrivateXServer(const std::string& screen = "800x600x24");
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Ok() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }
    // Starts openbox and waits until it manages the screen.
    bool StartWindowManager();

private:
    pid_t server_ = 0, manager_ = 0;
    std::string name_;
};

// $DISPLAY while it lives, so the services under test open another server.
class ScopedDisplayEnv {
public:
    explicit ScopedDisplayEnv(const std::string& name);
    ~ScopedDisplayEnv();

private:
    std::string old_;
};

// A client connection of its own, as another program would have.
class Client {
public:
    explicit Client(const std::string& name = "");
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    Display* Get() const { return display_; }

private:
    Display* display_;
};

// A top-level window of a client that shows a picture at a screen position.
// Override-redirect windows bypass any window manager.
class TestWindow {
public:
    TestWindow(Client& client, TRect at, const TBitmap& picture, bool overrideRedirect = true);
    ~TestWindow();
    unsigned long Id() const { return window_; }
    // Waits until the window is viewable and draws the picture.
    bool ShowAndDraw();

private:
    Client& client_;
    unsigned long window_;
    TBitmap picture_;
};

// Runs the Qt event loop until `done` holds or the time is up.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000);
// Presses keys through XTest, in order, and releases them in reverse.
void PressChord(Display* display, const std::vector<unsigned long>& keysyms);

} // namespace orv::test
