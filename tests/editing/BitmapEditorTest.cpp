// SPDX-License-Identifier: MIT
#include "editing/BitmapEditor.h"

#include "base/Error.h"
#include "support/ScreenFakes.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// '.' white, '#' black (pen), 'o' blue (brush), 'r' red, '?' anything else.
std::string Art(const TBitmap& b)
{
    std::string s;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            TColor c = b.Pixel(x, y);
            // Colours other than the four named ones show as '?', so an expectation can mark a
            // pixel that must stay off every tool colour.
            s += c == clWhite ? '.' : c == clBlack ? '#' : c == clBlue ? 'o' : c == clRed ? 'r' : '?';
        }
        s += '\n';
    }
    return s;
}

TBitmap Filled(int w, int h, TColor color)
{
    TBitmap b(w, h);
    TCanvas canvas(b);
    canvas.Brush.Color = color;
    // Fills the rectangle from (0, 0) to (w, h) with the brush, giving a bitmap of one colour.
    canvas.FillRect({0, 0, w, h});
    return b;
}

// Wraps an editor with a fake clipboard and counts of its three notifications.
struct Editor {
    test::FakeClipboard clipboard;
    // clipboard is declared before e, so it already exists when e is given its address.
    TBitmapEditor e{&clipboard};
    int changes = 0, endChanges = 0, toolChanges = 0;

    Editor(int w, int h, TDrawingTool tool)
    {
        // White ground, black pen and blue brush are the colours Art shows as '.', '#' and 'o'.
        e.SetPicture(Filled(w, h, clWhite));
        e.DrawPen.Color = clBlack;
        e.DrawBrush.Color = clBlue;
        e.SetDrawingTool(tool);
        // Handlers are attached last, so the counts cover only what a test does after
        // construction. They capture this, so each Editor is used where it was built.
        e.OnChange = [this] { ++changes; };
        e.OnEndChange = [this] { ++endChanges; };
        e.OnDrawToolChange = [this] { ++toolChanges; };
    }
    void Drag(TPoint from, std::initializer_list<TPoint> moves, TMouseButton button = TMouseButton::Left)
    {
        // Each move passes true for the held button. With no moves the release falls on the press
        // point, which makes a click.
        e.MouseDown(button, from);
        TPoint last = from;
        for (TPoint p : moves) {
            e.MouseMove(p, true);
            last = p;
        }
        e.MouseUp(button, last);
    }
};

TEST(BitmapEditor, PencilClickColoursOnePixelWhateverThePenWidth)
{
    Editor ed(5, 4, TDrawingTool::dtPencil);
    // A width of 5 must still colour only the clicked pixel.
    ed.e.DrawPen.Width = 5;
    ed.Drag({2, 1}, {});
    EXPECT_EQ(Art(ed.e.Picture()), ".....\n"
                                   "..#..\n"
                                   ".....\n"
                                   ".....\n");
    EXPECT_EQ(ed.endChanges, 1);
}

TEST(BitmapEditor, PencilDragChainsSegmentsAndCommitsAtRelease)
{
    Editor ed(6, 5, TDrawingTool::dtPencil);
    ed.e.MouseDown(TMouseButton::Left, {0, 0});
    ed.e.MouseMove({3, 0}, true);
    ed.e.MouseMove({3, 3}, true);
    ed.e.MouseMove({1, 4}, true);
    EXPECT_EQ(Art(ed.e.Picture()), "......\n......\n......\n......\n......\n")
        << "the picture only changes at release";
    ed.e.MouseUp(TMouseButton::Left, {1, 4});
    EXPECT_EQ(Art(ed.e.Picture()), "####..\n"
                                   "...#..\n"
                                   "...#..\n"
                                   "..##..\n"
                                   ".#....\n");
    // OnChange fires four times over this drag, but OnEndChange fires only once, at release.
    EXPECT_EQ(ed.changes, 4);
    EXPECT_EQ(ed.endChanges, 1);
}

TEST(BitmapEditor, WidePencilDragUsesThePenWidth)
{
    Editor ed(7, 5, TDrawingTool::dtPencil);
    ed.e.DrawPen.Width = 3;
    // Discs centred on x = 1 to 4 reach columns 0 to 5. Column 6 stays white because the end pixel
    // (5, 2) gets no disc.
    ed.Drag({1, 2}, {{5, 2}});
    // The three-pixel pen's disc covers its whole 3 x 3 box at pixel centres;
    // the end pixel itself is set alone.
    EXPECT_EQ(Art(ed.e.Picture()), ".......\n"
                                   "######.\n"
                                   "######.\n"
                                   "######.\n"
                                   ".......\n");
}

TEST(BitmapEditor, LineIsARubberBandOverThePressCopy)
{
    Editor ed(6, 4, TDrawingTool::dtLine);
    // Each move redraws from the copy taken at press, so the band to (5, 3) leaves no trace once
    // the pointer moves on to (5, 0).
    ed.Drag({0, 0}, {{5, 3}, {5, 0}});
    EXPECT_EQ(Art(ed.e.Picture()), "######\n"
                                   "......\n"
                                   "......\n"
                                   "......\n");
    // Moving back onto the start pixel leaves the last band in place.
    ed.Drag({0, 3}, {{4, 3}, {0, 3}});
    EXPECT_EQ(Art(ed.e.Picture()), "######\n"
                                   "......\n"
                                   "......\n"
                                   "#####.\n");
}

TEST(BitmapEditor, ArrowHeadBarbsPointBackToTheStart)
{
    struct Case {
        const char* name;
        TPoint start, tip, b1, b2;
    };
    // Head 10 long; the barbs' sideways offset is 2.5, rounded to even.
    const Case cases[] = {
        {"horizontal to the right", {0, 10}, {20, 10}, {10, 8}, {10, 12}},
        {"horizontal to the left", {20, 10}, {0, 10}, {10, 12}, {10, 8}},
        {"vertical downward", {10, 0}, {10, 20}, {12, 10}, {8, 10}},
        {"vertical upward", {10, 20}, {10, 0}, {8, 10}, {12, 10}},
    };
    for (const Case& c : cases) {
        // The last argument is the pen width. b1 sits beside the head's base, offset along the
        // direction (dx, dy) turned to (dy, -dx), and b2 on the other side. Going right, (1, 0)
        // turns to (0, -1), so b1 is at y 10 - 2 = 8.
        auto [b1, b2] = ArrowBarbs(c.start, c.tip, 1);
        EXPECT_EQ(b1, c.b1) << c.name;
        EXPECT_EQ(b2, c.b2) << c.name;
    }
    auto [w1, w2] = ArrowBarbs({0, 0}, {100, 0}, 2);
    EXPECT_EQ(w1.X, 80) << "a pen twice as wide doubles the head";
}

TEST(BitmapEditor, LineWithArrowHead)
{
    Editor ed(14, 7, TDrawingTool::dtLine);
    ed.e.DrawArrows = true;
    ed.Drag({0, 3}, {{12, 3}});
    // Barbs end at (2, 1) and (2, 5); the head is a filled triangle.
    EXPECT_EQ(Art(ed.e.Picture()), "..............\n"
                                   "..###.........\n"
                                   "..########....\n"
                                   "#############.\n"
                                   "..########....\n"
                                   "..###.........\n"
                                   "..............\n");
}

TEST(BitmapEditor, RectangleVariants)
{
    struct Case {
        const char* name;
        TDrawingTool tool;
        const char* art;
    };
    const Case cases[] = {
        {"frame", TDrawingTool::dtFrameRect, "......\n......\n..####\n..#..#\n..####\n"},
        {"filled and outlined", TDrawingTool::dtFillRect, "......\n......\n..####\n..#oo#\n..####\n"},
        {"plain fill", TDrawingTool::dtRect, "......\n......\n..oooo\n..oooo\n..oooo\n"},
    };
    for (const Case& c : cases) {
        Editor ed(6, 5, c.tool);
        ed.e.DrawPen.Width = 4; // shapes ignore the pen width
        // Press at (2, 2) and release at (5, 4): both end pixels belong to the shape, 4 x 3 pixels
        // in all. The move to (3, 3) is replaced by the last one.
        ed.Drag({2, 2}, {{3, 3}, {5, 4}});
        EXPECT_EQ(Art(ed.e.Picture()), c.art) << c.name;
    }
}

TEST(BitmapEditor, ShapeDraggedUpAndLeftCoversBothEndPixels)
{
    Editor ed(6, 5, TDrawingTool::dtFrameRect);
    // Pressed at the bottom-right and released at the top-left, the drag must give the same box as
    // a forward drag.
    ed.Drag({5, 4}, {{2, 2}});
    EXPECT_EQ(Art(ed.e.Picture()), "......\n......\n..####\n..#..#\n..####\n");
}

TEST(BitmapEditor, EllipseAndRoundRectFollowPixelCentres)
{
    Editor ed(7, 5, TDrawingTool::dtFrameEllipse);
    // The frame touches all four sides of the 7 x 5 box and leaves its corner pixels white.
    ed.Drag({0, 0}, {{6, 4}});
    EXPECT_EQ(Art(ed.e.Picture()), ".#####.\n"
                                   "#.....#\n"
                                   "#.....#\n"
                                   "#.....#\n"
                                   ".#####.\n");
    Editor rr(7, 5, TDrawingTool::dtFillRoundRect);
    rr.Drag({0, 0}, {{6, 4}});
    EXPECT_EQ(Art(rr.e.Picture()), ".#####.\n"
                                   "#ooooo#\n"
                                   "#ooooo#\n"
                                   "#ooooo#\n"
                                   ".#####.\n");
}

TEST(BitmapEditor, FloodFillTakesOnlyTheExactConnectedColour)
{
    Editor ed(6, 4, TDrawingTool::dtFloodFill);
    TBitmap b = Filled(6, 4, clWhite);
    for (int y = 0; y < 4; ++y)
        b.SetPixel(3, y, clBlack); // a wall
    b.SetPixel(1, 1, RGB(255, 255, 254)); // one bit off white
    ed.e.SetPicture(b);
    // The fill starts at (0, 0) and stops at the wall in column 3. It also stops at (1, 1), whose
    // colour differs from white by one bit.
    ed.Drag({0, 0}, {});
    EXPECT_EQ(Art(ed.e.Picture()), "ooo#..\n"
                                   "o?o#..\n"
                                   "ooo#..\n"
                                   "ooo#..\n");
    // The whole fill counts as one change and one end of change.
    EXPECT_EQ(ed.changes, 1);
    EXPECT_EQ(ed.endChanges, 1);

    // Filling with the colour already there must end.
    ed.e.DrawBrush.Color = clWhite;
    ed.Drag({5, 0}, {});
    // (5, 3) lies in the white area right of the wall, which is already the brush colour.
    EXPECT_EQ(ed.e.Picture().Pixel(5, 3), clWhite);
}

TEST(BitmapEditor, SelectionDraggedUpAndLeftIsNormalised)
{
    Editor ed(8, 6, TDrawingTool::dtSelectRect);
    ed.Drag({5, 4}, {{2, 1}});
    EXPECT_TRUE(ed.e.HasSelection());
    TSelectionRect s = ed.e.NormalizedSelection();
    EXPECT_EQ((std::tuple(s.Left, s.Top, s.Right, s.Bottom)), std::tuple(2, 1, 5, 4));
    EXPECT_EQ(ed.endChanges, 0) << "selecting changes no pixels";

    ed.e.ImagePixelFormat = PixelFormat::pf4bit;
    ed.e.CopySelection();
    // The box from (2, 1) to (5, 4) inclusive is 5 - 2 + 1 = 4 pixels each way.
    EXPECT_EQ(ed.clipboard.image.Width(), 4);
    EXPECT_EQ(ed.clipboard.image.Height(), 4);
    EXPECT_EQ(ed.clipboard.image.Format(), PixelFormat::pf4bit) << "the copy takes the image's pixel format";
}

TEST(BitmapEditor, SelectionDraggedOutOfViewStopsAtTheImageEdge)
{
    Editor ed(8, 6, TDrawingTool::dtSelectRect);
    ed.e.MouseDown(TMouseButton::Left, {1, 1});
    ed.e.MouseMove({40, 30}, false);
    // Dragging to (40, 30) on an 8 x 6 picture stops at its last column, 7, and its last row, 5.
    EXPECT_EQ(ed.e.SelectionRect().Right, 7);
    EXPECT_EQ(ed.e.SelectionRect().Bottom, 5);
}

TEST(BitmapEditor, CutClearsTheCopiedPixelsAndPasteStretches)
{
    Editor ed(6, 4, TDrawingTool::dtSelectRect);
    TBitmap b = Filled(6, 4, clWhite);
    b.SetPixel(1, 1, clRed);
    b.SetPixel(3, 2, clBlack);
    ed.e.SetPicture(b);
    ed.e.SetTransparentColor(clBlue);
    ed.Drag({1, 1}, {{3, 2}});
    // The 3 x 2 block from (1, 1) to (3, 2) reaches the clipboard with its red and black pixels.
    // The cut area reads blue afterwards.
    ed.e.CutSelection();
    EXPECT_EQ(Art(ed.clipboard.image), "r..\n"
                                       "..#\n");
    EXPECT_EQ(Art(ed.e.Picture()), "......\n"
                                   ".ooo..\n"
                                   ".ooo..\n"
                                   "......\n");
    EXPECT_EQ(ed.endChanges, 1);

    ed.e.SelectAll();
    // Pasting the 3 x 2 image over the 6 x 4 selection doubles it both ways. Red (0, 0) covers
    // (0..1, 0..1) and black (2, 1) covers (4..5, 2..3).
    ed.e.PasteSelection();
    EXPECT_EQ(Art(ed.e.Picture()), "rr....\n"
                                   "rr....\n"
                                   "....##\n"
                                   "....##\n");
    // Cut and paste each count as one end of change.
    EXPECT_EQ(ed.endChanges, 2);
}

TEST(BitmapEditor, PasteWithoutAnImageFailsAndKeepsThePicture)
{
    Editor ed(4, 3, TDrawingTool::dtSelectRect);
    ed.e.SelectAll();
    // The fake clipboard holds no image here, so PasteSelection throws Error. The picture stays
    // white and no end of change is counted.
    EXPECT_THROW(ed.e.PasteSelection(), Error);
    EXPECT_EQ(Art(ed.e.Picture()), "....\n....\n....\n");
    EXPECT_EQ(ed.endChanges, 0);
}

TEST(BitmapEditor, ChoosingAnotherToolClearsTheSelection)
{
    Editor ed(4, 3, TDrawingTool::dtSelectRect);
    ed.e.SelectAll();
    // Right is the last column, 3 for a width of 4.
    EXPECT_EQ(ed.e.SelectionRect().Right, 3);
    ed.e.SetDrawingTool(TDrawingTool::dtPencil);
    EXPECT_FALSE(ed.e.HasSelection());
}

TEST(BitmapEditor, MagnifierSteps)
{
    Editor ed(4, 4, TDrawingTool::dtMagnifier);
    ed.e.SetMagnification(1);
    std::vector<int> seen;
    // From 1, each left click doubles: 2, 4, 8, 16, 32. The later clicks stay at 32.
    for (int i = 0; i < 18; ++i) {
        ed.Drag({0, 0}, {});
        seen.push_back(ed.e.Magnification());
    }
    EXPECT_EQ(seen.front(), 2);
    EXPECT_EQ(seen[1], 4);
    EXPECT_EQ(seen.back(), 32);
    ed.e.SetMagnification(4);
    // Right clicks from 4 halve to 2, then to 1, and stop at 1.
    for (int expected : {2, 1, 1}) {
        ed.Drag({0, 0}, {}, TMouseButton::Right);
        EXPECT_EQ(ed.e.Magnification(), expected);
    }
    // At magnification 1 the client area equals the 4 x 4 picture.
    EXPECT_EQ(ed.e.ClientSize(), (TSize{4, 4}));
}

TEST(BitmapEditor, DropperPicksAndReturnsToThePreviousTool)
{
    Editor ed(4, 3, TDrawingTool::dtLine);
    TBitmap b = Filled(4, 3, clWhite);
    b.SetPixel(2, 1, clRed);
    ed.e.SetPicture(b);
    ed.e.SetDrawingTool(TDrawingTool::dtDropper);
    // A left click takes the pen colour and returns to the line tool. One tool-change notification
    // is counted in all.
    ed.Drag({2, 1}, {});
    EXPECT_EQ(ed.e.DrawPen.Color, clRed);
    EXPECT_EQ(ed.e.DrawingTool(), TDrawingTool::dtLine);
    EXPECT_EQ(ed.toolChanges, 1);

    ed.e.SetDrawingTool(TDrawingTool::dtDropper);
    // A right click takes the brush colour and leaves the pen as it was.
    ed.Drag({0, 0}, {}, TMouseButton::Right);
    EXPECT_EQ(ed.e.DrawBrush.Color, clWhite);
    EXPECT_EQ(ed.e.DrawPen.Color, clRed);
    EXPECT_EQ(ed.e.DrawingTool(), TDrawingTool::dtLine);
    EXPECT_EQ(ed.endChanges, 0) << "picking changes no pixels";
}

TEST(BitmapEditor, EmptyPictureGivesAWhiteWorkingBitmap)
{
    // Built without a clipboard or a picture.
    TBitmapEditor e;
    EXPECT_EQ(e.WorkBitmap.Width(), 32);
    EXPECT_EQ(e.WorkBitmap.Pixel(31, 31), clWhite);
    // 128 is four times the 32-pixel working bitmap.
    EXPECT_EQ(e.ClientSize(), (TSize{128, 128}));
    EXPECT_EQ(e.Cursor(), TEditorCursor::Arrow);
}

} // namespace
} // namespace orv
