// SPDX-License-Identifier: MIT
#include "annotate/Annotations.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

Annotation Shape(SnapTool kind, std::vector<TPoint> points)
{
    Annotation a;
    a.kind = kind;
    a.points = std::move(points);
    return a;
}

// One drawing step as the overlay makes it.
int AddStep(AnnotationModel& m, Annotation a)
{
    m.Begin();
    int i = m.Add(std::move(a));
    m.End();
    return i;
}

TEST(AnnotationModelTest, UndoAndRedoWalkEveryStepIncludingSelectionChanges)
{
    AnnotationModel m;
    m.Begin();
    m.SetSelection({200, 150, 600, 450});
    m.End();
    AddStep(m, Shape(SnapTool::Rect, {{250, 200}, {350, 300}}));
    m.Begin();
    m.Move(0, 10, 5);
    m.End();
    m.Begin();
    m.SetSelection({200, 150, 601, 450}); // an arrow key's resize
    m.End();
    m.Begin();
    m.DeleteSelected();
    m.End();
    ASSERT_TRUE(m.Objects().empty());

    m.Undo(); // the delete
    ASSERT_EQ(m.Objects().size(), 1u);
    EXPECT_EQ(m.Selection(), (TRect{200, 150, 601, 450}));
    m.Undo(); // the resize
    EXPECT_EQ(m.Selection(), (TRect{200, 150, 600, 450}));
    m.Undo(); // the move
    EXPECT_EQ(m.Objects()[0].points[0], (TPoint{250, 200}));
    m.Undo(); // the rectangle
    EXPECT_TRUE(m.Objects().empty());
    m.Undo(); // the selection
    EXPECT_EQ(m.Selection(), TRect{});
    EXPECT_FALSE(m.CanUndo());

    for (int i = 0; i < 5; ++i)
        m.Redo();
    EXPECT_TRUE(m.Objects().empty());
    EXPECT_EQ(m.Selection(), (TRect{200, 150, 601, 450}));
    EXPECT_FALSE(m.CanRedo());
}

TEST(AnnotationModelTest, ADragIsOneStepAndANewStepDropsTheRedos)
{
    AnnotationModel m;
    m.Begin();
    int i = m.Add(Shape(SnapTool::Pen, {{0, 0}}));
    for (int x = 1; x < 20; ++x)
        m.Extend(i, {x, x});
    m.End();
    m.Begin(); // a click that changed nothing is no step
    m.End();
    m.Undo();
    EXPECT_TRUE(m.Objects().empty());
    EXPECT_TRUE(m.CanRedo());
    AddStep(m, Shape(SnapTool::Line, {{0, 0}, {5, 5}}));
    EXPECT_FALSE(m.CanRedo());
}

TEST(AnnotationModelTest, MarkersCountOnAndUndoGivesTheNumberBack)
{
    AnnotationModel m;
    for (int k = 0; k < 3; ++k)
        AddStep(m, Shape(SnapTool::Marker, {{10 + 50 * k, 10}}));
    EXPECT_EQ(m.Objects()[2].number, 3);
    m.Begin();
    m.Select(1);
    m.DeleteSelected();
    m.End();
    // Deleting one does not renumber the others: the steps keep their numbers.
    EXPECT_EQ(AddStep(m, Shape(SnapTool::Marker, {{300, 10}})), 2);
    EXPECT_EQ(m.Objects()[2].number, 4);
    m.Undo();
    m.Undo();
    EXPECT_EQ(m.NextNumber(), 4);
    m.Undo();
    EXPECT_EQ(m.NextNumber(), 3);
}

TEST(AnnotationModelTest, HitTestFindsTheTopmostObjectByItsShape)
{
    AnnotationModel m;
    AddStep(m, Shape(SnapTool::Pixelate, {{0, 0}, {100, 100}}));
    AddStep(m, Shape(SnapTool::Rect, {{20, 20}, {80, 80}}));
    AddStep(m, Shape(SnapTool::Arrow, {{0, 200}, {100, 300}}));
    AddStep(m, Shape(SnapTool::Ellipse, {{200, 0}, {300, 100}}));
    struct Case {
        const char* name;
        TPoint p;
        int expected;
    } cases[] = {
        {"rectangle edge", {20, 50}, 1},
        {"inside the rectangle falls through to the pixelate", {50, 50}, 0},
        {"on the arrow", {50, 250}, 2},
        {"beside the arrow", {80, 230}, -1},
        {"ellipse outline", {250, 0}, 3},
        {"ellipse centre", {250, 50}, -1},
        {"nowhere", {500, 500}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.HitTest(c.p, 3), c.expected) << c.name;
}

TEST(AnnotationModelTest, HandlesResizeRectanglesAndMoveLineEnds)
{
    AnnotationModel m;
    int r = AddStep(m, Shape(SnapTool::Ellipse, {{10, 10}, {50, 40}}));
    int l = AddStep(m, Shape(SnapTool::Line, {{0, 0}, {30, 30}}));
    int pen = AddStep(m, Shape(SnapTool::Pen, {{0, 0}, {5, 5}}));
    EXPECT_EQ(m.Handles(r).size(), 8u);
    EXPECT_EQ(m.Handles(l).size(), 2u);
    EXPECT_TRUE(m.Handles(pen).empty());

    m.DragHandle(r, Handle::BottomRight, {60, 45});
    EXPECT_EQ(m.Objects()[size_t(r)].Box(), (TRect{10, 10, 60, 45}));
    // Dragged past the opposite edge, the box turns over instead of going negative.
    m.DragHandle(r, Handle::Left, {70, 0});
    EXPECT_EQ(m.Objects()[size_t(r)].Box(), (TRect{60, 10, 70, 45}));
    m.DragHandle(l, Handle::End, {8, 9});
    EXPECT_EQ(m.Objects()[size_t(l)].points[1], (TPoint{8, 9}));

    EXPECT_EQ(RectHandleAt({0, 0, 100, 100}, {51, 98}, 4), Handle::Bottom);
    EXPECT_EQ(RectHandleAt({0, 0, 100, 100}, {30, 30}, 4), std::nullopt);
}

// A frozen screen whose every pixel differs from its neighbours.
TBitmap Gradient(int w, int h)
{
    TBitmap b(w, h, PixelFormat::pf32bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetRawPixel(x, y, 0xFF000000u | uint32_t(x * 7 % 256) | uint32_t(y * 5 % 256) << 8 | 0x400000u);
    return b;
}

TEST(PixelFilterTest, PixelateFillsEachBlockWithTheMeanOfItsFrozenPixels)
{
    const TBitmap frozen = Gradient(100, 80);
    const TRect box{10, 10, 40, 34}; // 30 x 24: the last column of blocks is cut
    const TBitmap out = FilteredArea(frozen, {0, 0, 100, 80}, {Shape(SnapTool::Pixelate, {{10, 10}, {40, 34}})});
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool in = x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
            if (!in) {
                ASSERT_EQ(out.RawPixel(x, y), frozen.RawPixel(x, y)) << x << "," << y;
                continue;
            }
            const int bx = box.Left + (x - box.Left) / kPixelateBlock * kPixelateBlock;
            const int by = box.Top + (y - box.Top) / kPixelateBlock * kPixelateBlock;
            ASSERT_EQ(out.RawPixel(x, y), out.RawPixel(bx, by)) << x << "," << y;
        }
    // The first block's blue channel is the rounded mean of x * 7 over 10..21.
    int sum = 0;
    for (int x = 10; x < 22; ++x)
        sum += x * 7 % 256;
    EXPECT_EQ(int(out.RawPixel(10, 10) & 0xFF), (sum + 6) / 12);
}

TEST(PixelFilterTest, FiltersReadTheFrozenScreenNotEachOther)
{
    const TBitmap frozen = Gradient(60, 60);
    const TRect area{5, 5, 55, 55};
    // Overlapping: the blur under the pixelate sees the frozen pixels, so the
    // order of the two in the list decides only who wins the overlap.
    auto pix = Shape(SnapTool::Pixelate, {{0, 0}, {30, 30}});
    auto blur = Shape(SnapTool::Blur, {{20, 20}, {60, 60}});
    const TBitmap a = FilteredArea(frozen, area, {pix, blur});
    TBitmap blurOnly(50, 50, PixelFormat::pf32bit);
    BlurInto(blurOnly, {5, 5}, frozen, blur.Box(), kBlurRadius);
    EXPECT_EQ(a.RawPixel(25 - 5, 25 - 5), blurOnly.RawPixel(25 - 5, 25 - 5));
    // A flat area stays flat under blur: no darkening at the edges.
    TBitmap flat(40, 40, PixelFormat::pf32bit);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            flat.SetRawPixel(x, y, 0xFF336699u);
    const TBitmap f = FilteredArea(flat, {0, 0, 40, 40}, {Shape(SnapTool::Blur, {{0, 0}, {40, 40}})});
    EXPECT_EQ(f.RawPixel(0, 0), 0xFF336699u);
    EXPECT_EQ(f.RawPixel(39, 20), 0xFF336699u);
}

} // namespace
} // namespace orv
