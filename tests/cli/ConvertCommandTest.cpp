// SPDX-License-Identifier: MIT
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

int Orvandel(const std::string& args)
{
    // The timeout makes a read that hangs fail instead of stalling the suite. The exit status is
    // returned and all output is discarded.
    return test::RunShell("timeout 60 " + test::OrvandelBinary() + " " + args + " 2>/dev/null >/dev/null");
}

TEST(ConvertCommand, WritesByTheOutputExtension)
{
    test::TempDir dir;
    TBitmap f = test::RedFOnBlue();
    // Saving the input as 8-bit lets the BMP copy check that the format and palette are kept.
    f.SetPixelFormat(PixelFormat::pf8bit);
    SavePicture(f, dir / "f.bmp");
    ASSERT_EQ(Orvandel("convert " + (dir / "f.bmp") + " " + (dir / "f.jpg") + " --jpeg-quality 100"), 0);
    TBitmap jpeg = LoadPicture(dir / "f.jpg");
    // The JPEG must keep pixel (0, 0) strongly red.
    EXPECT_GT(GetRValue(jpeg.Pixel(0, 0)), 200);
    // The output type is recognised from the extension regardless of case.
    ASSERT_EQ(Orvandel("convert " + (dir / "f.bmp") + " " + (dir / "copy.BMP")), 0);
    TBitmap copy = LoadPicture(dir / "copy.BMP");
    EXPECT_TRUE(copy.SameImage(f)) << "the 8-bit format and palette are kept";
}

TEST(ConvertCommand, ExitStatusesAndNoPartialFiles)
{
    test::TempDir dir;
    SavePicture(test::RedFOnBlue(), dir / "f.bmp");
    // Failing conversions target this file, to show that they never overwrite or truncate an
    // existing output.
    std::ofstream(dir / "old.jpg") << "earlier file";
    // This file starts with the BM signature but holds nothing readable after it.
    std::ofstream(dir / "broken.bmp") << "BMbroken";
    // Nothing ever writes into these pipes: reading them would hang.
    ASSERT_EQ(mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string args;
        int status;
    };
    // Status 2 marks command-line errors, 1 marks a failure reading or writing files, and 0 is
    // returned for help and version.
    const Case cases[] = {
        {"missing output", "convert " + (dir / "f.bmp"), 2},
        {"unknown option", "convert " + (dir / "f.bmp") + " x.jpg --fast", 2},
        {"quality out of range", "convert " + (dir / "f.bmp") + " x.jpg --jpeg-quality 101", 2},
        {"unknown output type", "convert " + (dir / "f.bmp") + " x.xyz", 2},
        {"unknown verb", "shrink a b", 2},
        {"missing input", "convert " + (dir / "nope.bmp") + " " + (dir / "old.jpg"), 1},
        {"broken input", "convert " + (dir / "broken.bmp") + " " + (dir / "old.jpg"), 1},
        {"a FIFO as input", "convert " + (dir / "pipe.bmp") + " " + (dir / "old.jpg"), 1},
        {"a FIFO as sound", "slideshow -o " + (dir / "o.avi") + " --wave " + (dir / "pipe.wav") + " " + (dir / "f.bmp"),
         1},
        {"unwritable folder", "convert " + (dir / "f.bmp") + " " + (dir / "no/such/dir.jpg"), 1},
        {"help", "--help", 0},
        {"version", "--version", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Orvandel(c.args), c.status) << c.name;
    std::ifstream old(dir / "old.jpg");
    std::string content((std::istreambuf_iterator<char>(old)), {});
    EXPECT_EQ(content, "earlier file") << "a failed conversion leaves the earlier file alone";
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += e.is_regular_file();
    // The three regular files are f.bmp, old.jpg and broken.bmp. The FIFOs do not count, so any
    // other regular file would be a leftover.
    EXPECT_EQ(entries, 3u) << "no temporary files are left behind";
}

} // namespace
} // namespace orv
