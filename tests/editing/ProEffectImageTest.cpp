// SPDX-License-Identifier: MIT
#include "editing/ProEffectImage.h"

#include "editing/EffectReference.h"
#include "editing/EffectsCommon.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace orv {
namespace {

// ORV_BINARY does not reach the tests through ctest's environment list, so
// fall back to the program built beside this test binary.
std::string Orvandel()
{
    if (std::getenv("ORV_BINARY"))
        return test::OrvandelBinary();
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orvandel").string();
}

// Pairs the command-line spelling of an effect with the direct method call that must give the same
// picture, so each table entry is checked both in process and through the program.
struct EffectCall {
    // The effect name and its options, placed between "effect" and the input and output paths on
    // the command line.
    std::string cliArgs; // after "effect"
    std::function<void(TProEffectImage&)> run;
};

// Every effect at the amount the effect browser gives for slider 40.
const std::vector<EffectCall>& SliderForty()
{
    // Built once on first use and shared by the tests below. The amounts in each lambda are what
    // --slider 40 must turn into (contrast 120, saturation 153, mosaic 20, twist 121), so a change
    // to the slider mapping shows up as a mismatch in the command-line test. Antialias and emboss
    // repeat their one-step effect 40 times, and "solorize" is the older spelling, which the
    // command line still accepts.
    static const std::vector<EffectCall> calls = {
        {"invert", [](TProEffectImage& e) { e.Effect_Invert(); }},
        {"grayscale", [](TProEffectImage& e) { e.Effect_GrayScale(); }},
        {"contrast --slider 40", [](TProEffectImage& e) { e.Effect_Contrast(120); }},
        {"lightness --slider 40", [](TProEffectImage& e) { e.Effect_Lightness(80); }},
        {"darkness --slider 40", [](TProEffectImage& e) { e.Effect_Darkness(80); }},
        {"saturation --slider 40", [](TProEffectImage& e) { e.Effect_Saturation(153); }},
        {"solorize --slider 40", [](TProEffectImage& e) { e.Effect_Solorize(153); }},
        {"posterize --slider 40", [](TProEffectImage& e) { e.Effect_Posterize(103); }},
        {"color-noise --slider 40", [](TProEffectImage& e) { e.Effect_AddColorNoise(120); }},
        {"mono-noise --slider 40", [](TProEffectImage& e) { e.Effect_AddMonoNoise(120); }},
        {"gaussian-blur --slider 40", [](TProEffectImage& e) { e.Effect_GaussianBlur(40); }},
        {"split-blur --slider 40", [](TProEffectImage& e) { e.Effect_SplitBlur(40); }},
        {"antialias --slider 40", [](TProEffectImage& e) { for (int i = 0; i < 40; ++i) e.Effect_AntiAlias(); }},
        {"emboss --slider 40", [](TProEffectImage& e) { for (int i = 0; i < 40; ++i) e.Effect_Emboss(); }},
        {"trace --slider 40", [](TProEffectImage& e) { e.Effect_Trace(4); }},
        {"mosaic --slider 40", [](TProEffectImage& e) { e.Effect_Mosaic(20); }},
        {"tile --slider 40", [](TProEffectImage& e) { e.Effect_Tile(4); }},
        {"split-light --slider 40", [](TProEffectImage& e) { e.Effect_Splitlight(2); }},
        {"spot-light --slider 40", [](TProEffectImage& e) { e.Effect_SpotLight(40, TRect{40, 40, 120, 120}); }},
        {"fisheye --slider 40", [](TProEffectImage& e) { e.Effect_FishEye(5); }},
        {"twist --slider 40", [](TProEffectImage& e) { e.Effect_Twist(121); }},
    };
    return calls;
}

TEST(ProEffectImage, ThirtyTwoBitPicturesGiveTheSame24BitResult)
{
    // One source picture for every effect; each loop round starts two fresh images from it, so no
    // effect sees another's output.
    const TBitmap original = test::BlobImage(61, 43, 30);
    for (const EffectCall& call : SliderForty()) {
        TProEffectImage image24, image32;
        image24.Picture = original;
        image32.Picture = original;
        // Only the second copy is widened to 32 bits, so any difference in the result comes from
        // how an effect handles the extra byte per pixel.
        image32.Picture.SetPixelFormat(PixelFormat::pf32bit);
        int changes = 0;
        // Counts change notifications; every effect must fire OnChange at least once.
        image32.OnChange = [&changes] { ++changes; };
        // Reseeding before each run makes the noise effects draw the same numbers for both copies;
        // without it the second run would continue the sequence and differ.
        SetRandomSeed(0);
        call.run(image24);
        SetRandomSeed(0);
        call.run(image32);
        // A 32-bit input is expected to come back at 24 bits, pixel for pixel equal to the 24-bit
        // run.
        EXPECT_EQ(image32.Picture.Format(), PixelFormat::pf24bit) << call.cliArgs;
        EXPECT_TRUE(image32.Picture.SameImage(image24.Picture)) << call.cliArgs;
        EXPECT_GE(changes, 1) << call.cliArgs;
    }
}

TEST(ProEffectImage, TinyImagesAndExtremeAmountsStayInside)
{
    // Zero, plus and minus one, and both ends of int, so size, step and offset arithmetic is
    // pushed toward overflow and division by zero.
    const int amounts[] = {0, 1, -1, 3, 2147483647, -2147483647 - 1};
    // Empty, single-pixel, single-row and single-column pictures, where neighbour reads most
    // easily step outside.
    for (auto [w, h] : {std::pair{0, 0}, {1, 1}, {1, 2}, {2, 1}, {3, 2}, {1, 7}, {9, 1}}) {
        for (int a : amounts) {
            // Seeded from the size, so each size gets its own content that repeats from run to
            // run.
            const TBitmap original = test::RandomImage(w, h, uint32_t(w * 10 + h));
            const std::function<void(TProEffectImage&)> effects[] = {
                [](TProEffectImage& e) { e.Effect_Invert(); },
                [](TProEffectImage& e) { e.Effect_GrayScale(); },
                [](TProEffectImage& e) { e.Effect_AntiAlias(); },
                [](TProEffectImage& e) { e.Effect_Emboss(); },
                [a](TProEffectImage& e) { e.Effect_AddColorNoise(a); },
                [a](TProEffectImage& e) { e.Effect_AddMonoNoise(a); },
                [a](TProEffectImage& e) { e.Effect_Contrast(a); },
                [a](TProEffectImage& e) { e.Effect_FishEye(a); },
                [a](TProEffectImage& e) { e.Effect_Lightness(a); },
                [a](TProEffectImage& e) { e.Effect_Darkness(a); },
                [a](TProEffectImage& e) { e.Effect_Saturation(a); },
                [a](TProEffectImage& e) { e.Effect_SplitBlur(a); },
                [a](TProEffectImage& e) { e.Effect_GaussianBlur(a == 2147483647 ? 2 : a); },
                [a](TProEffectImage& e) { e.Effect_Mosaic(a); },
                [a](TProEffectImage& e) { e.Effect_Twist(a); },
                [a](TProEffectImage& e) { e.Effect_Splitlight(a); },
                [a](TProEffectImage& e) { e.Effect_Tile(a); },
                [a](TProEffectImage& e) { e.Effect_SpotLight(a, TRect{a, a, a / 2, -(a / 2)}); },
                [a](TProEffectImage& e) { e.Effect_Trace(a); },
                [a](TProEffectImage& e) { e.Effect_Solorize(a); },
                [a](TProEffectImage& e) { e.Effect_Posterize(a); },
            };
            for (const auto& effect : effects) {
                TProEffectImage image;
                image.Picture = original;
                effect(image);
                // The only checks are that each effect returns and keeps the size; the pixel
                // values are not compared here.
                EXPECT_EQ(image.Picture.Width(), w);
                EXPECT_EQ(image.Picture.Height(), h);
            }
        }
    }
}

TEST(EffectCommand, EveryEffectThroughTheCommandLine)
{
    test::TempDir dir;
    const TBitmap original = test::BlobImage(61, 43, 31);
    // One input file serves every call; the output path is overwritten each time.
    SavePicture(original, dir / "in.bmp");
    for (const EffectCall& call : SliderForty()) {
        const std::string out = dir / "out.bmp";
        ASSERT_EQ(test::RunShell(Orvandel() + " effect " + call.cliArgs + " " + (dir / "in.bmp") + " " + out),
                  0)
            << call.cliArgs;
        TProEffectImage expected;
        expected.Picture = original;
        SetRandomSeed(0); // a new process starts the noise from 0
        call.run(expected);
        // Only the command's exit status and the saved picture are compared, so a format or
        // rounding difference in save and load would also fail here.
        EXPECT_TRUE(LoadPicture(out).SameImage(expected.Picture)) << call.cliArgs;
    }
}

TEST(EffectCommand, AmountsAndRectangle)
{
    test::TempDir dir;
    const TBitmap original = test::BlobImage(40, 30, 32);
    SavePicture(original, dir / "in.bmp");
    struct Case {
        std::string args;
        std::function<void(TProEffectImage&)> run;
    };
    // Positional amounts instead of --slider. Without --rect, spot-light on this 40 x 30 picture
    // is expected to use the rectangle 5,5,15,15.
    const Case cases[] = {
        {"contrast -40", [](TProEffectImage& e) { e.Effect_Contrast(-40); }},
        {"emboss 3", [](TProEffectImage& e) { for (int i = 0; i < 3; ++i) e.Effect_Emboss(); }},
        {"spot-light 5", [](TProEffectImage& e) { e.Effect_SpotLight(5, TRect{5, 5, 15, 15}); }},
        {"spot-light 5 --rect 2,3,30,20", [](TProEffectImage& e) { e.Effect_SpotLight(5, TRect{2, 3, 30, 20}); }},
        {"twist 0", [](TProEffectImage& e) { e.Effect_Twist(0); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(test::RunShell(Orvandel() + " effect " + c.args + " " + (dir / "in.bmp") + " " +
                                 (dir / "out.bmp")),
                  0)
            << c.args;
        TProEffectImage expected;
        expected.Picture = original;
        // No reseeding: none of these effects adds noise.
        c.run(expected);
        EXPECT_TRUE(LoadPicture(dir / "out.bmp").SameImage(expected.Picture)) << c.args;
    }
}

TEST(EffectCommand, BadArgumentsAndFiles)
{
    test::TempDir dir;
    SavePicture(test::Gradient(8, 8), dir / "in.bmp");
    const std::string in = dir / "in.bmp", out = dir / "out.bmp";
    struct Case {
        const char* name;
        std::string args;
        int status;
    };
    // Argument mistakes are expected to end with status 2 and file problems with status 1.
    const Case cases[] = {
        {"unknown effect", "blur 3 " + in + " " + out, 2},
        {"missing amount", "contrast " + in + " " + out, 2},
        {"amount that is no number", "contrast lots " + in + " " + out, 2},
        {"amount for invert", "invert 3 " + in + " " + out, 2},
        {"slider out of range", "twist --slider 101 " + in + " " + out, 2},
        {"negative runs", "emboss -1 " + in + " " + out, 2},
        {"rectangle for another effect", "mosaic 3 --rect 1,2,3,4 " + in + " " + out, 2},
        {"unwritable extension", "invert " + in + " " + dir / "out.xyz", 2},
        {"missing input", "invert " + dir / "none.bmp" + " " + out, 1},
        {"input that is no picture", "invert " + dir / "in.jpg" + " " + out, 1},
    };
    // A text file with a picture extension, so reading must fail on the content rather than on the
    // name.
    test::RunShell("echo garbage > " + dir / "in.jpg");
    for (const Case& c : cases)
        EXPECT_EQ(test::RunShell(Orvandel() + " effect " + c.args + " 2>/dev/null"), c.status) << c.name;
    // None of the failing calls may leave out.bmp behind.
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
} // namespace orv
