// SPDX-License-Identifier: MIT
#include "forms/editing/ResizeForm.h"

#include "support/TestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Track bar, percent and width/height boxes update one another, and the values are written to the
// ini file so that a second form on the same path starts from them.
TEST(TResizeForm, ControlsFollowEachOtherAndStoredValuesReturn)
{
    test::TempDir dir;
    std::string path = dir / "s.ini";
    {
        // For a 640 x 480 source the width box allows up to 7040, eleven times the width, and
        // starts at 640 and 100%.
        TResizeForm form(640, 480, path);
        EXPECT_EQ(form.W->maximum(), 7040);
        EXPECT_EQ(form.W->value(), 640);
        EXPECT_EQ(form.Percent->value(), 100);
        form.show();
        // Track bar 150 gives 600%, and the width follows as 640 x 6 = 3840.
        form.TrackBar1->setValue(150);
        EXPECT_EQ(form.Percent->value(), 600);
        EXPECT_EQ(form.W->value(), 3840);
        form.Radius->setValue(12);
        form.Resample->button(6)->click();
        // Unchecking KeepRatio disables Percent and lets the width and height change
        // independently.
        form.KeepRatio->setChecked(false);
        EXPECT_FALSE(form.Percent->isEnabled());
        form.H->setValue(100);
        EXPECT_EQ(form.W->value(), 3840) << "without the lock the width stays";
        // The dialog is rejected, yet the second form restores these settings, so they are stored
        // whatever the outcome; the inner scope destroys this form before the second one reads the
        // file.
        form.reject();
        EXPECT_FALSE(form.Accepted());
    }
    TResizeForm again(640, 480, path);
    again.show();
    EXPECT_FALSE(again.KeepRatio->isChecked());
    // Resample button 6 was clicked above and comes back as the Mitchell filter.
    EXPECT_EQ(again.Model().Filter(), ResampleFilter::Mitchell);
    EXPECT_EQ(again.Radius->value(), 12);
    EXPECT_EQ(again.TrackBar1->value(), 150);
    EXPECT_EQ(again.Percent->value(), 600) << "the restored track bar fires its handler over the setup's 100 %";
}

} // namespace
} // namespace orv
