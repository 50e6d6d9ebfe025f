// SPDX-License-Identifier: MIT
#include "forms/capture/CaptureOverlays.h"

#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <QApplication>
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
        form.FormMouseMove(b, true);
        form.FormMouseUp(b, true);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        ASSERT_EQ(form.Selection().Width(), 10);
        ASSERT_EQ(form.Selection().Height(), 20);
        EXPECT_EQ(form.Selection().Pixel(0, 0), screen.image.Pixel(10, 10));
        EXPECT_EQ(form.Selection().Pixel(9, 19), screen.image.Pixel(19, 29)) << "right and bottom are outside";
    }
}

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
    EXPECT_EQ(form.ZoomPanel()->pos(), QPoint(400 - 132 - 8, 300 - 170 - 8));
    form.FormMouseMove({300, 100}, false);
    EXPECT_EQ(form.ZoomPanel()->pos(), QPoint(8, 8));
}

TEST(TASGScreenCapture, ObjectCaptureGrabsTheWindowUnderThePointer)
{
    ScriptedScreen screen(Gradient(400, 300));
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
    EXPECT_EQ(clock.slept, (std::vector<uint32_t>{20, 20}));
    EXPECT_EQ(minimized, 1);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(clipboard.sets, 0);
}

} // namespace
} // namespace orv
