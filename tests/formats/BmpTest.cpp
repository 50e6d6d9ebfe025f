// SPDX-License-Identifier: MIT
#include "formats/Bmp.h"

#include "image/Dib.h"
#include "base/Error.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include "formats/Jpeg.h"
#include "formats/Png.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
        {"rgb555", PixelFormat::pf24bit}, {"rgb24", PixelFormat::pf24bit},   {"argb32", PixelFormat::pf24bit}, // alpha mask: laid on white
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

// A BMP file put together field by field: the info header as given, the
// bytes between it and the pixels (colour table, masks), then the pixels.
struct BmpBuilder {
    std::vector<uint8_t> info;
    BmpBuilder& u8(std::initializer_list<uint8_t> v) { info.insert(info.end(), v); return *this; }
    BmpBuilder& u16(uint16_t v) { return u8({uint8_t(v), uint8_t(v >> 8)}); }
    BmpBuilder& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    // The first 40 bytes of a Windows (or OS/2 2.x) header; `size` is what the header says it is.
    static BmpBuilder Header(uint32_t size, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                             uint32_t colorsUsed = 0)
    {
        BmpBuilder b;
        b.u32(size).u32(uint32_t(width)).u32(uint32_t(height)).u16(1).u16(bits);
        if (size >= 20)
            b.u32(compression).u32(0).u32(2835).u32(2835).u32(colorsUsed).u32(0);
        b.info.resize(size, 0);
        return b;
    }
    std::vector<uint8_t> File(const std::vector<uint8_t>& between, const std::vector<uint8_t>& pixels) const
    {
        const uint32_t offBits = uint32_t(14 + info.size() + between.size());
        std::vector<uint8_t> f = {'B', 'M'};
        BmpBuilder h;
        h.u32(uint32_t(offBits + pixels.size())).u32(0).u32(offBits);
        f.insert(f.end(), h.info.begin(), h.info.end());
        f.insert(f.end(), info.begin(), info.end());
        f.insert(f.end(), between.begin(), between.end());
        f.insert(f.end(), pixels.begin(), pixels.end());
        return f;
    }
};

std::vector<uint8_t> Table(const std::vector<TColor>& colors, size_t entrySize = 4)
{
    std::vector<uint8_t> t;
    for (TColor c : colors) {
        t.insert(t.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
        if (entrySize == 4)
            t.push_back(0);
    }
    return t;
}

void ExpectColours(const TBitmap& b, const std::vector<std::vector<TColor>>& rows)
{
    ASSERT_EQ(b.Height(), int(rows.size()));
    ASSERT_EQ(b.Width(), int(rows[0].size()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            EXPECT_EQ(b.Pixel(x, y), rows[size_t(y)][size_t(x)]) << x << "," << y;
}

// Variants other readers take: Windows CE's 2 bits, a colour table longer
// than 256 entries, OS/2 2.x headers and RLE24, embedded JPEG and PNG, and
// alpha masks (laid on white).
TEST(ReadBmp, VariantsOtherReadersTake)
{
    const TColor r = RGB(255, 0, 0), g = RGB(0, 255, 0), b = RGB(0, 0, 255), w = RGB(255, 255, 255);
    {
        SCOPED_TRACE("2 bits per pixel");
        // 5 x 2, bottom row first: indices 0 1 2 3 0 and 3 3 2 1 0, rows padded to 4 bytes.
        auto file = BmpBuilder::Header(40, 5, 2, 2, 0).File(Table({r, g, b, w}), {0x1B, 0x00, 0, 0, 0xF9, 0x00, 0, 0});
        ExpectColours(ReadBmp(file, "ce.bmp"), {{w, w, b, g, r}, {r, g, b, w, r}});
    }
    {
        SCOPED_TRACE("300 colour-table entries");
        std::vector<TColor> colors(300, RGB(9, 9, 9));
        colors[0] = r;
        colors[1] = g;
        colors[255] = b;
        auto file = BmpBuilder::Header(40, 3, 1, 8, 0, 300).File(Table(colors), {255, 1, 0, 0});
        ExpectColours(ReadBmp(file, "long-table.bmp"), {{b, g, r}});
    }
    {
        SCOPED_TRACE("OS/2 2.x, 16-byte header");
        std::vector<TColor> colors(256, 0);
        colors[1] = g;
        colors[2] = b;
        auto file = BmpBuilder::Header(16, 3, 2, 8, 0).File(Table(colors), {1, 2, 0, 0, 2, 1, 1, 0});
        ExpectColours(ReadBmp(file, "os2v2.bmp"), {{b, g, g}, {g, b, 0}});
    }
    {
        SCOPED_TRACE("OS/2 RLE24");
        // 4 x 2, bottom row: a run of 3 red, one literal green; top row: 2 literal pixels, end of bitmap.
        const std::vector<uint8_t> codes = {
            3, 0, 0, 255,          // 3 x red
            1, 0, 255, 0,          // 1 x green
            0, 0,                  // end of line
            0, 3, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, // absolute: blue, green, red (9 bytes, padded to 10)
            0, 1,                  // end of bitmap
        };
        auto file = BmpBuilder::Header(64, 4, 2, 24, 4).File({}, codes);
        ExpectColours(ReadBmp(file, "rle24.bmp"), {{b, g, r, 0}, {r, r, r, g}});
    }
    const TBitmap picture = test::Gradient(9, 7);
    {
        SCOPED_TRACE("embedded PNG");
        MemorySink png;
        WritePng(picture, png);
        auto file = BmpBuilder::Header(40, 9, 7, 0, 5).File({}, png.bytes);
        EXPECT_TRUE(ReadBmp(file, "png.bmp").SameImage(ReadPng(png.bytes, "png")));
    }
    {
        SCOPED_TRACE("embedded JPEG");
        MemorySink jpeg;
        WriteJpeg(picture, jpeg, {});
        auto file = BmpBuilder::Header(40, 9, 7, 0, 4).File({}, jpeg.bytes);
        EXPECT_TRUE(ReadBmp(file, "jpeg.bmp").SameImage(ReadJpeg(jpeg.bytes, "jpeg")));
    }
    {
        SCOPED_TRACE("V5 header, bit fields with alpha");
        BmpBuilder h = BmpBuilder::Header(124, 3, 1, 32, 3);
        const uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        std::memcpy(h.info.data() + 40, masks, 16);
        auto file = h.File({}, {0, 0, 255, 255, /* transparent */ 0, 255, 0, 0, /* half blue */ 255, 0, 0, 128});
        ExpectColours(ReadBmp(file, "v5.bmp"), {{r, w, RGB(127, 127, 255)}});
    }
    {
        SCOPED_TRACE("16-bit alpha bit fields, 40-byte header");
        BmpBuilder masks;
        masks.u32(0x0F00).u32(0x00F0).u32(0x000F).u32(0xF000);
        auto file = BmpBuilder::Header(40, 2, 1, 16, 6).File(masks.info, {0x00, 0xFF, 0x00, 0x0F});
        ExpectColours(ReadBmp(file, "argb4444.bmp"), {{r, w}});
    }
    {
        SCOPED_TRACE("64 bits stay refused");
        auto file = BmpBuilder::Header(40, 1, 1, 64, 0).File({}, std::vector<uint8_t>(8, 0));
        EXPECT_NE(test::ErrorText([&] { ReadBmp(file, "deep.bmp"); }).find("64 bits per pixel are not supported"),
                  std::string::npos);
    }
}

// A small file that declares a huge picture is refused from its size before
// the picture's memory is taken: here in a child whose address space could
// not hold it.
TEST(ReadBmp, DeclaredSizeIsCheckedAgainstTheFileFirst)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address-space limit does not go with AddressSanitizer";
#else
    auto file = BmpBuilder::Header(40, 16384, 16384, 24, 0).File({}, std::vector<uint8_t>(1024, 0));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = rlim_t(512) << 20;
        setrlimit(RLIMIT_AS, &limit);
        try {
            ReadBmp(file, "bomb.bmp");
        } catch (const Error& e) {
            _exit(std::string(e.what()).find("truncated") != std::string::npos ? 0 : 2);
        } catch (...) {
            _exit(3);
        }
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: another message, 3: out of memory, 4: accepted";
#endif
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
        {"unknown header size", 14, 13, "header size"},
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
