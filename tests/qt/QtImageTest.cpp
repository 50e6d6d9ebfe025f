// SPDX-License-Identifier: MIT
#include "qt/QtImageFormats.h"

#include "base/Error.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(QtImageFormats, ReadPixelExactByExtension)
{
    // Reference picture for the loop: GIF, PNG and PPM must each decode to 24-bit pixels identical
    // to it, so any colour shift or lossy step in one reader fails here.
    const TBitmap f = test::RedFOnBlue();
    for (const char* name : {"f.gif", "f.png", "f.ppm"}) {
        // Tags each failure with the file name, so a mismatch shows which of the three readers
        // broke.
        SCOPED_TRACE(name);
        TBitmap bmp = LoadPicture(test::DataPath(std::string("pictures/") + name));
        EXPECT_EQ(bmp.Format(), PixelFormat::pf24bit);
        EXPECT_TRUE(bmp.SameImage(f));
    }
    // The icon holds the F scaled to 16 x 16.
    TBitmap icon = LoadPicture(test::DataPath("pictures/f.ico"));
    // The icon is checked by its width and two opposite corners rather than compared whole with
    // the reference picture.
    ASSERT_EQ(icon.Width(), 16);
    EXPECT_EQ(icon.Pixel(0, 0), clRed);
    EXPECT_EQ(icon.Pixel(15, 15), clBlue);
}

TEST(QtImageFormats, TransparencyComesOutWhite)
{
    // Pixel 0 fully transparent red, pixel 1 blue at half opacity.
    TBitmap bmp = LoadPicture(test::DataPath("pictures/half-transparent.png"));
    // Pixel 0 is fully transparent, so its red colour must not show: it comes out as plain white.
    EXPECT_EQ(bmp.Pixel(0, 0), clWhite);
    // Half-opaque blue over white blends each channel about half way: red and green go from 255
    // towards 0 and land at 127, blue stays 255.
    EXPECT_EQ(bmp.Pixel(1, 0), RGB(127, 127, 255));
}

TEST(QtImageFormats, ErrorsNameTheFile)
{
    const std::string png = test::DataPath("pictures/f.png");
    try {
        // PNG bytes under a GIF name: the extension decides the reader.
        std::vector<uint8_t> data = ReadWholeFile(png);
        // The reader is named by the GIF file name and format strings, so the PNG bytes are
        // rejected by the GIF reader and not recognised by their content.
        ReadQtImage(data, "renamed.gif", "gif", "GIF");
        FAIL();
    } catch (const Error& e) {
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with the format and quoted file name.
        EXPECT_EQ(std::string(e.what()).rfind("Invalid GIF image \"renamed.gif\": ", 0), 0u) << e.what();
    }
    test::TempDir dir;
    // The temp directory is empty, so neither file exists; one has an unknown extension and one
    // has none, and each error must still quote the name.
    for (const std::string name : {"picture.xyz", "noextension"}) {
        try {
            LoadPicture(dir / name);
            FAIL() << name;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST(QtImageFormats, ReadOnlyRowsInThePictureTable)
{
    // Each of these extensions must be found in the picture table and marked readable but not
    // writable.
    for (const char* ext : {"gif", "ico", "cur", "ppm", "pgm", "pbm", "xpm", "xbm"}) {
        const PictureFormat* f = FindPictureFormat(ext);
        ASSERT_NE(f, nullptr) << ext;
        EXPECT_TRUE(f->read) << ext;
        EXPECT_FALSE(f->write) << ext;
    }
}

} // namespace
} // namespace orv
