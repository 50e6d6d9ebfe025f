// SPDX-License-Identifier: MIT
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Pipes through the built program; stderr goes to err.txt in the folder.
int RunIn(const test::TempDir& dir, const std::string& pipeline)
{
    // Braces group the whole pipeline so every stage's stderr lands in the one err.txt, not just
    // the last command's. The cd makes names such as f.bmp and out.x refer to files in the
    // temporary folder.
    return test::RunShell("cd " + dir.path().string() + " && { " + pipeline + "; } 2>err.txt");
}

// Reads a file as raw bytes into a string, embedded zero bytes included. The tests use it to show
// err.txt in failure messages and to read the status file.
std::string Text(const std::string& path)
{
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

TEST(Streams, DashReadsAndWritesPipesInAnyBuiltInFormat)
{
    test::TempDir dir;
    const std::string o = test::OrvandelBinary();
    const TBitmap f = test::RedFOnBlue();
    // Every case starts from this one BMP, so each result can be compared with the same pixels.
    SavePicture(f, dir / "f.bmp");
    struct Case {
        const char* name;
        std::string pipeline;
        const char* sniffed; // what the written out.x holds
    };
    // Every pipeline ends in out.x, so the written format is judged from the bytes by
    // SniffPictureFormat and never from a file name. The sniffed name is also what
    // FindPictureFormat gets to decode the result.
    const Case cases[] = {
        {"PNG by default", o + " convert f.bmp - > out.x", "png"},
        {"--format picks another", o + " convert f.bmp - --format pcx > out.x", "pcx"},
        {"input sniffed from the data", "cat f.bmp | " + o + " convert - - --format bmp > out.x", "bmp"},
        {"pipe into pipe", o + " convert f.bmp - | " + o + " convert - out.x --format png", "png"},
        {"effect and resize too",
         o + " effect invert - - < f.bmp | " + o + " resize - - --percent 100 --format bmp > out.x", "bmp"},
        {"--format overrides the extension", o + " convert f.bmp out.x --format png", "png"},
        // Each format read whole from a pipe, up to the bound its header sets.
        {"PNG input", o + " convert f.bmp - | cat | " + o + " convert - out.x --format bmp", "bmp"},
        {"PCX input, palette at the end", o + " convert f.bmp - --format pcx | cat | " + o + " convert - out.x --format bmp", "bmp"},
        {"JPEG input", o + " convert f.bmp - --format jpg | tee in.jpg | " + o + " convert - out.x --format bmp", "bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT ends the whole test at the first pipeline that fails and prints its stderr. Later
        // cases would otherwise only read a stale out.x.
        ASSERT_EQ(RunIn(dir, c.pipeline), 0) << Text(dir / "err.txt");
        std::vector<uint8_t> out = ReadWholeFile(dir / "out.x");
        EXPECT_EQ(SniffPictureFormat(out), c.sniffed);
        TBitmap back = FindPictureFormat(c.sniffed)->read(out, "out");
        // Cases are told apart by their name text, so renaming either special case moves it into
        // the exact-match branch below.
        if (std::string(c.name) == "JPEG input") {
            // Lossy: as the same file reads.
            EXPECT_EQ(test::MaxChannelDiff(back, LoadPicture(dir / "in.jpg")), 0);
        } else if (std::string(c.name) == "effect and resize too") {
            // Inverted, and resize works in 32 bits: compare colours only.
            EXPECT_EQ(back.Pixel(0, 0), clWhite - f.Pixel(0, 0));
        } else {
            // Lossless formats must give back the source pixels exactly, with a largest channel
            // difference of 0.
            EXPECT_EQ(test::MaxChannelDiff(back, f), 0);
        }
    }
}

TEST(Streams, FaultsAreMessagesAndExitStatuses)
{
    test::TempDir dir;
    const std::string o = test::OrvandelBinary();
    // The large picture makes enough output to keep the writer busy after `true` has exited
    // without reading, so the closed-pipe case meets a real write failure.
    SavePicture(test::Gradient(1920, 1080), dir / "big.bmp");
    // Only the first 64 bytes of the small picture are sent. Its header describes a tiny picture,
    // so the zeros after it soon exceed what that picture can need.
    SavePicture(test::Gradient(3, 2), dir / "small.bmp");
    struct Case {
        const char* name;
        std::string pipeline;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"empty input", o + " convert - out.png < /dev/null", 1, "Standard input is empty"},
        {"unknown data", "echo GIF89a | " + o + " convert - out.png", 1, "no picture"},
        // Refused from the first bytes; `timeout` only ends a read that never would.
        {"endless zeros", "timeout 60 " + o + " convert - out.png < /dev/zero", 1, "no picture"},
        {"a header, then endless zeros", "(head -c 64 small.bmp; cat /dev/zero) | timeout 60 " + o + " convert - out.png",
         1, "more data than the picture its header describes can need"},
        {"unknown --format", o + " convert big.bmp - --format gif", 2, "unknown --format"},
        {"bad --png-level", o + " convert big.bmp - --png-level 10", 2, "--png-level"},
        // The reader leaves at once: a write error, not a signal.
        {"closed pipe", "(" + o + " convert big.bmp - --png-level 0; echo $? > status) | true", 0, "Broken pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT, so every case runs and reports even after one fails.
        EXPECT_EQ(RunIn(dir, c.pipeline), c.status);
        EXPECT_NE(Text(dir / "err.txt").find(c.message), std::string::npos) << Text(dir / "err.txt");
    }
    // In the closed-pipe case the pipeline's own status is that of `true`, which is 0. The
    // program's status reaches the test only through the file written by echo $?, and it must be
    // 1.
    EXPECT_EQ(Text(dir / "status"), "1\n");
}

} // namespace
} // namespace orv
