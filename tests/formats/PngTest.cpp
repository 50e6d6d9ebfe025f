// SPDX-License-Identifier: MIT
#include "formats/Png.h"

#include "base/Error.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// An odd-sized picture with every palette entry in use, so stride, bit
// packing and red/blue order all show.
TBitmap Sample(PixelFormat format)
{
    TBitmap bmp = test::Gradient(47, 33, PixelFormat::pf24bit);
    bmp.SetPixelFormat(format);
    return bmp;
}

struct Case {
    const char* name;
    PixelFormat format;
    const char* ihdr; // bit depth and colour type as stored (3 palette, 2 RGB)
};

TEST(Png, EveryPixelFormatRoundTripsThroughOursAndImageMagick)
{
    const Case cases[] = {
        {"1 bit as a two-colour palette", PixelFormat::pf1bit, "1,3"},
        {"4 bits as a 16-colour palette", PixelFormat::pf4bit, "4,3"},
        {"8 bits as a 256-colour palette", PixelFormat::pf8bit, "8,3"},
        {"16 bits widened to RGB", PixelFormat::pf16bit, "8,2"},
        {"24 bits as RGB", PixelFormat::pf24bit, "8,2"},
        {"32 bits as RGB without alpha", PixelFormat::pf32bit, "8,2"},
    };
    test::TempDir dir;
    const bool haveMagick = test::HaveProgram("convert");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap source = Sample(c.format);
        for (int level : {0, kDefaultPngLevel, 9}) {
            MemorySink sink;
            WritePng(source, sink, level);
            TBitmap back = ReadPng(sink.bytes, "memory");
            EXPECT_EQ(back.Format(), PixelFormat::pf24bit);
            EXPECT_EQ(test::MaxChannelDiff(back, source), 0) << "level " << level;
        }
        if (!haveMagick)
            continue;
        const std::string png = dir / "x.png", ppm = dir / "x.ppm";
        SavePicture(source, png);
        ASSERT_EQ(test::RunShell("identify -format '%[png:IHDR.bit-depth-orig],%[png:IHDR.color-type-orig]' " +
                                 png + " > " + (dir / "ihdr")), 0);
        std::vector<uint8_t> ihdr = ReadWholeFile(dir / "ihdr");
        EXPECT_EQ(std::string(ihdr.begin(), ihdr.end()), c.ihdr);
        ASSERT_EQ(test::RunShell("convert " + png + " " + ppm), 0);
        EXPECT_EQ(test::MaxChannelDiff(test::ReadPpm(ppm), source), 0);
    }
}

TEST(Png, ATallPictureIsPackedInPiecesThatJoinIntoOneStream)
{
    // Half a megabyte of filtered rows makes a piece: four pieces here, packed
    // on several threads. libpng checks the joined stream's Adler-32 and CRCs.
    TBitmap source = test::Gradient(300, 2000, PixelFormat::pf32bit);
    for (int y = 0; y < source.Height(); y += 7)
        source.SetPixel((y * 13) % 300, y, RGB(uint8_t(y), 255, uint8_t(y / 8)));
    for (int level : {0, 1, kDefaultPngLevel, 9}) {
        MemorySink sink;
        WritePng(source, sink, level);
        EXPECT_EQ(test::MaxChannelDiff(ReadPng(sink.bytes, "memory"), source), 0) << "level " << level;
    }
}

TEST(Png, AlphaIsLaidOnWhiteAndTheFourthByteIsNotAlpha)
{
    // Pixel 0 fully transparent red, pixel 1 blue at half opacity.
    TBitmap bmp = LoadPicture(test::DataPath("pictures/half-transparent.png"));
    EXPECT_EQ(bmp.Pixel(0, 0), clWhite);
    EXPECT_EQ(bmp.Pixel(1, 0), RGB(127, 127, 255));

    TBitmap x(3, 1, PixelFormat::pf32bit);
    x.SetPixel(0, 0, clRed);
    x.Scanline(0)[3] = 0; // a zero fourth byte must not make the pixel vanish
    MemorySink sink;
    WritePng(x, sink);
    EXPECT_EQ(ReadPng(sink.bytes, "memory").Pixel(0, 0), clRed);
}

TEST(Png, DamagedDataIsRefusedWithTheName)
{
    MemorySink sink;
    WritePng(test::RedFOnBlue(), sink);
    std::vector<uint8_t> good = sink.bytes;
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> badCrc = good;
    badCrc[30] ^= 0xFF; // inside IHDR
    std::vector<uint8_t> huge = good;
    huge[16] = 0x7F; // width 2^31 - 1 ...
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}}, {"not a PNG", {'B', 'M', 0, 0}}, {"truncated", truncated},
        {"damaged header", badCrc}, {"absurd size", huge},
    };
    for (const auto& [what, data] : cases) {
        SCOPED_TRACE(what);
        try {
            ReadPng(data, "shot.png");
            FAIL();
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("\"shot.png\""), std::string::npos) << e.what();
        }
    }
}

TEST(Png, AFailingSinkStopsTheWriteWithItsOwnError)
{
    struct FullDisk final : ByteSink {
        void Write(const void*, size_t) override { throw Error("No space left on device"); }
        uint64_t Position() const override { return 0; }
        void WriteAt(uint64_t, const void*, size_t) override {}
    } sink;
    try {
        WritePng(Sample(PixelFormat::pf24bit), sink);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "No space left on device");
    }

    // The same once the pieces are being packed on other threads.
    struct FillsUp final : ByteSink {
        void Write(const void*, size_t size) override
        {
            if ((written += size) > 1000)
                throw Error("No space left on device");
        }
        uint64_t Position() const override { return written; }
        void WriteAt(uint64_t, const void*, size_t) override {}
        uint64_t written = 0;
    } fillsUp;
    try {
        WritePng(test::Gradient(1000, 1000), fillsUp);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "No space left on device");
    }
}

TEST(PictureStreams, SniffingTellsTheBuiltInFormats)
{
    test::TempDir dir;
    for (const char* ext : {"bmp", "jpg", "png", "pcx"}) {
        const std::string path = dir / (std::string("f.") + ext);
        SavePicture(test::Gradient(20, 10), path);
        EXPECT_EQ(SniffPictureFormat(ReadWholeFile(path)), ext);
    }
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_EQ(SniffPictureFormat(gif), "");
    EXPECT_EQ(TargetPictureFormat("-")->extension, "png");
    EXPECT_EQ(TargetPictureFormat("-", "jpg")->extension, "jpg");
    EXPECT_EQ(TargetPictureFormat("out.gif"), nullptr);
}

} // namespace
} // namespace orv
