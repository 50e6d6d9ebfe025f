// SPDX-License-Identifier: MIT
#include "formats/Pcx.h"

#include "base/Error.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace orv {
namespace {

using Bytes = std::vector<uint8_t>;

// A 128-byte header; XMin and YMin let a test give negative sizes.
Bytes Header(int width, int height, uint8_t bitsPerPixel, uint8_t planes, int bytesPerLine = -1, int xMin = 0,
             int yMin = 0)
{
    // Writes the fixed fields: byte 0 is 10, version 5, encoding 1, then bits per pixel. The
    // 16-bit corners are stored so that width = XMax - XMin + 1; width -1 with XMin 5 gives XMax
    // 3. Bytes per line defaults to ceil(width / 8) for 1 bit (10 pixels give 2) and to the width
    // otherwise.
    Bytes h(128, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = bitsPerPixel;
    // Fields are little-endian: the low byte first, then the high.
    auto put16 = [&](size_t at, int v) {
        h[at] = uint8_t(v);
        h[at + 1] = uint8_t(v >> 8);
    };
    put16(4, xMin);
    put16(6, yMin);
    put16(8, xMin + width - 1);
    put16(10, yMin + height - 1);
    h[65] = planes;
    put16(66, bytesPerLine >= 0 ? bytesPerLine : bitsPerPixel == 1 ? (width + 7) / 8 : width);
    return h;
}

// A palette block whose entry i is grey i, so an 8-bit pixel shows its index.
Bytes GreyPaletteBlock()
{
    // Signature byte 12 followed by 256 RGB triples, 769 bytes in all.
    Bytes p(769);
    p[0] = 12;
    for (int i = 0; i < 256; ++i)
        p[1 + 3 * i] = p[2 + 3 * i] = p[3 + 3 * i] = uint8_t(i);
    return p;
}

// Takes the first argument by value, so the caller's vector is left untouched.
Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes File8(int width, int height, const Bytes& encoded, int bytesPerLine = -1)
{
    // Header, then the coded rows, then the palette block that 8-bit files carry at their end.
    return Cat(Cat(Header(width, height, 8, 1, bytesPerLine), encoded), GreyPaletteBlock());
}

Bytes Row(const TBitmap& bmp, int y, size_t bytes)
{
    // Scanlines may be padded, so only the first bytes are compared.
    return Bytes(bmp.Scanline(y), bmp.Scanline(y) + bytes);
}

// The bytes between the header and the palette block of a written 8-bit file.
Bytes EncodedRowsOf(const TBitmap& bmp)
{
    // Relies on the writer putting the 769-byte palette block last; checking its signature first
    // shows the cut falls in the right place.
    MemorySink sink;
    WritePcx(bmp, sink);
    EXPECT_EQ(sink.bytes[sink.bytes.size() - 769], 12) << "palette signature";
    return Bytes(sink.bytes.begin() + 128, sink.bytes.end() - 769);
}

TBitmap Bitmap8(int width, const std::vector<Bytes>& rows)
{
    // Each row must hold exactly width bytes, since it is copied straight into the scanline.
    TBitmap bmp(width, int(rows.size()), PixelFormat::pf8bit);
    for (size_t y = 0; y < rows.size(); ++y)
        std::copy(rows[y].begin(), rows[y].end(), bmp.Scanline(int(y)));
    return bmp;
}

std::string LoadError(const Bytes& file)
{
    // An empty string stands for success, so a table can list accepted files next to error
    // messages.
    TPCXImage image;
    try {
        image.LoadFromStream(file);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

const RGBQuad kBlack{0, 0, 0, 0}, kWhite{255, 255, 255, 0}, kBlue{200, 40, 10, 0}, kGreen{30, 220, 0, 0};

TBitmap WithPalette(TBitmap bmp, std::vector<RGBQuad> palette)
{
    bmp.SetPalette(std::move(palette));
    return bmp;
}

// One row-decoding case: width and BytesPerLine for the header, the coded bytes, and the rows
// expected.
struct DecodeCase {
    const char* name;
    int width;
    int bytesPerLine; // -1: the width
    Bytes encoded;
    std::vector<Bytes> rows;
};

TEST(PcxRead, RunLengthDecoding)
{
    // A byte from 193 up is a count of byte - 192 copies of the next byte, so 195, 7 gives 7, 7,
    // 7. With width 3 and BytesPerLine 4, the fourth byte of each line is padding and is dropped;
    // 196, 8 fills that whole line and stops there, so the next line starts at 1.
    const DecodeCase cases[] = {
        {"192 is a literal, not an empty run", 2, -1, {192, 5}, {{192, 5}}},
        {"count byte 195 repeats the next byte three times", 3, -1, {195, 7}, {{7, 7, 7}}},
        {"a run past the line end is cut, the next line starts after it", 2, -1, {195, 7, 1, 2}, {{7, 7}, {1, 2}}},
        {"padding to BytesPerLine is dropped", 3, 4, {1, 2, 3, 99, 4, 5, 6, 99}, {{1, 2, 3}, {4, 5, 6}}},
        {"a run into the padding does not carry over", 3, 4, {196, 8, 1, 2, 3, 0}, {{8, 8, 8}, {1, 2, 3}}},
        {"BytesPerLine below the width is ignored", 2, 1, {1, 2, 3, 4}, {{1, 2}, {3, 4}}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPCXImage image;
        image.LoadFromStream(File8(c.width, int(c.rows.size()), c.encoded, c.bytesPerLine));
        const TBitmap& bmp = image.Bitmap();
        ASSERT_EQ(bmp.Format(), PixelFormat::pf8bit);
        ASSERT_EQ(bmp.Width(), c.width);
        ASSERT_EQ(bmp.Height(), int(c.rows.size()));
        for (size_t y = 0; y < c.rows.size(); ++y)
            EXPECT_EQ(Row(bmp, int(y), c.rows[y].size()), c.rows[y]) << "row " << y;
    }
    // Data that ends early is refused, not filled with zeros.
    const Bytes cuts[] = {{1, 2, 3, 4}, {1, 2, 3, 200}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6, 7}};
    // A 3 x 3 image with 4 bytes a line needs 12 decoded bytes; every input here is short, one of
    // them because its count byte 200 has no value after it.
    for (const Bytes& cut : cuts) {
        TPCXImage image;
        try {
            image.LoadFromStream(File8(3, 3, cut, 4));
            ADD_FAILURE() << cut.size() << " bytes accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("ends in row"), std::string::npos) << e.what();
        }
    }
}

TEST(PcxRead, TwentyFourBitPlanesAndPalette)
{
    // Two pixels: red plane 10 20, green 30 40, blue 50 60; padded to 4 bytes a plane.
    Bytes encoded = {10, 20, 0, 0, 30, 40, 0, 0, 50, 60, 0, 0};
    TPCXImage image;
    image.LoadFromStream(Cat(Header(2, 1, 8, 3, 4), encoded));
    EXPECT_EQ(image.ImagePixelFormat(), PixelFormat::pf24bit);
    EXPECT_FALSE(image.File().HasPalette);
    EXPECT_EQ(Row(image.Bitmap(), 0, 6), (Bytes{50, 30, 10, 60, 40, 20}));

    // A one-pixel 8-bit image of index 0, loaded into the same object, so this load replaces the
    // 24-bit one.
    Bytes palette(769, 0);
    palette[0] = 12;
    palette[1] = 200; // entry 0: red 200, green 100, blue 50
    palette[2] = 100;
    palette[3] = 50;
    image.LoadFromStream(Cat(Cat(Header(1, 1, 8, 1), {0}), palette));
    EXPECT_TRUE(image.File().HasPalette);
    EXPECT_EQ(image.Bitmap().Pixel(0, 0), RGB(200, 100, 50));
}

// One line of n bytes in runs of 63.
Bytes FullRuns(size_t n)
{
    // Each pair is a count byte 192 + k with k at most 63 and the value 9; 4095 = 65 * 63 takes 65
    // full runs.
    Bytes b;
    for (size_t left = n; left; left -= std::min<size_t>(left, 63))
        b.insert(b.end(), {uint8_t(192 + std::min<size_t>(left, 63)), 9});
    return b;
}

TEST(PcxRead, HeaderChecksInOrder)
{
    // Changes one byte in a copy of the file, so each case starts from the valid one.
    auto withField = [](Bytes file, size_t at, uint8_t value) {
        file[at] = value;
        return file;
    };
    // 196, 1 decodes to four 1s, which fills the single line exactly.
    const Bytes good = File8(4, 1, {196, 1});
    struct Case {
        const char* name;
        Bytes file;
        const char* message; // empty: accepted
    };
    // The message must match exactly, and the case with both a bad version and a bad width shows
    // which check comes first. Width 0 (XMax = XMin - 1) is allowed, 4095 is the widest accepted,
    // and a 1-bit file of zeros has 0 where the block's signature 12 should be.
    const Case cases[] = {
        {"valid file", good, ""},
        {"header cut short", Bytes(good.begin(), good.begin() + 100), "The PCX file header is incomplete"},
        {"manufacturer 11", withField(good, 0, 11), "Illegal identification byte in PCX file header"},
        {"version 3 with all else valid", withField(good, 1, 3),
         "Only PC Paintbrush (plus) V3.0 and higher are supported"},
        {"bad version and bad width: version first", withField(withField(good, 1, 3), 4, 9),
         "Only PC Paintbrush (plus) V3.0 and higher are supported"},
        {"XMax = XMin - 1 gives width 0", Cat(Header(0, 1, 8, 1, 0, 5), GreyPaletteBlock()), ""},
        {"XMax + 2 = XMin", Cat(Header(-1, 1, 8, 1, 0, 5), GreyPaletteBlock()), "Illegal width entry in PCX file header"},
        {"YMax + 2 = YMin", Cat(Header(1, -1, 8, 1, 1, 0, 5), GreyPaletteBlock()),
         "Illegal height entry in PCX file header"},
        {"width 4095", File8(4095, 1, FullRuns(4095)), ""},
        {"width 4096", File8(4096, 1, {}), "Width of PCX image is too large to handle"},
        {"8 bits in 3 planes reads as 24-bit", Cat(Header(1, 1, 8, 3), {1, 2, 3}), ""},
        {"1 bit in 4 planes", Cat(Header(8, 1, 1, 4), GreyPaletteBlock()), "Unsupported PCX format"},
        {"8 bits in 4 planes", Cat(Header(1, 1, 8, 4), {1, 2, 3, 4}), "Unsupported PCX format"},
        {"1-bit without a palette block", Cat(Header(8, 1, 1, 1), Bytes(1000, 0)), "Invalid palette signature found"},
        {"8-bit too short for the palette block", Cat(Header(2, 1, 8, 1), Bytes(768, 12)),
         "The PCX file ends before its palette"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.file), c.message) << c.name;
}

TEST(PcxRead, OneBitKeepsPaddingColumnsButReportsHeaderWidth)
{
    // Two rows, 10 pixels: 1010101010 and 0000000011.
    Bytes encoded = {0xAA, 0x80, 0x00, 0xC0};
    Bytes palette = GreyPaletteBlock();
    // Entry 1 becomes white, so a set bit reads white and a clear bit reads entry 0, black.
    palette[4] = palette[5] = palette[6] = 255;
    Bytes file = Cat(Cat(Header(10, 2, 1, 1), encoded), palette);

    TPCXImage image;
    image.LoadFromStream(file);
    EXPECT_EQ(image.Width(), 10);
    // The bitmap keeps all 16 bits of each line, while Width() reports the header's 10.
    EXPECT_EQ(image.Bitmap().Width(), 16);
    EXPECT_EQ(image.ImagePixelFormat(), PixelFormat::pf1bit);

    // The picture layer hands out the header's width.
    TBitmap bmp = ReadPcx(file, "ten.pcx");
    ASSERT_EQ(bmp.Width(), 10);
    ASSERT_EQ(bmp.Format(), PixelFormat::pf1bit);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(bmp.Pixel(x, 0), x % 2 == 0 ? clWhite : clBlack) << x;
        EXPECT_EQ(bmp.Pixel(x, 1), x >= 8 ? clWhite : clBlack) << x;
    }
}

TEST(PcxRead, WidthAndHeightComeFromTheLastHeaderRead)
{
    // Before any load the header values are 0 and no pixel format.
    TPCXImage image;
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.ImagePixelFormat(), std::nullopt);
    image.LoadFromStream(File8(3, 2, {195, 1, 195, 2}));
    // Assign replaces the pixels but not the header values; a negative width leaves the bitmap at
    // 7, and a height of 9 is applied.
    image.Assign(test::Gradient(7, 5));
    image.SetWidth(-4);
    EXPECT_EQ(image.Bitmap().Width(), 7);
    image.SetHeight(9);
    EXPECT_EQ(image.Bitmap().Height(), 9);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    // A failed load keeps the pixels.
    EXPECT_THROW(image.LoadFromStream(File8(4096, 1, {})), Error);
    EXPECT_EQ(image.Bitmap().Height(), 9);
}

TEST(PcxWrite, RunLengthEncoding)
{
    struct Case {
        const char* name;
        std::vector<Bytes> rows;
        Bytes encoded;
    };
    // The longest run the format codes is 63 (count byte 255), so 64 bytes need a second code.
    Bytes nines64(64, 9);
    Bytes nines63then10(63, 9);
    nines63then10.push_back(10);
    // Bytes from 192 up would read as counts, so they are always coded as a run of one (193),
    // while 191 is written bare. Runs never cross lines: two lines of 1, 1 become two codes of
    // 194.
    const Case cases[] = {
        {"64 equal bytes: a run of 63, then a single byte", {nines64}, {255, 9, 9}},
        {"63 equal bytes then another", {nines63then10}, {255, 9, 10}},
        {"a single byte 200 is coded", {{200}}, {193, 200}},
        {"a single byte 192 at the line end is coded", {{5, 192}}, {5, 193, 192}},
        {"a single byte 191 is bare", {{191}}, {191}},
        {"runs stop at the end of each line", {{1, 1}, {1, 1}}, {194, 1, 194, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing follows the last row: the palette block comes right after it.
        EXPECT_EQ(EncodedRowsOf(Bitmap8(int(c.rows[0].size()), c.rows)), c.encoded);
    }
}

TEST(PcxWrite, HeaderAndPaletteBlock)
{
    // The 47-pixel width is odd, which shows that BytesPerLine is written unrounded.
    TBitmap bmp = test::Gradient(47, 33, PixelFormat::pf8bit);
    MemorySink sink;
    WritePcx(bmp, sink);
    const Bytes& f = sink.bytes;
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 4), (Bytes{10, 5, 1, 8})); // manufacturer, version, encoding, bits
    EXPECT_EQ(Get16(&f[4]), 0);                                       // XMin
    EXPECT_EQ(Get16(&f[8]), 46);                                      // XMax
    EXPECT_EQ(Get16(&f[10]), 32);                                     // YMax
    EXPECT_EQ(Get16(&f[12]), 72);                                     // HDpi
    EXPECT_EQ(f[65], 1);                                              // NPlanes
    EXPECT_EQ(Get16(&f[66]), 47);                                     // BytesPerLine, not rounded to even
    EXPECT_EQ(Get16(&f[68]), 1);                                      // PaletteInfo
    // The palette block is the last 769 bytes, its triples in red, green, blue order.
    const uint8_t* pal = &f[f.size() - 769];
    ASSERT_EQ(pal[0], 12);
    for (int i = 0; i < 256; ++i) {
        const RGBQuad& q = bmp.Palette()[size_t(i)];
        ASSERT_EQ(Bytes(pal + 1 + 3 * i, pal + 4 + 3 * i), (Bytes{q.red, q.green, q.blue})) << i;
    }
}

TEST(PcxWrite, RoundTripsEveryLayout)
{
    // Widths 47 and 45 leave 1 and 3 padding bits at the end of each 1-bit line, and the palettes
    // cover plain, swapped and coloured pairs.
    const struct {
        const char* name;
        TBitmap bmp;
    } cases[] = {
        {"24-bit red F on blue", test::RedFOnBlue()},
        {"24-bit 47 x 33", test::Gradient(47, 33)},
        {"8-bit 47 x 33", test::Gradient(47, 33, PixelFormat::pf8bit)},
        {"1-bit 47 x 33", test::Gradient(47, 33, PixelFormat::pf1bit)},
        {"1-bit white, black", WithPalette(test::Gradient(45, 33, PixelFormat::pf1bit), {kWhite, kBlack})},
        {"1-bit blue, green", WithPalette(test::Gradient(45, 33, PixelFormat::pf1bit), {kBlue, kGreen})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySink sink;
        WritePcx(c.bmp, sink);
        TBitmap read = ReadPcx(sink.bytes, "round trip");
        TBitmap want = c.bmp;
        // Both sides are widened to 24 bits, so colours are compared and not palette indexes.
        want.SetPixelFormat(PixelFormat::pf24bit);
        read.SetPixelFormat(PixelFormat::pf24bit);
        EXPECT_TRUE(read.SameImage(want)) << "the same colours";
    }
}

// 1-bit files carry their two colours in the header's map too; white then
// black is stored as black then white with the bits inverted.
TEST(PcxWrite, OneBitColoursInTheHeaderMap)
{
    struct Case {
        const char* name;
        RGBQuad first, second;
        bool inverted;
    };
    for (const Case& c : {Case{"black, white", kBlack, kWhite, false}, Case{"white, black", kWhite, kBlack, true},
                          Case{"blue, green", kBlue, kGreen, false}}) {
        SCOPED_TRACE(c.name);
        // Ten pixels give two bytes a line; bits are set at (0, 0) and (9, 1).
        TBitmap bmp(10, 2, PixelFormat::pf1bit);
        bmp.SetPalette({c.first, c.second});
        bmp.SetRawPixel(0, 0, 1);
        bmp.SetRawPixel(9, 1, 1);
        MemorySink sink;
        WritePcx(bmp, sink);
        const Bytes& f = sink.bytes;
        // For white then black the writer stores the entries swapped, so the expected map swaps
        // them too.
        const RGBQuad a = c.inverted ? c.second : c.first, b = c.inverted ? c.first : c.second;
        const Bytes map{a.red, a.green, a.blue, b.red, b.green, b.blue};
        // The first two of the header's colour slots hold the pair, and the 42 bytes after them up
        // to byte 64 stay zero.
        EXPECT_EQ(Bytes(f.begin() + 16, f.begin() + 22), map) << "header map";
        EXPECT_EQ(Bytes(f.begin() + 22, f.begin() + 64), Bytes(42, 0));
        EXPECT_EQ(Bytes(f.end() - 768, f.end() - 762), map) << "palette block";
        // Rows 0x80 0x00 and 0x00 0x40; inverted 0x7F 0xC0 and 0xFF 0x80 (bits past the width stay 0).
        const Bytes rows = c.inverted ? Bytes{0x7F, 0xC1, 0xC0, 0xC1, 0xFF, 0x80} : Bytes{0x80, 0x00, 0x00, 0x40};
        EXPECT_EQ(Bytes(f.begin() + 128, f.end() - 769), rows);
    }
}

TEST(PcxWrite, OtherFormatsBecomeTwentyFourBitPlanes)
{
    // A 9 x 4 gradient widened to 32 bits has no PCX layout of its own.
    TBitmap source = test::Gradient(9, 4);
    TBitmap wide = source;
    wide.SetPixelFormat(PixelFormat::pf32bit);

    TPCXImage image;
    image.Assign(wide);
    MemorySink sink;
    image.SaveToStream(sink);
    // It is written as 8 bits in 3 planes, and the image's own bitmap becomes 24-bit without a
    // palette.
    EXPECT_EQ(sink.bytes[3], 8);  // BitsPerPixel
    EXPECT_EQ(sink.bytes[65], 3); // NPlanes
    EXPECT_EQ(image.Bitmap().Format(), PixelFormat::pf24bit);
    EXPECT_FALSE(image.File().HasPalette);
    EXPECT_TRUE(ReadPcx(sink.bytes, "32-bit").SameImage(source));

    // The picture layer's writer leaves its (const) bitmap alone.
    MemorySink direct;
    // The picture-layer writer must give the same bytes without changing its source.
    WritePcx(wide, direct);
    EXPECT_EQ(direct.bytes, sink.bytes);

    TBitmap sixteen = source;
    // 16-bit sources take the same three-plane path.
    sixteen.SetPixelFormat(PixelFormat::pf16bit);
    MemorySink fromSixteen;
    WritePcx(sixteen, fromSixteen);
    EXPECT_EQ(fromSixteen.bytes[65], 3);
}

TEST(PcxWrite, WideImagesFitTheirLineBuffers)
{
    // Beyond the reader's limit, but other programs read them.
    TBitmap bmp = test::Gradient(5000, 2);
    MemorySink sink;
    WritePcx(bmp, sink);
    EXPECT_EQ(Get16(&sink.bytes[8]), 4999);
    EXPECT_THROW(ReadPcx(sink.bytes, "wide"), Error);
}

TEST(PcxWrite, EmptyBitmapIsRefusedBeforeTheFileIsCreated)
{
    // Nothing may be created on disk, and an empty image gives empty clipboard data.
    test::TempDir dir;
    TPCXImage image;
    try {
        image.SaveToFile(dir / "empty.pcx");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "The bitmap is empty");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(image.SaveToClipboardFormat().empty());
}

TEST(PcxImage, SaveToFileAndLoadFromFile)
{
    // An 8-bit source must come back as 8-bit with the same pixels, and a missing file raises
    // Error.
    test::TempDir dir;
    TPCXImage image;
    image.Assign(test::Gradient(47, 33, PixelFormat::pf8bit));
    image.SaveToFile(dir / "g.pcx");
    TPCXImage loaded;
    loaded.LoadFromFile(dir / "g.pcx");
    EXPECT_EQ(loaded.Width(), 47);
    EXPECT_EQ(loaded.ImagePixelFormat(), PixelFormat::pf8bit);
    EXPECT_TRUE(loaded.Bitmap().SameImage(image.Bitmap()));
    EXPECT_THROW(loaded.LoadFromFile(dir / "missing.pcx"), Error);
}

TEST(PcxImage, AssignAndAssignTo)
{
    // Another image object is refused as a source and as a target, each with its own message.
    TPCXImage image, other;
    TBitmap f = test::RedFOnBlue();
    image.Assign(f);
    TBitmap copy;
    image.AssignTo(copy);
    EXPECT_TRUE(copy.SameImage(f));
    try {
        image.Assign(other);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Can only Assign a TBitmap or a TPicture");
    }
    try {
        image.AssignTo(other);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Can only AssignTo a TBitmap");
    }
}

TEST(PcxImage, ClipboardForms)
{
    TBitmap f = test::RedFOnBlue();
    // The clipboard encoding has to round-trip through the free functions and through the image
    // object, byte for byte.
    std::vector<uint8_t> bytes = EncodePcxForClipboard(f);
    EXPECT_TRUE(DecodePcxFromClipboard(bytes).SameImage(f));

    TPCXImage image;
    image.LoadFromClipboardFormat(kPcxMimeType, bytes);
    EXPECT_TRUE(image.Bitmap().SameImage(f));
    EXPECT_EQ(image.SaveToClipboardFormat(), bytes);
    // Empty data and a foreign MIME type both give the same message.
    for (auto [format, data] : {std::pair{kPcxMimeType, Bytes{}}, std::pair{std::string_view("text/plain"), bytes}}) {
        try {
            image.LoadFromClipboardFormat(format, data);
            FAIL() << format;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Loading from clipboard failed");
        }
    }
}

TEST(PcxPicture, RegisteredAndRoundTripsByExtension)
{
    // The format is looked up by its extension, and saving and loading with an upper-case
    // extension must still work.
    const PictureFormat* format = FindPictureFormat("pcx");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->description, "PCX V3.0+ image");
    test::TempDir dir;
    TBitmap bmp = test::Gradient(47, 33);
    SavePicture(bmp, dir / "g.PCX");
    EXPECT_TRUE(LoadPicture(dir / "g.PCX").SameImage(bmp));
}

TEST(PcxPicture, MalformedFilesAreRefusedWithTheirName)
{
    // Every .pcx file in the malformed directory must be refused with its path in the message;
    // needing at least 10 makes an empty or moved directory fail.
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test::DataPath("malformed"))) {
        if (entry.path().extension() != ".pcx")
            continue;
        ++seen;
        const std::string path = entry.path().string();
        try {
            LoadPicture(path);
            ADD_FAILURE() << path << " was accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_GE(seen, 10);
}

TEST(PcxPicture, DataThatCannotFillTheImageIsRefused)
{
    struct Case {
        const char* file;
        const char* reason;
    };
    // Each reason is a substring of the message; the image class's loader has to refuse the same
    // files.
    const Case cases[] = {
        {"huge-24bit-tiny-data.pcx", "(20 bytes) cannot fill a 4095 x 65535 image"},
        {"no-data-24bit.pcx", "(0 bytes) cannot fill a 16 x 16 image"},
        {"bytes-per-line-65535.pcx", "of 65535 bytes per line"},
        {"rows-cut-8bit.pcx", "ends in row 5 of 16"},
    };
    for (const Case& c : cases) {
        const std::string path = test::DataPath(std::string("malformed/") + c.file);
        try {
            LoadPicture(path);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        TPCXImage image;
        EXPECT_THROW(image.LoadFromFile(path), Error) << c.file;
    }
    MemorySink sink;
    WritePcx(test::Gradient(47, 33), sink);
    // Half of a valid file ends inside its rows.
    Bytes cut(sink.bytes.begin(), sink.bytes.begin() + sink.bytes.size() / 2);
    EXPECT_THROW(ReadPcx(cut, "cut.pcx"), Error);
}

// Files written by other programs, checked in beside the pictures they hold.
TEST(PcxInterop, ReadsFilesOfOtherPrograms)
{
    // Each file is compared with a PPM of the same picture; the ImageMagick 8-bit file has its own
    // reference.
    const struct {
        const char* pcx;
        const char* ppm;
    } cases[] = {
        {"netpbm-24bit.pcx", "ref24.ppm"},
        {"netpbm-8bit.pcx", "ref8.ppm"},
        {"magick-24bit.pcx", "ref24.ppm"},
        {"magick-8bit.pcx", "magick-8bit.ppm"}, // ImageMagick moved a few colours when writing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pcx);
        // Read pixels are widened to 24 bits before comparing, since the 8-bit files load indexed.
        TBitmap got = LoadPicture(test::DataPath(std::string("pcx/") + c.pcx));
        TBitmap want = LoadPicture(test::DataPath(std::string("pcx/") + c.ppm));
        got.SetPixelFormat(PixelFormat::pf24bit);
        EXPECT_TRUE(got.SameImage(want));
    }
    // netpbm's 1-bit files carry no palette block at the end, which this
    // format's readers require.
    EXPECT_THROW(LoadPicture(test::DataPath("pcx/netpbm-1bit.pcx")), Error);
}

TEST(PcxInterop, OtherProgramsReadOurFiles)
{
    // Either converter is enough, and the test is skipped only when neither is installed.
    const bool netpbm = test::HaveProgram("pcxtoppm");
    const bool magick = test::HaveProgram("convert");
    if (!netpbm && !magick)
        GTEST_SKIP() << "neither netpbm nor ImageMagick is installed";
    test::TempDir dir;
    const struct {
        const char* name;
        TBitmap bmp;
        // ImageMagick 6 shows a set bit of a 1-bit file as black whatever the
        // maps say; PIL shows 0 as black and 1 as white.
        bool magickToo, pilToo;
    } cases[] = {
        {"24bit", test::Gradient(47, 33), true, true},
        {"8bit", test::Gradient(47, 33, PixelFormat::pf8bit), true, true},
        {"1bit", test::Gradient(47, 33, PixelFormat::pf1bit), false, true},
        {"1bit-white-black", WithPalette(test::Gradient(45, 33, PixelFormat::pf1bit), {kWhite, kBlack}), false, true},
        {"1bit-blue-green", WithPalette(test::Gradient(45, 33, PixelFormat::pf1bit), {kBlue, kGreen}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pcx = dir / (std::string(c.name) + ".pcx");
        // Saving by extension picks the PCX writer; each tool's PPM output is then compared with
        // the source widened to 24 bits.
        SavePicture(c.bmp, pcx);
        TBitmap want = c.bmp;
        want.SetPixelFormat(PixelFormat::pf24bit);
        if (netpbm) {
            const std::string ppm = dir / (std::string(c.name) + "-netpbm.ppm");
            // Paths are single-quoted for the shell, and the converter must exit with 0.
            ASSERT_EQ(test::RunShell("pcxtoppm '" + pcx + "' > '" + ppm + "' 2>/dev/null"), 0);
            EXPECT_TRUE(LoadPicture(ppm).SameImage(want)) << "netpbm";
        }
        if (magick && c.magickToo) {
            const std::string ppm = dir / (std::string(c.name) + "-magick.ppm");
            ASSERT_EQ(test::RunShell("convert '" + pcx + "' -depth 8 -type TrueColor '" + ppm + "'"), 0);
            EXPECT_TRUE(LoadPicture(ppm).SameImage(want)) << "ImageMagick";
        }
        // PIL is tried only if python3 can import it, and only for the cases it shows correctly.
        if (c.pilToo && test::RunShell("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0) {
            const std::string ppm = dir / (std::string(c.name) + "-pil.ppm");
            ASSERT_EQ(test::RunShell("/usr/bin/python3 -c 'import sys; from PIL import Image; "
                                     "Image.open(sys.argv[1]).convert(\"RGB\").save(sys.argv[2])' '" +
                                     pcx + "' '" + ppm + "'"),
                      0);
            EXPECT_TRUE(LoadPicture(ppm).SameImage(want)) << "PIL";
        }
    }
}

TEST(PcxInterop, CommandLineConvertsBothWays)
{
    test::TempDir dir;
    TBitmap bmp = test::Gradient(47, 33);
    SavePicture(bmp, dir / "in.bmp");
    // The program must convert both ways without loss, and exit with status 1 when the source is a
    // malformed PCX file.
    const std::string bin = test::OrvandelBinary();
    ASSERT_EQ(test::RunShell("'" + bin + "' convert '" + (dir / "in.bmp") + "' '" + (dir / "mid.pcx") + "'"), 0);
    ASSERT_EQ(test::RunShell("'" + bin + "' convert '" + (dir / "mid.pcx") + "' '" + (dir / "out.bmp") + "'"), 0);
    EXPECT_TRUE(LoadPicture(dir / "out.bmp").SameImage(bmp));
    EXPECT_EQ(test::RunShell("'" + bin + "' convert '" + test::DataPath("malformed/version-3.pcx") + "' '" +
                             (dir / "x.bmp") + "' 2>/dev/null"),
              1);
}

} // namespace
} // namespace orv
