// SPDX-License-Identifier: MIT
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ResizeCommand, SizesFromPercentOrOneSide)
{
    test::TempDir dir;
    // The 64×48 input has a 4:3 ratio. A 16 width gives 12, and a 96 height gives 128.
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
        // Every resize writes 32-bit output, whatever filter is used.
        EXPECT_EQ(b.Format(), PixelFormat::pf32bit) << c.name;
    }
    // Each of these is rejected with status 2: no size at all, a zero percent, a percent together
    // with a width, a single side with --no-keep-ratio, an unknown filter, and radius 101.
    for (const char* bad : {"", "--percent 0", "--percent 50 --width 3", "--width 5 --no-keep-ratio",
                            "--percent 50 --filter sharp", "--radius 101 --percent 50"})
        EXPECT_EQ(test::RunShell(test::OrvandelBinary() + " resize " + (dir / "in.bmp") + " " + (dir / "x.bmp") + " " +
                                 bad + " 2>/dev/null"),
                  2)
            << bad;
    // A size whose image cannot be held fails with a message, not an allocation error.
    const std::string err = dir / "err.txt";
    EXPECT_EQ(test::RunShell(test::OrvandelBinary() + " resize " + (dir / "in.bmp") + " " + (dir / "x.bmp") +
                             " --width 65535 --height 65535 --no-keep-ratio 2>" + err),
              1);
    std::vector<uint8_t> text = ReadWholeFile(err);
    EXPECT_NE(std::string(text.begin(), text.end()).find("The size 65535 x 65535 is too large"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.bmp"));
}

} // namespace
} // namespace orv
