// SPDX-License-Identifier: MIT
#include "forms/editing/TextEffectForm.h"

#include "forms/output/CaptureForm.h"
#include "forms/output/PreviewForm.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Builds a w x h bitmap filled with white, so any drawn text shows up as changed pixels.
TBitmap White(int w, int h)
{
    TBitmap b(w, h);
    TCanvas c(b);
    c.Brush.Color = clWhite;
    c.FillRect({0, 0, w, h});
    return b;
}

// The text as Apply should draw it, straight onto the picture.
TBitmap Expected(const TBitmap& source, const TFont& font, int x, int y, const std::string& text)
{
    TBitmap b = source;
    TCanvas c(b);
    c.Font = font;
    // A clear brush draws only the glyphs, with no filled box behind the text.
    c.Brush.Style = TBrushStyle::bsClear;
    c.TextOut(x, y, text);
    return b;
}

// A new form shows "Place Your Text Here" in 12-point bold red Arial; the label shows 12 points as
// 16 pixels, a 4/3 ratio that also turns 30 points into 40 pixels further down.
TEST(TTextEffectForm, OpensWithTheDesignedDefaults)
{
    test::TempDir dir;
    TTextEffectForm form(White(50, 40), dir / "s.ini");
    EXPECT_EQ(form.windowTitle(), "Add Text");
    EXPECT_EQ(form.lblText->text(), "Place Your Text Here");
    EXPECT_EQ(form.LabelFont().Name, "Arial");
    EXPECT_EQ(form.LabelFont().Size, 12);
    EXPECT_EQ(form.LabelFont().Color, clRed);
    EXPECT_EQ(form.LabelFont().Style, unsigned(fsBold));
    EXPECT_EQ(form.lblText->font().pixelSize(), 16);
    EXPECT_EQ(form.FontSize->minimum(), 1);
    EXPECT_EQ(form.FontSize->maximum(), 500);
}

// The font box names the family actually resolved for the label, and the viewport area beside the
// picture shows the back tile repeated from the viewport origin.
TEST(TTextEffectForm, NamesTheFontUsedAndTilesAroundThePicture)
{
    test::TempDir dir;
    TTextEffectForm form(White(50, 40), dir / "s.ini");
    form.show();
    QApplication::processEvents();
    // Arial is often missing; the box then names its substitute, never nothing.
    EXPECT_EQ(form.FontName->currentText(), QFontInfo(form.lblText->font()).family());

    QWidget* viewport = form.ScrollBox->viewport();
    const QImage shot = viewport->grab().toImage();
    const TBitmap& tile = form.ScrollBox->BackBitmap();
    ASSERT_FALSE(tile.Empty());
    // A point three pixels inside the viewport's bottom-right corner lies outside the small
    // centred picture, so it must show tile pixel (x mod tile width, y mod tile height).
    const int x = viewport->width() - 3, y = viewport->height() - 3;
    const TColor t = tile.Pixel(x % tile.Width(), y % tile.Height());
    EXPECT_EQ(shot.pixelColor(x, y), QColor(GetRValue(t), GetGValue(t), GetBValue(t))) << "the tiles beside the picture";
}

// With the label 420, 330 from the picture's corner, Apply must draw the text at (420, 330) on the
// picture whether the view is scrolled or not, so the label position has to be taken relative to
// the picture's current position.
TEST(TTextEffectForm, TextLandsWhereItIsSeenWhateverTheScrollPosition)
{
    test::TempDir dir;
    const TBitmap source = White(900, 700);
    for (int scroll : {0, 1}) {
        TTextEffectForm form(source, dir / "s.ini");
        form.show();
        QApplication::processEvents();
        // A 900 x 700 picture fills the view, so before scrolling its corner is at the origin.
        ASSERT_EQ(form.ProEffectImage()->pos(), QPoint(0, 0)) << "a large picture sits at the top left";
        form.TextEdit->setText("Hello");
        form.lblText->move(form.ProEffectImage()->pos() + QPoint(420, 330));
        if (scroll) {
            form.ScrollBox->horizontalScrollBar()->setValue(300);
            form.ScrollBox->verticalScrollBar()->setValue(250);
            QApplication::processEvents();
            // Makes sure the second pass really scrolled; otherwise it would only repeat the
            // first.
            ASSERT_GT(form.ScrollBox->horizontalScrollBar()->value(), 0);
        }
        form.ApplyBtnClick();
        ASSERT_TRUE(form.Applied());
        EXPECT_TRUE(form.Preview().SameImage(Expected(source, form.LabelFont(), 420, 330, "Hello")))
            << "scrolled " << scroll;
        EXPECT_FALSE(form.Preview().SameImage(source));
    }
}

// TextOffset is the label position relative to the picture; resizing the form moves the centred
// picture, yet the offset stays (5, 7), so the label moves with it.
TEST(TTextEffectForm, ResizingKeepsTheTextOnItsPlaceOverThePicture)
{
    test::TempDir dir;
    TTextEffectForm form(White(60, 40), dir / "s.ini");
    form.show();
    QApplication::processEvents();
    QPoint picture = form.ProEffectImage()->pos();
    EXPECT_GT(picture.x(), 0) << "a small picture is centred";
    form.lblText->move(picture + QPoint(5, 7));
    form.resize(form.width() + 101, form.height() + 60);
    QApplication::processEvents();
    EXPECT_NE(form.ProEffectImage()->pos(), picture);
    EXPECT_EQ(form.TextOffset(), QPoint(5, 7));
}

// Pressing at (4, 4) and moving to (24, 14) with the left button held moves the label by the
// difference, (20, 10); a move with no button held leaves it where it is.
TEST(TTextEffectForm, DraggingMovesTheLabelWithThePointer)
{
    test::TempDir dir;
    TTextEffectForm form(White(200, 100), dir / "s.ini");
    form.show();
    QApplication::processEvents();
    QPoint before = form.lblText->pos();
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        // The event's own button is Left for press and release and none for a move, while the
        // buttons held are passed separately.
        QMouseEvent e(type, QPointF(local), QPointF(form.lblText->mapToGlobal(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(form.lblText, &e);
    };
    send(QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton);
    send(QEvent::MouseMove, {24, 14}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {24, 14}, Qt::NoButton);
    EXPECT_EQ(form.lblText->pos(), before + QPoint(20, 10));
    send(QEvent::MouseMove, {40, 40}, Qt::NoButton);
    EXPECT_EQ(form.lblText->pos(), before + QPoint(20, 10)) << "without a button the label stays";
}

TEST(TTextEffectForm, StyleBoxesActIndependentlyAndColourNeedsConfirming)
{
    test::TempDir dir;
    TTextEffectForm form(White(20, 20), dir / "s.ini");
    // Bold starts on, so one click on each box leaves only italic set, showing that each box
    // changes only its own style bit.
    form.chkBold->click();
    form.chkItalic->click();
    EXPECT_EQ(form.LabelFont().Style, unsigned(fsItalic));
    EXPECT_TRUE(form.lblText->font().italic());
    EXPECT_FALSE(form.lblText->font().bold());

    // ColorDialog is replaceable; returning nullopt acts as a cancelled chooser, returning a
    // colour as a confirmed one.
    form.ColorDialog = [](TColor) { return std::nullopt; };
    form.TextColorMouseDown();
    EXPECT_EQ(form.LabelFont().Color, clRed) << "a cancelled chooser changes nothing";
    form.ColorDialog = [](TColor) { return std::optional<TColor>(clBlue); };
    form.TextColorMouseDown();
    EXPECT_EQ(form.LabelFont().Color, clBlue);
    form.FontSize->setValue(30);
    EXPECT_EQ(form.lblText->font().pixelSize(), 40);
}

// Text placed 200, 200 off a 40 x 30 picture draws nothing onto it, yet Apply still reports
// Applied; empty text also leaves the picture unchanged.
TEST(TTextEffectForm, TextOffThePictureOrEmptyLeavesItUnchanged)
{
    test::TempDir dir;
    const TBitmap source = White(40, 30);
    TTextEffectForm off(source, dir / "s.ini");
    off.lblText->move(off.ProEffectImage()->pos() + QPoint(200, 200));
    off.ApplyBtnClick();
    EXPECT_TRUE(off.Applied());
    EXPECT_TRUE(off.Preview().SameImage(source));

    TTextEffectForm empty(source, dir / "s.ini");
    empty.TextEdit->setText("");
    empty.ApplyBtnClick();
    EXPECT_TRUE(empty.Preview().SameImage(source));
}

} // namespace
} // namespace orv
