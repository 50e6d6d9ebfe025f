// SPDX-License-Identifier: MIT
#include "image/Canvas.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Null until SetTextRenderer installs one; only Renderer() reads it, so TextOut and TextExtent
// fail with an Error while it is unset.
ITextRenderer* gTextRenderer = nullptr;

ITextRenderer& Renderer()
{
    if (!gTextRenderer)
        throw Error(_("Text drawing needs the graphical environment"));
    return *gTextRenderer;
}

// Half-open [first, last) column span of row y inside an ellipse that fills
// the box; empty when first >= last. Pixel centres are tested.
struct EllipseSpan {
    double cx, cy, a, b;
    // Centre and semi-axes come from the box with its exclusive right and bottom edges, so a box
    // from 0 to 4 gives centre 2.0 and semi-axis 2.0.
    explicit EllipseSpan(const TRect& r)
        : cx((r.Left + r.Right) / 2.0), cy((r.Top + r.Bottom) / 2.0), a(r.Width() / 2.0), b(r.Height() / 2.0)
    {
    }
    // Solves the ellipse equation at the row's pixel centre: box 0..4 on both axes, y = 0 gives dy
    // = -0.75 and half ≈ 1.32, so the span is [ceil(0.18), floor(2.82) + 1) = [1, 3). Rows the
    // ellipse misses return {0, 0}, an empty span.
    std::pair<int, int> operator()(int y) const
    {
        double dy = (y + 0.5 - cy) / b;
        double q = 1.0 - dy * dy;
        if (q < 0)
            return {0, 0};
        double half = a * std::sqrt(q);
        return {int(std::ceil(cx - half - 0.5)), int(std::floor(cx + half - 0.5)) + 1};
    }
};

// A rectangle whose corners are quarter ellipses of the given size.
struct RoundRectSpan {
    TRect r;
    double rx, ry;
    // Corner sizes are capped at the box size, then halved into radii, so oversized corners make
    // the ends fully round instead of overlapping.
    RoundRectSpan(const TRect& rect, int w, int h)
        : r(rect), rx(std::min(w, rect.Width()) / 2.0), ry(std::min(h, rect.Height()) / 2.0)
    {
    }
    std::pair<int, int> operator()(int y) const
    {
        // Only rows within ry of the top or bottom edge are inset. dy is the distance into the
        // corner as a fraction of ry, and the inset is how far the quarter ellipse lies in from
        // the side at that row.
        double py = y + 0.5;
        double inset = 0;
        if (ry > 0) {
            double dy = 0;
            if (py < r.Top + ry)
                dy = (r.Top + ry - py) / ry;
            else if (py > r.Bottom - ry)
                dy = (py - (r.Bottom - ry)) / ry;
            // A pixel centre past the corner's vertical reach leaves the row empty.
            if (dy > 1)
                return {0, 0};
            inset = rx * (1 - std::sqrt(1 - dy * dy));
        }
        return {int(std::ceil(r.Left + inset - 0.5)), int(std::floor(r.Right - inset - 0.5)) + 1};
    }
};

// Calls span once per row from Top to Bottom - 1, so Rows[i] belongs to row Top + i. An empty or
// inverted box gives a region with no rows and Top 0.
template <typename Span> TRegion RegionFromSpans(const TRect& r, Span span)
{
    TRegion region;
    if (r.Width() <= 0 || r.Height() <= 0)
        return region;
    region.Top = r.Top;
    region.Rows.reserve(size_t(r.Height()));
    for (int y = r.Top; y < r.Bottom; ++y)
        region.Rows.push_back(span(y));
    return region;
}

// Corners may come in either order, as for the region functions of GDI.
TRect Normalized(const TRect& r)
{
    // {10, 5, 2, 8} becomes {2, 5, 10, 8}. Without this, Width() or Height() would be negative and
    // RegionFromSpans would return an empty region.
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

} // namespace

bool TRegion::Contains(int x, int y) const
{
    // Rows above Top or below the last stored row are outside; within a row only one span is kept,
    // so the test is a single interval check.
    if (y < Top || y >= Top + int(Rows.size()))
        return false;
    auto [first, last] = Rows[size_t(y - Top)];
    return x >= first && x < last;
}

TRegion CreateRectRgn(const TRect& rect)
{
    TRect r = Normalized(rect);
    // Every row gets the same full-width span.
    return RegionFromSpans(r, [&](int) { return std::pair(r.Left, r.Right); });
}

TRegion CreateEllipticRgn(const TRect& rect)
{
    TRect r = Normalized(rect);
    return RegionFromSpans(r, EllipseSpan(r));
}

TRegion CreateRoundRectRgn(const TRect& rect, int cornerWidth, int cornerHeight)
{
    TRect r = Normalized(rect);
    return RegionFromSpans(r, RoundRectSpan(r, cornerWidth, cornerHeight));
}

void SetTextRenderer(ITextRenderer* renderer) { gTextRenderer = renderer; }

TColor TCanvas::Pixel(int x, int y) const
{
    // Off-bitmap reads yield black rather than failing, matching the clipping SetPixel does.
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
    // The old pixel is read even for pmCopy. XOR results are masked to the 24 colour bits so the
    // unused high byte of TColor stays zero.
    TColor old = bitmap_.Pixel(x, y);
    TColor c = Pen.Color;
    switch (Pen.Mode) {
    case TPenMode::pmCopy: break;
    case TPenMode::pmNotXor: c = ~(old ^ Pen.Color) & 0xFFFFFF; break;
    case TPenMode::pmXor: c = (old ^ Pen.Color) & 0xFFFFFF; break;
    // pmNot inverts what is already there and ignores the pen colour.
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
    // The disc's box starts w / 2 before the point: width 3 at (10, 10) gives {9, 9, 12, 12},
    // centred on pixel 10. An even width puts the extra pixel on the right and bottom.
    int w = Pen.Width;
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
    // Clips to the bitmap first, so all later indexing stays inside the rows. An empty or fully
    // clipped rectangle draws nothing.
    int l = std::max(r.Left, 0), t = std::max(r.Top, 0);
    int rr = std::min(r.Right, bitmap_.Width()), b = std::min(r.Bottom, bitmap_.Height());
    if (l >= rr || t >= b)
        return;
    // 24-bit bitmaps are written directly as blue, green, red bytes. Other formats go through
    // SetPixel, which maps the colour to the format or palette.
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
    // Four one-pixel strips; the corner pixels are filled twice, which has no visible effect
    // because FillRect just overwrites.
    FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
    FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
}

void TCanvas::Rectangle(const TRect& r)
{
    if (Brush.Style == TBrushStyle::bsSolid)
        FillRect(r);
    if (Pen.Style == TPenStyle::psClear || r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    // The outline runs through the inclusive corners Right - 1 and Bottom - 1. Each LineTo skips
    // its end point, but the next segment starts there, and the last segment closes at the start,
    // so all four corners are drawn. The pen position is restored afterwards.
    TPoint saved = PenPos;
    MoveTo(r.Left, r.Top);
    LineTo(r.Right - 1, r.Top);
    LineTo(r.Right - 1, r.Bottom - 1);
    LineTo(r.Left, r.Bottom - 1);
    LineTo(r.Left, r.Top);
    PenPos = saved;
}

void TCanvas::LineTo(int x, int y)
{
    // With a clear pen nothing is drawn, but the pen still moves.
    if (Pen.Style != TPenStyle::psClear)
        LineDDA(PenPos.X, PenPos.Y, x, y, [this](int px, int py) { StampPen(px, py); });
    PenPos = {x, y};
}

// The inside takes the brush; the outline is every inside pixel with a
// 4-neighbour outside the shape, in the pen's colour.
template <typename Span> void TCanvas::DrawShape(const TRect& r, Span span)
{
    // The inside test also treats rows above and below the box as outside, so the first and last
    // rows of the shape always count as edge pixels.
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
            bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            // Without an outline, edge pixels fall through to the brush, so the filled shape keeps
            // its full size.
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

void TCanvas::FillRgn(const TRegion& region)
{
    // Each stored span is filled as a one-row rectangle, so FillRect's clipping also applies to
    // regions.
    for (size_t i = 0; i < region.Rows.size(); ++i) {
        int y = region.Top + int(i);
        FillRect({region.Rows[i].first, y, region.Rows[i].second, y + 1});
    }
}

void TCanvas::FrameRgn(const TRegion& region)
{
    for (size_t i = 0; i < region.Rows.size(); ++i) {
        int y = region.Top + int(i);
        for (int x = region.Rows[i].first; x < region.Rows[i].second; ++x)
            if (!region.Contains(x - 1, y) || !region.Contains(x + 1, y) || !region.Contains(x, y - 1) ||
                !region.Contains(x, y + 1))
                SetPixel(x, y, Brush.Color);
    }
}

void TCanvas::FloodFill(int x, int y, TColor color)
{
    int w = bitmap_.Width(), h = bitmap_.Height();
    // Nothing happens when the start pixel is off the bitmap or does not match the target colour
    // exactly.
    if (x < 0 || y < 0 || x >= w || y >= h || bitmap_.Pixel(x, y) != color)
        return;
    // Marks keep the fill finite when the brush maps to the target colour.
    std::vector<bool> done(size_t(w) * size_t(h));
    auto fillable = [&](int px, int py) { return !done[size_t(py) * size_t(w) + size_t(px)] && bitmap_.Pixel(px, py) == color; };
    std::vector<TPoint> stack{{x, y}};
    while (!stack.empty()) {
        TPoint p = stack.back();
        stack.pop_back();
        if (!fillable(p.X, p.Y))
            continue;
        // Extends left and right along the row while pixels are fillable, then colours the whole
        // run and marks it done.
        int left = p.X, right = p.X;
        while (left > 0 && fillable(left - 1, p.Y))
            --left;
        while (right + 1 < w && fillable(right + 1, p.Y))
            ++right;
        for (int px = left; px <= right; ++px) {
            done[size_t(p.Y) * size_t(w) + size_t(px)] = true;
            bitmap_.SetPixel(px, p.Y, Brush.Color);
        }
        // For the rows above and below, one seed is pushed per run of fillable pixels under this
        // span: at the span's left end, or where a fillable pixel follows one that is not. Runs
        // reaching past the span are widened when their seed is popped.
        for (int ny : {p.Y - 1, p.Y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            for (int px = left; px <= right; ++px)
                if (fillable(px, ny) && (px == left || !fillable(px - 1, ny)))
                    stack.push_back({px, ny});
        }
    }
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (points.empty())
        return;
    if (Brush.Style == TBrushStyle::bsSolid && points.size() >= 3) {
        // Only the rows between the vertices' lowest and highest Y can contain pixel centres
        // inside the polygon.
        int top = points[0].Y, bottom = points[0].Y;
        for (const TPoint& p : points) {
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        for (int y = top; y <= bottom; ++y) {
            double cy = y + 0.5;
            std::vector<double> xs;
            for (size_t i = 0; i < points.size(); ++i) {
                const TPoint& a = points[i];
                const TPoint& b = points[(i + 1) % points.size()];
                // Edges are treated as half-open in y, so a vertex shared by two edges is counted
                // once and horizontal edges are never counted. Example: the square
                // (0,0),(4,0),(4,4),(0,4) at y = 0 gives crossings 0 and 4, filling x = 0 to 4.
                if ((a.Y + 0.5 <= cy) != (b.Y + 0.5 <= cy))
                    xs.push_back(a.X + (cy - a.Y - 0.5) * (b.X - a.X) / double(b.Y - a.Y));
            }
            // Sorted crossings pair up as inside intervals, which is the alternate (even-odd)
            // rule.
            std::sort(xs.begin(), xs.end());
            // Pixel centres at x + 0.5 measured on the vertices' centres.
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = int(std::ceil(xs[i])); x <= int(std::floor(xs[i + 1])); ++x)
                    SetPixel(x, y, Brush.Color);
        }
    }
    // The outline is drawn even with one or two points, and it closes back to the first point. The
    // pen position is restored afterwards.
    TPoint saved = PenPos;
    MoveTo(points[0].X, points[0].Y);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].X, points[i].Y);
    LineTo(points[0].X, points[0].Y);
    PenPos = saved;
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& src, const TRect& sr)
{
    int dw = dest.Width(), dh = dest.Height(), sw = sr.Width(), sh = sr.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    bool fast = src.Format() == PixelFormat::pf24bit && bitmap_.Format() == PixelFormat::pf24bit;
    for (int y = 0; y < dh; ++y) {
        int ty = dest.Top + y;
        // Nearest-pixel scaling through 64-bit products. With sh = 4 and dh = 8, y = 5 reads
        // source row 5 * 4 / 8 = 2. Rows that fall outside either bitmap are skipped one by one,
        // so partly visible copies still draw.
        int syy = sr.Top + int(int64_t(y) * sh / dh);
        if (ty < 0 || ty >= bitmap_.Height() || syy < 0 || syy >= src.Height())
            continue;
        for (int x = 0; x < dw; ++x) {
            int tx = dest.Left + x;
            int sx = sr.Left + int(int64_t(x) * sw / dw);
            if (tx < 0 || tx >= bitmap_.Width() || sx < 0 || sx >= src.Width())
                continue;
            // When both bitmaps are 24-bit the three bytes are copied directly. Otherwise each
            // pixel passes through TColor and is converted to the target format.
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
    // Draws at the source's own size, so the scale factors in CopyRect are 1.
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
    // The pen ends just past the text, at its measured width, so successive TextOut calls can
    // continue the line.
    PenPos = {x + r.Extent(Font, text).cx, y};
}

TSize TCanvas::TextExtent(const std::string& text) const { return Renderer().Extent(Font, text); }

} // namespace orv
