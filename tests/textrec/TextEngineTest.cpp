// SPDX-License-Identifier: MIT
#include "textrec/TextEngine.h"

#include "ScreenText.h"
#include "formats/Picture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orv {
namespace {

// The cases show how a locale picks a language: the part before "_", "." or "@" counts, "C" and
// the empty locale give English alone, and a language whose data is not in `installed` (Spanish
// here) also falls back to English alone; English is appended to any other match.
TEST(TextLanguages, DefaultIsTheLocalesLanguageWhereInstalledPlusEnglish)
{
    // Stands for the data files found on disk; a default may only name languages from this list.
    const std::vector<std::string> installed{"deu", "eng", "fra"};
    struct Case {
        const char* locale;
        const char* languages;
    } const cases[] = {
        {"de_DE.UTF-8", "deu+eng"}, {"fr_CA", "fra+eng"},  {"en_GB.UTF-8", "eng"}, {"C.UTF-8", "eng"},
        {"", "eng"},                {"es_ES.UTF-8", "eng"}, // Spanish data not installed
        {"de", "deu+eng"},          {"de_AT@euro", "deu+eng"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultTextLanguages(c.locale, installed), c.languages) << c.locale;
    // Here the territory matters: "zh_TW" expects traditional Chinese data, not just the language
    // code.
    EXPECT_EQ(DefaultTextLanguages("zh_TW.UTF-8", {"chi_tra", "eng"}), "chi_tra+eng");
}

TEST(TextLanguages, MissingDataNamesThePackagesAndBadNamesAreRefused)
{
    const std::vector<std::string> installed{"deu", "eng"};
    // A valid list comes back split at "+", in the order given.
    EXPECT_EQ(CheckTextLanguages("deu+eng", installed), (std::vector<std::string>{"deu", "eng"}));
    try {
        // Two languages are missing, so the message must list both, comma-separated, and one
        // package each, with "_" written as "-".
        CheckTextLanguages("eng+chi_sim+fra", installed);
        // Reached only when no exception was thrown.
        FAIL();
    } catch (const MissingLanguageError& e) {
        EXPECT_STREQ(e.what(), "The text recognition data for chi_sim, fra is not installed "
                               "(install tesseract-ocr-chi-sim tesseract-ocr-fra)");
    }
    // A name becomes a file name in the data folder.
    for (const char* bad : {"../../etc/passwd", "eng+", "", "e ng", "eng/x"}) {
        SCOPED_TRACE(bad);
        // Each of these names must fail: an empty part ("eng+", ""), a space, a slash or a path
        // that climbs out of the data folder.
        EXPECT_THROW(CheckTextLanguages(bad, installed), Error);
        // The second call checks the kind of failure: a malformed name must be refused as such and
        // never reported as a language whose data is missing.
        try {
            CheckTextLanguages(bad, installed);
        } catch (const MissingLanguageError&) {
            ADD_FAILURE() << "taken for a language";
        } catch (const Error&) {
        }
    }
}

// Only files ending in ".traineddata" with a plain name count, "osd" is left out, and the result
// is sorted ("deu" before "eng" although "eng" was written first).
TEST(TextLanguages, InstalledAreTheDataFilesButTheScriptDetector)
{
    test::TempDir dir;
    for (const char* name : {"eng.traineddata", "osd.traineddata", "deu.traineddata", "pdf.ttf", "x y.traineddata"})
        std::ofstream(dir / name) << "x";
    EXPECT_EQ(InstalledTextLanguages(dir.path().string()), (std::vector<std::string>{"deu", "eng"}));
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(InstalledTextLanguages((dir / "none")).empty());
}

TEST(TextTidy, LinesAreKeptAndBlankRunsMadeOne)
{
    // From the cases: spaces at line ends and form feeds go, runs of blank lines become one, blank
    // lines at both ends go, and spaces at a line start or inside a line stay.
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"Save changes?\n\n\nYes  No \n\f", "Save changes?\n\nYes  No"},
        {"\n\n  one\ntwo-\nthree\n", "  one\ntwo-\nthree"}, // a hyphen the engine kept stays
        {" \n\f\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TidyText(c.in), c.out) << c.in;
    // Text up to the first newline.
    EXPECT_EQ(FirstLine("first\nsecond"), "first");
}

TEST(TextTidy, BlankLinesOnlyWhereThePictureHasAGap)
{
    // Each line carries its text and its vertical extent in the picture; the expected texts show
    // that spacing, not the engine's own paragraph breaks, decides blank lines.
    struct Case {
        const char* name;
        std::vector<TextLine> lines;
        const char* text;
    } const cases[] = {
        {"evenly spaced lines, paragraphs or not", {{"Network settings\n", 0, 30}, {"Address: 1\n", 40, 70}, {"DNS: 2\n", 80, 110}},
         "Network settings\nAddress: 1\nDNS: 2"},
        {"a gap of a line or more", {{"Title\n", 0, 30}, {"Body one\n", 75, 105}, {"Body two\n", 115, 145}},
         "Title\n\nBody one\nBody two"},
        {"back up to another column", {{"left\n", 0, 30}, {"left 2\n", 40, 70}, {"right\n", 0, 30}},
         "left\nleft 2\n\nright"},
        {"empty lines dropped", {{" \n", 0, 30}, {"only\n", 40, 70}}, "only"},
        {"nothing", {}, ""},
    };
    // With 30-pixel lines, a gap of 10 adds nothing, a gap of 45 (from 30 to 75) adds one blank
    // line, and a line that starts above the previous one (0 after 70) adds one too.
    for (const Case& c : cases)
        EXPECT_EQ(JoinLines(c.lines), c.text) << c.name;
}

// The engine itself, on a few rendered lines: a loose bound, the full set is the benchmark's.
TEST(TextRecognition, ReadsScreenLinesLightAndDark)
{
    // Skipped rather than failed on machines without recognition data.
    if (InstalledTextLanguages(TessdataFolder()).empty())
        GTEST_SKIP() << "no text recognition data installed";
    test::TempDir dir;
    TextRecognizer recognizer("eng");
    size_t wrong = 0, total = 0;
    // Each sample goes through a PNG file and LoadPicture, so the engine sees what it would get
    // from a file on disk.
    for (const ScreenTextSample& s : ScreenTextLines(6)) {
        s.image.save(QString::fromStdString(dir / "l.png"));
        const std::string found = recognizer.Recognise(LoadPicture(dir / "l.png"));
        // Characters that differ, position by position, plus the difference in length.
        total += s.text.size();
        // Example: found "cat" for "cart" adds 1 for the length, then 1 for "t" against "r", so 2
        // of 4 characters are wrong.
        wrong += std::max(found.size(), s.text.size()) - std::min(found.size(), s.text.size());
        for (size_t i = 0; i < std::min(found.size(), s.text.size()); ++i)
            wrong += found[i] != s.text[i];
        // Every sample is a single line, so no line break may appear in the result.
        EXPECT_EQ(found.find('\n'), std::string::npos) << s.name;
    }
    // Under 5% of characters wrong over all samples.
    EXPECT_LT(double(wrong) / double(total), 0.05);
    // A blank picture is an error of its own, not an empty string.
    EXPECT_THROW(recognizer.Recognise(TBitmap(40, 20)), NoTextError);
}

} // namespace
} // namespace orv
