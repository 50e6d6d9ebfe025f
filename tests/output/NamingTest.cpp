// SPDX-License-Identifier: MIT
#include "output/Naming.h"

#include "output/PrintLayout.h"
#include "base/UserFolders.h"
#include "base/Error.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace orv {
namespace {

// ZeroPad pads on the left up to the width. A number already as long or longer, and any number at
// width 0, is written as is.
TEST(Naming, ZeroPad)
{
    struct Row {
        int n, width;
        const char* text;
    };
    for (const Row& r : {Row{1, 4, "0001"}, Row{42, 4, "0042"}, Row{9999, 4, "9999"},
                         Row{12345, 4, "12345"} /* longer numbers stay whole */, Row{0, 4, "0000"}, Row{7, 0, "7"}})
        EXPECT_EQ(ZeroPad(r.n, r.width), r.text) << r.n << " to " << r.width;
}

// Only the part after the last dot of the last path component counts, without regard to case. So
// jpeg is JPEG but tiff is not TIFF, and no extension means BMP.
TEST(Naming, FormatFromExtension)
{
    using F = ImageFileFormat;
    struct Row {
        const char* name;
        F format;
    };
    for (const Row& r : {Row{"a.bmp", F::BMP}, Row{"a.JPG", F::JPG}, Row{"a.jpeg", F::JPG}, Row{"/x/a.Tif", F::TIF},
                         Row{"picture.tiff", F::BMP} /* four letters: BMP */, Row{"a.PNG", F::PNG}, Row{"a.pcx", F::PCX},
                         Row{"noext", F::BMP}, Row{"/shots.jpg/noext", F::BMP} /* dot in a folder only */,
                         Row{"a.tar.jpg", F::JPG}})
        EXPECT_EQ(FormatFromExtension(r.name), r.format) << r.name;
    // An extension needs a dot in the file name itself; a dot in a folder name does not count.
    EXPECT_TRUE(HasExtension("/x/a.b"));
    EXPECT_FALSE(HasExtension("/x.y/a"));
}

// Filter entries are counted from 1 in FileOutputFilter. Entries 2 to 6 force a format, while
// entry 1, All images, and any index outside the list give nullopt.
TEST(Naming, FormatFromFilterIndex)
{
    EXPECT_EQ(FormatFromFilterIndex(2), ImageFileFormat::BMP);
    EXPECT_EQ(FormatFromFilterIndex(3), ImageFileFormat::JPG);
    EXPECT_EQ(FormatFromFilterIndex(4), ImageFileFormat::TIF) << "the TIFF entry writes TIFF";
    EXPECT_EQ(FormatFromFilterIndex(5), ImageFileFormat::PNG);
    EXPECT_EQ(FormatFromFilterIndex(6), ImageFileFormat::PCX);
    for (int index : {1, 0, 7, -1})
        EXPECT_EQ(FormatFromFilterIndex(index), std::nullopt) << "the extension decides for " << index;
    EXPECT_EQ(FileOutputFilter(), "All images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png;*.pcx|Bitmaps|*.bmp|"
                                  "JPEG Images|*.jpg;*.jpeg|TIFF Images|*.tif;*.tiff|PNG Images|*.png|"
                                  "PCX Images|*.pcx");
}

// The open filter starts with the combined entry and lists only formats that can be read, so no
// TIFF.
TEST(Naming, OpenImageListsEveryFormatThatIsRead)
{
    const std::string filter = OpenPictureFilter();
    EXPECT_EQ(filter.rfind("All pictures|*.bmp;*.jpg;*.jpeg;", 0), 0u) << filter;
    for (const char* entry : {"|Bitmaps|*.bmp", "|JPEG Image File|*.jpg;*.jpeg", "|PCX V3.0+ image|*.pcx",
                              "|Portable Network Graphics|*.png"})
        EXPECT_NE(filter.find(entry), std::string::npos) << entry << " in " << filter;
    EXPECT_EQ(filter.find("*.tif"), std::string::npos) << "TIFF is only written";
}

// A name is the prefix, a four-digit number and the upper-case extension. The first free number is
// taken, and the file is created at once to claim it.
TEST(Naming, NextFreeFileNameFillsGapsAndClaimsTheName)
{
    test::TempDir dir;
    std::string program = dir.path().string() + "/";
    std::ofstream(dir / "GRAB-0001.JPG") << "x";
    std::ofstream(dir / "GRAB-0003.JPG") << "x";
    // An empty folder falls back to the fourth argument, the default folder.
    EXPECT_EQ(NextFreeFileName("GRAB-", "", ImageFileFormat::JPG, program), dir / "GRAB-0002.JPG")
        << "an empty folder means the default folder";
    EXPECT_TRUE(std::filesystem::exists(dir / "GRAB-0002.JPG")) << "claimed at once";
    // Two deliveries in quick succession never get the same name.
    EXPECT_EQ(NextFreeFileName("GRAB-", dir.path().string(), ImageFileFormat::JPG, "/nowhere"), dir / "GRAB-0004.JPG");
    // Free numbers depend on prefix and extension together, so TIF and BMP both start at 0001.
    EXPECT_EQ(NextFreeFileName("IMAGE-", program, ImageFileFormat::TIF, "/nowhere"), dir / "IMAGE-0001.TIF");
    EXPECT_EQ(NextFreeFileName("IMAGE-", program, ImageFileFormat::BMP, "/nowhere"), dir / "IMAGE-0001.BMP");
    try {
        // A missing folder raises an Error naming the first candidate path.
        NextFreeFileName("GRAB-", dir / "missing", ImageFileFormat::BMP, program);
        ADD_FAILURE() << "a missing folder must raise";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "missing/GRAB-0001.BMP"), std::string::npos) << e.what();
    }
}

// Points HOME and XDG_CONFIG_HOME into a scratch folder for one test.
class ScopedHome {
public:
    // Keeps the previous values, including whether each variable was set at all, so the destructor
    // can put them back.
    explicit ScopedHome(const std::string& home) : home_(Get("HOME")), config_(Get("XDG_CONFIG_HOME"))
    {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        // The config folder must exist for the rows that write user-dirs.dirs.
        std::filesystem::create_directories(home + "/.config");
    }
    ~ScopedHome()
    {
        Restore("HOME", home_);
        Restore("XDG_CONFIG_HOME", config_);
    }

private:
    static std::optional<std::string> Get(const char* name)
    {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    // A variable that was unset before is unset again rather than set to an empty string.
    static void Restore(const char* name, const std::optional<std::string>& v)
    {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> home_, config_;
};

// DefaultCaptureFolder reads XDG_PICTURES_DIR from user-dirs.dirs and returns it with a trailing
// slash, creating it when missing. $HOME is expanded, backslash escapes are undone and absolute
// paths are taken as they are. A relative path, a missing file or $HOME alone falls back to
// ~/Pictures.
TEST(Naming, CapturesGoToTheUsersPicturesFolder)
{
    test::TempDir dir;
    const std::string home = dir.path().string();
    ScopedHome scoped(home);
    struct Row {
        const char* name;
        std::string line; // of user-dirs.dirs; empty: no file
        std::string folder;
    };
    const Row rows[] = {
        {"no user-dirs.dirs: ~/Pictures", "", home + "/Pictures/"},
        {"below home", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", home + "/Bilder/"},
        {"escaped quotes and backslashes", "XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\" \\\\ 1\"",
         home + "/My \"Shots\" \\ 1/"},
        {"absolute", "XDG_PICTURES_DIR=\"" + home + "/abs\"", home + "/abs/"},
        {"home itself means none", "XDG_PICTURES_DIR=\"$HOME/\"", home + "/Pictures/"},
        {"relative is ignored", "XDG_PICTURES_DIR=\"Shots\"", home + "/Pictures/"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts without the file, so a row with an empty line tests the missing-file
        // case.
        std::filesystem::remove(home + "/.config/user-dirs.dirs");
        if (!r.line.empty())
            std::ofstream(home + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n" << r.line << "\n";
        EXPECT_EQ(DefaultCaptureFolder(), r.folder);
        EXPECT_TRUE(std::filesystem::is_directory(r.folder)) << "created when missing";
    }
    // A Pictures folder that cannot be made: the home folder.
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/file/sub\"\n";
    std::ofstream(home + "/file") << "not a folder";
    // "file" is a regular file, so file/sub cannot be made and the home folder itself is returned,
    // with its slash.
    EXPECT_EQ(DefaultCaptureFolder(), home + "/");
}

TEST(Naming, TheManualIsFoundBesideTheProgramOrInTheDocumentationFolder)
{
    test::TempDir dir;
    const std::string program = dir / ORV_PROGRAM_DIR;
    const std::string doc = dir / ORV_DOC_DIR;
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(doc);
    // A copy beside the program wins, then a copy in the documentation folder. With neither, the
    // path beside the program is returned.
    EXPECT_EQ(HelpFilePath(program, "Orvandel.pdf"), program + "/Orvandel.pdf") << "neither: where a build puts it";
    std::ofstream(doc + "/Orvandel.pdf") << "%PDF";
    EXPECT_EQ(HelpFilePath(program, "Orvandel.pdf"), doc + "/Orvandel.pdf") << "installed";
    std::ofstream(program + "/Orvandel.pdf") << "%PDF";
    EXPECT_EQ(HelpFilePath(program, "Orvandel.pdf"), program + "/Orvandel.pdf") << "a build tree";
}

// Help Contents: the PDF where a viewer takes it, else the HTML in the browser.
TEST(Naming, TheManualOpensAsPdfWithAViewerElseAsHtml)
{
    test::TempDir dir;
    const std::string pdf = dir / "Orvandel.pdf", html = dir / "Orvandel.html";
    struct Row {
        bool pdfThere, htmlThere, viewer;
        std::string expected;
    } rows[] = {
        {true, true, true, pdf},
        {true, true, false, html},
        {false, true, true, html},
        {true, false, false, pdf}, // xdg-open may still find one; if not, it says so
        {false, false, true, ""},
    };
    // The PDF is chosen when the launcher reports a viewer for application/pdf or when there is no
    // HTML. Otherwise the HTML is chosen, and an empty string is returned when neither file
    // exists.
    for (const Row& r : rows) {
        std::filesystem::remove(pdf);
        std::filesystem::remove(html);
        if (r.pdfThere)
            std::ofstream(pdf) << "%PDF";
        if (r.htmlThere)
            std::ofstream(html) << "<html>";
        test::RecordingLauncher desktop;
        if (r.viewer)
            desktop.types = {"application/pdf"};
        EXPECT_EQ(ChooseManual(pdf, html, &desktop), r.expected)
            << "pdf " << r.pdfThere << " html " << r.htmlThere << " viewer " << r.viewer;
    }
    std::ofstream(pdf) << "%PDF";
    std::ofstream(html) << "<html>";
    // A null launcher counts as having no viewer.
    EXPECT_EQ(ChooseManual(pdf, html, nullptr), html) << "no desktop services: no viewer known";
}

// Traced rows: 300 by 600 on 4800 by 6600 scales by 6600/600 = 11 to 3300 by 6600. 100 by 100 on
// 4800 by 4000 would fill the width at 4800 high, so the height caps it at 4000 square. 3 by 7
// gives 6600*3/7 = 2828.57, cut to 2828.
TEST(PrintLayoutTest, FillsThePageKeepingProportions)
{
    struct Row {
        const char* name;
        int w, h, pw, ph;
        TRect placed;
    };
    for (const Row& r : {
             Row{"small and tall: height fills", 300, 600, 4800, 6600, {0, 0, 3300, 6600}},
             Row{"wide: reduced to the width", 6000, 1000, 4800, 6600, {0, 0, 4800, 800}},
             Row{"small and square: width fills, then height caps", 100, 100, 4800, 4000, {0, 0, 4000, 4000}},
             Row{"small and wide: width fills", 200, 100, 4800, 6600, {0, 0, 4800, 2400}},
             Row{"very tall: reduced to the height", 100, 10000, 4800, 6600, {0, 0, 66, 6600}},
             Row{"exactly the page", 4800, 6600, 4800, 6600, {0, 0, 4800, 6600}},
             Row{"single precision truncates", 3, 7, 4800, 6600, {0, 0, 2828, 6600}},
         })
        EXPECT_EQ(PrintLayout(r.w, r.h, r.pw, r.ph), r.placed) << r.name;
    // A zero height gives no proportion, so it raises an Error, also when the width is zero.
    EXPECT_THROW(PrintLayout(300, 0, 4800, 6600), Error) << "no proportion without a height";
    EXPECT_THROW(PrintLayout(0, 0, 4800, 6600), Error);
}

} // namespace
} // namespace orv
