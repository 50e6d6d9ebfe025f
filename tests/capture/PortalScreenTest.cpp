// SPDX-License-Identifier: MIT
#include "capture/PortalScreen.h"

#include "capture/CapturePipeline.h"
#include "capture/SCapture.h"
#include "support/Fakes.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Status = PortalShot::Status;
using test::ScriptedPortal;

// Reference crop used to check the screen's output. It copies a w×h block starting at (x, y), and
// any pixel that falls outside the screen is black.
TBitmap Cut(const TBitmap& screen, int x, int y, int w, int h)
{
    TBitmap b(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            bool inside = sx >= 0 && sy >= 0 && sx < screen.Width() && sy < screen.Height();
            b.SetPixel(i, j, inside ? screen.Pixel(sx, sy) : clBlack);
        }
    return b;
}

class PortalScreenTest : public ::testing::Test {
protected:
    // The scripted portal answers plain screenshot requests with this 47×33 gradient.
    ScriptedPortal portal{test::Gradient(47, 33)};
    PortalScreen screen{portal};
    std::vector<std::string> failures;
    // With a handler installed, failure messages are collected here instead of being thrown as
    // Error, as the end of the third test shows.
    void CollectFailures()
    {
        screen.onFailure = [this](const std::string& m) { failures.push_back(m); };
    }
};

TEST_F(PortalScreenTest, DesktopCaptureCostsOneRequestAndGivesTheWholeScreen)
{
    test::FakeHotKeys hotKeys;
    test::ScriptedMessageBoxes messages;
    test::FakeClipboard clipboard;
    TScreenCapture capture{{hotKeys, messages, screen, clipboard}};
    capture.SetDesktop(true);
    // Each Capture sends exactly one portal request. No screenshot is reused, which is why the
    // second capture sees the new 20×10 image.
    capture.Capture();
    EXPECT_EQ(portal.requests, 1);
    EXPECT_TRUE(capture.Bitmap().SameImage(portal.screen));

    // The next capture asks again: the screen has changed since.
    portal.screen = test::Gradient(20, 10);
    capture.Capture();
    EXPECT_EQ(portal.requests, 2);
    EXPECT_TRUE(capture.Bitmap().SameImage(portal.screen));
}

TEST_F(PortalScreenTest, RegionsAreCutFromTheScreenshotWithBlackOutside)
{
    struct Case {
        const char* name;
        int x, y, w, h;
    } cases[] = {
        {"inside", 5, 7, 11, 9},
        {"over the right and bottom edges", 40, 30, 10, 6},
        {"over the left and top edges", -3, -2, 8, 5},
        {"wholly outside", 100, 100, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap target;
        // GrabRegion takes the height before the width, the reverse of Cut's argument order.
        GrabRegion(screen, c.x, c.y, target, c.h, c.w);
        // Traced for "over the right and bottom edges" on the 47×33 screen: columns 47–49 and rows
        // 33–35 of the 10×6 target must come out black.
        EXPECT_TRUE(target.SameImage(Cut(portal.screen, c.x, c.y, c.w, c.h)));
    }
    // Each of the four grabs costs its own request.
    EXPECT_EQ(portal.requests, 4);
}

TEST_F(PortalScreenTest, AnUnansweredRequestDeliversNothingAndSaysSoOnce)
{
    for (Status status : {Status::Cancelled, Status::Refused, Status::Unavailable}) {
        SCOPED_TRACE(int(status));
        failures.clear();
        CollectFailures();
        portal.answers = {{status, {}, "The screenshot was cancelled."}};
        TBitmap target(8, 8);
        // For every status other than Ok, the 8×8 target is emptied rather than left as it was.
        // The portal's text is reported exactly once.
        screen.CopyRect(0, 0, target);
        EXPECT_TRUE(target.Empty());
        EXPECT_EQ(failures, std::vector<std::string>{"The screenshot was cancelled."});
    }

    // Without a failure handler (the command line) the reason is thrown.
    screen.onFailure = nullptr;
    portal.answers = {{Status::Refused, {}, "No."}};
    TBitmap target(8, 8);
    try {
        screen.CopyRect(0, 0, target);
        ADD_FAILURE() << "no Error thrown";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "No.");
    }
}

TEST_F(PortalScreenTest, ActiveWindowAndObjectNeedTheDesktopsPick)
{
    CollectFailures();
    // Without an interactive portal, both calls fail at once without sending any request, and each
    // reports NoPickText. That text names the inputs that still work.
    EXPECT_EQ(screen.ForegroundWindow(), WindowHandle(0));
    EXPECT_FALSE(screen.PickWindow());
    EXPECT_EQ(portal.requests + portal.interactiveRequests, 0);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0], PortalScreen::NoPickText("active window"));
    EXPECT_NE(failures[0].find("Desktop, Fixed Region and Area"), std::string::npos);

    // Where the desktop lets the user pick, the picked window is the capture.
    portal.interactive = true;
    TBitmap picked = test::Gradient(9, 6);
    portal.answers = {{Status::Ok, picked, ""}};
    // ForegroundWindow makes the single interactive request. WindowRect and CopyRect then reuse
    // the picked image, so the counts stay at one interactive request and zero plain ones.
    WindowHandle w = screen.ForegroundWindow();
    TRect r = screen.WindowRect(w);
    EXPECT_EQ(r.Width(), 9);
    EXPECT_EQ(r.Height(), 6);
    TBitmap target(r.Width(), r.Height());
    screen.CopyRect(r.Left, r.Top, target);
    EXPECT_TRUE(target.SameImage(picked));
    EXPECT_EQ(portal.interactiveRequests, 1);
    EXPECT_EQ(portal.requests, 0);

    portal.answers = {{Status::Cancelled, {}, "Cancelled."}};
    // A cancelled pick yields a zero-width rectangle and passes on the portal's own text.
    EXPECT_EQ(screen.WindowRect(screen.ForegroundWindow()).Width(), 0);
    EXPECT_EQ(failures.back(), "Cancelled.");

    // A desktop that claims the mode but has no picker refuses it: say which inputs work.
    portal.answers = {{Status::Refused, {}, "The desktop refused the screenshot."}};
    EXPECT_FALSE(screen.PickWindow());
    // A refusal is reported with NoPickText for the mode that was asked for, not with the portal's
    // own text.
    EXPECT_EQ(failures.back(), PortalScreen::NoPickText("window under the mouse"));
}

} // namespace
} // namespace orv
