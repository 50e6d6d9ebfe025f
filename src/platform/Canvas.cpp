// SPDX-License-Identifier: MIT
#include "platform/Canvas.h"

#include "platform/Error.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// One renderer shared by every canvas; until SetTextRenderer sets it, TextOut and TextExtent raise
// an Error.
ITextRenderer* gTextRenderer = nullptr;

ITextRenderer& Renderer()
{
    if (!gTextRenderer)
        throw Error("Text drawing needs the graphical environment");
    return *gTextRenderer;
}

// Half-open [first, last) column span of row y inside an ellipse that fills
// the box; empty when first >= last. Pixel centres are tested.
struct EllipseSpan {
    double cx, cy, a, b;
    explicit EllipseSpan(const TRect& r)
        : cx((r.Left + r.Right) / 2.0), cy((r.Top + r.Bottom) / 2.0), a(r.Width() / 2.0), b(r.Height() / 2.0)
    {
    }
    std::pair<int, int> operator()(int y) const
    {
        // The row's pixel centre, as a fraction of the vertical radius; rows whose centre lies
        // beyond it make q negative and get an empty span.
        double dy = (y + 0.5 - cy) / b;
        double q = 1.0 - dy * dy;
        if (q < 0)
            return {0, 0};
        double half = a * std::sqrt(q);
        // A pixel is covered when its centre x + 0.5 lies within cx ± half: for box 0..10 and row
        // 4, dy = -0.1, half ≈ 4.975, giving columns 0 to 10.
        return {int(std::ceil(cx - half - 0.5)), int(std::floor(cx + half - 0.5)) + 1};
    }
};

// A rectangle whose corners are quarter ellipses of the given size.
struct RoundRectSpan {
    TRect r;
    double rx, ry;
    // Corner sizes larger than the rectangle are clamped, so the radii never exceed half its width
    // or height.
    RoundRectSpan(const TRect& rect, int w, int h)
        : r(rect), rx(std::min(w, rect.Width()) / 2.0), ry(std::min(h, rect.Height()) / 2.0)
    {
    }
    std::pair<int, int> operator()(int y) const
    {
        double py = y + 0.5;
        double inset = 0;
        if (ry > 0) {
            double dy = 0;
            // Only rows within ry of the top or bottom are inset; the rows between keep dy at 0
            // and span the full width.
            if (py < r.Top + ry)
                dy = (r.Top + ry - py) / ry;
            else if (py > r.Bottom - ry)
                dy = (py - (r.Bottom - ry)) / ry;
            if (dy > 1)
                return {0, 0};
            // The inset grows from 0 where the corner curve meets the straight side to rx at the
            // outermost row.
            inset = rx * (1 - std::sqrt(1 - dy * dy));
        }
        return {int(std::ceil(r.Left + inset - 0.5)), int(std::floor(r.Right - inset - 0.5)) + 1};
    }
};

} // namespace

void SetTextRenderer(ITextRenderer* renderer) { gTextRenderer = renderer; }

TColor TCanvas::Pixel(int x, int y) const
{
    // Reads outside the bitmap give clBlack, where SetPixel and PlotPen ignore writes outside it.
    if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height())
        return clBlack;
    return bitmap_.Pixel(x, y);
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (x >= 0 && y >= 0 && x < bitmap_.Width() && y < bitmap_.Height())
        bitmap_.SetPixel(x, y, color);
}

void TCanvas::PlotPen(int x, int y)
{
    if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height())
        return;
    TColor old = bitmap_.Pixel(x, y);
    TColor c = Pen.Color;
    switch (Pen.Mode) {
    case TPenMode::pmCopy: break;
    // The mask keeps the result within 24-bit colour, since ~ also sets the top byte.
    case TPenMode::pmNotXor: c = ~(old ^ Pen.Color) & 0xFFFFFF; break;
    case TPenMode::pmXor: c = (old ^ Pen.Color) & 0xFFFFFF; break;
    case TPenMode::pmNot: c = ~old & 0xFFFFFF; break;
    }
    bitmap_.SetPixel(x, y, c);
}

// A wide pen is a disc of the pen's width centred on the point.
void TCanvas::StampPen(int x, int y)
{
    if (Pen.Width <= 1) {
        PlotPen(x, y);
        return;
    }
    int w = Pen.Width;
    // A width of 3 at (10, 10) gives the box 9..12 both ways, whose disc is centred on pixel 10's
    // centre; an even width 4 gives 8..12, one more pixel up and left.
    TRect box{x - w / 2, y - w / 2, x - w / 2 + w, y - w / 2 + w};
    EllipseSpan disc(box);
    for (int py = box.Top; py < box.Bottom; ++py) {
        auto [first, last] = disc(py);
        for (int px = first; px < last; ++px)
            PlotPen(px, py);
    }
}

void TCanvas::FillRect(const TRect& r)
{
    // The rectangle is clipped to the bitmap first; nothing is drawn when it lies wholly outside.
    int l = std::max(r.Left, 0), t = std::max(r.Top, 0);
    int rr = std::min(r.Right, bitmap_.Width()), b = std::min(r.Bottom, bitmap_.Height());
    if (l >= rr || t >= b)
        return;
    // 24-bit bitmaps are filled by writing blue, green and red bytes straight into each scanline;
    // other formats go pixel by pixel through SetPixel.
    if (bitmap_.Format() == PixelFormat::pf24bit) {
        uint8_t bgr[3] = {GetBValue(Brush.Color), GetGValue(Brush.Color), GetRValue(Brush.Color)};
        for (int y = t; y < b; ++y) {
            uint8_t* p = bitmap_.Scanline(y) + 3 * l;
            for (int x = l; x < rr; ++x, p += 3) {
                p[0] = bgr[0];
                p[1] = bgr[1];
                p[2] = bgr[2];
            }
        }
        return;
    }
    for (int y = t; y < b; ++y)
        for (int x = l; x < rr; ++x)
            bitmap_.SetPixel(x, y, Brush.Color);
}

void TCanvas::FrameRect(const TRect& r)
{
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    // The frame is four one-pixel strips in the brush colour, not the pen.
    FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
    FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
}

void TCanvas::Rectangle(const TRect& r)
{
    // The fill comes first so the outline drawn after it stays on top.
    if (Brush.Style == TBrushStyle::bsSolid)
        FillRect(r);
    if (Pen.Style == TPenStyle::psClear || r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    TPoint saved = PenPos;
    MoveTo(r.Left, r.Top);
    // The outline runs through Right - 1 and Bottom - 1 because the rectangle excludes its right
    // and bottom edges.
    LineTo(r.Right - 1, r.Top);
    LineTo(r.Right - 1, r.Bottom - 1);
    LineTo(r.Left, r.Bottom - 1);
    LineTo(r.Left, r.Top);
    // Restoring PenPos leaves the current position where it was before the call.
    PenPos = saved;
}

void TCanvas::LineTo(int x, int y)
{
    if (Pen.Style != TPenStyle::psClear)
        LineDDA(PenPos.X, PenPos.Y, x, y, [this](int px, int py) { StampPen(px, py); });
    PenPos = {x, y};
}

// The inside takes the brush; the outline is every inside pixel with a
// 4-neighbour outside the shape, in the pen's colour.
template <typename Span> void TCanvas::DrawShape(const TRect& r, Span span)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    auto inside = [&](int x, int y) {
        if (y < r.Top || y >= r.Bottom)
            return false;
        auto [first, last] = span(y);
        return x >= first && x < last;
    };
    bool outline = Pen.Style != TPenStyle::psClear;
    for (int y = r.Top; y < r.Bottom; ++y) {
        auto [first, last] = span(y);
        for (int x = first; x < last; ++x) {
            // A pixel is on the edge when any of its four neighbours is outside the shape,
            // including rows above or below the box.
            bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            // On an edge the pen replaces the fill; with a clear pen an edge pixel takes the brush
            // like any inside pixel.
            if (edge && outline)
                StampPen(x, y);
            else if (Brush.Style == TBrushStyle::bsSolid)
                SetPixel(x, y, Brush.Color);
        }
    }
}

void TCanvas::Ellipse(const TRect& r) { DrawShape(r, EllipseSpan(r)); }

void TCanvas::RoundRect(const TRect& r, int cornerWidth, int cornerHeight)
{
    DrawShape(r, RoundRectSpan(r, cornerWidth, cornerHeight));
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& src, const TRect& sr)
{
    int dw = dest.Width(), dh = dest.Height(), sw = sr.Width(), sh = sr.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    bool fast = src.Format() == PixelFormat::pf24bit && bitmap_.Format() == PixelFormat::pf24bit;
    for (int y = 0; y < dh; ++y) {
        int ty = dest.Top + y;
        // Nearest-neighbour scaling: destination row y reads source row y * sh / dh, worked in 64
        // bits against overflow; 4 rows drawn from 2 read rows 0, 0, 1, 1.
        int syy = sr.Top + int(int64_t(y) * sh / dh);
        // Rows and columns that fall outside either bitmap are skipped, which clips both source
        // and destination.
        if (ty < 0 || ty >= bitmap_.Height() || syy < 0 || syy >= src.Height())
            continue;
        for (int x = 0; x < dw; ++x) {
            int tx = dest.Left + x;
            int sx = sr.Left + int(int64_t(x) * sw / dw);
            if (tx < 0 || tx >= bitmap_.Width() || sx < 0 || sx >= src.Width())
                continue;
            // With both bitmaps 24-bit the three bytes are copied directly instead of converting
            // through TColor.
            if (fast) {
                const uint8_t* s = src.Scanline(syy) + 3 * sx;
                uint8_t* d = bitmap_.Scanline(ty) + 3 * tx;
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            } else {
                bitmap_.SetPixel(tx, ty, src.Pixel(sx, syy));
            }
        }
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& source)
{
    // Destination and source are the same size, so CopyRect copies one to one.
    CopyRect({x, y, x + source.Width(), y + source.Height()}, source, {0, 0, source.Width(), source.Height()});
}

void TCanvas::StretchDraw(const TRect& destRect, const TBitmap& source)
{
    CopyRect(destRect, source, {0, 0, source.Width(), source.Height()});
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    ITextRenderer& r = Renderer();
    r.Draw(bitmap_, x, y, Font, Brush.Style == TBrushStyle::bsSolid, Brush.Color, text);
    // The pen position moves to the end of the text, so the next TextOut at PenPos continues the
    // line.
    PenPos = {x + r.Extent(Font, text).cx, y};
}

TSize TCanvas::TextExtent(const std::string& text) const { return Renderer().Extent(Font, text); }

} // namespace orv
