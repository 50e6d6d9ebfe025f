// SPDX-License-Identifier: MIT
#include "formats/Jpeg.h"

#include "base/Error.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Writes into an in-memory sink and hands back its bytes, so the tests never touch the file
// system.
std::vector<uint8_t> Encode(const TBitmap& b, JpegOptions o)
{
    MemorySink sink;
    WriteJpeg(b, sink, o);
    return sink.bytes;
}

// Mean absolute channel error: a smooth image at quality 95 stays within a few levels.
double MeanError(const TBitmap& a, const TBitmap& b)
{
    // Reads b at a's coordinates, so b must be at least a's size; one pixel off by 3, 0, 0 in a
    // two-pixel image gives 3 / 6 = 0.5.
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            TColor p = a.Pixel(x, y), q = b.Pixel(x, y);
            sum += std::abs(GetRValue(p) - GetRValue(q)) + std::abs(GetGValue(p) - GetGValue(q)) +
                   std::abs(GetBValue(p) - GetBValue(q));
        }
    return sum / (3.0 * a.Width() * a.Height());
}

// Smooth colour ramps, as screen backgrounds have.
TBitmap Ramps(int w, int h)
{
    // Red climbs from 0 to 255 across, green from 0 to 255 down, and blue is 128 + (x - y) / 2; at
    // 47 x 33 the last column gives 46 * 255 / 46 = 255. Width and height must be at least 2, or
    // the divisions are by zero.
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, RGB(uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)), uint8_t(128 + (x - y) / 2)));
    return b;
}

TEST(Jpeg, RoundTripsWithinAStatedError)
{
    // Neither 47 nor 33 is a multiple of 8, so the edge blocks are partial.
    TBitmap src = Ramps(47, 33);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        // The options read as quality, grey and progressive, as the other tests in this file use
        // them.
        std::vector<uint8_t> data = Encode(src, {95, false, progressive});
        TBitmap back = ReadJpeg(data, "mem");
        ASSERT_EQ(back.Width(), 47);
        ASSERT_EQ(back.Format(), PixelFormat::pf24bit);
        EXPECT_LT(MeanError(src, back), 3.0);
        // SOF2 marks a progressive file, SOF0 a baseline one.
        const uint8_t sof = progressive ? 0xC2 : 0xC0;
        bool found = false;
        // In entropy-coded data a 0xFF is always followed by a stuffed 0x00, so the marker pair
        // can only match a real marker.
        for (size_t i = 0; i + 1 < data.size(); ++i)
            found |= data[i] == 0xFF && data[i + 1] == sof;
        EXPECT_TRUE(found);
    }
    // Indexed sources are widened first; the red F stays red.
    TBitmap f = test::RedFOnBlue();
    // Reducing to 4 bits gives an indexed bitmap, which the writer has to widen before encoding.
    f.SetPixelFormat(PixelFormat::pf4bit);
    TBitmap back = ReadJpeg(Encode(f, {100, false, false}), "mem");
    // The test expects red at the top-left corner and blue at (5, 4), each still above 200 after a
    // quality-100 round trip.
    EXPECT_GT(GetRValue(back.Pixel(0, 0)), 200);
    EXPECT_GT(GetBValue(back.Pixel(5, 4)), 200);
}

TEST(Jpeg, GrayscaleIsOneChannelAndReadsBackGrey)
{
    // The second option is set here, asking for a one-channel file.
    std::vector<uint8_t> data = Encode(test::Gradient(16, 16), {90, true, false});
    TBitmap back = ReadJpeg(data, "mem");
    for (int x = 0; x < 16; ++x) {
        TColor c = back.Pixel(x, 8);
        EXPECT_EQ(GetRValue(c), GetGValue(c));
        EXPECT_EQ(GetGValue(c), GetBValue(c));
    }
    // The external check runs only where ImageMagick's identify is installed, and it counts as
    // passed only when the reported channels include gray.
    if (test::HaveProgram("identify")) {
        test::TempDir dir;
        WriteWholeFile(dir / "g.jpg", data);
        EXPECT_EQ(test::RunShell("identify -format %[channels] " + (dir / "g.jpg") + " | grep -q gray"), 0);
    }
}

TEST(Jpeg, ErrorsBecomeMessagesNotExits)
{
    // Twenty header bytes and a zero byte are enough to start parsing, and the error has to name
    // the file given.
    std::vector<uint8_t> data = Encode(test::Gradient(16, 16), {90, false, false});
    std::vector<uint8_t> garbage(data.begin(), data.begin() + 20);
    garbage.push_back(0x00);
    try {
        ReadJpeg(garbage, "cut.jpg");
        FAIL() << "a cut file was accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("cut.jpg"), std::string::npos) << e.what();
    }
    // Three bytes that are no JPEG at all must raise Error too, not end the process.
    EXPECT_THROW(ReadJpeg(std::vector<uint8_t>{1, 2, 3}, "x.jpg"), Error);
    MemorySink sink;
    // An empty bitmap is refused on writing.
    EXPECT_THROW(WriteJpeg(TBitmap(), sink, {}), Error);
}

TEST(Jpeg, HostileFilesAreRefusedBeforeTheyCostMemoryOrTime)
{
    struct Case {
        const char* file;
        const char* reason;
    };
    // Each reason is matched as a substring of the message, and the message also has to contain
    // the full path, so both the cause and the file are reported.
    const Case cases[] = {
        {"jpeg-progressive-20000x20000.jpg", "too large (20000 x 20000)"},
        {"jpeg-16000x16000-no-data.jpg", "too small to hold a 16000 x 16000 image"},
        {"jpeg-1100-scans.jpg", "more scans"},
        {"jpeg-arithmetic-16000x16000.jpg", "too small to hold a 16000 x 16000 image"}, // found by jpeg_fuzz
    };
    for (const Case& c : cases) {
        const std::string path = test::DataPath(std::string("malformed/") + c.file);
        try {
            LoadPicture(path);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(Jpeg, DataThatEndsEarlyIsRefused)
{
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        std::vector<uint8_t> data = Encode(Ramps(64, 64), {90, false, progressive});
        // Keeping two thirds cuts the file inside its scan data.
        std::vector<uint8_t> cut(data.begin(), data.begin() + data.size() * 2 / 3);
        try {
            ReadJpeg(cut, "cut.jpg");
            ADD_FAILURE() << "a cut file was accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("ends before its image data"), std::string::npos) << e.what();
        }
    }
}

// Garbage inside the entropy-coded data is named as libjpeg names it, with
// the byte where it was found, not as a file that ends early.
TEST(Jpeg, CorruptDataIsNamedAsSuch)
{
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        std::vector<uint8_t> data = Encode(Ramps(96, 96), {90, false, progressive});
        // A linear congruential generator with a fixed seed makes the same 64 garbage bytes on
        // every run, and the modulo keeps each byte in 0..254.
        uint32_t seed = 7;
        for (size_t i = data.size() / 2; i < data.size() / 2 + 64; ++i) {
            seed = seed * 1103515245 + 12345;
            data[i] = uint8_t(seed >> 16) % 0xFF; // never a marker's 0xFF
        }
        data[data.size() / 2] = 0xFF; // an unknown marker inside the scan
        data[data.size() / 2 + 1] = 0xD5;
        // ErrorText gathers the message of the Error the reader throws.
        const std::string message = test::ErrorText([&] { ReadJpeg(data, "corrupt.jpg"); });
        EXPECT_NE(message.find("Corrupt JPEG data"), std::string::npos) << message;
        EXPECT_NE(message.find("at byte "), std::string::npos) << message;
        // Truncation and corruption must give different messages; this file is complete.
        EXPECT_EQ(message.find("ends before"), std::string::npos) << message;
    }
}

// ImageMagick writes CMYK with an Adobe marker and inverted inks.
TEST(Jpeg, CmykReadsAsItsColours)
{
    // The PPM beside the sample is the reference; each channel may differ by up to 3, and the
    // pixel at (3, 3) must match exactly.
    TBitmap ours = LoadPicture(test::DataPath("jpeg/cmyk-adobe.jpg"));
    TBitmap theirs = test::ReadPpm(test::DataPath("jpeg/cmyk-adobe.ppm"));
    ASSERT_EQ(ours.Width(), 32);
    EXPECT_LE(test::MaxChannelDiff(ours, theirs), 3);
    EXPECT_EQ(ours.Pixel(3, 3), theirs.Pixel(3, 3));
}

} // namespace
} // namespace orv
