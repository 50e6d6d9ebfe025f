// SPDX-License-Identifier: MIT
#include "settings/SettingsStore.h"

#include "base/ByteSink.h"
#include "base/Error.h"
#include "support/TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Reads the file's bytes into a string, for comparing the text on disk.
std::string Slurp(const std::string& path)
{
    std::vector<uint8_t> b = ReadWholeFile(path);
    return std::string(b.begin(), b.end());
}

TEST(SettingsStore, ValuesRoundTripAsText)
{
    test::TempDir dir;
    std::string path = dir / "nested/folder/s.ini";
    {
        SettingsStore store(path);
        // With true, OpenKey creates the missing nested folders.
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true)) << "the folder is created";
        store.WriteBool("Input", "Desktop", true);
        store.WriteInteger("Input", "RWidth", -640);
        store.WriteString("Output", "OutputFolder", "C:\\odd = path\nwith a line break");
        store.WriteString("Output", "Prefix", "  spaced  ");
    }
    std::string text = Slurp(path);
    // Each section header is the key path and the section name joined by a backslash. true is
    // written as 1 and integers in decimal, in the order written.
    EXPECT_NE(text.find("[Software\\Orvandel\\Orvandel\\Input]\nDesktop=1\nRWidth=-640\n"), std::string::npos) << text;

    SettingsStore store(path);
    ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
    EXPECT_TRUE(store.ReadBool("input", "desktop", false)) << "names ignore case, as registry names do";
    EXPECT_EQ(store.ReadInteger("Input", "RWidth", 0), -640);
    // A value holding a backslash, '=' and a line break comes back exactly, as does one with
    // leading and trailing spaces.
    EXPECT_EQ(store.ReadString("Output", "OutputFolder", ""), "C:\\odd = path\nwith a line break");
    EXPECT_EQ(store.ReadString("Output", "Prefix", ""), "  spaced  ");
    EXPECT_EQ(store.ReadString("Output", "Missing", "dflt"), "dflt");
}

// Integers take an optional sign and digits only: empty text, trailing letters, a leading space or
// a number too big for int give the default 42. Booleans are false only for 0, and any text that
// is not a number gives the default.
TEST(SettingsStore, NumbersFollowTheRegistryClass)
{
    test::TempDir dir;
    SettingsStore store(dir / "s.ini");
    ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
    struct Case {
        const char* text;
        int asInt;
        bool asBool;
    };
    const Case cases[] = {
        {"0", 0, false}, {"7", 7, true},   {"-1", -1, true},       {"+3", 3, true},
        {"", 42, true},  {"1x", 42, true}, {"99999999999", 42, true}, {" 1", 42, true},
    };
    for (const Case& c : cases) {
        store.WriteString("General", "v", c.text);
        EXPECT_EQ(store.ReadInteger("General", "v", 42), c.asInt) << "\"" << c.text << "\"";
        EXPECT_EQ(store.ReadBool("General", "v", true), c.asBool) << "\"" << c.text << "\"";
    }
}

TEST(SettingsStore, NonTextValueFailsToReadAsText)
{
    test::TempDir dir;
    std::string path = dir / "s.ini";
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
        // Typed values are stored as name:type=data.
        store.WriteTypedValue("General", "HotKey", "dword", "0000807b");
    }
    EXPECT_NE(Slurp(path).find("HotKey:dword=0000807b"), std::string::npos);
    SettingsStore store(path);
    ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
    // ReadString throws Error on a typed value, though ValueExists still finds it.
    EXPECT_THROW(store.ReadString("General", "HotKey", ""), Error);
    EXPECT_TRUE(store.ValueExists("General", "HotKey"));
}

TEST(SettingsStore, DamagedFileKeepsWhatCanBeRead)
{
    test::TempDir dir;
    std::string path = dir / "s.ini";
    // Garbage before any section and a line without '=' do not stop reading. "[broken header"
    // lacks its ']' and takes RHeight down with it until the next good header, and CRLF endings
    // still parse.
    std::ofstream(path) << "garbage before any section\n[Software\\Orvandel\\Orvandel\\Input]\nRWidth=12\n"
                           "no equals sign\n[broken header\nRHeight=5\n\x01\x02\n"
                           "[Software\\Orvandel\\Orvandel\\Output]\r\nPrefix=ok\r\n";
    SettingsStore store(path);
    ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
    EXPECT_EQ(store.ReadInteger("Input", "RWidth", 0), 12);
    EXPECT_EQ(store.ReadInteger("Input", "RHeight", 99), 99) << "lost with its broken section header";
    EXPECT_EQ(store.ReadString("Output", "Prefix", ""), "ok");
}

TEST(SettingsStore, ReadingNeverRewritesTheFile)
{
    test::TempDir dir;
    std::string path = dir / "s.ini";
    const std::string original = "; my notes\n[Software\\Orvandel\\Orvandel\\Input]\n# why 12\nRWidth=12\nno equals sign\n";
    std::ofstream(path) << original;
    // The inode catches a replacement by rename, and the text comparison catches any change in
    // place.
    struct stat before {};
    stat(path.c_str(), &before);
    testing::internal::CaptureStderr();
    for (int run = 0; run < 3; ++run) {
        SettingsStore store(path);
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
        EXPECT_EQ(store.ReadInteger("Input", "RWidth", 0), 12);
        EXPECT_TRUE(store.Close());
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Slurp(path), original);
    struct stat after {};
    stat(path.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    // Three loads of the same damaged file produce exactly one line on stderr.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "the damage is reported once: " << err;

    SettingsStore missing(dir / "new/s.ini");
    ASSERT_TRUE(missing.OpenKey(SettingsKeyPath, true));
    EXPECT_TRUE(missing.Close());
    // Opening a missing file with create set writes no file until a save.
    EXPECT_FALSE(std::filesystem::exists(dir / "new/s.ini")) << "nothing is written until a save";
}

TEST(SettingsStore, SavingKeepsCommentsAndLinesItCannotRead)
{
    test::TempDir dir;
    std::string path = dir / "s.ini";
    std::ofstream(path) << "; my notes\n[Software\\Orvandel\\Orvandel\\Input]\n# why 12\nRWidth=12\nno equals sign\n"
                           "[broken\nRHeight=5\n";
    testing::internal::CaptureStderr();
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
        store.WriteInteger("Input", "RWidth", 13);
    }
    testing::internal::GetCapturedStderr();
    // On save, comments and unreadable lines stay where they stood, the broken header keeps its
    // lines, and a blank line goes before each section header.
    EXPECT_EQ(Slurp(path), "; my notes\n\n[Software\\Orvandel\\Orvandel\\Input]\n# why 12\nRWidth=13\nno equals sign\n"
                           "\n[broken\nRHeight=5\n");
}

TEST(SettingsStore, ByteOrderMarkAndRepeatedSections)
{
    test::TempDir dir;
    std::string path = dir / "s.ini";
    // A leading UTF-8 byte order mark is skipped. Sections differing only in case merge into one:
    // the later RWidth wins and new names join in order. The save writes one section per name,
    // without the mark and under the store's header comment.
    std::ofstream(path) << "\xEF\xBB\xBF[Software\\Orvandel\\Orvandel\\Input]\nRWidth=1\nRHeight=1\n"
                           "[Software\\Orvandel\\Orvandel\\Output]\nPrefix=a\n"
                           "[software\\orvandel\\orvandel\\input]\nRWidth=2\nStartingX=3\n";
    testing::internal::CaptureStderr();
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
        EXPECT_EQ(store.ReadInteger("Input", "RWidth", 0), 2) << "the last value wins";
        EXPECT_EQ(store.ReadInteger("Input", "RHeight", 0), 1);
        EXPECT_EQ(store.ReadInteger("Input", "StartingX", 0), 3);
        EXPECT_EQ(store.ReadString("Output", "Prefix", ""), "a");
        store.WriteInteger("Input", "StartingY", 4);
    }
    // Neither the mark nor the repeated section is reported.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "neither is damage";
    EXPECT_EQ(Slurp(path), "; Orvandel settings. Every value is text.\n"
                           "\n[Software\\Orvandel\\Orvandel\\Input]\nRWidth=2\nRHeight=1\nStartingX=3\nStartingY=4\n"
                           "\n[Software\\Orvandel\\Orvandel\\Output]\nPrefix=a\n");
}

TEST(SettingsStore, AHundredThousandSectionsKeepTheirOrderAndComments)
{
    // Read in linear time (bench/settings measures it); here the round trip.
    constexpr int kSections = 100000;
    test::TempDir dir;
    const std::string path = dir / "s.ini";
    auto section = [](int i) { return "[Software\\Orvandel\\Orvandel\\S" + std::to_string(i) + "]\n"; };
    auto note = [](int i) { return "; note " + std::to_string(i) + "\n"; };
    std::string text, expected = note(0);
    for (int i = 0; i < kSections; ++i) {
        // Each source section is preceded by its own note.
        text += note(i) + section(i) + "Value=" + std::to_string(i) + "\n";
        // A comment before a header stays where it stood, at the end of the section above;
        // a new value goes after it.
        expected += "\n" + section(i) + "Value=" + (i == 50000 ? std::string("changed") : std::to_string(i)) + "\n" +
                    (i + 1 < kSections ? note(i + 1) : "") + (i == 50000 ? "Added=1\n" : "");
    }
    // Sections not seen before go at the end. For section 50000 the expected text is its header,
    // then Value=changed, then the "; note 50001" that stood before the next header, then Added=1.
    expected += "\n[Software\\Orvandel\\Orvandel\\New]\nName=last\n";
    // Written directly, so the input has no blank lines between sections, unlike a save.
    WriteWholeFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
        EXPECT_EQ(store.ReadInteger("S0", "Value", -1), 0);
        // Both section and value names ignore case.
        EXPECT_EQ(store.ReadInteger("s99999", "value", -1), 99999) << "sections and names ignore case";
        EXPECT_FALSE(store.ValueExists("S100000", "Value"));
        store.WriteString("S50000", "Value", "changed");
        store.WriteBool("S50000", "Added", true);
        store.WriteString("New", "Name", "last");
    }
    EXPECT_TRUE(Slurp(path) == expected) << "order, comments and values are kept";
}

TEST(SettingsStore, OpenFailsWhenTheFileCannotBeUsed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    test::TempDir dir;
    std::string path = dir / "s.ini";
    std::ofstream(path) << "[x]\n";
    // Read-only for the owner: opening with create set fails on a file that cannot be written.
    chmod(path.c_str(), 0400);
    SettingsStore store(path);
    EXPECT_FALSE(store.OpenKey(SettingsKeyPath, true));
}

TEST(SettingsStore, OpenFailsWhenTheFolderCannotBeCreated)
{
    test::TempDir dir;
    std::ofstream(dir / "plain") << "x";
    // The folder would have to sit inside a plain file, so it cannot be created and OpenKey fails.
    SettingsStore store(dir / "plain/sub/s.ini");
    EXPECT_FALSE(store.OpenKey(SettingsKeyPath, true));
}

TEST(SettingsStore, WritesReplaceTheFileWhole)
{
    test::TempDir dir;
    std::string path = dir / "s.ini";
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
        store.WriteString("General", "a", "1");
    }
    struct stat before {};
    stat(path.c_str(), &before);
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
        store.WriteString("General", "b", "2");
    }
    struct stat after {};
    stat(path.c_str(), &after);
    // The save writes a new file and renames it over the old one, so the inode changes and no
    // temporary file remains.
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file renamed into place, not rewritten in place";
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST(SettingsStore, DefaultPathHonoursTheEnvironment)
{
    std::string saved = getenv("ORVANDEL_CONFIG") ? getenv("ORVANDEL_CONFIG") : "";
    // ORVANDEL_CONFIG is taken as the path as it stands. Without it, the file is
    // Orvandel/Orvandel.ini under XDG_CONFIG_HOME.
    setenv("ORVANDEL_CONFIG", "/tmp/x.ini", 1);
    EXPECT_EQ(DefaultSettingsPath(), "/tmp/x.ini");
    unsetenv("ORVANDEL_CONFIG");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(DefaultSettingsPath(), "/cfg/Orvandel/Orvandel.ini");
    unsetenv("XDG_CONFIG_HOME");
    if (!saved.empty())
        setenv("ORVANDEL_CONFIG", saved.c_str(), 1);
}

} // namespace
} // namespace orv
