// SPDX-License-Identifier: MIT
#include "platform/Canvas.h"

#include "platform/Error.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace orv {

namespace {

QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QFont ToQFont(const TFont& f)
{
    QFont font(QString::fromStdString(f.Name));
    // Point sizes are taken at 96 dots per inch, as on the screens the program grabs.
    font.setPixelSize(std::max(1, (f.Size * 96 + 36) / 72));
    font.setBold(f.Style & fsBold);
    font.setItalic(f.Style & fsItalic);
    font.setUnderline(f.Style & fsUnderline);
    font.setStrikeOut(f.Style & fsStrikeOut);
    return font;
}

void RequireGui()
{
    if (!QGuiApplication::instance())
        throw Error("Text drawing needs the graphical environment");
}

} // namespace

TColor TCanvas::Pixel(int x, int y) const
{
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
    case TPenMode::pmNotXor: c = ~(old ^ Pen.Color) & 0xFFFFFF; break;
    case TPenMode::pmXor: c = (old ^ Pen.Color) & 0xFFFFFF; break;
    case TPenMode::pmNot: c = ~old & 0xFFFFFF; break;
    }
    bitmap_.SetPixel(x, y, c);
}

void TCanvas::FillRect(const TRect& r)
{
    int l = std::max(r.Left, 0), t = std::max(r.Top, 0);
    int rr = std::min(r.Right, bitmap_.Width()), b = std::min(r.Bottom, bitmap_.Height());
    if (l >= rr || t >= b)
        return;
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
    if (Pen.Style != TPenStyle::psClear) {
        if (Pen.Width <= 1) {
            LineDDA(PenPos.X, PenPos.Y, x, y, [this](int px, int py) { PlotPen(px, py); });
        } else {
            TPoint from = PenPos;
            PaintWithQt([&](QPainter& p) {
                p.setPen(QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawLine(from.X, from.Y, x, y);
            });
        }
    }
    PenPos = {x, y};
}

// Shapes with rounded outlines and text go through QPainter on the bitmap's
// own memory (24 and 32 bits) or on a 32-bit copy for the other formats.
template <typename Paint> void TCanvas::PaintWithQt(Paint paint)
{
    if (bitmap_.Empty())
        return;
    if (bitmap_.Format() == PixelFormat::pf24bit || bitmap_.Format() == PixelFormat::pf32bit) {
        QImage img(bitmap_.Bits(), bitmap_.Width(), bitmap_.Height(), qsizetype(bitmap_.Stride()),
                   bitmap_.Format() == PixelFormat::pf24bit ? QImage::Format_BGR888 : QImage::Format_RGB32);
        QPainter p(&img);
        paint(p);
        return;
    }
    TBitmap wide = bitmap_;
    wide.SetPixelFormat(PixelFormat::pf32bit);
    {
        QImage img(wide.Bits(), wide.Width(), wide.Height(), qsizetype(wide.Stride()), QImage::Format_RGB32);
        QPainter p(&img);
        paint(p);
    }
    for (int y = 0; y < bitmap_.Height(); ++y)
        for (int x = 0; x < bitmap_.Width(); ++x) {
            TColor c = wide.Pixel(x, y);
            if (c != bitmap_.Pixel(x, y))
                bitmap_.SetPixel(x, y, c);
        }
}

void TCanvas::Ellipse(const TRect& r)
{
    PaintWithQt([&](QPainter& p) {
        p.setPen(Pen.Style == TPenStyle::psClear ? QPen(Qt::NoPen) : QPen(ToQColor(Pen.Color), std::max(1, Pen.Width)));
        p.setBrush(Brush.Style == TBrushStyle::bsClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(Brush.Color)));
        p.drawEllipse(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    });
}

void TCanvas::RoundRect(const TRect& r, int cornerWidth, int cornerHeight)
{
    PaintWithQt([&](QPainter& p) {
        p.setPen(Pen.Style == TPenStyle::psClear ? QPen(Qt::NoPen) : QPen(ToQColor(Pen.Color), std::max(1, Pen.Width)));
        p.setBrush(Brush.Style == TBrushStyle::bsClear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(Brush.Color)));
        p.drawRoundedRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1, cornerWidth / 2.0, cornerHeight / 2.0);
    });
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& src, const TRect& sr)
{
    int dw = dest.Width(), dh = dest.Height(), sw = sr.Width(), sh = sr.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    bool fast = src.Format() == PixelFormat::pf24bit && bitmap_.Format() == PixelFormat::pf24bit;
    for (int y = 0; y < dh; ++y) {
        int ty = dest.Top + y;
        int syy = sr.Top + int(int64_t(y) * sh / dh);
        if (ty < 0 || ty >= bitmap_.Height() || syy < 0 || syy >= src.Height())
            continue;
        for (int x = 0; x < dw; ++x) {
            int tx = dest.Left + x;
            int sx = sr.Left + int(int64_t(x) * sw / dw);
            if (tx < 0 || tx >= bitmap_.Width() || sx < 0 || sx >= src.Width())
                continue;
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
    CopyRect({x, y, x + source.Width(), y + source.Height()}, source, {0, 0, source.Width(), source.Height()});
}

void TCanvas::StretchDraw(const TRect& destRect, const TBitmap& source)
{
    CopyRect(destRect, source, {0, 0, source.Width(), source.Height()});
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    RequireGui();
    QString s = QString::fromStdString(text);
    QFont font = ToQFont(Font);
    PaintWithQt([&](QPainter& p) {
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        QFontMetrics fm(font);
        if (Brush.Style == TBrushStyle::bsSolid)
            p.fillRect(x, y, fm.horizontalAdvance(s), fm.height(), ToQColor(Brush.Color));
        p.setPen(ToQColor(Font.Color));
        p.drawText(x, y + fm.ascent(), s);
    });
    PenPos = {x + TextWidth(text), y};
}

TSize TCanvas::TextExtent(const std::string& text) const
{
    RequireGui();
    QFontMetrics fm(ToQFont(Font));
    return {fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
}

} // namespace orv
