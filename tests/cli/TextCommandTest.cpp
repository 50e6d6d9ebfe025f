// SPDX-License-Identifier: MIT
#include "ScreenText.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"
#include "textrec/TextEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orv {
namespace {

// Reads a whole text file. A file that cannot be opened gives an empty string.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TextCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test needs installed recognition data. Without any language the whole fixture is
        // skipped rather than failed.
        if (InstalledTextLanguages(TessdataFolder()).empty())
            GTEST_SKIP() << "no text recognition data installed";
        ScreenTextStyle style{"DejaVu Sans", 10, Qt::white, QColor(48, 48, 48)};
        // Light text on a dark grey ground is saved as line.png in this test's folder. The tests
        // expect it read back as exactly this line.
        RenderScreenText("Disk quota exceeded", style).save(QString::fromStdString(dir / "line.png"));
        // A picture with nothing to read, for the nothing-legible case.
        SavePicture(TBitmap(120, 40), dir / "blank.bmp");
    }
    // Runs the program in the folder; stdout to out.txt, stderr to err.txt.
    int Run(const std::string& args)
    {
        // args is spliced in before the redirections, so it may carry its own `< file` to feed
        // standard input. Each run overwrites out.txt and err.txt.
        return test::RunShell("cd " + dir.path().string() + " && " + test::OrvandelBinary() + " " + args +
                              " >out.txt 2>err.txt");
    }
    test::TempDir dir;
};

TEST_F(TextCommandTest, PrintsTheTextOfAPictureOrOfStandardInput)
{
    ASSERT_EQ(Run("text line.png"), 0) << FileText(dir / "err.txt");
    EXPECT_EQ(FileText(dir / "out.txt"), "Disk quota exceeded\n");
    // The same picture through standard input, with the page mode and language named outright,
    // must give the same line.
    ASSERT_EQ(Run("text - --psm line --lang eng < line.png"), 0) << FileText(dir / "err.txt");
    EXPECT_EQ(FileText(dir / "out.txt"), "Disk quota exceeded\n");
}

// In these cases status 1 marks a failure of the input, and 2 a wrong or missing argument.
TEST_F(TextCommandTest, ErrorsSayWhatIsWrongWithTheirOwnStatus)
{
    struct Case {
        const char* name;
        std::string args;
        int status;
        const char* message; // part of stderr
    } const cases[] = {
        {"nothing legible", "text blank.bmp", 1, "No text was found in the picture"},
        {"language not installed", "text line.png --lang eng+xyz", 2, "(install tesseract-ocr-xyz)"},
        {"malformed language", "text line.png --lang ../eng", 2, "--lang needs languages such as"},
        {"unknown mode", "text line.png --psm page", 2, "--psm is auto, block or line"},
        {"no picture", "text", 2, "needs one picture"},
        {"missing file", "text nothing.png", 1, "nothing.png"},
        {"--text with a file", "capture --region 0,0,9,9 --text -o x.png", 2, "--text prints the text"},
        {"--lang without --text", "capture --region 0,0,9,9 --lang eng -o x.png", 2, "--lang and --psm go with --text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_NE(FileText(dir / "err.txt").find(c.message), std::string::npos) << FileText(dir / "err.txt");
        // Errors print nothing to standard output, whatever the status.
        EXPECT_EQ(FileText(dir / "out.txt"), "");
    }
}

} // namespace
} // namespace orv
