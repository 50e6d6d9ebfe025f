// SPDX-License-Identifier: MIT
#include "forms/editing/EffectForm.h"

#include "editing/EffectTable.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QSlider>
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Runs one effect call on a fresh TProEffectImage holding a copy of source and returns the changed
// picture, giving the reference each table-driven preview below is compared against.
TBitmap Direct(void (*call)(TProEffectImage&), const TBitmap& source)
{
    TProEffectImage e;
    e.Picture = source;
    call(e);
    return e.Picture;
}

// Each EffectTable entry's Preview, given a slider position, must give exactly the image of one
// direct effect call, and each entry must sit at the index equal to its kind.
TEST(EffectTable, SliderMapsOntoEachEffectsAmount)
{
    const TBitmap src = test::Gradient(40, 30);
    struct Case {
        int kind, v;
        void (*direct)(TProEffectImage&);
    };
    // Each row pairs a table index and slider position with the direct call it must reproduce; for
    // example slider 40 on entry 9 must equal Effect_Lightness(80), and slider 2 on entry 16 must
    // equal two Emboss passes in a row.
    const Case cases[] = {
        {13, 0, [](TProEffectImage& e) { e.Effect_Twist(201); }},
        {8, 100, [](TProEffectImage& e) { e.Effect_FishEye(11); }},
        {18, 100, [](TProEffectImage& e) { e.Effect_Posterize(256); }},
        {11, 0, [](TProEffectImage& e) { e.Effect_Saturation(255); }},
        {17, 0, [](TProEffectImage& e) { e.Effect_Solorize(255); }},
        {3, 19, [](TProEffectImage& e) { e.Effect_Splitlight(0); }},
        {2, 30, [](TProEffectImage& e) { e.Effect_SpotLight(30, TRect{30, 30, 90, 90}); }},
        {9, 40, [](TProEffectImage& e) { e.Effect_Lightness(80); }},
        {16, 2, [](TProEffectImage& e) {
             e.Effect_Emboss();
             e.Effect_Emboss();
         }},
    };
    for (const Case& c : cases) {
        // Preview changes the picture in place, so each case starts from its own fresh copy of
        // src.
        TProEffectImage viaTable;
        viaTable.Picture = src;
        EffectTable()[size_t(c.kind)].Preview(viaTable, c.v);
        EXPECT_TRUE(viaTable.Picture.SameImage(Direct(c.direct, src))) << EffectTable()[size_t(c.kind)].caption;
    }
    // Indexing the table by a kind value, as the loop above does, only picks that kind's entry if
    // the table is ordered by kind with no gaps.
    for (int k = 0; k < kEffectCount; ++k)
        EXPECT_EQ(EffectTable()[size_t(k)].kind, k);
}

// Each preview is computed from the original image, not from the previous preview, so moving the
// slider back to 0 gives src back exactly.
TEST(TEffectForm, EveryPreviewStartsFromTheUnchangedImage)
{
    test::TempDir dir;
    const TBitmap src = test::Gradient(40, 30);
    // Kind 9 opens titled Lightness at 0%; the settings file lives in a temporary directory so
    // stored values do not carry into other tests.
    TEffectForm form(src, 9, dir / "s.ini");
    EXPECT_EQ(form.windowTitle(), "Image Effect - Lightness");
    EXPECT_EQ(form.lblPos->text(), "0%");
    form.TrackBar->setValue(40);
    EXPECT_EQ(form.lblPos->text(), "40%");
    EXPECT_FALSE(form.Preview().SameImage(src));
    form.TrackBar->setValue(0);
    EXPECT_TRUE(form.Preview().SameImage(src));
    // Rejecting the dialog leaves Applied false.
    form.reject();
    EXPECT_FALSE(form.Applied());
}

// The preview starts in fit mode; with a 1600 x 1200 picture that means a zoom below one half, and
// each click on FitBtn toggles between 1:1 and fit.
TEST(TEffectForm, ThePreviewShowsTheWholePictureAndOneToOneOnAClick)
{
    test::TempDir dir;
    const TBitmap src = test::Gradient(1600, 1200);
    TEffectForm form(src, 9, dir / "s.ini");
    form.show();
    EXPECT_TRUE(form.FitBtn->isChecked());
    EXPECT_LT(form.ImageZoom(), 0.5) << "the whole picture, not its top-left corner";
    form.FitBtn->click();
    EXPECT_EQ(form.ImageZoom(), 1);
    form.FitBtn->click();
    EXPECT_LT(form.ImageZoom(), 0.5);
}

// Kind 19 has no amount to choose: the slider and its label stay hidden, the slider sits at 100,
// and the first preview already equals Effect_GrayScale.
TEST(TEffectForm, GrayscaleOpensFinishedWithoutASlider)
{
    test::TempDir dir;
    const TBitmap src = test::Gradient(40, 30);
    TEffectForm form(src, 19, dir / "s.ini");
    form.show();
    EXPECT_FALSE(form.TrackBar->isVisible());
    EXPECT_FALSE(form.lblPos->isVisible());
    EXPECT_EQ(form.TrackBar->value(), 100);
    EXPECT_TRUE(form.Preview().SameImage(Direct([](TProEffectImage& e) { e.Effect_GrayScale(); }, src)));
    // Lets the layout settle so the button geometry read below is final.
    QApplication::processEvents();
    EXPECT_LE(form.ApplyBtn->width(), form.ApplyBtn->sizeHint().width() * 3 / 2) << "the buttons do not stretch";
    EXPECT_GT(form.ApplyBtn->x(), form.width() / 2) << "they stay at the right";
}

} // namespace
} // namespace orv
