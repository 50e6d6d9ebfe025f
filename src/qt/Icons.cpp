// SPDX-License-Identifier: MIT
#include "qt/Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <memory>
#include <vector>

namespace orv {
namespace {

// The set's colours.
const QColor kInk(0x26, 0x34, 0x44);
const QColor kBlue(0x2a, 0x5d, 0x8f);
const QColor kPale(0xdb, 0xe8, 0xf5);
const QColor kGold(0xe8, 0xb0, 0x20);
const QColor kGreen(0x2e, 0x8b, 0x3e);
const QColor kRed(0xc0, 0x30, 0x30);
const QColor kGrey(0x9a, 0xa5, 0xb1);

// Every glyph is drawn on a 32 x 32 grid; the painter is scaled to the size.
void Draw(QPainter& p, Glyph glyph)
{
    // The default pen serves every case that only sets a brush: fills get this outline unless a
    // case switches the pen off.
    QPen ink(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    // Both helpers only change the pen, so the brush chosen before them stays in effect.
    auto thinInk = [&] { p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); };
    auto dashed = [&] {
        QPen pen(kInk, 1.8, Qt::CustomDashLine, Qt::FlatCap);
        // Dashes and gaps are in pen widths, so at 1.8 wide a dash spans 3.6 grid units and a gap
        // 2.88.
        pen.setDashPattern({2.0, 1.6});
        p.setPen(pen);
    };
    switch (glyph) {
    case Glyph::Program:
        // Shapes are painted in order, each over the last: the frame, then the pale screen inside
        // it, then the gold corner marks and the dot.
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(2, 5, 28, 20), 2, 2);
        p.drawRect(QRectF(12, 26, 8, 2.5));
        p.setBrush(kPale);
        p.drawRect(QRectF(4.5, 7.5, 23, 15));
        p.setPen(QPen(kGold, 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{4.5, 11.5}, {4.5, 7.5}, {8.5, 7.5}}));
        p.drawPolyline(QPolygonF({{23.5, 7.5}, {27.5, 7.5}, {27.5, 11.5}}));
        p.drawPolyline(QPolygonF({{27.5, 18.5}, {27.5, 22.5}, {23.5, 22.5}}));
        p.drawPolyline(QPolygonF({{8.5, 22.5}, {4.5, 22.5}, {4.5, 18.5}}));
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawEllipse(QPointF(16, 15), 3.6, 3.6);
        break;
    case Glyph::Save:
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 2, 2);
        p.setBrush(kPale);
        p.drawRect(QRectF(10, 5, 12, 8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 18, 14, 9));
        break;
    case Glyph::Close:
        p.setBrush(kPale);
        p.drawRect(QRectF(5, 6, 22, 20));
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 12), QPointF(21, 22));
        p.drawLine(QPointF(21, 12), QPointF(11, 22));
        break;
    case Glyph::SaveSettings:
        // A floppy with a gear: the program's settings kept.
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(4, 4, 20, 20), 2, 2);
        p.setBrush(kPale);
        p.drawRect(QRectF(8, 4, 11, 7));
        p.setBrush(kGold);
        // Each tooth is a 3 x 3 square 5.5 to 8.5 above the gear's centre, turned about it in
        // 45-degree steps; save and restore keep the rotations from adding up, and i = 2 turns the
        // tooth 90 degrees to the right.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(22, 22);
            p.rotate(i * 45);
            p.drawRect(QRectF(-1.5, -8.5, 3, 3));
            p.restore();
        }
        // The hub is drawn after the teeth so it covers their inner ends, then a white hole in its
        // middle.
        p.drawEllipse(QPointF(22, 22), 5.5, 5.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(22, 22), 2, 2);
        break;
    case Glyph::HotKey:
        // A key cap with a lightning flash.
        p.setBrush(kPale);
        p.drawRoundedRect(QRectF(4, 6, 24, 20), 4, 4);
        p.setBrush(kGold);
        thinInk();
        // The flash takes the gold brush with the thin pen for its outline.
        p.drawPolygon(QPolygonF({{18, 8}, {11, 17}, {16, 17}, {13, 24}, {21, 14}, {16, 14}}));
        break;
    case Glyph::Preview:
        p.setBrush(kPale);
        p.drawRect(QRectF(4, 5, 19, 17));
        p.setBrush(Qt::white);
        // The lens is drawn after the page so its white disc hides the page's corner; the handle
        // follows outside it.
        p.drawEllipse(QPointF(19, 18), 6.5, 6.5);
        p.setPen(QPen(kInk, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 23), QPointF(29, 28));
        break;
    case Glyph::Undo: {
        p.setPen(QPen(kBlue, 3.2, Qt::SolidLine, Qt::RoundCap));
        QPainterPath arc;
        arc.moveTo(9, 14);
        arc.cubicTo(16, 6, 28, 10, 26, 20);
        arc.cubicTo(25, 24, 21, 26, 17, 26);
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF({{4, 8}, {6, 19}, {14, 12}}));
        break;
    }
    case Glyph::Wizard:
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 27), QPointF(20, 13));
        p.setPen(QPen(kPale, 3, Qt::SolidLine, Qt::RoundCap));
        // The pale short stroke repaints the last stretch of the wand to make its tip.
        p.drawLine(QPointF(18, 15), QPointF(20, 13));
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kGold);
        p.drawPolygon(QPolygonF({{23, 3}, {24.6, 7.4}, {29, 9}, {24.6, 10.6}, {23, 15}, {21.4, 10.6}, {17, 9}, {21.4, 7.4}}));
        break;
    case Glyph::Help: {
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath q;
        q.moveTo(11.5, 12.5);
        q.cubicTo(11.5, 6.5, 20.5, 6.5, 20.5, 12);
        q.cubicTo(20.5, 15.5, 16, 15.5, 16, 19);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 23.5), 1.9, 1.9);
        break;
    }
    case Glyph::Exit:
        p.setBrush(kPale);
        p.drawRect(QRectF(5, 4, 14, 24));
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(13, 16), QPointF(28, 16));
        p.drawPolyline(QPolygonF({{23, 11}, {28, 16}, {23, 21}}));
        break;
    case Glyph::Accept:
        p.setPen(QPen(kGreen, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{6, 17}, {13, 24}, {26, 8}}));
        break;
    case Glyph::Reject:
        p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case Glyph::Fit:
        p.setBrush(kPale);
        p.drawRect(QRectF(4, 6, 24, 20));
        p.setPen(QPen(kBlue, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (QPointF c : {QPointF(9, 11), QPointF(23, 11), QPointF(9, 21), QPointF(23, 21)}) {
            // Each corner mark points inward: for the corner (9, 11) dx is 3.5 and dy is 3, giving
            // strokes to (12.5, 11) and (9, 14).
            const qreal dx = c.x() < 16 ? 3.5 : -3.5, dy = c.y() < 16 ? 3 : -3;
            p.drawPolyline(QPolygonF({{c.x() + dx, c.y()}, c, {c.x(), c.y() + dy}}));
        }
        break;
    case Glyph::SelectRect:
        dashed();
        p.drawRect(QRectF(5, 7, 22, 18));
        break;
    case Glyph::SelectShape: {
        dashed();
        QPainterPath lasso;
        lasso.moveTo(6, 14);
        lasso.cubicTo(6, 4, 27, 4, 26, 14);
        lasso.cubicTo(25, 22, 16, 20, 13, 26);
        lasso.cubicTo(9, 24, 6, 20, 6, 14);
        p.drawPath(lasso);
        break;
    }
    case Glyph::Dropper:
        p.setBrush(kPale);
        p.save();
        // The dropper is drawn about the grid's centre and turned 45 degrees; restore returns to
        // the plain grid for the tip's line.
        p.translate(16, 16);
        p.rotate(45);
        p.drawRect(QRectF(-2.5, -7, 5, 16));
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(-4.5, -13, 9, 6), 2, 2);
        p.restore();
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 22), QPointF(5, 27));
        break;
    case Glyph::FloodFill:
        p.save();
        p.translate(14, 17);
        // The bucket square is turned -30 degrees about its own centre; the drop, an ellipse with
        // a triangle on top, is drawn unturned.
        p.rotate(-30);
        p.setBrush(kPale);
        p.drawRect(QRectF(-7, -7, 14, 14));
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(25, 23), 3, 4);
        p.drawPolygon(QPolygonF({{22.2, 22}, {25, 15}, {27.8, 22}}));
        break;
    case Glyph::Magnifier:
        p.setBrush(kPale);
        p.drawEllipse(QPointF(13, 13), 8, 8);
        p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(27, 27));
        break;
    case Glyph::Pencil:
        // A pencil drawing a free curve: not the same picture as the line.
        p.save();
        // The pencil body and point are drawn in a turned frame; after restore the squiggle below
        // is in grid coordinates again.
        p.translate(19, 13);
        p.rotate(45);
        p.setBrush(kGold);
        p.drawRect(QRectF(-3, -10, 6, 14));
        p.setBrush(kPale);
        p.drawPolygon(QPolygonF({{-3, 4}, {3, 4}, {0, 10}}));
        p.restore();
        thinInk();
        {
            QPainterPath squiggle;
            squiggle.moveTo(4, 28);
            squiggle.cubicTo(7, 22, 10, 30, 13, 24);
            p.drawPath(squiggle);
        }
        break;
    case Glyph::Line:
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 27), QPointF(27, 5));
        break;
    case Glyph::FrameRect:
    case Glyph::FillRect:
    case Glyph::Rect:
    case Glyph::FrameRoundRect:
    case Glyph::FillRoundRect:
    case Glyph::RoundRect:
    case Glyph::FrameEllipse:
    case Glyph::FillEllipse:
    case Glyph::Ellipse: {
        // Relies on the nine values following FrameRect in the listed order: FillRoundRect then
        // gives n = 4, shape 1 (rounded) and fill 1 (solid ink, no outline); fill 2 outlines a
        // grey fill.
        const int n = int(glyph) - int(Glyph::FrameRect);
        const int shape = n / 3, fill = n % 3; // frame, filled, framed and filled
        p.setPen(fill == 1 ? Qt::NoPen : ink);
        p.setBrush(fill == 0 ? QBrush(Qt::NoBrush) : QBrush(fill == 1 ? kInk : kGrey));
        const QRectF r(5, 7, 22, 18);
        if (shape == 0)
            p.drawRect(r);
        else if (shape == 1)
            p.drawRoundedRect(r, 5, 5);
        else
            p.drawEllipse(r);
        break;
    }
    }
}

class GlyphEngine final : public QIconEngine {
public:
    explicit GlyphEngine(Glyph glyph) : glyph_(glyph) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        // The grid uses fractional coordinates, which antialiasing keeps smooth at small sizes.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // The glyph is a centred square of the shorter side: a 48 x 32 rect gives side 32, an
        // 8-pixel shift right and a scale of 1.
        const qreal side = std::min(rect.width(), rect.height());
        painter->translate((rect.width() - side) / 2, (rect.height() - side) / 2);
        painter->scale(side / 32.0, side / 32.0);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        Draw(*painter, glyph_);
        painter->restore();
    }
    // Drawn once per size: a window's icon is asked for at four sizes when
    // its native window is made and again when Qt sets it, before the map.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Entries match on size, mode and state together, so an enabled and a disabled icon of one
        // size are cached apart.
        for (const Drawn& d : drawn_)
            if (d.size == size && d.mode == mode && d.state == state)
                return d.pixmap;
        // The pixmap starts transparent so only the glyph shows; the painter is finished at the
        // closing brace, before the pixmap is stored and returned.
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), size), mode, state);
        }
        // At most eight drawings are kept; the oldest stored goes first when a ninth is needed,
        // since hits do not reorder the list.
        if (drawn_.size() == kKeptSizes)
            drawn_.erase(drawn_.begin());
        drawn_.push_back({size, mode, state, pm});
        return pm;
    }
    // A clone starts with an empty cache; only the glyph is carried over.
    QIconEngine* clone() const override { return new GlyphEngine(glyph_); }
    QString key() const override { return "orvandel-glyph"; }

private:
    struct Drawn {
        QSize size;
        QIcon::Mode mode;
        QIcon::State state;
        QPixmap pixmap;
    };
    static constexpr size_t kKeptSizes = 8;

    Glyph glyph_;
    std::vector<Drawn> drawn_;
};

} // namespace

// The icon takes ownership of the engine, which draws on demand at whatever size is asked.
QIcon GlyphIcon(Glyph glyph) { return QIcon(new GlyphEngine(glyph)); }

} // namespace orv
