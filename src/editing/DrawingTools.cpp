// SPDX-License-Identifier: MIT
#include "editing/BitmapEditor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace orv {

namespace {

// Any point outside the bitmap reads as black rather than being passed to Pixel, so the dropper
// picks black there.
TColor PixelAt(const TBitmap& bitmap, TPoint p)
{
    if (p.X < 0 || p.Y < 0 || p.X >= bitmap.Width() || p.Y >= bitmap.Height())
        return clBlack;
    return bitmap.Pixel(p.X, p.Y);
}

// Accepts every event and does nothing; the table uses it for dtNone and dtBrush.
class NullTool final : public IDrawingTool {
public:
    void onMouseDown(TBitmapEditor&, TPoint, TMouseButton) override {}
    void onMouseMove(TBitmapEditor&, TPoint) override {}
};

// A click colours exactly one pixel whatever the pen width; a drag chains
// segments drawn with the pen.
class PencilTool final : public IDrawingTool {
public:
    // Only the left button draws: one pixel in the pen colour, then DoChange.
    void onMouseDown(TBitmapEditor& e, TPoint p, TMouseButton button) override
    {
        if (button != TMouseButton::Left)
            return;
        TCanvas(e.WorkBitmap).SetPixel(p.X, p.Y, e.DrawPen.Color);
        e.DoChange();
    }
    // Draws with the full pen from StartPoint to p and sets the end pixel explicitly, then moves
    // StartPoint to p so the next move continues from there. Moves through (5,2) and (5,6) after
    // StartPoint (2,2) give the segments (2,2)-(5,2) and (5,2)-(5,6). The button is not checked
    // here.
    void onMouseMove(TBitmapEditor& e, TPoint p) override
    {
        TCanvas canvas(e.WorkBitmap);
        canvas.Pen = e.DrawPen;
        canvas.MoveTo(e.StartPoint.X, e.StartPoint.Y);
        canvas.LineTo(p.X, p.Y);
        canvas.SetPixel(p.X, p.Y, e.DrawPen.Color);
        e.StartPoint = p;
    }
};

// Base of the tools that draw one figure between StartPoint and the pointer; subclasses supply
// only draw.
class TwoPointTool : public IDrawingTool {
public:
    void onMouseDown(TBitmapEditor&, TPoint, TMouseButton) override {}
    // A rubber band: every move starts again from the copy taken at the press.
    void onMouseMove(TBitmapEditor& e, TPoint p) final
    {
        // Copying BaseBitmap back erases the figure from the previous move, so only the latest one
        // shows.
        e.WorkBitmap = e.BaseBitmap();
        TCanvas canvas(e.WorkBitmap);
        draw(e, canvas, p);
    }

protected:
    virtual void draw(TBitmapEditor& e, TCanvas& canvas, TPoint p) = 0;
};

class LineTool final : public TwoPointTool {
public:
    void onMouseDown(TBitmapEditor& e, TPoint p, TMouseButton button) override
    {
        if (button != TMouseButton::Left)
            return;
        TCanvas(e.WorkBitmap).SetPixel(p.X, p.Y, e.DrawPen.Color);
        e.DoChange();
    }

protected:
    void draw(TBitmapEditor& e, TCanvas& canvas, TPoint p) override
    {
        canvas.Pen = e.DrawPen;
        canvas.MoveTo(e.StartPoint.X, e.StartPoint.Y);
        canvas.LineTo(p.X, p.Y);
        canvas.SetPixel(p.X, p.Y, e.DrawPen.Color);
        if (!e.DrawArrows)
            return;
        // The barbs follow the line's direction and scale with the pen width. The head is both
        // barbs in the pen plus a triangle between the barb ends and the tip, filled solid in the
        // pen colour.
        auto [b1, b2] = ArrowBarbs(e.StartPoint, p, e.DrawPen.Width);
        canvas.MoveTo(p.X, p.Y);
        canvas.LineTo(b1.X, b1.Y);
        canvas.MoveTo(p.X, p.Y);
        canvas.LineTo(b2.X, b2.Y);
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Brush.Color = e.DrawPen.Color;
        canvas.Polygon({b1, b2, p});
    }
};

enum class ShapeKind { Rectangle, RoundRectangle, Ellipse };
// Frame: outline only; Filled: brush inside, pen outline; Plain: brush only.
enum class FillMode { Frame, Filled, Plain };

// The nine shape tools. The outline is one pixel wide whatever the pen width.
class ShapeTool final : public TwoPointTool {
public:
    ShapeTool(ShapeKind kind, FillMode mode) : kind_(kind), mode_(mode) {}

protected:
    // A drag from (10,4) to (6,8) gives the box {6,4,11,9}, one past the larger coordinate on each
    // axis.
    void draw(TBitmapEditor& e, TCanvas& canvas, TPoint p) override
    {
        // Both the start pixel and the pixel under the pointer belong to the
        // shape, whichever way the drag went.
        TRect box{std::min(e.StartPoint.X, p.X), std::min(e.StartPoint.Y, p.Y), std::max(e.StartPoint.X, p.X) + 1,
                  std::max(e.StartPoint.Y, p.Y) + 1};
        TRegion region;
        switch (kind_) {
        case ShapeKind::Rectangle: region = CreateRectRgn(box); break;
        case ShapeKind::RoundRectangle: region = CreateRoundRectRgn(box, 5, 5); break;
        case ShapeKind::Ellipse: region = CreateEllipticRgn(box); break;
        }
        // Filled and Plain paint the inside with DrawBrush; Frame leaves it as it is.
        if (mode_ != FillMode::Frame) {
            canvas.Brush = e.DrawBrush;
            canvas.FillRgn(region);
        }
        if (mode_ != FillMode::Plain) {
            // FrameRgn paints with the brush, so the brush takes the pen colour for the outline.
            canvas.Brush.Color = e.DrawPen.Color;
            canvas.FrameRgn(region);
        }
    }

private:
    ShapeKind kind_;
    FillMode mode_;
};

class FloodFillTool final : public IDrawingTool {
public:
    // Only the left button acts. The clicked pixel's own colour is passed to FloodFill as the
    // reference colour, and DrawBrush paints the fill.
    void onMouseDown(TBitmapEditor& e, TPoint p, TMouseButton button) override
    {
        if (button != TMouseButton::Left)
            return;
        TCanvas canvas(e.WorkBitmap);
        canvas.Brush = e.DrawBrush;
        canvas.FloodFill(p.X, p.Y, canvas.Pixel(p.X, p.Y));
        e.DoChange();
    }
    void onMouseMove(TBitmapEditor&, TPoint) override {}
};

class MagnifierTool final : public IDrawingTool {
public:
    // Left zooms in and right zooms out; the point is not used.
    void onMouseDown(TBitmapEditor& e, TPoint, TMouseButton button) override
    {
        if (button == TMouseButton::Left)
            e.ZoomIn();
        else if (button == TMouseButton::Right)
            e.ZoomOut();
    }
    void onMouseMove(TBitmapEditor&, TPoint) override {}
};

class SelectTool final : public IDrawingTool {
public:
    // A left press passes p for the first corner and -1 for the other. Each move passes -2 for the
    // first corner and the pointer for the other, whichever button is held.
    void onMouseDown(TBitmapEditor& e, TPoint p, TMouseButton button) override
    {
        if (button == TMouseButton::Left)
            e.SetSelectionRect(p.X, p.Y, -1, -1);
    }
    void onMouseMove(TBitmapEditor& e, TPoint p) override { e.SetSelectionRect(-2, -2, p.X, p.Y); }
};

// One pick, then back to the tool used before.
class DropperTool final : public IDrawingTool {
public:
    // The left button takes the pen colour and the right the brush colour. Any other button
    // returns before the tool is switched back.
    void onMouseDown(TBitmapEditor& e, TPoint p, TMouseButton button) override
    {
        if (button == TMouseButton::Left)
            e.DrawPen.Color = PixelAt(e.WorkBitmap, p);
        else if (button == TMouseButton::Right)
            e.DrawBrush.Color = PixelAt(e.WorkBitmap, p);
        else
            return;
        // After a pick the previous tool is restored first. Then the mouse-release and tool-change
        // handlers run, each only if it is set.
        e.SetDrawingTool(e.PreviousTool());
        if (e.OnReleaseMouse)
            e.OnReleaseMouse();
        if (e.OnDrawToolChange)
            e.OnDrawToolChange();
    }
    void onMouseMove(TBitmapEditor&, TPoint) override {}
};

// Turns the template arguments into constructor arguments, so the table can hold plain factory
// functions: Make<ShapeTool, K::Ellipse, M::Filled> builds ShapeTool(Ellipse, Filled).
template <typename T, auto... args> std::unique_ptr<IDrawingTool> Make() { return std::make_unique<T>(args...); }

} // namespace

// ToolSpec indexes this vector by the enum's numeric value, so the entries must stay in
// TDrawingTool order. Both selection tools share SelectTool.
const std::vector<DrawingToolSpec>& DrawingToolTable()
{
    using enum TDrawingTool;
    using C = TEditorCursor;
    using K = ShapeKind;
    using M = FillMode;
    static const std::vector<DrawingToolSpec> table = {
        {dtNone, Make<NullTool>, C::Arrow},
        {dtPencil, Make<PencilTool>, C::Pencil},
        {dtLine, Make<LineTool>, C::Cross},
        {dtFrameRect, Make<ShapeTool, K::Rectangle, M::Frame>, C::Cross},
        {dtFillRect, Make<ShapeTool, K::Rectangle, M::Filled>, C::Cross},
        {dtRect, Make<ShapeTool, K::Rectangle, M::Plain>, C::Cross},
        {dtFloodFill, Make<FloodFillTool>, C::PotOPaint},
        {dtFrameRoundRect, Make<ShapeTool, K::RoundRectangle, M::Frame>, C::Cross},
        {dtFillRoundRect, Make<ShapeTool, K::RoundRectangle, M::Filled>, C::Cross},
        {dtRoundRect, Make<ShapeTool, K::RoundRectangle, M::Plain>, C::Cross},
        {dtFrameEllipse, Make<ShapeTool, K::Ellipse, M::Frame>, C::Cross},
        {dtFillEllipse, Make<ShapeTool, K::Ellipse, M::Filled>, C::Cross},
        {dtEllipse, Make<ShapeTool, K::Ellipse, M::Plain>, C::Cross},
        {dtMagnifier, Make<MagnifierTool>, C::Magnifier},
        {dtBrush, Make<NullTool>, C::DotCross},
        {dtSelectRect, Make<SelectTool>, C::None},
        {dtSelectArea, Make<SelectTool>, C::None},
        {dtDropper, Make<DropperTool>, C::Dropper},
    };
    return table;
}

const DrawingToolSpec& ToolSpec(TDrawingTool tool)
{
    const auto& table = DrawingToolTable();
    // A value past the last entry throws out_of_range rather than reading beyond the table.
    size_t i = size_t(tool);
    if (i >= table.size())
        throw std::out_of_range("drawing tool");
    return table[i];
}

// d and phi are chosen so that d·cos(phi) = l and d·sin(phi) = t/2. Each barb end therefore lies l
// back towards s, 10 per pen width, and t/2 to one side, 2.5 per pen width.
std::pair<TPoint, TPoint> ArrowBarbs(TPoint s, TPoint p, int penWidth)
{
    double t = 5.0 * penWidth;
    double l = 2 * t;
    double d = std::sqrt(t * t / 4 + l * l);
    double phi = std::atan(t / (2 * l));
    double beta;
    // beta points from p back towards s; atan covers only a half turn, so it is turned by pi when
    // s is left of p. For s (0,0), p (10,0) and pen width 1, beta is -pi and the ends are (0,-2)
    // and (0,2), since -2.5 and 2.5 round to even.
    if (s.X != p.X) {
        beta = std::atan(double(p.Y - s.Y) / double(p.X - s.X));
        if (s.X < p.X)
            beta -= std::numbers::pi;
    } else {
        // A vertical line, including s equal to p, avoids dividing by zero. s below p (larger Y)
        // gives pi/2, otherwise -pi/2.
        beta = s.Y > p.Y ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    }
    // Axis-parallel lines put barb ends exactly on halves (2.5 per pen
    // width); snapping off the trigonometric noise first lets ties round to
    // even alike on both sides. lrint rounds ties to even by default.
    auto round = [](double v) { return int(std::lrint(std::round(v * 1e6) / 1e6)); };
    auto end = [&](double angle) {
        return TPoint{p.X + round(d * std::cos(angle)), p.Y + round(d * std::sin(angle))};
    };
    return {end(beta + phi), end(beta - phi)};
}

} // namespace orv
