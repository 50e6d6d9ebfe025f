// SPDX-License-Identifier: MIT
#include "forms/snap/SnapOverlay.h"

#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace test;

// The fixture offers only the Clipboard and Save deliveries over a 640x480 gradient screen.
class SnapOverlayTest : public ::testing::Test {
protected:
    void Drag(TPoint from, TPoint to)
    {
        QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(from.X, from.Y));
        QTest::mouseMove(&form, QPoint((from.X + to.X) / 2, (from.Y + to.Y) / 2));
        // This move is built by hand so it carries Qt::LeftButton in its button state, as a real
        // drag would.
        QMouseEvent move(QEvent::MouseMove, QPointF(to.X, to.Y), form.mapToGlobal(QPointF(to.X, to.Y)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&form, &move);
        QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(to.X, to.Y));
    }
    void Key(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&form, Qt::Key(key), mods); }

    ScriptedScreen screen{Gradient(640, 480)};
    TSnapForm form{screen, {SnapAction::Clipboard, SnapAction::Save}};
};

TEST_F(SnapOverlayTest, LettersPickToolsUnlessTextIsBeingTyped)
{
    // Each tool is picked by one letter without modifiers.
    const std::pair<int, SnapTool> keys[] = {
        {Qt::Key_P, SnapTool::Pen},         {Qt::Key_L, SnapTool::Line},        {Qt::Key_A, SnapTool::Arrow},
        {Qt::Key_R, SnapTool::Rect},        {Qt::Key_E, SnapTool::Ellipse},     {Qt::Key_H, SnapTool::Highlighter},
        {Qt::Key_N, SnapTool::Marker},      {Qt::Key_X, SnapTool::Pixelate},    {Qt::Key_B, SnapTool::Blur},
        {Qt::Key_T, SnapTool::Text},        {Qt::Key_S, SnapTool::Select},
    };
    for (auto [key, tool] : keys) {
        Key(key);
        EXPECT_EQ(form.Tool(), tool) << char(key);
    }
    // A selection is made first; the text tool then places its text inside it.
    Drag({100, 100}, {300, 200});
    Key(Qt::Key_T);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(120, 120));
    // The typed letters include P, l, a, n and B, which would pick tools, yet the tool stays Text
    // because they go into the text being typed.
    QTest::keyClicks(&form, "Plan B");
    EXPECT_EQ(form.Tool(), SnapTool::Text);
    Key(Qt::Key_Return); // ends the text, delivers nothing
    // A result of 0 means the dialog has not finished.
    EXPECT_EQ(form.result(), 0);
    ASSERT_EQ(form.Model().Objects().size(), 1u);
    EXPECT_EQ(form.Model().Objects()[0].text, "Plan B");
    Key(Qt::Key_R);
    EXPECT_EQ(form.Tool(), SnapTool::Rect);
}

TEST_F(SnapOverlayTest, DrawnObjectsUndoRedoAndDelete)
{
    Drag({100, 100}, {400, 300});
    // The first drag, made with the default tool, sets the selection.
    EXPECT_EQ(form.Model().Selection(), (TRect{100, 100, 400, 300}));
    Key(Qt::Key_A);
    Drag({150, 150}, {250, 220});
    ASSERT_EQ(form.Model().Objects().size(), 1u);
    EXPECT_EQ(form.Model().Objects()[0].kind, SnapTool::Arrow);
    EXPECT_EQ(form.Model().Objects()[0].points, (std::vector<TPoint>{{150, 150}, {250, 220}}));
    Key(Qt::Key_N);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(300, 250));
    // Two marker clicks number the markers 1 and 2, giving three objects with the arrow.
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(340, 250));
    ASSERT_EQ(form.Model().Objects().size(), 3u);
    EXPECT_EQ(form.Model().Objects()[2].number, 2);

    Key(Qt::Key_Delete); // the selected marker 2
    EXPECT_EQ(form.Model().Objects().size(), 2u);
    // Undo restores the deleted marker; three more remove all objects, the next one removes the
    // selection, and two redos bring back the selection and then the arrow.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.Model().Objects().size(), 3u);
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(form.Model().Objects().empty());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.Model().Selection(), TRect{}) << "the selection is a step too";
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.Model().Objects().size(), 1u);
}

TEST_F(SnapOverlayTest, ArrowKeysMoveAndShiftResizesTheSelection)
{
    Drag({10, 10}, {110, 60});
    // Each arrow key moves the selection by one pixel: 10,10 becomes 11,11.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(form.Model().Selection(), (TRect{11, 11, 111, 61}));
    // Shift with an arrow moves the right or bottom edge instead: 111 becomes 110 and 61 becomes
    // 60.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(form.Model().Selection(), (TRect{11, 11, 110, 60}));
    for (int i = 0; i < 20; ++i)
        Key(Qt::Key_Up);
    // Twenty presses upward from 11 stop at 0.
    EXPECT_EQ(form.Model().Selection().Top, 0) << "kept on the screen";
}

TEST_F(SnapOverlayTest, DeliveryFlattensTheAnnotationsIntoTheSelection)
{
    Drag({100, 100}, {300, 200});
    Key(Qt::Key_R);
    Drag({120, 120}, {180, 170});
    // Ctrl+S is the Save delivery offered in this fixture.
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const SnapResult& r = form.Result();
    EXPECT_EQ(r.action, SnapAction::Save);
    EXPECT_EQ(r.selection, (TRect{100, 100, 300, 200}));
    // The image is the 200x100 selection; image point (x, y) is screen point (x + 100, y + 100).
    ASSERT_EQ(r.image.Width(), 200);
    ASSERT_EQ(r.image.Height(), 100);
    EXPECT_EQ(r.image.Format(), PixelFormat::pf24bit);
    EXPECT_EQ(r.image.Pixel(5, 5), screen.image.Pixel(105, 105));
    // The rectangle drawn from 120,120 has its left edge at image x 20, so (20, 40) is red, while
    // (50, 40) inside it shows the screen unchanged.
    EXPECT_EQ(r.image.Pixel(20, 40), clRed) << "the rectangle's left edge";
    EXPECT_EQ(r.image.Pixel(50, 40), screen.image.Pixel(150, 140)) << "its inside";
}

TEST_F(SnapOverlayTest, KeysForDeliveriesTheCallerCannotCarryOutDoNothing)
{
    Drag({100, 100}, {300, 200});
    // Ctrl+O belongs to a delivery this form was not given, so nothing happens.
    Key(Qt::Key_O, Qt::ControlModifier); // not offered here
    EXPECT_EQ(form.result(), 0);
    Key(Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.Result().action, SnapAction::Cancel);
}

TEST(SnapOverlayText, CtrlTDeliversTheSelectionForItsTextWhilePlainTPicksTheTextTool)
{
    ScriptedScreen screen{Gradient(640, 480)};
    TSnapForm form{screen, {SnapAction::Clipboard, SnapAction::CopyText}};
    form.SetInitialSelection({100, 100, 300, 200});
    QTest::keyClick(&form, Qt::Key_T);
    EXPECT_EQ(form.Tool(), SnapTool::Text);
    // S switches back to Select before Ctrl+T, so the press that follows delivers instead of
    // starting text.
    QTest::keyClick(&form, Qt::Key_S);
    QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Result().action, SnapAction::CopyText);
    EXPECT_EQ(form.Result().image.Width(), 200);
}

// For a recording: a selection and nothing else; tool and delivery keys do nothing.
TEST(SnapOverlaySelectionOnly, EnterGivesTheDraggedAreaEscCancels)
{
    ScriptedScreen screen{Gradient(640, 480)};
    for (int finish : {Qt::Key_Return, Qt::Key_Escape}) {
        // In selection-only mode the form is built with its own window title and offers no tools
        // or deliveries.
        TSnapForm form{screen, TSnapForm::SelectionOnly{"Record an Area", "Record"}};
        EXPECT_EQ(form.windowTitle(), "Record an Area");
        QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(100, 80));
        QTest::mouseMove(&form, QPoint(200, 150));
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 230), form.mapToGlobal(QPointF(300, 230)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(&form, &move);
        QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(300, 230));
        for (int key : {Qt::Key_P, Qt::Key_R}) {
            QTest::keyClick(&form, Qt::Key(key));
            EXPECT_EQ(form.Tool(), SnapTool::Select) << "no annotation tools";
        }
        // Ctrl+C would deliver to the clipboard elsewhere, but here the result stays 0.
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(form.result(), 0) << "no deliveries but Enter";
        QTest::keyClick(&form, Qt::Key_Right); // the arrows still move it
        QTest::keyClick(&form, Qt::Key(finish));
        if (finish == Qt::Key_Return) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(form.Result().action, SnapAction::Accept);
            // The dragged area 100,80 to 300,230, moved one pixel right by the arrow key.
            EXPECT_EQ(form.Result().selection, (TRect{101, 80, 301, 230}));
        } else {
            EXPECT_EQ(form.result(), QDialog::Rejected);
            EXPECT_EQ(form.Result().action, SnapAction::Cancel);
        }
        EXPECT_TRUE(form.Model().Objects().empty());
    }
}

TEST(SnapOverlayToolBar, StacksItsHalvesWhereOneRowIsWiderThanTheScreen)
{
    // At 1600 wide the tool bar fits in one row; at 760 it must split into two, and either way it
    // stays inside the form.
    for (int width : {1600, 760}) {
        ScriptedScreen screen{Gradient(width, 300)};
        TSnapForm form{screen, {SnapAction::Clipboard, SnapAction::Save, SnapAction::SaveAs, SnapAction::Pin,
                                SnapAction::CopyText}};
        form.SetInitialSelection({10, 10, 200, 100});
        const QRect bar = form.ToolBar()->geometry();
        EXPECT_TRUE(form.rect().contains(bar)) << width << ": " << bar.x() << "," << bar.y() << " " << bar.width()
                                               << "x" << bar.height() << " in " << form.width();
        // Two rows are recognised by a bar taller than twice the height of its first child.
        EXPECT_EQ(bar.height() > 2 * form.ToolBar()->findChildren<QWidget*>().first()->height(), width < 1000)
            << width << ": one row where it fits, two where it does not";
    }
}

} // namespace
} // namespace orv
