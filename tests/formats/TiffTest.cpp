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

// Runs the stream writer into an in-memory sink and returns every byte it wrote, so that tests can
// compare whole files or read fields at known offsets.
std::vector<uint8_t> Tiff(const TBitmap& bmp)
{
    MemorySink sink;
    WriteTiffStream(sink, bmp);
    return sink.bytes;
}

// Little-endian builder for expected files.
struct Bytes {
    // The bytes appended so far, in file order; each builder call appends at the end and returns
    // the builder, so calls chain left to right.
    std::vector<uint8_t> b;
    Bytes& u8(std::initializer_list<uint8_t> v) { b.insert(b.end(), v); return *this; }
    // Low byte first, to match the "II" byte order of the expected files; for example 42 becomes
    // 2A 00.
    Bytes& u16(uint16_t v) { return u8({uint8_t(v), uint8_t(v >> 8)}); }
    // Low half first, so 57 becomes 39 00 00 00.
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    // One 12-byte directory entry: tag, field type, count, then a 4-byte slot. A SHORT value of
    // count 1 sits in the slot's first two bytes, followed by two zero bytes, because the slot is
    // written as a 32-bit little-endian number.
    Bytes& entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    {
        return u16(tag).u16(type).u32(count).u32(value);
    }
    // Appends the characters without a terminating NUL; callers add the 0 themselves so that the
    // byte count matches the Software entry's count of 9.
    Bytes& text(const char* s) { while (*s) b.push_back(uint8_t(*s++)); return *this; }
};

// pos must lie inside f, with room for two or four bytes; neither helper checks the size.
uint16_t At16(const std::vector<uint8_t>& f, size_t pos) { return Get16(f.data() + pos); }
uint32_t At32(const std::vector<uint8_t>& f, size_t pos) { return Get32(f.data() + pos); }

// The value of a directory entry, found by its tag; -1 when absent.
int64_t Field(const std::vector<uint8_t>& f, uint16_t tag)
{
    // The first directory's offset is the 32-bit value at bytes 4 to 7, right after the byte order
    // and the magic number.
    uint32_t dir = At32(f, 4);
    // The entry count is the directory's first two bytes, and the entries follow at 12 bytes each.
    for (uint16_t i = 0; i < At16(f, dir); ++i) {
        // For example, with the directory at 57, entry 2 starts at 57 + 2 + 24 = 83.
        size_t e = dir + 2 + 12 * i;
        // The value slot is read as 32 bits. For SHORT entries this gives the value only when the
        // two bytes after it are zero, as they are in every expected layout here.
        if (At16(f, e) == tag)
            return At32(f, e + 8);
    }
    // No 32-bit field value can equal -1 once it is widened to int64_t, so -1 reliably means the
    // tag is absent.
    return -1;
}

// The layout is the 8-byte header, the two resolution RATIONALs (16), the BitsPerSample array (6),
// Software (9), then the strip, so the pixels start at 39 and the directory at 39 + 18 = 57.
TEST(TiffWriter, Rgb3x2IsByteExact)
{
    TBitmap bmp(3, 2);
    const TColor px[2][3] = {{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)}, {RGB(10, 11, 12), RGB(13, 14, 15), RGB(16, 17, 18)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bmp.SetPixel(x, y, px[y][x]);

    Bytes e;
    // The directory offset counts from the first byte of the file.
    e.u8({'I', 'I'}).u16(42).u32(57);            // byte order, magic, directory at 39 + 18
    // Each resolution is a RATIONAL written as numerator then denominator: 877 / 10.
    e.u32(877).u32(10);                          // XResolution 87.7 at 8
    e.u32(877).u32(10);                          // YResolution at 16
    e.u16(8).u16(8).u16(8);                      // BitsPerSample values at 24
    e.text("Orvandel").u8({0});                  // Software at 30, with its terminating NUL
    // Chunky RGB keeps three samples per pixel with no row padding: 3 pixels × 3 bytes = 9 bytes
    // per row.
    e.u8({1, 2, 3, 4, 5, 6, 7, 8, 9});           // top row first, red, green, blue
    e.u8({10, 11, 12, 13, 14, 15, 16, 17, 18});
    // The 15 entries follow in ascending tag order, as TIFF directories require.
    e.u16(15);                                   // entry count
    e.entry(254, 4, 1, 0);                       // NewSubfileType
    e.entry(256, 3, 1, 3);                       // ImageWidth
    e.entry(257, 3, 1, 2);                       // ImageLength
    // Three SHORTs take 6 bytes, too many for the 4-byte slot, so the entry holds the offset 24
    // instead.
    e.entry(258, 3, 3, 24);                      // BitsPerSample, values at 24
    e.entry(259, 3, 1, 1);                       // Compression none
    e.entry(262, 3, 1, 2);                       // Photometric RGB
    e.entry(273, 4, 1, 39);                      // StripOffsets
    e.entry(277, 3, 1, 3);                       // SamplesPerPixel
    e.entry(278, 4, 1, 2);                       // RowsPerStrip
    e.entry(279, 4, 1, 18);                      // StripByteCounts
    e.entry(282, 5, 1, 8);                       // XResolution
    e.entry(283, 5, 1, 16);                      // YResolution
    e.entry(284, 3, 1, 1);                       // PlanarConfiguration chunky
    e.entry(296, 3, 1, 2);                       // ResolutionUnit inch
    // A count of 9 covers "Orvandel" and its NUL.
    e.entry(305, 2, 9, 30);                      // Software
    e.u32(0);                                    // no next directory
    // 243 = 57 + 2 + 15 × 12 + 4, the pixel data followed by the directory's count, entries and
    // next-directory offset.
    ASSERT_EQ(e.b.size(), 243u);
    EXPECT_EQ(Tiff(bmp), e.b);

    TBitmap wide = bmp;
    // Only the pixel format changes, so the expected bytes above must match as they are: nothing
    // of the fourth byte appears in the file.
    wide.SetPixelFormat(PixelFormat::pf32bit);
    EXPECT_EQ(Tiff(wide), e.b) << "32 bits are written as the same picture in 24 bits";
    // A 16-bit picture has no byte-exact expectation of its own; instead it must match its own
    // 24-bit conversion.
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
            // Heights stay at 3 and only the width varies, so widths 1 through 23 cover every
            // remainder of the writer's per-row batching.
            TBitmap bmp = test::Gradient(w, 3, format);
            auto f = Tiff(bmp);
            // The fixed prefix is 39 bytes and the directory 186, with 3 rows of 3 × w bytes
            // between them; for w = 5 that gives 39 + 45 + 186 = 270.
            ASSERT_EQ(f.size(), 39u + 9 * w + 186);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < w; ++x) {
                    // Rows are packed back to back with no padding, so pixel (x, y) starts 3 × (y
                    // × w + x) bytes into the strip.
                    const uint8_t* p = f.data() + 39 + 3 * (y * w + x);
                    ASSERT_EQ(RGB(p[0], p[1], p[2]), bmp.Pixel(x, y)) << BitsPerPixel(format) << " bits, " << w
                                                                      << " wide, at " << x << "," << y;
                }
        }
}

// A 1-bit picture keeps its two colours: black and white either way round as
// a bilevel file, anything else with a colour map of two entries.
TEST(TiffWriter, BilevelLayoutsByColourTable)
{
    // One colour table and the PhotometricInterpretation it should lead to: 1 for black first, 0
    // for white first, 3 for a palette.
    struct Case {
        const char* name;
        RGBQuad first, second;
        int photometric;
    };
    // The RGBQuad fields run blue, green, red, reserved, so {255, 0, 0, 0} is blue.
    const RGBQuad black{0, 0, 0, 0}, white{255, 255, 255, 0}, blue{255, 0, 0, 0}, green{0, 255, 0, 0};
    // Two white entries are not a black/white pair, so they get a colour map like any other two
    // colours.
    for (const Case& c : {Case{"black, white", black, white, 1}, Case{"white, black", white, black, 0},
                          Case{"blue, green", blue, green, 3}, Case{"white, white", white, white, 3}}) {
        SCOPED_TRACE(c.name);
        // 9 pixels at 1 bit need two bytes per row: 8 bits, then 1 bit followed by 7 bits of
        // padding.
        TBitmap bmp(9, 3, PixelFormat::pf1bit);
        bmp.SetPalette({c.first, c.second});
        // Index 1 at (0, 0) is the top bit of row 0's first byte (0x80), and at (8, 2) it is the
        // top bit of row 2's second byte.
        bmp.SetRawPixel(0, 0, 1);
        bmp.SetRawPixel(8, 2, 1);
        // 0x7F covers only columns 9 to 15, all past the 9-pixel width, so the expected row 1
        // stays 00 00.
        bmp.Scanline(1)[1] = 0x7F; // bits past the width are not written
        Bytes e;
        if (c.photometric != 3) {
            // 39 = 8 for the header + 6 of pixels + 16 of resolutions + 9 of Software.
            e.u8({'I', 'I'}).u16(42).u32(39);       // directory after 6 + 16 + 9 bytes
            // The index bits are copied as they are in both orders; only the photometric value
            // tells a reader whether 1 means white or black.
            e.u8({0x80, 0x00, 0x00, 0x00, 0x00, 0x80}); // rows of 2 bytes, bits unchanged
            e.u32(877).u32(10).u32(877).u32(10);     // resolutions at 14 and 22
            e.text("Orvandel").u8({0});              // Software at 30
            // This is one entry fewer than the RGB layout: PlanarConfiguration (284) is left out
            // for one sample per pixel.
            e.u16(14);
            e.entry(254, 4, 1, 0).entry(256, 3, 1, 9).entry(257, 3, 1, 3).entry(258, 3, 1, 1).entry(259, 3, 1, 1);
            // In this layout the strip follows the header directly, at offset 8.
            e.entry(262, 3, 1, uint32_t(c.photometric)).entry(273, 4, 1, 8).entry(277, 3, 1, 1);
            e.entry(278, 4, 1, 3).entry(279, 4, 1, 6).entry(282, 5, 1, 14).entry(283, 5, 1, 22);
            e.entry(296, 3, 1, 2).entry(305, 2, 9, 30).u32(0);
        } else {
            // 51 = 8 + 12 (a two-entry colour map of three 2-byte channels) + 16 + 9 + 6.
            e.u8({'I', 'I'}).u16(42).u32(51);       // directory after 12 + 16 + 9 + 6 bytes
            // The colour map holds all reds, then all greens, then all blues, each component
            // shifted up by 8 bits; 255 becomes 65280.
            e.u16(uint16_t(c.first.red << 8)).u16(uint16_t(c.second.red << 8));
            e.u16(uint16_t(c.first.green << 8)).u16(uint16_t(c.second.green << 8));
            e.u16(uint16_t(c.first.blue << 8)).u16(uint16_t(c.second.blue << 8));
            e.u32(877).u32(10).u32(877).u32(10);     // resolutions at 20 and 28
            e.text("Orvandel").u8({0});              // Software at 36
            // 45 = 8 + 12 + 16 + 9: here the strip comes after the colour map, the resolutions and
            // Software.
            e.u8({0x80, 0x00, 0x00, 0x00, 0x00, 0x80}); // pixels at 45
            e.u16(15);
            e.entry(254, 4, 1, 0).entry(256, 3, 1, 9).entry(257, 3, 1, 3).entry(258, 3, 1, 1).entry(259, 3, 1, 1);
            e.entry(262, 3, 1, 3).entry(273, 4, 1, 45).entry(277, 3, 1, 1);
            e.entry(278, 4, 1, 3).entry(279, 4, 1, 6).entry(282, 5, 1, 20).entry(283, 5, 1, 28);
            // ColorMap (320) has a count of 6 = 3 channels × 2 entries, and the map sits at offset
            // 8.
            e.entry(296, 3, 1, 2).entry(305, 2, 9, 36).entry(320, 3, 6, 8).u32(0);
        }
        EXPECT_EQ(Tiff(bmp), e.b);
    }
}

TEST(TiffWriter, PaletteLayouts)
{
    TBitmap eight(3, 2, PixelFormat::pf8bit);
    auto pal = DefaultPalette(PixelFormat::pf8bit);
    // Entry 5 becomes red 255, green 16, blue 0.
    pal[5] = {0, 16, 255, 0}; // blue, green, red
    eight.SetPalette(pal);
    eight.SetRawPixel(0, 0, 5);
    auto f = Tiff(eight);
    // The red channel starts right after the 8-byte header, 2 bytes per entry; 255 × 256 = 65280.
    EXPECT_EQ(At16(f, 8 + 2 * 5), 65280) << "red run, x 256";
    // Each channel of 256 entries takes 512 bytes, so green starts at 8 + 512; 16 × 256 = 4096.
    EXPECT_EQ(At16(f, 8 + 512 + 2 * 5), 4096) << "green run";
    EXPECT_EQ(At16(f, 8 + 1024 + 2 * 5), 0) << "blue run";
    // 33 is the 8-byte header + 16 + 9; 1536 = 3 × 256 × 2 for the map; a 3 × 2 picture at 8 bits
    // is 6 bytes; and 186 is the directory.
    EXPECT_EQ(f.size(), 33u + 1536 + 6 + 186);
    // 1569 = 8 + 1536 + 16 + 9, and pixel (0, 0) holds index 5.
    EXPECT_EQ(f[1569], 5) << "pixels start at 1569, top row first";
    EXPECT_EQ(Field(f, 273), 1569);
    // 1544 = 8 + 1536, so the resolutions follow the colour map directly.
    EXPECT_EQ(Field(f, 282), 1544);
    EXPECT_EQ(Field(f, 305), 1560);
    EXPECT_EQ(std::string(f.begin() + 1560, f.begin() + 1569), std::string("Orvandel", 9));
    EXPECT_EQ(Field(f, 320), 8);
    // ColorMap is the fifteenth entry (index 14), and its count slot lies 4 bytes into the entry:
    // 3 × 256 = 768.
    EXPECT_EQ(At32(f, At32(f, 4) + 2 + 14 * 12 + 4), 768u) << "ColorMap count 3N";

    // 4 bits keep every column: odd widths end in a zero nibble.
    TBitmap four = test::Gradient(11, 3, PixelFormat::pf4bit);
    // With 11 columns, byte 5's low nibble would hold a twelfth column; setting it checks that the
    // writer clears padding nibbles.
    four.Scanline(0)[5] |= 0x0F; // past the width
    f = Tiff(four);
    EXPECT_EQ(Field(f, 256), 11);
    EXPECT_EQ(Field(f, 258), 4);
    // 129 = 8 + 96 (16 entries × 3 channels × 2 bytes) + 16 + 9.
    EXPECT_EQ(Field(f, 273), 129);
    // 11 pixels at 4 bits take 5.5 bytes, rounded up to 6, and 3 rows make 18.
    EXPECT_EQ(Field(f, 279), 18) << "6-byte rows";
    ASSERT_EQ(f.size(), 129u + 18 + 186);
    for (int y = 0; y < 3; ++y) {
        // The expected row is the bitmap's own first 6 bytes with the padding nibble cleared.
        std::vector<uint8_t> row(four.Scanline(y), four.Scanline(y) + 6);
        row[5] &= 0xF0;
        EXPECT_EQ(std::vector<uint8_t>(f.begin() + 129 + 6 * y, f.begin() + 135 + 6 * y), row) << y;
    }

    TBitmap narrow(3, 2, PixelFormat::pf4bit);
    // In a 3-pixel 4-bit row, column 0 is byte 0's high nibble and column 2 is byte 1's high
    // nibble.
    narrow.SetRawPixel(0, 0, 9);
    narrow.SetRawPixel(2, 1, 15);
    f = Tiff(narrow);
    EXPECT_EQ(Field(f, 256), 3);
    EXPECT_EQ(Field(f, 258), 4);
    // Row 0 is 90 00 and row 1 is 00 F0: two bytes per row, top row first.
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 129, f.begin() + 133), (std::vector<uint8_t>{0x90, 0, 0, 0xF0}));
    // The default 16-colour palette's entry 9 has red 255, stored as 255 × 256.
    EXPECT_EQ(At16(f, 8 + 2 * 9), 0xFF00) << "VGA bright red";
}

TEST(TiffWriter, TopDownDibGivesTheSameFile)
{
    for (PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf24bit,
                               PixelFormat::pf32bit}) {
        // An odd width of 13 gives rows that need padding at every bit depth here.
        TBitmap bmp = test::Gradient(13, 7, format);
        // The DIB exported from the bitmap is the bottom-up case; writing it must give the same
        // bytes as writing the bitmap.
        std::vector<uint8_t> dib = ExportDib(bmp);
        MemorySink bottomUp;
        WriteTiffDib(bottomUp, dib);
        EXPECT_EQ(bottomUp.bytes, Tiff(bmp)) << BitsPerPixel(format);

        // The same picture with its rows stored top-down and a negative height.
        size_t headerSize, imageSize;
        // headerSize covers everything before the pixels, so the copied prefix keeps the colour
        // table of the indexed formats.
        GetDIBSizes(bmp, headerSize, imageSize);
        std::vector<uint8_t> topDown(dib.begin(), dib.begin() + long(headerSize));
        int32_t negative = -bmp.Height();
        // Bytes 8 to 11 of a BITMAPINFOHEADER are biHeight, and a negative height marks the rows
        // as stored top-down.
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
    // A bitmap with no pixels produces no bytes at all, not even a header.
    EXPECT_TRUE(Tiff(TBitmap()).empty()) << "an empty bitmap writes nothing";
    // ImageWidth is written as a SHORT (type 3), so 65536 columns cannot be described.
    EXPECT_THROW(Tiff(TBitmap(65536, 1)), Error);
    MemorySink used;
    // The sink already holds one byte, and every offset in a TIFF counts from its first byte, so
    // writing into a non-empty sink throws.
    used.Put8(0);
    EXPECT_THROW(WriteTiffStream(used, TBitmap(2, 2)), Error);
    std::vector<uint8_t> truncated = ExportDib(TBitmap(4, 4));
    // Removing 10 bytes from the end leaves fewer pixel bytes than the header promises.
    truncated.resize(truncated.size() - 10);
    EXPECT_THROW(WriteTiffDib(used, truncated), Error);
}

TEST(TiffWriter, FileReplacesALargerOneWholly)
{
    test::TempDir dir;
    std::string path = dir / "x.tif";
    // A 40 × 30 file is written first so that any bytes left over from it would show in the size
    // below.
    WriteTiffFile(path, test::Gradient(40, 30));
    WriteTiffFile(path, TBitmap(3, 2));
    // 243 is the exact length of the 3 × 2 RGB file checked byte for byte above, so the first file
    // was replaced in full.
    EXPECT_EQ(ReadWholeFile(path).size(), 243u);
    // A folder that does not exist is reported as an Error; it is not created.
    EXPECT_THROW(WriteTiffFile(dir / "missing/x.tif", TBitmap(3, 2)), Error);
}

// Every layout read back by an independent reader gives the same pixels.
TEST(TiffWriter, IndependentReaderSeesTheSamePixels)
{
    // Both tools must be present: tiffinfo checks the structure, and convert decodes the pixels.
    if (!test::HaveProgram("convert") || !test::HaveProgram("tiffinfo"))
        GTEST_SKIP() << "ImageMagick and libtiff tools are not installed";
    test::TempDir dir;
    struct Case {
        const char* name;
        PixelFormat format;
        int width, height;
        // An empty palette keeps the one that Gradient produced.
        std::vector<RGBQuad> palette = {};
    };
    const RGBQuad black{0, 0, 0, 0}, white{255, 255, 255, 0}, blue{200, 40, 10, 0}, green{30, 220, 0, 0};
    for (const Case& c : {Case{"bilevel", PixelFormat::pf1bit, 47, 33},
                          Case{"bilevel, white first", PixelFormat::pf1bit, 47, 33, {white, black}},
                          Case{"two colours", PixelFormat::pf1bit, 45, 33, {blue, green}},
                          Case{"16 colours", PixelFormat::pf4bit, 47, 33},
                          Case{"16 colours, 3 wide", PixelFormat::pf4bit, 3, 5},
                          Case{"256 colours", PixelFormat::pf8bit, 47, 33}, Case{"high colour", PixelFormat::pf16bit, 47, 33},
                          Case{"true colour", PixelFormat::pf24bit, 47, 33}, Case{"32 bits", PixelFormat::pf32bit, 47, 33}}) {
        SCOPED_TRACE(c.name);
        // The 24-bit case uses the RedFOnBlue picture, so its width and height come from that
        // picture rather than from the case.
        TBitmap bmp = c.format == PixelFormat::pf24bit ? test::RedFOnBlue() : test::Gradient(c.width, c.height, c.format);
        if (!c.palette.empty())
            bmp.SetPalette(c.palette);
        std::string tif = dir / "in.tif", back = dir / "back.bmp";
        WriteTiffFile(tif, bmp);
        // Everything libtiff prints on stderr goes to err.txt, where any warning text fails the
        // check below.
        ASSERT_EQ(test::RunShell("tiffinfo " + tif + " >/dev/null 2>" + (dir / "err.txt")), 0);
        std::vector<uint8_t> err = ReadWholeFile(dir / "err.txt");
        EXPECT_EQ(std::string(err.begin(), err.end()), "") << "libtiff reads the file without a warning";
        // The BMP3 output at true colour gives a plain 24-bit BMP that ReadBmp can load.
        ASSERT_EQ(test::RunShell("convert " + tif + " -type TrueColor BMP3:" + back + " 2>/dev/null"), 0);
        TBitmap read = ReadBmp(ReadWholeFile(back), back);
        ASSERT_EQ(read.Width(), bmp.Width());
        ASSERT_EQ(read.Height(), bmp.Height());
        // ColorMap values are the component x 256, so a reader that scales
        // 65535 to 255 sees 255 as 254.
        const int tolerance = IsIndexed(c.format) ? 1 : 0;
        for (int y = 0; y < read.Height(); ++y)
            for (int x = 0; x < read.Width(); ++x) {
                // a is the colour read back by the other tools and b is the written bitmap's own
                // colour.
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
    // The ".tiff" extension alone selects the TIFF writer, and its bytes must equal the direct
    // writer's.
    SavePicture(test::RedFOnBlue(), dir / "a.tiff");
    EXPECT_EQ(ReadWholeFile(dir / "a.tiff"), Tiff(test::RedFOnBlue()));
    // The picture layer only writes TIFF: loading the same file throws an Error.
    EXPECT_THROW(LoadPicture(dir / "a.tiff"), Error) << "TIFF is written, never read";
    // The immediately invoked lambda builds the BMP bytes in memory, and WriteWholeFile stores
    // them as the input file.
    WriteWholeFile(dir / "in.bmp", [] {
        MemorySink s;
        WriteBmp(test::RedFOnBlue(), s);
        return s.bytes;
    }());
    // The program's own convert command must produce the same bytes from a BMP as the library
    // writer does from the bitmap.
    ASSERT_EQ(test::RunShell(test::OrvandelBinary() + " convert " + (dir / "in.bmp") + " " + (dir / "out.tif")), 0);
    EXPECT_EQ(ReadWholeFile(dir / "out.tif"), Tiff(test::RedFOnBlue()));
}

} // namespace
} // namespace orv
