// SPDX-License-Identifier: MIT
#include "forms/editing/BitmapEditorWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Builds a 3 by 2 bitmap, filled so it reads white, with one red pixel at (1,0).
TBitmap WhiteWithRed()
{
    TBitmap b(3, 2);
    TCanvas(b).FillRect({0, 0, 3, 2});
    b.SetPixel(1, 0, clRed);
    return b;
}

TEST(TBitmapEditorWidget, ShowsPixelBlocksWithGridLinesFromMagnificationFour)
{
    TBitmapEditorWidget w(nullptr);
    w.Editor.SetPicture(WhiteWithRed());
    // The default magnification is 4, so 3 by 2 pixels become a 12 by 8 widget.
    EXPECT_EQ(w.size(), QSize(12, 8));
    QImage shot = w.grab().toImage();
    // Widget x 5 falls in columns 4 to 7, which show image pixel 1, the red one.
    EXPECT_EQ(shot.pixelColor(5, 1), QColor(Qt::red));
    // Column 3 is the last column (m - 1) of pixel 0's block, and it is drawn as a black grid
    // line.
    EXPECT_EQ(shot.pixelColor(3, 1), QColor(Qt::black)) << "grid line at m - 1";
    EXPECT_EQ(shot.pixelColor(1, 3), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::white));

    // Zooming out gives magnification 2, so the widget is 6 by 4 with no grid. Point (2,1) then
    // shows image pixel 1, which is red.
    w.Editor.ZoomOut();
    EXPECT_EQ(w.size(), QSize(6, 4));
    shot = w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::white)) << "no grid below magnification 4";
    EXPECT_EQ(shot.pixelColor(2, 1), QColor(Qt::red));
}

TEST(TBitmapEditorWidget, MouseReachesTheEditorInImagePixels)
{
    TBitmapEditorWidget w(nullptr);
    w.Editor.SetPicture(WhiteWithRed());
    w.Editor.SetDrawingTool(TDrawingTool::dtPencil);
    // The pencil uses a bitmap cursor; the selection tool shows a blank cursor.
    EXPECT_EQ(w.cursor().shape(), Qt::BitmapCursor);
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    };
    // Widget point (9,5) divided by 4 is image pixel (2,1), which the pencil paints black, while
    // (1,1) stays white.
    send(QEvent::MouseButtonPress, {9, 5}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {9, 5}, Qt::NoButton);
    EXPECT_EQ(w.Editor.Picture().Pixel(2, 1), clBlack);
    EXPECT_EQ(w.Editor.Picture().Pixel(1, 1), clWhite);
    w.Editor.SetDrawingTool(TDrawingTool::dtSelectRect);
    EXPECT_EQ(w.cursor().shape(), Qt::BlankCursor);
}

TEST(TBitmapEditorWidget, SelectionOutlineInvertsWhatLiesBeneath)
{
    TBitmapEditorWidget w(nullptr);
    // At magnification 4, this 6 by 4 picture is drawn 24 by 16.
    TBitmap white(6, 4);
    TCanvas(white).FillRect({0, 0, 6, 4});
    w.Editor.SetPicture(white);
    w.Editor.SetDrawingTool(TDrawingTool::dtSelectRect);
    // SelectAll outlines the whole picture. On white, the inverted outline reads black at (13,1),
    // while the inside at (13,9) stays white.
    w.Editor.SelectAll();
    QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(13, 1), QColor(Qt::black)) << "the outline runs through the top pixels' centres";
    EXPECT_EQ(shot.pixelColor(13, 9), QColor(Qt::white)) << "the inside is left alone";
}

} // namespace
} // namespace orv
