// SPDX-License-Identifier: MIT
#include "output/CaptureNotice.h"

#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// This table lists what each successful delivery says. File and catalog outcomes carry a path and
// get three actions, and the second and third of these are checked. Printer and clipboard outcomes
// get no actions. Passing false as the third argument drops all actions.
TEST(CaptureNoticeTest, SaysWhereEachDeliveryWent)
{
    struct Case {
        const char* name;
        DeliveryOutcome outcome;
        const char* body;
        bool fileActions;
    };
    const Case cases[] = {
        {"file", {true, OutputKind::File, "/home/u/GRAB-0001.PNG"}, "Saved to /home/u/GRAB-0001.PNG", true},
        {"printer", {true, OutputKind::Printer, ""}, "Sent to the printer", false},
        {"clipboard", {true, OutputKind::Clipboard, ""}, "Copied to the clipboard", false},
        {"catalog", {true, OutputKind::Catalog, "/c/IMAGE-0002.BMP"}, "Saved to the catalog as /c/IMAGE-0002.BMP", true},
    };
    for (const Case& c : cases) {
        // No image is given, so the notice carries no thumbnail and its width stays 0.
        Notification n = CaptureNotice(c.outcome, nullptr, true);
        EXPECT_EQ(n.summary, "Capture delivered") << c.name;
        EXPECT_EQ(n.body, c.body) << c.name;
        EXPECT_EQ(n.imageWidth, 0) << c.name;
        if (c.fileActions) {
            ASSERT_EQ(n.actions.size(), 3u) << c.name;
            EXPECT_EQ(n.actions[1].label, "Open");
            EXPECT_EQ(n.actions[2].label, "Show in folder");
        } else {
            EXPECT_TRUE(n.actions.empty()) << c.name;
        }
        EXPECT_TRUE(CaptureNotice(c.outcome, nullptr, false).actions.empty()) << c.name << " without actions";
    }
    // A count as the fourth argument turns this into a timer-run notice. Its body puts the count
    // in front of the single delivery's text.
    Notification run = CaptureNotice(cases[0].outcome, nullptr, false, 12);
    EXPECT_EQ(run.summary, "Timed captures delivered");
    EXPECT_EQ(run.body, "12 captures. The last: Saved to /home/u/GRAB-0001.PNG");
}

TEST(CaptureNoticeTest, ThumbnailKeepsProportionsAndColours)
{
    // Left half red, right half blue, in a picture wider than tall.
    TBitmap image(400, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            image.SetPixel(x, y, x < 200 ? clRed : clBlue);
    Notification n;
    MakeThumbnail(image, 128, n);
    // The longer side is cut to 128 and the other side is scaled alike, so 400 by 100 becomes 128
    // by 128*100/400 = 32.
    ASSERT_EQ(n.imageWidth, 128);
    ASSERT_EQ(n.imageHeight, 32);
    ASSERT_EQ(n.imageRgb.size(), 128u * 32u * 3u);
    // Pixels are packed three bytes each, row by row. Pixel (5, 10) sits at (10*128+5)*3 in the
    // red half, and pixel (120, 10) sits in the blue half.
    const uint8_t* left = &n.imageRgb[(10 * 128 + 5) * 3];
    const uint8_t* right = &n.imageRgb[(10 * 128 + 120) * 3];
    EXPECT_EQ((std::array<uint8_t, 3>{left[0], left[1], left[2]}), (std::array<uint8_t, 3>{255, 0, 0})) << "RGB order";
    EXPECT_EQ((std::array<uint8_t, 3>{right[0], right[1], right[2]}), (std::array<uint8_t, 3>{0, 0, 255}));

    // 5 by 3000 scales to 128 high and 5*128/3000 wide, which is well under one pixel, so the
    // width is held at 1.
    MakeThumbnail(TBitmap(5, 3000, PixelFormat::pf8bit), 128, n);
    EXPECT_EQ(n.imageWidth, 1) << "never narrower than a pixel";
    EXPECT_EQ(n.imageHeight, 128);
    MakeThumbnail(TBitmap(40, 30), 128, n);
    EXPECT_EQ(n.imageWidth, 40) << "small pictures stay as they are";
    // The same notification is reused, so an empty bitmap must clear the pixels left by the 40 by
    // 30 call.
    MakeThumbnail(TBitmap(), 128, n);
    EXPECT_TRUE(n.imageRgb.empty());
}

// The notifier sends through the recording notifications, and actions picked there reach the
// recording launcher. The 300 by 200 image gives thumbnails 128 wide.
class CaptureNotifierTest : public ::testing::Test {
protected:
    test::RecordingNotifications notifications;
    test::RecordingLauncher launcher;
    CaptureNotifier notifier{notifications, launcher};
    TBitmap image = test::Gradient(300, 200);
    DeliveryOutcome file{true, OutputKind::File, "/tmp/shots/GRAB-0001.BMP"};
};

TEST_F(CaptureNotifierTest, EachDeliveryIsToldAndItsActionsOpenTheFile)
{
    // 300 by 200 scales to 128 by 200*128/300 = 85.3, which is cut to 85.
    notifier.Delivered(file, image, false, true);
    ASSERT_EQ(notifications.sent.size(), 1u);
    EXPECT_EQ(notifications.sent[0].imageWidth, 128);
    EXPECT_EQ(notifications.sent[0].imageHeight, 85);
    // Both "open" and "default" open the file, "show" shows it in its folder, and an unknown
    // action name is ignored. That gives two opens and one show.
    notifications.Pick("open");
    notifications.Pick("default");
    notifications.Pick("show");
    notifications.Pick("something else");
    EXPECT_EQ(launcher.opened, (std::vector<std::string>{file.path, file.path}));
    EXPECT_EQ(launcher.shown, (std::vector<std::string>{file.path}));

    // The notifications now report a service without images or actions, and the notifier leaves
    // both out.
    notifications.images = notifications.actions = false;
    notifier.Delivered({true, OutputKind::Clipboard, ""}, image, false, true);
    ASSERT_EQ(notifications.sent.size(), 2u);
    EXPECT_TRUE(notifications.sent[1].imageRgb.empty()) << "the service shows no pictures";
    EXPECT_TRUE(notifications.sent[1].actions.empty());

    // The last argument switches notices off. A default-built outcome counts as nothing delivered.
    notifier.Delivered(file, image, false, false);
    notifier.Delivered(DeliveryOutcome{}, image, false, true);
    EXPECT_EQ(notifications.sent.size(), 2u) << "switched off, or nothing delivered";
}

TEST_F(CaptureNotifierTest, TimerRunIsToldOnceWhenItEnds)
{
    // Deliveries flagged as part of a timer run are held back until the run ends.
    for (int i = 1; i <= 3; ++i)
        notifier.Delivered({true, OutputKind::File, "/tmp/GRAB-000" + std::to_string(i) + ".BMP"}, image, true, true);
    EXPECT_TRUE(notifications.sent.empty());
    // The end of the run sends one notice with the count and the last delivery. Its actions use
    // that last file's path.
    notifier.TimerRunEnded(true);
    ASSERT_EQ(notifications.sent.size(), 1u);
    EXPECT_EQ(notifications.sent[0].summary, "Timed captures delivered");
    EXPECT_EQ(notifications.sent[0].body, "3 captures. The last: Saved to /tmp/GRAB-0003.BMP");
    EXPECT_FALSE(notifications.sent[0].imageRgb.empty());
    notifications.Pick("show");
    EXPECT_EQ(launcher.shown, (std::vector<std::string>{"/tmp/GRAB-0003.BMP"}));

    // The first end already reset the run, so a second end has nothing to tell.
    notifier.TimerRunEnded(true);
    EXPECT_EQ(notifications.sent.size(), 1u) << "a run without deliveries says nothing";
    notifier.Delivered(file, image, true, true);
    // Ending with notices off discards the held delivery, so the later end sends nothing.
    notifier.TimerRunEnded(false);
    notifier.TimerRunEnded(true);
    EXPECT_EQ(notifications.sent.size(), 1u) << "switched off at the end: the run is forgotten";
}

TEST_F(CaptureNotifierTest, RecordingIsToldWithAFrameAndItsFileActions)
{
    const std::string clip = "/home/u/Videos/Recording 2026-12-17 10.00.00.mp4";
    // A successful recording notice shows the given frame and offers open and show for the clip.
    notifier.Recorded(clip, image, false, "");
    ASSERT_EQ(notifications.sent.size(), 1u);
    EXPECT_EQ(notifications.sent[0].summary, "Recording saved");
    EXPECT_EQ(notifications.sent[0].body, "Saved to " + clip);
    EXPECT_EQ(notifications.sent[0].imageWidth, 128);
    notifications.Pick("default");
    notifications.Pick("show");
    EXPECT_EQ(launcher.opened, (std::vector<std::string>{clip}));
    EXPECT_EQ(launcher.shown, (std::vector<std::string>{clip}));

    // Stopped by a full disk: still a file to open, and why it is short.
    notifier.Recorded(clip, TBitmap(), false, "The disk is full");
    ASSERT_EQ(notifications.sent.size(), 2u);
    // The reason goes on its own line after the path.
    EXPECT_EQ(notifications.sent[1].body, "Saved to " + clip + "\nThe disk is full");
    EXPECT_TRUE(notifications.sent[1].imageRgb.empty()) << "no frame was grabbed";
    EXPECT_FALSE(notifications.sent[1].actions.empty());

    // With the failed flag set, the body is only the reason, and neither the frame nor any action
    // is sent.
    notifier.Recorded(clip, image, true, "Cannot open the display");
    ASSERT_EQ(notifications.sent.size(), 3u);
    EXPECT_EQ(notifications.sent[2].summary, "Recording failed");
    EXPECT_EQ(notifications.sent[2].body, "Cannot open the display");
    EXPECT_TRUE(notifications.sent[2].actions.empty()) << "nothing to open";
    EXPECT_TRUE(notifications.sent[2].imageRgb.empty());

    notifications.images = notifications.actions = false;
    notifier.Recorded(clip, image, false, "");
    EXPECT_TRUE(notifications.sent[3].imageRgb.empty() && notifications.sent[3].actions.empty())
        << "what the service cannot show is left out";
}

} // namespace
} // namespace orv
