// SPDX-License-Identifier: MIT
#include "formats/Tiff.h"

#include "formats/Bmp.h"
#include "image/Dib.h"
#include "base/Error.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace orv {
namespace {

std::vector<uint8_t> Tiff(const TBitmap& bmp)
{
    MemorySink sink;
    WriteTiffStream(sink, bmp);
    return sink.bytes;
}

// Little-endian builder for expected files.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(std::initializer_list<uint8_t> v) { b.insert(b.end(), v); return *this; }
    Bytes& u16(uint16_t v) { return u8({uint8_t(v), uint8_t(v >> 8)}); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Bytes& entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    {
        return u16(tag).u16(type).u32(count).u32(value);
    }
    Bytes& text(const char* s) { while (*s) b.push_back(uint8_t(*s++)); return *this; }
};

uint16_t At16(const std::vector<uint8_t>& f, size_t pos) { return Get16(f.data() + pos); }
uint32_t At32(const std::vector<uint8_t>& f, size_t pos) { return Get32(f.data() + pos); }

// The value of a directory entry, found by its tag; -1 when absent.
int64_t Field(const std::vector<uint8_t>& f, uint16_t tag)
{
    uint32_t dir = At32(f, 4);
    for (uint16_t i = 0; i < At16(f, dir); ++i) {
        size_t e = dir + 2 + 12 * i;
        if (At16(f, e) == tag)
            return At32(f, e + 8);
    }
    return -1;
}

TEST(TiffWriter, Rgb3x2IsByteExact)
{
    TBitmap bmp(3, 2);
    const TColor px[2][3] = {{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)}, {RGB(10, 11, 12), RGB(13, 14, 15), RGB(16, 17, 18)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bmp.SetPixel(x, y, px[y][x]);

    Bytes e;
    e.u8({'I', 'I'}).u16(42).u32(58);            // byte order, magic, directory at 40 + 18
    e.u32(877).u32(10);                          // XResolution 87.7 at 8
    e.u32(877).u32(10);                          // YResolution at 16
    e.u16(8).u16(8).u16(8);                      // BitsPerSample values at 24
    e.text("Tavelspoke");                        // Software at 30, no terminating zero
    e.u8({1, 2, 3, 4, 5, 6, 7, 8, 9});           // top row first, red, green, blue
    e.u8({10, 11, 12, 13, 14, 15, 16, 17, 18});
    e.u16(15);                                   // entry count
    e.entry(254, 4, 1, 0);                       // NewSubfileType
    e.entry(256, 3, 1, 3);                       // ImageWidth
    e.entry(257, 3, 1, 2);                       // ImageLength
    e.entry(258, 3, 3, 24);                      // BitsPerSample, values at 24
    e.entry(259, 3, 1, 1);                       // Compression none
    e.entry(262, 3, 1, 2);                       // Photometric RGB
    e.entry(273, 4, 1, 40);                      // StripOffsets
    e.entry(277, 3, 1, 3);                       // SamplesPerPixel
    e.entry(278, 4, 1, 2);                       // RowsPerStrip
    e.entry(279, 4, 1, 18);                      // StripByteCounts
    e.entry(282, 5, 1, 8);                       // XResolution
    e.entry(283, 5, 1, 16);                      // YResolution
    e.entry(284, 3, 1, 1);                       // PlanarConfiguration chunky
    e.entry(296, 3, 1, 2);                       // ResolutionUnit inch
    e.entry(305, 2, 10, 30);                     // Software
    e.u32(0);                                    // no next directory
    ASSERT_EQ(e.b.size(), 244u);
    EXPECT_EQ(Tiff(bmp), e.b);

    TBitmap wide = bmp;
    wide.SetPixelFormat(PixelFormat::pf32bit);
    EXPECT_EQ(Tiff(wide), e.b) << "32 bits are written as the same picture in 24 bits";
    TBitmap high = test::Gradient(5, 3, PixelFormat::pf16bit);
    TBitmap highAs24 = high;
    highAs24.SetPixelFormat(PixelFormat::pf24bit);
    EXPECT_EQ(Tiff(high), Tiff(highAs24)) << "16 bits are widened to 24";
}

TEST(TiffWriter, RgbPixelsForEveryRowLength)
{
    // Rows are converted several pixels at a time; each width tests another remainder.
    for (PixelFormat format : {PixelFormat::pf24bit, PixelFormat::pf32bit})
        for (int w = 1; w <= 23; ++w) {
            TBitmap bmp = test::Gradient(w, 3, format);
            auto f = Tiff(bmp);
            ASSERT_EQ(f.size(), 40u + 9 * w + 186);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t* p = f.data() + 40 + 3 * (y * w + x);
                    ASSERT_EQ(RGB(p[0], p[1], p[2]), bmp.Pixel(x, y)) << BitsPerPixel(format) << " bits, " << w
                                                                      << " wide, at " << x << "," << y;
                }
        }
}

TEST(TiffWriter, BilevelLayout)
{
    TBitmap bmp(9, 3, PixelFormat::pf1bit);
    bmp.SetRawPixel(0, 0, 1);
    bmp.SetRawPixel(8, 2, 1);
    auto f = Tiff(bmp);
    // 9 pixels take 2 bytes a row: pixels at 8, then 8 + 8 + 10 bytes of values.
    ASSERT_EQ(f.size(), 8u + 6 + 26 + 2 + 14 * 12 + 4);
    EXPECT_EQ(At32(f, 4), 40u);
    EXPECT_EQ(At16(f, 40), 14) << "exactly 14 entries";
    EXPECT_EQ(f[8], 0x80);  // top-left pixel
    EXPECT_EQ(f[13], 0x80); // bottom row, ninth pixel in the second byte
    EXPECT_EQ(Field(f, 256), 9);
    EXPECT_EQ(Field(f, 258), 1);
    EXPECT_EQ(Field(f, 262), 1);
    EXPECT_EQ(Field(f, 273), 8);
    EXPECT_EQ(Field(f, 279), 6);
    EXPECT_EQ(Field(f, 282), 14);
    EXPECT_EQ(Field(f, 283), 22);
    EXPECT_EQ(Field(f, 305), 30);
    EXPECT_EQ(std::string(f.begin() + 30, f.begin() + 40), "Tavelspoke");
}

TEST(TiffWriter, PaletteLayouts)
{
    TBitmap eight(3, 2, PixelFormat::pf8bit);
    auto pal = DefaultPalette(PixelFormat::pf8bit);
    pal[5] = {0, 16, 255, 0}; // blue, green, red
    eight.SetPalette(pal);
    eight.SetRawPixel(0, 0, 5);
    auto f = Tiff(eight);
    EXPECT_EQ(f.size(), 34u + 1536 + 6 + 186);
    EXPECT_EQ(At16(f, 8 + 2 * 5), 65280) << "red run, x 256";
    EXPECT_EQ(At16(f, 8 + 512 + 2 * 5), 4096) << "green run";
    EXPECT_EQ(At16(f, 8 + 1024 + 2 * 5), 0) << "blue run";
    EXPECT_EQ(f[1570], 5) << "pixels start at 1570, top row first";
    EXPECT_EQ(Field(f, 273), 1570);
    EXPECT_EQ(Field(f, 282), 1544);
    EXPECT_EQ(Field(f, 305), 1560);
    EXPECT_EQ(Field(f, 320), 8);
    EXPECT_EQ(At32(f, At32(f, 4) + 2 + 14 * 12 + 4), 768u) << "ColorMap count 3N";

    TBitmap four = test::Gradient(10, 3, PixelFormat::pf4bit);
    f = Tiff(four);
    EXPECT_EQ(Field(f, 256), 8) << "4-bit width rounds down to a multiple of 4";
    EXPECT_EQ(Field(f, 258), 4);
    EXPECT_EQ(Field(f, 273), 130);
    EXPECT_EQ(Field(f, 279), 12) << "4-byte rows";
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 130, f.begin() + 134),
              std::vector<uint8_t>(four.Scanline(0), four.Scanline(0) + 4));

    TBitmap narrow(3, 2, PixelFormat::pf4bit);
    narrow.SetRawPixel(0, 0, 9);
    narrow.SetRawPixel(2, 1, 15);
    f = Tiff(narrow);
    EXPECT_EQ(Field(f, 256), 3) << "narrower than 4 pixels: kept whole, one byte a pixel";
    EXPECT_EQ(Field(f, 258), 8);
    EXPECT_EQ(Field(f, 273), 1570);
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 1570, f.begin() + 1576), (std::vector<uint8_t>{9, 0, 0, 0, 0, 15}));
    EXPECT_EQ(At16(f, 8 + 2 * 9), 0xFF00) << "VGA bright red, first 16 entries from the table";
    EXPECT_EQ(At16(f, 8 + 2 * 200), 0) << "entries past the table are black";
}

TEST(TiffWriter, TopDownDibGivesTheSameFile)
{
    for (PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf24bit,
                               PixelFormat::pf32bit}) {
        TBitmap bmp = test::Gradient(13, 7, format);
        std::vector<uint8_t> dib = ExportDib(bmp);
        MemorySink bottomUp;
        WriteTiffDib(bottomUp, dib);
        EXPECT_EQ(bottomUp.bytes, Tiff(bmp)) << BitsPerPixel(format);

        // The same picture with its rows stored top-down and a negative height.
        size_t headerSize, imageSize;
        GetDIBSizes(bmp, headerSize, imageSize);
        std::vector<uint8_t> topDown(dib.begin(), dib.begin() + long(headerSize));
        int32_t negative = -bmp.Height();
        std::memcpy(topDown.data() + 8, &negative, 4);
        for (int y = 0; y < bmp.Height(); ++y)
            topDown.insert(topDown.end(), bmp.Scanline(y), bmp.Scanline(y) + bmp.Stride());
        MemorySink fromTopDown;
        WriteTiffDib(fromTopDown, topDown);
        EXPECT_EQ(fromTopDown.bytes, bottomUp.bytes) << BitsPerPixel(format);
    }
}

TEST(TiffWriter, RefusesWhatItCannotDescribe)
{
    EXPECT_TRUE(Tiff(TBitmap()).empty()) << "an empty bitmap writes nothing";
    EXPECT_THROW(Tiff(TBitmap(65536, 1)), Error);
    MemorySink used;
    used.Put8(0);
    EXPECT_THROW(WriteTiffStream(used, TBitmap(2, 2)), Error);
    std::vector<uint8_t> truncated = ExportDib(TBitmap(4, 4));
    truncated.resize(truncated.size() - 10);
    EXPECT_THROW(WriteTiffDib(used, truncated), Error);
}

TEST(TiffWriter, FileReplacesALargerOneWholly)
{
    test::TempDir dir;
    std::string path = dir / "x.tif";
    WriteTiffFile(path, test::Gradient(40, 30));
    WriteTiffFile(path, TBitmap(3, 2));
    EXPECT_EQ(ReadWholeFile(path).size(), 244u);
    EXPECT_THROW(WriteTiffFile(dir / "missing/x.tif", TBitmap(3, 2)), Error);
}

// Every layout read back by an independent reader gives the same pixels.
TEST(TiffWriter, IndependentReaderSeesTheSamePixels)
{
    if (!test::HaveProgram("convert") || !test::HaveProgram("tiffinfo"))
        GTEST_SKIP() << "ImageMagick and libtiff tools are not installed";
    test::TempDir dir;
    struct Case {
        const char* name;
        PixelFormat format;
        int width, height;
    };
    for (const Case& c : {Case{"bilevel", PixelFormat::pf1bit, 47, 33}, Case{"16 colours", PixelFormat::pf4bit, 47, 33},
                          Case{"16 colours, 3 wide", PixelFormat::pf4bit, 3, 5},
                          Case{"256 colours", PixelFormat::pf8bit, 47, 33}, Case{"high colour", PixelFormat::pf16bit, 47, 33},
                          Case{"true colour", PixelFormat::pf24bit, 47, 33}, Case{"32 bits", PixelFormat::pf32bit, 47, 33}}) {
        SCOPED_TRACE(c.name);
        TBitmap bmp = c.format == PixelFormat::pf24bit ? test::RedFOnBlue() : test::Gradient(c.width, c.height, c.format);
        std::string tif = dir / "in.tif", back = dir / "back.bmp";
        WriteTiffFile(tif, bmp);
        ASSERT_EQ(test::RunShell("tiffinfo " + tif + " >/dev/null 2>" + (dir / "err.txt")), 0);
        // The only complaint allowed: the Software text has no terminating zero by design.
        std::vector<uint8_t> err = ReadWholeFile(dir / "err.txt");
        EXPECT_EQ(std::string(err.begin(), err.end()).find("Error"), std::string::npos);
        ASSERT_EQ(test::RunShell("convert " + tif + " -type TrueColor BMP3:" + back + " 2>/dev/null"), 0);
        TBitmap read = ReadBmp(ReadWholeFile(back), back);
        int expectedWidth = c.format == PixelFormat::pf4bit && c.width >= 4 ? c.width / 4 * 4 : bmp.Width();
        ASSERT_EQ(read.Width(), expectedWidth);
        ASSERT_EQ(read.Height(), bmp.Height());
        // ColorMap values are the component x 256, so a reader that scales
        // 65535 to 255 sees 255 as 254.
        const int tolerance = c.format == PixelFormat::pf4bit || c.format == PixelFormat::pf8bit ? 1 : 0;
        for (int y = 0; y < read.Height(); ++y)
            for (int x = 0; x < read.Width(); ++x) {
                TColor a = read.Pixel(x, y), b = bmp.Pixel(x, y);
                ASSERT_LE(std::abs(GetRValue(a) - GetRValue(b)), tolerance) << x << "," << y;
                ASSERT_LE(std::abs(GetGValue(a) - GetGValue(b)), tolerance) << x << "," << y;
                ASSERT_LE(std::abs(GetBValue(a) - GetBValue(b)), tolerance) << x << "," << y;
            }
    }
}

TEST(TiffWriter, PictureLayerWritesTiffByExtension)
{
    test::TempDir dir;
    SavePicture(test::RedFOnBlue(), dir / "a.tiff");
    EXPECT_EQ(ReadWholeFile(dir / "a.tiff"), Tiff(test::RedFOnBlue()));
    EXPECT_THROW(LoadPicture(dir / "a.tiff"), Error) << "TIFF is written, never read";
    WriteWholeFile(dir / "in.bmp", [] {
        MemorySink s;
        WriteBmp(test::RedFOnBlue(), s);
        return s.bytes;
    }());
    ASSERT_EQ(test::RunShell(test::OrvandelBinary() + " convert " + (dir / "in.bmp") + " " + (dir / "out.tif")), 0);
    EXPECT_EQ(ReadWholeFile(dir / "out.tif"), Tiff(test::RedFOnBlue()));
}

} // namespace
} // namespace orv
