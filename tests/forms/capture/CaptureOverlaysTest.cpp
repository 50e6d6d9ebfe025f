// SPDX-License-Identifier: MIT
#include "forms/capture/CaptureOverlays.h"

#include "qt/QtImage.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace test;

TEST(TCaptureRectForm, DragSelectsTheFrozenPixelsEitherWay)
{
    ScriptedScreen screen(Gradient(400, 300));
    for (bool backwards : {false, true}) {
        TCaptureRectForm form(screen);
        TPoint a{10, 10}, b{20, 30};
        if (backwards)
            std::swap(a, b);
        form.FormMouseDown(a);
        // The boolean means the left button is down; the click test below shows a release with
        // false does not end the overlay.
        form.FormMouseMove(b, true);
        form.FormMouseUp(b, true);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        ASSERT_EQ(form.Selection().Width(), 10);
        ASSERT_EQ(form.Selection().Height(), 20);
        EXPECT_EQ(form.Selection().Pixel(0, 0), screen.image.Pixel(10, 10));
        // Selection pixel (9,19) is screen pixel (19,29), the last column and row inside; column
        // 20 and row 30 are outside.
        EXPECT_EQ(form.Selection().Pixel(9, 19), screen.image.Pixel(19, 29)) << "right and bottom are outside";
    }
}

// A release without the left button leaves the overlay open, and a left release where the press
// was accepts with an empty selection. Plain pointer moves afterwards only place the zoom panel
// away from the pointer.
TEST(TCaptureRectForm, ClicksAndOtherButtons)
{
    ScriptedScreen screen(Gradient(400, 300));
    TCaptureRectForm form(screen);
    form.FormMouseDown({50, 50});
    form.FormMouseUp({50, 50}, false);
    EXPECT_NE(form.result(), QDialog::Accepted) << "only the left button ends the overlay";
    form.FormMouseUp({50, 50}, true);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.Selection().Empty()) << "a click selects nothing";

    form.FormMouseMove({100, 100}, false);
    // With the pointer in the top-left area, the panel goes to the bottom-right corner: 400-132-8
    // = 260 and 300-170-8 = 122.
    EXPECT_EQ(form.ZoomPanel()->pos(), QPoint(400 - 132 - 8, 300 - 170 - 8));
    form.FormMouseMove({300, 100}, false);
    // With the pointer in the right part of the screen, the panel moves to the top-left corner, 8
    // pixels in.
    EXPECT_EQ(form.ZoomPanel()->pos(), QPoint(8, 8));
}

// At a display scale (the forms_scaled test runs these at QT_SCALE_FACTOR=2):
// one image pixel per device pixel on the screen, and the pointer in device pixels.
TEST(TCaptureRectForm, ScaledShowsAndSelectsDevicePixels)
{
    ScriptedScreen screen(Gradient(800, 600));
    TCaptureRectForm form(screen);
    form.show();
    const double ratio = form.devicePixelRatioF();
    // At ratio 1 there is no scaling to check, so the test is skipped rather than passing with
    // nothing tested.
    if (ratio == 1)
        GTEST_SKIP() << "needs QT_SCALE_FACTOR";
    // At ratio 2 the widget is 400 x 300 logical pixels, which is exactly the 800 x 600 image.
    EXPECT_EQ(form.size() * ratio, QSize(800, 600));
    // Both images are converted to RGB32 so the comparison is not thrown off by a difference in
    // pixel format.
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(800, 600));
    // The right half, away from the magnifier.
    const QImage expected = ImageFromBitmap(screen.image).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(400, 0, 400, 600), expected.copy(400, 0, 400, 600));

    // QTest positions are logical, so at ratio 2 the drag from (50,40) to (250,200) becomes
    // (100,80) to (500,400) in device pixels, a 400 x 320 selection.
    QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(50, 40));
    QTest::mouseMove(&form, QPoint(250, 200));
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(250, 200));
    ASSERT_EQ(form.Selection().Width(), int(200 * ratio));
    ASSERT_EQ(form.Selection().Height(), int(160 * ratio));
    // The start point is reported in device pixels as well.
    EXPECT_EQ(form.StartPoint(), (TPoint{int(50 * ratio), int(40 * ratio)}));
    EXPECT_EQ(form.Selection().Pixel(0, 0), screen.image.Pixel(int(50 * ratio), int(40 * ratio)));
}

// The object overlay draws the whole frozen image at device resolution, so the full grab is
// compared with no part left out.
TEST(TCaptureObjectForm, ScaledShowsDevicePixels)
{
    ScriptedScreen screen(Gradient(800, 600));
    TCaptureObjectForm form(screen);
    form.show();
    if (form.devicePixelRatioF() == 1)
        GTEST_SKIP() << "needs QT_SCALE_FACTOR";
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, ImageFromBitmap(screen.image).convertToFormat(QImage::Format_RGB32));
}

TEST(TASGScreenCapture, ObjectCaptureGrabsTheWindowUnderThePointer)
{
    ScriptedScreen screen(Gradient(400, 300));
    // Window 7 spans (30,40) to (90,70), a 60 x 30 area that contains the cursor at (50,50).
    screen.windows[7] = {30, 40, 90, 70};
    screen.cursor = {50, 50};
    ScriptedClock clock;
    FakeClipboard clipboard;
    TASGScreenCapture vor(screen, clock, clipboard);
    vor.Auto = false;
    vor.Delay = 20;
    int minimized = 0, restored = 0;
    vor.MinimizeApplication = [&] { ++minimized; };
    vor.RestoreApplication = [&] { ++restored; };
    // Close the overlay the way a click does, once it is up.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->accept();
    });
    std::optional<TBitmap> got = vor.ObjectCapture();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Width(), 60);
    EXPECT_EQ(got->Height(), 30);
    EXPECT_EQ(got->Pixel(0, 0), screen.image.Pixel(30, 40));
    // The clock records two sleeps, each equal to Delay, and minimize and restore are each called
    // exactly once.
    EXPECT_EQ(clock.slept, (std::vector<uint32_t>{20, 20}));
    EXPECT_EQ(minimized, 1);
    EXPECT_EQ(restored, 1);
    // The captured bitmap is returned to the caller; the clipboard is never set.
    EXPECT_EQ(clipboard.sets, 0);
}

} // namespace
} // namespace orv
