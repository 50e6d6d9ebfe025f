// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <string>
#include <utility>
#include <vector>

namespace orv {

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0, cy = 0;
    bool operator==(const TSize&) const = default;
};

struct TFont;

// Right and bottom edges are exclusive, as in GDI.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

// A set of pixels kept as one column span [first, last) per row, from row Top
// on; the shapes the editor builds are convex per row.
struct TRegion {
    int Top = 0;
    std::vector<std::pair<int, int>> Rows;
    bool Contains(int x, int y) const;
    bool Empty() const { return Rows.empty(); }
};
TRegion CreateRectRgn(const TRect& rect);
// Pixel centres inside the ellipse that fills the box.
TRegion CreateEllipticRgn(const TRect& rect);
// A rectangle whose corners are quarter ellipses of the given size, pixel
// centres tested as for ellipses.
TRegion CreateRoundRectRgn(const TRect& rect, int cornerWidth, int cornerHeight);

enum class TPenMode { pmCopy, pmNotXor, pmXor, pmNot };
enum class TPenStyle { psSolid, psClear };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
    TPenMode Mode = TPenMode::pmCopy;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
    std::string Name = "Arial";
    int Size = 10; // points, at 96 dots per inch
    TColor Color = clBlack;
    unsigned Style = 0; // TFontStyle bits
};

// Rasterises text for canvases. The windowed program installs one built on
// Qt; the command line runs without (text drawing then raises an Error).
class ITextRenderer {
public:
    virtual ~ITextRenderer() = default;
    virtual TSize Extent(const TFont& font, const std::string& text) = 0;
    // Antialiased text with its top-left corner at (x, y), over a filled box
    // in `background` when `opaque`.
    virtual void Draw(TBitmap& bitmap, int x, int y, const TFont& font, bool opaque, TColor background,
                      const std::string& text) = 0;
};
void SetTextRenderer(ITextRenderer* renderer);

// Draws on a bitmap it is given; knows nothing of windows or undo.
// Coordinates outside the bitmap are clipped.
class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // Brush colour over the rectangle.
    void FillRect(const TRect& rect);
    // A one-pixel frame in the brush colour.
    void FrameRect(const TRect& rect);
    // Outline in the pen, inside in the brush (unless bsClear).
    void Rectangle(const TRect& rect);
    void Ellipse(const TRect& rect);
    void RoundRect(const TRect& rect, int cornerWidth, int cornerHeight);
    // Outline in the pen through the points and back to the first; the inside
    // (pixel centres, alternate rule) in the brush unless bsClear.
    void Polygon(const std::vector<TPoint>& points);

    // The region's pixels in the brush colour.
    void FillRgn(const TRegion& region);
    // Region pixels with a 4-neighbour outside it, in the brush colour: a
    // one-pixel frame just inside the region.
    void FrameRgn(const TRegion& region);
    // Surface fill: the brush colour over the 4-connected area whose pixels
    // equal `color` exactly, starting at (x, y).
    void FloodFill(int x, int y, TColor color);

    void MoveTo(int x, int y) { PenPos = {x, y}; }
    // Visits every point from the pen position up to, not including, (x, y);
    // one-pixel solid pens honour the pen mode.
    void LineTo(int x, int y);

    // Copies `source`'s srcRect into destRect, stretching by nearest pixel
    // when the sizes differ.
    void CopyRect(const TRect& destRect, const TBitmap& source, const TRect& srcRect);
    void Draw(int x, int y, const TBitmap& source);
    void StretchDraw(const TRect& destRect, const TBitmap& source);

    // Antialiased text with its top-left corner at (x, y); a solid brush fills
    // the text's box first. Needs an installed text renderer.
    void TextOut(int x, int y, const std::string& text);
    TSize TextExtent(const std::string& text) const;
    int TextWidth(const std::string& text) const { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) const { return TextExtent(text).cy; }

private:
    void PlotPen(int x, int y);
    void StampPen(int x, int y);
    // Fills and outlines the shape whose rows `span` describes.
    template <typename Span> void DrawShape(const TRect& r, Span span);

    TBitmap& bitmap_;
};

// Calls f(x, y) for every point of the line from (x1, y1) up to, not
// including, (x2, y2), in order, as LineDDA does.
template <typename F> void LineDDA(int x1, int y1, int x2, int y2, F f)
{
    int dx = x2 - x1, dy = y2 - y1;
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int x = x1, y = y1;
    if (adx >= ady) {
        int err = adx / 2;
        for (int i = 0; i < adx; ++i) {
            f(x, y);
            x += sx;
            err -= ady;
            if (err < 0) {
                y += sy;
                err += adx;
            }
        }
    } else {
        int err = ady / 2;
        for (int i = 0; i < ady; ++i) {
            f(x, y);
            y += sy;
            err -= adx;
            if (err < 0) {
                x += sx;
                err += ady;
            }
        }
    }
}

} // namespace orv
