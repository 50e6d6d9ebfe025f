// SPDX-License-Identifier: MIT
#include "formats/Png.h"

#include "base/Error.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>

namespace orv {
namespace {

// An odd-sized picture with every palette entry in use, so stride, bit
// packing and red/blue order all show.
TBitmap Sample(PixelFormat format)
{
    // 47 pixels at 24 bits make a 141-byte row, so stride padding is in play before the bitmap is
    // turned into the format under test.
    TBitmap bmp = test::Gradient(47, 33, PixelFormat::pf24bit);
    bmp.SetPixelFormat(format);
    return bmp;
}


// PNGs made here, independently of our writer: 8 or 16-bit grey, RGB or RGBA
// samples, plain or Adam7-interlaced, with extra chunks before the image data.
using Bytes = std::vector<uint8_t>;
using SampleFn = std::function<uint16_t(int x, int y, int channel)>;

// Writes the big-endian length, the type, the data and a CRC-32 over type and data; a declared
// length other than UINT32_MAX goes in the length field in place of the real size, while the CRC
// still covers only the bytes given.
void PutChunk(Bytes& out, const std::string& type, const Bytes& data, uint32_t declared = UINT32_MAX)
{
    const uint32_t n = declared != UINT32_MAX ? declared : uint32_t(data.size());
    out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    Bytes body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    const uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
}

Bytes Header(int width, int height, int depth, int colorType, bool interlaced)
{
    // The eight-byte PNG signature.
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 13 bytes of IHDR: big-endian width and height, bit depth, colour type, compression and
    // filter method 0, and the interlace flag.
    Bytes ihdr = {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
                  uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height),
                  uint8_t(depth), uint8_t(colorType), 0, 0, uint8_t(interlaced)};
    PutChunk(out, "IHDR", ihdr);
    return out;
}

// The unfiltered scanlines, pass by pass when interlaced.
Bytes RawRows(int width, int height, int depth, int channels, bool interlaced, const SampleFn& sample)
{
    // Adam7 start column and row and the column and row steps for each of the seven passes.
    static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    Bytes raw;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const int sx = interlaced ? x0[pass] : 0, sy = interlaced ? y0[pass] : 0;
        const int stepX = interlaced ? dx[pass] : 1, stepY = interlaced ? dy[pass] : 1;
        // A pass whose first column is past the width holds no pixels and gets no rows at all, not
        // even filter bytes; width 1 skips the passes starting at columns 4, 2 and 1.
        if (sx >= width)
            continue;
        for (int y = sy; y < height; y += stepY) {
            // Filter type 0 (none) leads each scanline, so the rows are the samples as they are.
            raw.push_back(0);
            for (int x = sx; x < width; x += stepX)
                for (int c = 0; c < channels; ++c) {
                    const uint16_t v = sample(x, y, c);
                    // 16-bit samples are written high byte first; 8-bit ones keep only the low
                    // byte of the value.
                    if (depth == 16)
                        raw.push_back(uint8_t(v >> 8));
                    raw.push_back(uint8_t(v));
                }
        }
    }
    return raw;
}

Bytes MakePng(int width, int height, int depth, int colorType, bool interlaced, const SampleFn& sample,
              const std::vector<std::pair<std::string, Bytes>>& chunks = {})
{
    // Channels per colour type: 0 grey is 1, 2 RGB is 3, 4 grey and alpha is 2, and any other type
    // is taken as 4 for RGBA.
    const int channels = colorType == 0 ? 1 : colorType == 2 ? 3 : colorType == 4 ? 2 : 4;
    Bytes out = Header(width, height, depth, colorType, interlaced);
    // Extra chunks go between IHDR and IDAT.
    for (const auto& [type, data] : chunks)
        PutChunk(out, type, data);
    Bytes raw = RawRows(width, height, depth, channels, interlaced, sample);
    // compressBound gives room for the worst case; compress2 then shrinks size to the zlib stream
    // it wrote, which goes into a single IDAT.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 6), Z_OK);
    packed.resize(size);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

// Maps 0..65535 onto 0..255 with rounding: 65535 gives 255, and 32768 gives (8355840 + 32767) /
// 65535 = 128.
uint8_t Scaled(uint16_t v) { return uint8_t((uint32_t(v) * 255 + 32767) / 65535); }

struct Case {
    const char* name;
    PixelFormat format;
    // Compared with the text identify prints, such as "8,2".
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
    // Without ImageMagick's convert only the check through our own writer and reader runs.
    const bool haveMagick = test::HaveProgram("convert");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap source = Sample(c.format);
        // Level 0 stores the data uncompressed and 9 compresses hardest; each must read back
        // exactly.
        for (int level : {0, kDefaultPngLevel, 9}) {
            MemorySink sink;
            WritePng(source, sink, level);
            TBitmap back = ReadPng(sink.bytes, "memory");
            // Reading gives 24 bits whatever the stored depth and palette were.
            EXPECT_EQ(back.Format(), PixelFormat::pf24bit);
            EXPECT_EQ(test::MaxChannelDiff(back, source), 0) << "level " << level;
        }
        if (!haveMagick)
            continue;
        const std::string png = dir / "x.png", ppm = dir / "x.ppm";
        SavePicture(source, png);
        // identify prints the stored bit depth and colour type, which must match the case, so a
        // 16-bit source is saved as 8-bit RGB.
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
    // A pixel marked every seventh row at a column that moves by 13 keeps the rows from filtering
    // and packing alike.
    for (int y = 0; y < source.Height(); y += 7)
        source.SetPixel((y * 13) % 300, y, RGB(uint8_t(y), 255, uint8_t(y / 8)));
    // Noise packs larger than it is: a piece of it must still fit its room.
    TBitmap noise(300, 2000, PixelFormat::pf32bit);
    std::mt19937 random(3);
    // 4 * width bytes fill a 32-bit row completely, fourth byte included.
    for (int y = 0; y < noise.Height(); ++y)
        for (int x = 0; x < 4 * noise.Width(); ++x)
            noise.Scanline(y)[x] = uint8_t(random());
    for (const TBitmap* picture : {&source, &noise})
        for (int level : {0, 1, kDefaultPngLevel, 9}) {
            MemorySink sink;
            WritePng(*picture, sink, level);
            EXPECT_EQ(test::MaxChannelDiff(ReadPng(sink.bytes, "memory"), *picture), 0) << "level " << level;
        }
}

TEST(Png, AlphaIsLaidOnWhiteAndTheFourthByteIsNotAlpha)
{
    // Pixel 0 fully transparent red, pixel 1 blue at half opacity.
    TBitmap bmp = LoadPicture(test::DataPath("pictures/half-transparent.png"));
    // The transparent pixel comes out pure white, and half-opaque blue on white gives 127, 127,
    // 255.
    EXPECT_EQ(bmp.Pixel(0, 0), clWhite);
    EXPECT_EQ(bmp.Pixel(1, 0), RGB(127, 127, 255));

    // A 32-bit bitmap whose fourth byte is zero must still be written as a visible red pixel.
    TBitmap x(3, 1, PixelFormat::pf32bit);
    x.SetPixel(0, 0, clRed);
    x.Scanline(0)[3] = 0; // a zero fourth byte must not make the pixel vanish
    MemorySink sink;
    WritePng(x, sink);
    EXPECT_EQ(ReadPng(sink.bytes, "memory").Pixel(0, 0), clRed);
}

// 16-bit samples are sRGB like any others: scaled to 8 bits, not brightened
// as linear light; interlaced files give the same rows as plain ones.
TEST(Png, SixteenBitSamplesAreScaledInEveryPass)
{
    // The products are cut to 16 bits, giving values spread over the range: x 1, y 0 and channel 0
    // give 1009 * 37 = 37333.
    const SampleFn sample = [](int x, int y, int c) { return uint16_t((x * 1009 + y * 2003 + c * 7919) * 37); };
    struct Case16 {
        const char* name;
        int colorType;
        bool interlaced;
    };
    for (const Case16& c : {Case16{"RGB", 2, false}, Case16{"RGB, interlaced", 2, true},
                            Case16{"grey, interlaced", 0, true}, Case16{"RGBA opaque, interlaced", 6, true}}) {
        SCOPED_TRACE(c.name);
        // Alpha is fixed at 65535 so the pixels are opaque and laying them on white leaves their
        // colour as it is.
        const SampleFn s = c.colorType == 6 ? SampleFn([&](int x, int y, int ch) { return ch == 3 ? uint16_t(65535) : sample(x, y, ch); })
                                          : sample;
        // 37 by 29 leaves every interlace pass with partial rows and columns.
        TBitmap bmp = ReadPng(MakePng(37, 29, 16, c.colorType, c.interlaced, s), "sixteen.png");
        ASSERT_EQ(bmp.Width(), 37);
        ASSERT_EQ(bmp.Height(), 29);
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 37; ++x) {
                const TColor p = bmp.Pixel(x, y);
                // Grey has one channel, which is read for all three expected values.
                const int want[3] = {Scaled(s(x, y, 0)), Scaled(s(x, y, c.colorType == 0 ? 0 : 1)),
                                     Scaled(s(x, y, c.colorType == 0 ? 0 : 2))};
                // One step of difference is allowed for rounding.
                ASSERT_LE(std::abs(GetRValue(p) - want[0]), 1) << x << "," << y;
                ASSERT_LE(std::abs(GetGValue(p) - want[1]), 1) << x << "," << y;
                ASSERT_LE(std::abs(GetBValue(p) - want[2]), 1) << x << "," << y;
            }
    }
}

// gAMA is applied (to sRGB); an sRGB chunk or no colour chunk leaves the samples.
TEST(Png, GammaIsAppliedOnlyWhenTheFileGivesIt)
{
    const SampleFn grey = [](int, int, int) { return uint16_t(64); };
    // gAMA holds gamma times 100000 in four big-endian bytes; 0x000186A0 is 100000, a gamma of
    // 1.0.
    const Bytes linear = {0, 1, 0x86, 0xA0}; // gAMA 1.0, 100000
    // With no colour chunk the sample 64 comes out as 64.
    EXPECT_EQ(GetRValue(ReadPng(MakePng(2, 2, 8, 2, false, grey), "plain.png").Pixel(1, 1)), 64);
    // gAMA 0xB18F is 45455, about 1/2.2; with an sRGB chunk present the sample stays 64.
    EXPECT_EQ(GetRValue(ReadPng(MakePng(2, 2, 8, 2, false, grey, {{"sRGB", {0}}, {"gAMA", {0, 0, 0xB1, 0x8F}}}),
                                "srgb.png").Pixel(1, 1)),
              64);
    // Linear 64 of 255 is about 137 in sRGB.
    const int corrected = GetRValue(ReadPng(MakePng(2, 2, 8, 2, false, grey, {{"gAMA", linear}}), "g.png").Pixel(1, 1));
    EXPECT_NEAR(corrected, 137, 3);
    // 64 * 257 = 16448 is 64 at 16 bits, here interlaced, and must correct to the same value.
    const int corrected16 =
        GetRValue(ReadPng(MakePng(2, 2, 16, 2, true, [](int, int, int) { return uint16_t(64 * 257); }, {{"gAMA", linear}}),
                          "g16.png").Pixel(1, 1));
    EXPECT_NEAR(corrected16, 137, 3);
}

// A text chunk that declares more than the file holds is refused from its
// length, before anything is allocated for it.
TEST(Png, ChunkLongerThanTheFileIsRefusedFromItsLength)
{
    for (const char* type : {"tEXt", "zTXt", "iTXt"}) {
        SCOPED_TRACE(type);
        Bytes file = Header(1, 1, 8, 2, false);
        // The length field claims 0x10000000 = 268435456 bytes while only 100 bytes of text
        // follow.
        PutChunk(file, type, Bytes(100, 'a'), 0x10000000);
        const std::string message = test::ErrorText([&] { ReadPng(file, "bomb.png"); });
        EXPECT_NE(message.find(std::string("the ") + type + " chunk declares 268435456 bytes, but only 100 remain"),
                  std::string::npos)
            << message;
    }
    // Text within the file is skipped unread: not even its compressed form is inflated.
    Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    // A zlib header followed by a byte that is not valid deflate data.
    const Bytes packed = {0x78, 0x9C, 0xFF}; // damaged deflate data
    text.insert(text.end(), packed.begin(), packed.end());
    // The picture still reads as grey 9, so the text was skipped and never inflated.
    EXPECT_EQ(ReadPng(MakePng(1, 1, 8, 2, false, [](int, int, int) { return uint16_t(9); }, {{"zTXt", text}}), "t.png")
                  .Pixel(0, 0),
              RGB(9, 9, 9));
}

// Image data that inflates past the rows the picture needs (per pass when
// interlaced) is refused at the first extra byte; a gibibyte of zeros
// follows the one real pixel here.
TEST(Png, ImageDataLongerThanThePictureIsRefused)
{
    // Zeros are fed one mebibyte block at a time.
    constexpr size_t kBlock = 1 << 20;
    const Bytes zeros(kBlock, 0);
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        // One deflate stream is built piece by piece, so the file holds far less than the bytes it
        // inflates to.
        z_stream z{};
        ASSERT_EQ(deflateInit(&z, 9), Z_OK);
        auto pack = [&](const Bytes& in, int flush) {
            // deflateBound plus a margin for the flush marker, so one call can finish each block.
            Bytes out(deflateBound(&z, uLong(in.size())) + 64);
            z.next_in = const_cast<Bytef*>(in.data());
            z.avail_in = uInt(in.size());
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            EXPECT_NE(deflate(&z, flush), Z_STREAM_ERROR);
            out.resize(out.size() - z.avail_out);
            return out;
        };
        const Bytes pixel = {0, 200, 100, 50}; // filter byte and one RGB pixel
        // The pixel row first, then zeros flushed to a byte boundary so the compressed block can
        // be copied again.
        Bytes stream = pack(pixel, Z_NO_FLUSH);
        Bytes first = pack(zeros, Z_SYNC_FLUSH);
        stream.insert(stream.end(), first.begin(), first.end());
        // Every later megabyte of zeros compresses alike: it only looks back at zeros.
        const Bytes more = pack(zeros, Z_SYNC_FLUSH);
        for (int i = 0; i < 1022; ++i)
            stream.insert(stream.end(), more.begin(), more.end());
        // Z_FINISH closes the stream and appends a trailer whose Adler-32 covers only the data the
        // deflater actually consumed.
        Bytes end = pack({}, Z_FINISH);
        deflateEnd(&z);
        // adler32_combine adds the checksum of each zero block without running over its bytes.
        uLong adler = adler32(1, pixel.data(), uInt(pixel.size()));
        const uLong zerosAdler = adler32(1, zeros.data(), uInt(kBlock));
        for (int i = 0; i < 1024; ++i)
            adler = adler32_combine(adler, zerosAdler, z_off_t(kBlock));
        // The last 4 bytes of the trailer are swapped for the combined checksum of all the
        // inflated data.
        end.resize(end.size() - 4);
        end.insert(end.end(), {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)});
        stream.insert(stream.end(), end.begin(), end.end());

        // A 1 by 1 RGB picture needs 4 bytes of rows, filter byte and pixel, plain or interlaced,
        // so the first zero after them is already extra.
        Bytes file = Header(1, 1, 8, 2, interlaced);
        PutChunk(file, "IDAT", stream);
        PutChunk(file, "IEND", {});
        const std::string message = test::ErrorText([&] { ReadPng(file, "inflate-bomb.png"); });
        EXPECT_NE(message.find("longer than the picture needs"), std::string::npos) << message;
    }
}

TEST(Png, DamagedDataIsRefusedWithTheName)
{
    MemorySink sink;
    WritePng(test::RedFOnBlue(), sink);
    std::vector<uint8_t> good = sink.bytes;
    // Only the first half of a valid file.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> badCrc = good;
    // IHDR's data runs from byte 16 to 28 after the 8-byte signature, 4-byte length and 4-byte
    // type, so byte 30 lies in its CRC, which no longer matches.
    badCrc[30] ^= 0xFF; // inside IHDR
    std::vector<uint8_t> huge = good;
    // Byte 16 is the top byte of the big-endian width, so 0x7F there makes the width at least
    // 0x7F000000.
    huge[16] = 0x7F; // width 2^31 - 1 ...
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}}, {"not a PNG", {'B', 'M', 0, 0}}, {"truncated", truncated},
        {"damaged header", badCrc}, {"absurd size", huge},
    };
    // Each case must throw Error with the given name in double quotes in its message.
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
        // Every write throws at once, so the first byte of the signature fails.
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
            // Writes succeed until more than 1000 bytes in total have been counted, then every
            // later one throws.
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
        // Sniffing goes by the bytes alone, so each saved file must be recognised by its content.
        EXPECT_EQ(SniffPictureFormat(ReadWholeFile(path)), ext);
    }
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a'};
    // A GIF header is not a built-in format and gives an empty name.
    EXPECT_EQ(SniffPictureFormat(gif), "");
    // "-" takes png when no format is given, a named format replaces it, and an unknown extension
    // gives null.
    EXPECT_EQ(TargetPictureFormat("-")->extension, "png");
    EXPECT_EQ(TargetPictureFormat("-", "jpg")->extension, "jpg");
    EXPECT_EQ(TargetPictureFormat("out.gif"), nullptr);
}

} // namespace
} // namespace orv
