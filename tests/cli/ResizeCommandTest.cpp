// SPDX-License-Identifier: MIT
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ResizeCommand, SizesFromPercentOrOneSide)
{
    test::TempDir dir;
    SavePicture(test::Gradient(64, 48), dir / "in.bmp");
    struct Case {
        const char* name;
        std::string args;
        int width, height;
    };
    const Case cases[] = {
        {"half", "--percent 50", 32, 24},
        {"width keeps ratio", "--width 16", 16, 12},
        {"height keeps ratio", "--height 96 --filter lanczos3", 128, 96},
        {"both free", "--width 10 --height 40 --no-keep-ratio --filter Mitchell", 10, 40},
    };
    for (const Case& c : cases) {
        std::string out = dir / "out.bmp";
        ASSERT_EQ(test::RunShell(test::OrvandelBinary() + " resize " + (dir / "in.bmp") + " " + out + " " + c.args), 0)
            << c.name;
        TBitmap b = LoadPicture(out);
        EXPECT_EQ(b.Width(), c.width) << c.name;
        EXPECT_EQ(b.Height(), c.height) << c.name;
        EXPECT_EQ(b.Format(), PixelFormat::pf32bit) << c.name;
    }
    for (const char* bad : {"", "--percent 0", "--percent 50 --width 3", "--width 5 --no-keep-ratio",
                            "--percent 50 --filter sharp", "--radius 101 --percent 50"})
        EXPECT_EQ(test::RunShell(test::OrvandelBinary() + " resize " + (dir / "in.bmp") + " " + (dir / "x.bmp") + " " +
                                 bad + " 2>/dev/null"),
                  2)
            << bad;
}

} // namespace
} // namespace orv
