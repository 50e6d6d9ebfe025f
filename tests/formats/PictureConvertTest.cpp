// SPDX-License-Identifier: MIT
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace orv {
namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits of v at b[at] and b[at + 1], low byte first, as BMP and PCX headers
// expect; higher bits are dropped.
void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// Writes a 32-bit little-endian value as two 16-bit halves, low half first, so b[at] gets the
// lowest byte and b[at + 3] the highest.
void Put32(Bytes& b, size_t at, uint32_t v)
{
    Put16(b, at, v);
    Put16(b, at + 2, v >> 16);
}

// A BMP written by hand: either row order, a short colour table, and junk in
// the row padding and in the bits past the width, which a bitmap read keeps
// only in part.
Bytes HandBmp(int width, int height, int bits, bool topDown, uint32_t colorsUsed, std::mt19937& random)
{
    // Colour table size: for 8 bits or fewer it is colorsUsed, or 2^bits when that is zero (4 bits
    // and colorsUsed 0 give 16, colorsUsed 3 gives 3); 24 and 32 bits have none.
    const size_t entries = bits <= 8 ? (colorsUsed ? colorsUsed : size_t(1) << bits) : 0;
    // Each BMP row is rounded up to whole 32-bit words: width 13 at 1 bit gives (13 + 31) / 32 * 4
    // = 4 bytes, and at 24 bits (312 + 31) / 32 * 4 = 40 bytes, 39 of them pixels and 1 padding.
    const size_t stride = (size_t(width) * size_t(bits) + 31) / 32 * 4;
    // Pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per colour
    // table entry.
    const size_t offBits = 54 + 4 * entries;
    Bytes b(offBits + stride * size_t(height));
    // Everything past the headers is random: table entries, pixels, row padding and the unused
    // bits past the width, so a reader that copies junk through would show.
    for (size_t i = 54; i < b.size(); ++i)
        b[i] = uint8_t(random());
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, uint32_t(offBits));
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(width));
    // A negative height marks top-down rows; the cast stores it as its two's complement.
    Put32(b, 22, uint32_t(topDown ? -height : height));
    Put16(b, 26, 1);
    Put16(b, 28, uint32_t(bits));
    // Compression 0 is uncompressed RGB; the resolution, image size and important colour fields
    // stay zero.
    Put32(b, 30, 0);
    Put32(b, 46, colorsUsed);
    return b;
}

// A PCX whose lines are padded past the pixels and whose runs cross from the
// pixels into the padding and past the end of the line.
Bytes HandPcx(int width, int height, int imageBits, int padding, std::mt19937& random)
{
    // 24-bit PCX is three 8-bit planes per line; 1- and 8-bit pictures use a single plane.
    const int planes = imageBits == 24 ? 3 : 1;
    // Pixel bytes per plane line: 1 bit packs eight pixels a byte, rounded up (width 13 gives 2);
    // otherwise one byte a pixel.
    const size_t n = imageBits == 1 ? (size_t(width) + 7) / 8 : size_t(width);
    const size_t lineBytes = n + size_t(padding);
    Bytes b(128, 0);
    // Manufacturer 10, version 5 and encoding 1 (run-length) form the standard PCX header; byte 3
    // is the bits per pixel of one plane.
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = imageBits == 1 ? 1 : 8;
    // The maxima are inclusive, and the minima at offsets 4 and 6 stay zero, so width - 1 and
    // height - 1 give the size.
    Put16(b, 8, uint32_t(width - 1));
    Put16(b, 10, uint32_t(height - 1));
    b[65] = uint8_t(planes);
    Put16(b, 66, uint32_t(lineBytes));
    // Every plane of every row is coded as its own line of lineBytes bytes, so there are height *
    // planes lines.
    for (int line = 0; line < height * planes; ++line) {
        for (size_t j = 0; j < lineBytes;) {
            const uint8_t value = uint8_t(random());
            // A byte stands for itself only when below 192; other values go in a run, a count byte
            // 192 + run followed by the value, so the decoder never takes a literal as a count.
            if (random() % 3 == 0 && value < 192) {
                b.push_back(value);
                ++j;
            } else {
                const size_t run = 1 + random() % 63;
                b.insert(b.end(), {uint8_t(192 + run), value});
                // j may pass lineBytes: with lineBytes 5 and j 3, a run of 10 leaves j at 13, so
                // the run spills across the padding and past the end of the line.
                j += run;
            }
        }
    }
    // One- and 8-bit files end with the marker byte 12 and a 768-byte palette of random triples.
    if (imageBits != 24) {
        b.push_back(12);
        for (int i = 0; i < 768; ++i)
            b.push_back(uint8_t(random()));
    }
    return b;
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(ConvertPicture, RowsStreamedFromTheFileGiveTheBytesOfAWholeRead)
{
    // A fixed seed keeps every generated file the same from run to run.
    std::mt19937 random(7);
    struct Source {
        std::string name;
        Bytes bytes;
    };
    std::vector<Source> sources;
    for (int bits : {1, 4, 8, 24, 32})
        for (int width : {1, 13}) {
            const std::string size = std::to_string(bits) + "bit-" + std::to_string(width);
            // Each width and depth gives a bottom-up file of 5 rows with a full table and a
            // top-down one of 4 rows whose table has 1 entry at 1 bit and 3 at 4 and 8 bits.
            sources.push_back({size + ".bmp", HandBmp(width, 5, bits, false, 0, random)});
            sources.push_back({size + "-topdown-short-table.bmp",
                               HandBmp(width, 4, bits, true, bits <= 8 ? (bits == 1 ? 1 : 3) : 0, random)});
        }
    // PCX widths 5 and 70 with no padding or 3 bytes of it, at each depth.
    for (int bits : {1, 8, 24})
        for (int width : {5, 70})
            for (int padding : {0, 3}) {
                const std::string name = std::to_string(bits) + "bit-" + std::to_string(width) + "-pad" +
                                         std::to_string(padding) + ".pcx";
                sources.push_back({name, HandPcx(width, 6, bits, padding, random)});
            }
    test::TempDir dir;
    for (const Source& source : sources) {
        const std::string in = dir / source.name;
        WriteFile(in, source.bytes);
        // The plain files all stream; the test would prove nothing otherwise.
        const PictureFormat* reader = FindPictureFormat(ExtensionOf(in));
        EXPECT_NE(reader->readRows(source.bytes, in), nullptr) << source.name;
        for (const char* ext : {"bmp", "tif", "pcx", "png", "jpg"}) {
            SCOPED_TRACE(source.name + " to " + ext);
            const std::string streamed = dir / (std::string("streamed.") + ext);
            const std::string whole = dir / (std::string("whole.") + ext);
            // The same two output names are rewritten for every source and format, so each
            // comparison sees only this pair's bytes.
            ConvertPicture(in, streamed);
            SavePicture(LoadPicture(in), whole);
            EXPECT_EQ(ReadFile(streamed), ReadFile(whole));
        }
    }
}

TEST(ConvertPicture, RefusesABrokenFileAsAWholeReadDoes)
{
    test::TempDir dir;
    std::mt19937 random(3);
    std::vector<std::string> files;
    // Every .pcx and .bmp file in the malformed data directory is tried as well.
    for (const auto& entry : std::filesystem::directory_iterator(test::DataPath("malformed")))
        if (entry.path().extension() == ".pcx" || entry.path().extension() == ".bmp")
            files.push_back(entry.path().string());
    // Rows that end early, in the first line and in a later plane.
    for (int bits : {1, 8, 24}) {
        Bytes pcx = HandPcx(9, 4, bits, 1, random);
        // For 1 and 8 bits, 130 bytes keep the 128-byte header and 2 bytes of the first line; the
        // last 769 bytes, marker and palette, are put back after them. For 24 bits only the last 5
        // bytes go, so a later plane ends early.
        const size_t keep = bits == 24 ? pcx.size() - 5 : 130;
        Bytes cut(pcx.begin(), pcx.begin() + std::ptrdiff_t(keep));
        if (bits != 24)
            cut.insert(cut.end(), pcx.end() - 769, pcx.end());
        files.push_back(dir / ("cut-" + std::to_string(bits) + ".pcx"));
        WriteFile(files.back(), cut);
    }
    const Bytes bmp = HandBmp(7, 3, 24, false, 0, random);
    files.push_back(dir / "cut.bmp");
    // At 7 pixels of 24 bits the stride is 24 bytes, so 72 pixel bytes; dropping 30 loses the last
    // row and part of another.
    WriteFile(files.back(), Bytes(bmp.begin(), bmp.end() - 30));
    for (const std::string& in : files) {
        SCOPED_TRACE(in);
        const std::string out = dir / "out.bmp";
        const std::string whole = test::ErrorText([&] { LoadPicture(in); });
        // A file that loads must convert to the same bytes, and its output is removed so the next
        // file's check that no output exists is not fooled.
        if (whole.empty()) { // a few decode to what they hold
            ConvertPicture(in, out);
            SavePicture(LoadPicture(in), dir / "whole.bmp");
            EXPECT_EQ(ReadFile(out), ReadFile(dir / "whole.bmp"));
            std::filesystem::remove(out);
            continue;
        }
        // A failed conversion must give the whole read's message word for word and leave no output
        // file behind.
        EXPECT_EQ(test::ErrorText([&] { ConvertPicture(in, out); }), whole);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
} // namespace orv
