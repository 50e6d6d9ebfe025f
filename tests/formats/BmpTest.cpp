// SPDX-License-Identifier: MIT
#include "formats/Bmp.h"

#include "image/Dib.h"
#include "base/Error.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Files written by ImageMagick, each beside the PPM ImageMagick decoded it to.
TEST(ReadBmp, MatchesAnIndependentDecoder)
{
    struct Case {
        const char* file;
        PixelFormat format;
    };
    const Case cases[] = {
        {"mono1", PixelFormat::pf1bit},   {"pal4", PixelFormat::pf4bit},     {"pal8", PixelFormat::pf8bit},
        {"rle8", PixelFormat::pf8bit},    {"core8", PixelFormat::pf4bit},    {"rgb565", PixelFormat::pf16bit},
        {"rgb555", PixelFormat::pf24bit}, {"rgb24", PixelFormat::pf24bit},   {"argb32", PixelFormat::pf32bit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TBitmap ours = LoadPicture(test::DataPath(std::string("bmp/") + c.file + ".bmp"));
        TBitmap theirs = test::ReadPpm(test::DataPath(std::string("bmp/") + c.file + ".ppm"));
        EXPECT_EQ(ours.Format(), c.format);
        EXPECT_EQ(test::MaxChannelDiff(ours, theirs), 0);
    }
}

std::vector<uint8_t> Bytes(const TBitmap& b)
{
    MemorySink sink;
    WriteBmp(b, sink);
    return sink.bytes;
}

TEST(ReadBmp, TopDownRowsAreNotMirrored)
{
    TBitmap f = test::RedFOnBlue();
    std::vector<uint8_t> file = Bytes(f);
    // Negate the height and reverse the stored rows.
    int32_t h = -5;
    std::memcpy(&file[22], &h, 4);
    const size_t stride = f.Stride(), off = 54;
    for (int y = 0; y < 5; ++y)
        std::memcpy(&file[off + y * stride], f.Scanline(y), stride);
    EXPECT_TRUE(ReadBmp(file, "top-down").SameImage(f));
}

TEST(ReadBmp, DecodesRle4Codes)
{
    // 6 x 3, bottom row first: an encoded run, a delta, absolute mode, end of line, end of bitmap.
    const uint8_t rle[] = {
        4, 0x12,          // 1 2 1 2
        0, 0,             // end of line
        0, 2, 2, 0,       // delta: right 2
        0, 3, 0x34, 0x50, // absolute: 3 4 5 (padded to a word)
        0, 1,             // end of bitmap: the top row stays 0
    };
    TBitmap pal(6, 3, PixelFormat::pf4bit);
    std::vector<uint8_t> dib = ExportDib(pal);
    dib.resize(kInfoHeaderSize + 64);
    dib[16] = 2; // BI_RLE4
    dib.insert(dib.end(), std::begin(rle), std::end(rle));
    TBitmap b = ImportDib(dib, 0, "rle4");
    const uint32_t expect[3][6] = {{0, 0, 0, 0, 0, 0}, {0, 0, 3, 4, 5, 0}, {1, 2, 1, 2, 0, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(b.RawPixel(x, y), expect[y][x]) << x << "," << y;
}

TEST(WriteBmp, EveryFormatIsReadBackByUsAndByImageMagick)
{
    test::TempDir dir;
    TBitmap source = test::Gradient(47, 33);
    for (PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf16bit,
                               PixelFormat::pf24bit, PixelFormat::pf32bit}) {
        SCOPED_TRACE(BitsPerPixel(format));
        TBitmap b = source;
        b.SetPixelFormat(format);
        std::string path = dir / "out.bmp";
        SavePicture(b, path);
        EXPECT_TRUE(LoadPicture(path).SameImage(b));
        if (!test::HaveProgram("convert"))
            continue;
        ASSERT_EQ(test::RunShell("convert " + path + " -alpha off -depth 8 -type TrueColor PPM:" + (dir / "out.ppm")), 0);
        EXPECT_EQ(test::MaxChannelDiff(test::ReadPpm(dir / "out.ppm"), b), 0);
    }
}

TEST(ReadBmp, RefusesMalformedFilesWithAMessage)
{
    const std::vector<uint8_t> good = Bytes(test::RedFOnBlue());
    struct Case {
        const char* name;
        size_t offset; // where to patch, or the length to cut to when value < 0
        int value;
        const char* message;
    };
    const Case cases[] = {
        {"not a bitmap", 0, 'X', "not a BMP file"},
        {"pixel offset past the end", 10, 0xFF, "offset"},
        {"zero width", 18, 0, "is not valid"},
        {"unknown header size", 14, 20, "header size"},
        {"12 bits per pixel", 28, 12, "bits per pixel"},
        {"two planes", 26, 2, "plane"},
        {"compression 9", 30, 9, "compression 9"},
        {"RLE8 at 24 bits", 30, 1, "RLE8"},
        {"cut in the pixels", 80, -1, "truncated"},
        {"cut in the header", 20, -1, "out of range"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.value < 0)
            bad.resize(c.offset);
        else
            bad[c.offset] = uint8_t(c.value);
        try {
            ReadBmp(bad, "bad.bmp");
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.bmp"), std::string::npos) << c.name;
        }
    }
    // A huge size is refused before any allocation.
    std::vector<uint8_t> huge = good;
    huge[21] = 0x7F;
    huge[25] = 0x7F;
    EXPECT_THROW(ReadBmp(huge, "huge.bmp"), Error);
}

} // namespace
} // namespace orv
