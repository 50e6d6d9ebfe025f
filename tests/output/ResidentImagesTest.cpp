// SPDX-License-Identifier: MIT
#include "output/ResidentImages.h"

#include "base/ByteSink.h"
#include "base/Error.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// One row of the parameterised save test: the format to save in, the pixel format of the source
// gradient, whether JPEG is written in grayscale, and whether SaveImageAs is expected to record
// the file in doc.Saved as able to give the pixels back.
struct SaveCase {
    const char* name;
    ImageFileFormat format;
    PixelFormat pixels;
    bool grayscale;
    bool readBack;
};

class SavedFileTest : public ::testing::TestWithParam<SaveCase> {};

// Only a file that gives back exactly what the window shows may stand in for it.
TEST_P(SavedFileTest, StandsForTheImageOnlyWhenItHoldsItExactly)
{
    const SaveCase& c = GetParam();
    test::TempDir dir;
    CaptureSettings s;
    // Quality and level are the same for every row, so a row's outcome depends only on its format,
    // pixel format and grayscale flag.
    s.JPEGQuality = 90;
    s.JPEGGrayscale = c.grayscale;
    s.PNGLevel = 3;
    CaptureDocument doc;
    doc.Image = test::Gradient(47, 33, c.pixels);
    // The path has no extension; the fixture below shows that a BMP saved from "GRAB-3" is found
    // as "GRAB-3.BMP".
    SaveImageAs(doc, dir / "shot", c.format, s);
    // doc.Saved is set only when the file reads back as exactly the image shown; rows that expect
    // no read-back end here.
    ASSERT_EQ(doc.Saved.has_value(), c.readBack);
    if (!c.readBack)
        return;
    // A copy is taken before the drop, so there is something to compare the restored pixels
    // against.
    const TBitmap shown = doc.Image;
    // Dropping leaves the window's image empty, and restoring reads it back from the saved file.
    DropPixels(doc);
    EXPECT_TRUE(doc.Image.Empty());
    RestorePixels(doc);
    EXPECT_TRUE(doc.Image.SameImage(shown));
}

// The lambda makes each row's name the test's suffix, so a failure names the case and not an
// index.
INSTANTIATE_TEST_SUITE_P(
    Formats, SavedFileTest,
    ::testing::Values(SaveCase{"Bmp24", ImageFileFormat::BMP, PixelFormat::pf24bit, false, true},
                      SaveCase{"Png24", ImageFileFormat::PNG, PixelFormat::pf24bit, false, true},
                      SaveCase{"GrayscaleJpegShowsWhatWasStored", ImageFileFormat::JPG, PixelFormat::pf24bit, true, true},
                      SaveCase{"ColourJpegIsLossy", ImageFileFormat::JPG, PixelFormat::pf24bit, false, false},
                      SaveCase{"TiffIsNotReadBack", ImageFileFormat::TIF, PixelFormat::pf24bit, false, false},
                      SaveCase{"Bmp32IsWidenedOnReading", ImageFileFormat::BMP, PixelFormat::pf32bit, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class ResidentImagesTest : public ::testing::Test {
protected:
    // A 100 x 100 capture (30,000 bytes) saved as BMP, unless `save` is false.
    void Open(CaptureDocument& doc, int shade, bool save = true)
    {
        // At 3 bytes a pixel this is 100 * 100 * 3 = 30,000 bytes, the size the residents budget
        // below is counted in.
        doc.Image = TBitmap(100, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                doc.Image.SetPixel(x, y, RGB(uint8_t(x + shade), uint8_t(y), uint8_t(shade)));
        doc.Title = "Untitled" + std::to_string(shade);
        // Use is called once before the save and once after it, so the capture is counted both
        // while unsaved and again once a file stands behind it.
        residents.Use(doc);
        if (save)
            SaveImageAs(doc, dir / ("GRAB-" + std::to_string(shade)), ImageFileFormat::BMP, settings);
        residents.Use(doc);
    }

    test::TempDir dir;
    CaptureSettings settings;
    // A budget of 60,000 bytes holds two captures; opening a third goes over it and makes room by
    // dropping a saved one.
    ResidentImages residents{2 * 30000};
};

TEST_F(ResidentImagesTest, OldSavedCapturesGiveUpTheirPixelsAndGetThemBack)
{
    CaptureDocument a, b, c;
    Open(a, 1);
    Open(b, 2);
    const TBitmap first = a.Image;
    // Three captures make 90,000 bytes, over the 60,000 budget, so a, the least recently used,
    // loses its pixels.
    Open(c, 3);
    EXPECT_TRUE(a.PixelsDropped) << "the least recently used one goes";
    EXPECT_TRUE(a.Image.Empty());
    EXPECT_FALSE(b.PixelsDropped);

    // Reading a back puts three captures in memory again, so b, which is now the least recently
    // used, is dropped in its place.
    residents.Use(a);
    EXPECT_TRUE(a.Image.SameImage(first)) << "read back from its file";
    EXPECT_TRUE(b.PixelsDropped) << "now b is the oldest";
    EXPECT_FALSE(c.PixelsDropped);
    // Each document is handed to Forget before the test ends and the stack objects go away.
    residents.Forget(a);
    residents.Forget(b);
    residents.Forget(c);
}

TEST_F(ResidentImagesTest, UnsavedOrChangedCapturesKeepTheirPixels)
{
    CaptureDocument unsaved, modified, changed, newest;
    Open(unsaved, 1, false);
    Open(modified, 2);
    modified.Modified = true;
    Open(changed, 3);
    // The file was changed after the save: it no longer holds the capture.
    fs::resize_file(dir / "GRAB-3.BMP", fs::file_size(dir / "GRAB-3.BMP") + 2);
    // The four captures come to 120,000 bytes, twice the budget, yet none of the first three may
    // be dropped: one has no file, one is modified, and one has a file that changed.
    Open(newest, 4);
    Open(newest, 4);
    for (CaptureDocument* d : {&unsaved, &modified, &changed}) {
        EXPECT_FALSE(d->PixelsDropped) << d->Title;
        EXPECT_FALSE(d->Image.Empty()) << d->Title;
    }
    for (CaptureDocument* d : {&unsaved, &modified, &changed, &newest})
        residents.Forget(*d);
}

TEST_F(ResidentImagesTest, AFileChangedAfterTheDropIsReportedAndTheWindowEmpties)
{
    CaptureDocument a, b, c;
    Open(a, 1);
    Open(b, 2);
    Open(c, 3);
    ASSERT_TRUE(a.PixelsDropped);
    // Another picture of the same size in its place: caught by its pixels.
    fs::copy_file(dir / "GRAB-2.BMP", dir / "GRAB-1.BMP", fs::copy_options::overwrite_existing);
    try {
        // Restoring a from the replaced file must throw an Error whose text names that file.
        residents.Use(a);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "GRAB-1.BMP"), std::string::npos) << e.what();
    }
    // After the failure a is neither shown nor marked as dropped, so a second Use has nothing to
    // read back and raises nothing.
    EXPECT_TRUE(a.Image.Empty());
    EXPECT_FALSE(a.PixelsDropped);
    EXPECT_NO_THROW(residents.Use(a)) << "reported once";
    for (CaptureDocument* d : {&a, &b, &c})
        residents.Forget(*d);
}

} // namespace
} // namespace orv
