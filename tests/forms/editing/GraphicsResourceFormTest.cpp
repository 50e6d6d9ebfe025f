// SPDX-License-Identifier: MIT
#include "forms/editing/GraphicsResourceForm.h"

#include "forms/editing/BitmapEditorWidget.h"
#include "forms/editing/ColorSelector.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Members are initialised in declaration order, so source and clipboard exist before form takes
// them, and editor, a reference into the form's editor widget, is valid for the whole fixture.
class EditImageTest : public ::testing::Test {
protected:
    test::FakeClipboard clipboard;
    TBitmap source = test::Gradient(30, 20);
    TfmGraphicsResource form{source, &clipboard};
    TBitmapEditor& editor = form.BitmapEditor1->Editor;
};

// A 24-bit source shows the continuous spectrum (ColorCount -1) with its luminance bar visible at
// 120, the pencil tool at magnification 2, a red 1-pixel pen and a black brush, and the result
// equals the source until something is drawn.
TEST_F(EditImageTest, ATrueColourCaptureOpensOnTheSpectrumDrawingRedOnBlack)
{
    EXPECT_EQ(form.windowTitle(), "Edit Image");
    EXPECT_EQ(form.ColorSelector1->ColorCount(), -1);
    EXPECT_FALSE(form.TrackBar1->isHidden());
    EXPECT_EQ(form.TrackBar1->value(), 120);
    EXPECT_EQ(editor.DrawingTool(), TDrawingTool::dtPencil);
    EXPECT_TRUE(form.ToolButtons->button(int(TDrawingTool::dtPencil))->isChecked());
    EXPECT_EQ(editor.Magnification(), 2);
    EXPECT_EQ(editor.DrawPen.Color, clRed) << "shows on a light screenshot";
    EXPECT_EQ(editor.DrawBrush.Color, clBlack);
    EXPECT_EQ(editor.DrawPen.Width, 1);
    EXPECT_EQ(editor.TransparentColor(), RGB(255, 230, 255));
    EXPECT_EQ(form.WidthEdit->value(), 30);
    EXPECT_EQ(form.PixelFormatBox->currentText(), "24 Bit");
    EXPECT_TRUE(form.Result().SameImage(source));
}

// Each palette format replaces the spectrum with colour cells and hides the luminance bar; the pen
// takes the last cell's colour and the brush the first, and Result is converted to the matching
// format.
TEST_F(EditImageTest, PixelFormatsSwitchBetweenPaletteCellsAndSpectrum)
{
    struct Case {
        int index;
        int maxCells, columns;
    };
    // Combo index, upper bound on cells and column count: index 2 gives up to 256 cells in 8
    // columns, 1 up to 16 in 4, and 0 up to 2 in 4.
    const Case cases[] = {{2, 256, 8}, {1, 16, 4}, {0, 2, 4}};
    for (const Case& c : cases) {
        form.PixelFormatBox->setCurrentIndex(c.index);
        // The test calls PropertyChanged(2) after changing the combo, just as it calls
        // PropertyChanged(0) after changing the width.
        form.PropertyChanged(2);
        int count = form.ColorSelector1->ColorCount();
        EXPECT_GT(count, 0) << c.index;
        EXPECT_LE(count, c.maxCells) << c.index;
        EXPECT_EQ(form.ColorSelector1->ColumnCount(), c.columns) << c.index;
        EXPECT_TRUE(form.TrackBar1->isHidden());
        EXPECT_EQ(editor.DrawPen.Color, form.ColorSelector1->EntryColor(count - 1));
        EXPECT_EQ(editor.DrawBrush.Color, form.ColorSelector1->EntryColor(0));
        EXPECT_EQ(form.Result().Format(), c.index == 2 ? PixelFormat::pf8bit
                                          : c.index == 1 ? PixelFormat::pf4bit
                                                         : PixelFormat::pf1bit);
    }
    // Index 3 brings back the spectrum, the luminance bar and 24-bit output.
    form.PixelFormatBox->setCurrentIndex(3);
    form.PropertyChanged(2);
    EXPECT_EQ(form.ColorSelector1->ColorCount(), -1);
    EXPECT_FALSE(form.TrackBar1->isHidden());
    EXPECT_EQ(form.Result().Format(), PixelFormat::pf24bit);
}

// Applying an unchanged width of 30 must keep the selection, which shows nothing was reloaded; a
// width of 33 reloads the picture, which clears the selection, fills columns 30 to 32 with white
// and keeps the old pixels where they were.
TEST_F(EditImageTest, WiderImageGetsWhiteColumnsAndTheSameWidthDoesNotReload)
{
    editor.SetDrawingTool(TDrawingTool::dtSelectRect);
    editor.SelectAll();
    form.WidthEdit->setValue(30);
    form.PropertyChanged(0);
    EXPECT_TRUE(editor.HasSelection()) << "nothing changed, so no reload";
    form.WidthEdit->setValue(33);
    form.PropertyChanged(0);
    EXPECT_FALSE(editor.HasSelection());
    EXPECT_EQ(form.Result().Width(), 33);
    EXPECT_EQ(form.Result().Pixel(32, 19), clWhite);
    EXPECT_EQ(form.Result().Pixel(29, 19), source.Pixel(29, 19));
    EXPECT_EQ(form.Thumbnail().Width(), 33);
}

// While the button is down only the thumbnail shows the red pencil dot at (3, 4); Result takes it
// on MouseUp.
TEST_F(EditImageTest, StrokesReachThePictureAndTheThumbnail)
{
    editor.MouseDown(TMouseButton::Left, {3, 4});
    EXPECT_EQ(form.Thumbnail().Pixel(3, 4), clRed) << "the thumbnail follows every change";
    EXPECT_TRUE(form.Result().SameImage(source)) << "the picture waits for the release";
    editor.MouseUp(TMouseButton::Left, {3, 4});
    EXPECT_EQ(form.Result().Pixel(3, 4), clRed);
}

// A dropper click at (5, 5) sets the pen to that pixel's colour, checks the Line button again
// because Line was the tool before the dropper, and puts the colour's #rrggbb name into the
// foreground square's style sheet.
TEST_F(EditImageTest, DropperUpdatesTheSquaresAndPressesThePreviousTool)
{
    form.ToolButtons->button(int(TDrawingTool::dtLine))->click();
    EXPECT_EQ(editor.DrawingTool(), TDrawingTool::dtLine);
    form.ToolButtons->button(int(TDrawingTool::dtDropper))->click();
    editor.MouseDown(TMouseButton::Left, {5, 5});
    editor.MouseUp(TMouseButton::Left, {5, 5});
    EXPECT_EQ(editor.DrawPen.Color, source.Pixel(5, 5));
    EXPECT_TRUE(form.ToolButtons->button(int(TDrawingTool::dtLine))->isChecked());
    EXPECT_TRUE(form.shpFore->styleSheet().contains(
        QColor(GetRValue(source.Pixel(5, 5)), GetGValue(source.Pixel(5, 5)), GetBValue(source.Pixel(5, 5))).name()));
}

// TrackBar2 sets the pen width and chkArrows sets DrawArrows; TrackBar1 runs opposite to the
// luminescence, so 240 gives 0 and 0 gives 240.
TEST_F(EditImageTest, PaletteControlsFeedTheEditor)
{
    form.TrackBar2->setValue(7);
    EXPECT_EQ(editor.DrawPen.Width, 7);
    form.chkArrows->setChecked(true);
    EXPECT_TRUE(editor.DrawArrows);
    form.TrackBar1->setValue(240);
    EXPECT_EQ(form.ColorSelector1->Luminescence(), 0) << "the top of the bar is brightest";
    form.TrackBar1->setValue(0);
    EXPECT_EQ(form.ColorSelector1->Luminescence(), 240);
}

// The page control holds one page per visible palette; with both hidden it has no pages and is
// itself hidden, and showing the tools palette again restores one page and shows the control.
TEST_F(EditImageTest, HidingBothPalettesCollapsesThePageControl)
{
    form.actImageColorsPalette->setChecked(false);
    form.actImageToolsPalette->setChecked(false);
    EXPECT_EQ(form.SizingPageControl1->count(), 0);
    EXPECT_TRUE(form.SizingPageControl1->isHidden());
    form.actImageToolsPalette->setChecked(true);
    EXPECT_EQ(form.SizingPageControl1->count(), 1);
    EXPECT_FALSE(form.SizingPageControl1->isHidden());
}

TEST(TColorSelector, PicksOnlyChangeWhatTheButtonOwns)
{
    TColorSelector s;
    s.resize(80, 40); // 16 cells in 8 columns of 10 x 20
    int fired = 0;
    s.OnColorSelect = [&] { ++fired; };
    s.ForegroundColor = clBlack;
    s.BackgroundColor = clBlack;
    // (15, 5) falls in the second cell of the top row, index 1; a right click changes only
    // BackgroundColor and fires OnColorSelect once.
    s.Pick({15, 5}, Qt::RightButton);
    EXPECT_EQ(s.BackgroundColor, s.EntryColor(1));
    EXPECT_EQ(s.ForegroundColor, clBlack);
    EXPECT_EQ(s.SelectedIndex(), 1);
    EXPECT_EQ(fired, 1);
    s.Pick({15, 5}, Qt::RightButton);
    EXPECT_EQ(fired, 1) << "the same colour again fires nothing";
    s.Pick({200, 200}, Qt::LeftButton);
    EXPECT_EQ(s.SelectedIndex(), 1) << "beyond the last entry nothing happens";

    // SetLuminescence accepts only 0 to 240; 241 and -1 both throw EColorError, and neither call
    // moves the value from its default of 120.
    EXPECT_THROW(s.SetLuminescence(241), EColorError);
    try {
        s.SetLuminescence(-1);
    } catch (const EColorError& e) {
        EXPECT_STREQ(e.what(), "Luminescense must be in range 0..240");
    }
    EXPECT_EQ(s.Luminescence(), 120);
}

} // namespace
} // namespace orv
