// SPDX-License-Identifier: MIT
#include "qt/QtTextRenderer.h"

#include "image/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace orv {

namespace {

// The GetRValue, GetGValue and GetBValue macros take a TColor apart; alpha is left at Qt's opaque
// default.
QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }


// Measures and draws text with Qt for the canvas code; InstallQtTextRenderer installs one static
// instance of it.
class QtTextRenderer final : public ITextRenderer {
public:
    // Width is the advance of the whole string, and height is the font's line height; Draw uses
    // the same two values for its opaque background.
    TSize Extent(const TFont& font, const std::string& text) override
    {
        QFontMetrics fm(ToQFont(font));
        return {fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
    }

    void Draw(TBitmap& bitmap, int x, int y, const TFont& font, bool opaque, TColor background,
              const std::string& text) override
    {
        if (bitmap.Empty())
            return;
        // 24 and 32-bit bitmaps are painted in place; others through a 32-bit copy.
        bool direct = bitmap.Format() == PixelFormat::pf24bit || bitmap.Format() == PixelFormat::pf32bit;
        // Stays empty when drawing goes straight into the bitmap.
        TBitmap wide;
        TBitmap& target = direct ? bitmap : wide;
        if (!direct) {
            wide = bitmap;
            wide.SetPixelFormat(PixelFormat::pf32bit);
        }
        {
            // The QImage wraps the target's pixel memory without copying, so painting writes into
            // the bitmap; the braces end the painter and the image before any pixel is copied
            // back.
            QImage img(target.Bits(), target.Width(), target.Height(), qsizetype(target.Stride()),
                       target.Format() == PixelFormat::pf24bit ? QImage::Format_BGR888 : QImage::Format_RGB32);
            QPainter p(&img);
            QFont qf = ToQFont(font);
            QString s = QString::fromStdString(text);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            p.setFont(qf);
            QFontMetrics fm(qf);
            if (opaque)
                p.fillRect(x, y, fm.horizontalAdvance(s), fm.height(), ToQColor(background));
            p.setPen(ToQColor(font.Color));
            // drawText places the baseline at its y, so adding the ascent puts the top of the text
            // at y, level with the background rectangle.
            p.drawText(x, y + fm.ascent(), s);
        }
        // Only pixels the text changed are written back, each through SetPixel into the bitmap's
        // own format.
        if (!direct)
            for (int py = 0; py < bitmap.Height(); ++py)
                for (int px = 0; px < bitmap.Width(); ++px)
                    if (TColor c = wide.Pixel(px, py); c != bitmap.Pixel(px, py))
                        bitmap.SetPixel(px, py, c);
    }
};

} // namespace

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

void InstallQtTextRenderer()
{
    // A function-local static lives until exit, so the pointer given to SetTextRenderer stays
    // valid, and repeat calls install the same object.
    static QtTextRenderer renderer;
    SetTextRenderer(&renderer);
}

} // namespace orv
