// SPDX-License-Identifier: MIT
#include "settings/Settings.h"

#include "base/ByteSink.h"
#include "settings/SettingsStore.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

using test::CountingSound;
using test::ScriptedMessageBoxes;
using test::SettingsHostModel;

// Each test gets its own settings file in a temporary folder. Message boxes are scripted and
// recorded, sounds are counted, and host records the menu, button and timer state that loading
// sets.
class SettingsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir / "Orvandel.ini";
    ScriptedMessageBoxes messages;
    CountingSound sound;
    SettingsServices services{messages, sound, path};
    SettingsHostModel host;
    CaptureSettings s;

    // Writes values into the store as another run of the program would have.
    template <typename F> void Stored(F write)
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
        write(store);
    }
    // Loads into s and host through the fixture's services.
    void Load() { LoadSettings(s, host, services); }
};

TEST_F(SettingsTest, EmptyStoreGivesDefaults)
{
    Load();
    EXPECT_TRUE(messages.shown.empty());
    // Desktop is the only input checked by default, and output kind 0 is checked.
    EXPECT_TRUE(host.input[0]);
    EXPECT_FALSE(host.input[1] || host.input[2] || host.input[3] || host.input[4] || host.input[5]);
    EXPECT_FALSE(s.IncludeCursor);
    EXPECT_EQ(CheckedOutputKind(host), 0);
    EXPECT_TRUE(host.previewButton && host.previewMenu);
    EXPECT_TRUE(host.hotKeyButton && host.captureActive && host.captureDesktop);
    // 0x807B is Alt+F12, 0x807A is Alt+F11 and 0xA07B is Shift+Alt+F12.
    EXPECT_EQ(s.HotKey, 0x807B);
    EXPECT_EQ(host.captureHotKey, 0x807B);
    EXPECT_EQ(s.HideHotKey, 0x807A);
    EXPECT_EQ(s.RepeatHotKey, 0xA07B);
    EXPECT_EQ(s.SnapHotKey, TextToHotKey("Print"));
    EXPECT_EQ(s.JPEGQuality, 90);
    EXPECT_EQ(s.RepaintTime, 20);
    EXPECT_EQ(s.FixedName, "GRAB");
    EXPECT_EQ(s.Prefix, "GRAB-");
    EXPECT_EQ(s.FileFormat, ImageFileFormat::PNG) << "a fresh settings file saves PNG";
    EXPECT_TRUE(s.AskImageName && s.AskCatalogName && s.SaveOnExit);
    EXPECT_FALSE(s.AutoImageName || s.FixedImageName || s.UseTrayIcon);
    EXPECT_TRUE(s.NotifyOnCapture);
    EXPECT_FALSE(s.SyncWrites);
    EXPECT_EQ(s.TextHotKey, 0) << "no copy-text key unless chosen";
    EXPECT_EQ(s.TextLanguages, "");
    EXPECT_EQ(s.RecordHotKey, 0) << "no recording key unless chosen";
    EXPECT_EQ(s.RecordFps, 30);
    EXPECT_EQ(s.RecordQuality, 1) << "balanced";
    EXPECT_TRUE(s.RecordCursor);
    EXPECT_FALSE(s.RecordClicks);
    EXPECT_EQ(s.RecordInput, 0);
    EXPECT_EQ(s.RecordFormat, 0);
    EXPECT_FALSE(host.timerEnabled);
    // The key is created, but no value is written until a save.
    SettingsStore store(path);
    ASSERT_TRUE(store.OpenKey(SettingsKeyPath, true));
    EXPECT_FALSE(store.ValueExists("General", "HotKey"));
}

TEST_F(SettingsTest, SaveThenLoadRestoresEverything)
{
    CaptureSettings saved;
    saved.RWidth = 640;
    saved.RHeight = 480;
    saved.StartingX = -3;
    saved.StartingY = 7;
    saved.HideOnCapture = true;
    saved.RepaintTime = 150;
    saved.Frequency = 5;
    saved.FrequencyType = ftSeconds;
    saved.BeepOnFinishCapture = saved.ShowPrintDialog = true;
    saved.FileFormat = ImageFileFormat::PNG; // the newest stored number
    saved.PNGLevel = 7;
    saved.FixedImageName = true;
    saved.FixedName = "shot = 1";
    saved.Prefix = "";
    saved.OutputFolder = "/tmp/a folder/with\\backslash";
    saved.CatalogFolder = "/srv/catalog";
    saved.AutoCatalogName = true;
    saved.JPEGGrayscale = saved.JPEGProgressive = true;
    saved.JPEGQuality = 55;
    saved.HotKey = 0x6041;
    saved.HideHotKey = 0;
    saved.RepeatHotKey = TextToHotKey("Num 3");
    saved.UseTrayIcon = saved.WriteDateTime = saved.PromptForComment = true;
    saved.SoundOnHideUnhide = saved.AutoSave = true;
    saved.IncludeCursor = true;
    saved.NotifyOnCapture = false; // on by default
    saved.SyncWrites = true;
    saved.TextHotKey = TextToHotKey("Ctrl+Alt+T");
    saved.TextLanguages = "deu+eng";
    saved.RecordHotKey = TextToHotKey("Ctrl+Shift+F9");
    saved.RecordInput = 2;
    saved.RecordMonitor = 1;
    saved.RecordRegion = "10,20,640,480";
    saved.RecordFormat = 3;
    saved.RecordFps = 15;
    saved.RecordQuality = 2;
    saved.RecordAudio = 3;
    saved.RecordCursor = false; // on by default
    saved.RecordClicks = true;
    saved.RecordFolder = "/home/u/Videos/clips";
    saved.RecordLastFile = "/home/u/Videos/clips/Recording 1.gif";
    saved.Language = "en";
    SettingsHostModel savedHost;
    // Six input entries plus output option 3, so the round trip covers the host's menus as well as
    // the settings fields.
    savedHost.input = {false, false, true, true, false, true};
    ApplyOutputOption(savedHost, 3);
    savedHost.previewButton = false;
    savedHost.hotKeyButton = true;
    // A save that succeeds shows no message.
    SaveSettings(saved, savedHost, services);
    ASSERT_TRUE(messages.shown.empty());

    Load();
    // Every field saved must load back to the same value, or the comparison fails.
    EXPECT_EQ(s, saved);
    EXPECT_EQ(host.input, savedHost.input);
    EXPECT_EQ(host.output, savedHost.output);
    // The preview menu follows the saved preview button, and the tray is shown because UseTrayIcon
    // was saved as true.
    EXPECT_FALSE(host.previewMenu);
    EXPECT_TRUE(host.trayVisible);
    EXPECT_TRUE(messages.shown.empty());
    // Read alone at the start, before the windows or a verb run.
    EXPECT_EQ(LanguageSetting(path), "en");
    EXPECT_EQ(LanguageSetting(path + ".missing"), "");
}

TEST_F(SettingsTest, StoredValuesOutOfRange)
{
    // Each case stores one out-of-range or unreadable value in an otherwise empty file.
    struct Case {
        const char* name;
        const char* section;
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {"output 7 checks File", "Output", "OutputOption", "7"},
        {"output -1 checks File", "Output", "OutputOption", "-1"},
        {"file format 5 is BMP", "Output", "FileFormat", "5"},
        {"quality keeps low byte", "Output", "JPEGQuality", "300"},
        {"unreadable number takes default", "Input", "RepaintTime", "fast"},
    };
    for (const Case& c : cases) {
        // The file is removed first, so only this case's value is stored.
        std::filesystem::remove(path);
        Stored([&](SettingsStore& st) { st.WriteString(c.section, c.value, c.text); });
        host = {};
        // Input and output start as non-defaults, so a load that skipped them would show.
        host.input = {false, true, false, false, false};
        ApplyOutputOption(host, 2);
        s = {};
        Load();
        SCOPED_TRACE(c.name);
        // An output option of 7 or -1 falls back to kind 0 (File), and FileFormat 5 loads as BMP.
        // JPEGQuality 300 keeps its low byte, 300 % 256 = 44, and "fast" for RepaintTime gives the
        // default 20.
        EXPECT_EQ(CheckedOutputKind(host), 0);
        EXPECT_EQ(s.FileFormat, std::string(c.value) == "FileFormat" ? ImageFileFormat::BMP : ImageFileFormat::PNG);
        EXPECT_EQ(s.RepaintTime, 20);
        EXPECT_EQ(s.JPEGQuality, std::string(c.value) == "JPEGQuality" ? 300 % 256 : 90);
        EXPECT_TRUE(host.input[0]) << "the Input menu is loaded from the store, not left as it was";
    }
}

TEST_F(SettingsTest, DesktopWithActiveWindowIsRefused)
{
    Stored([](SettingsStore& st) {
        st.WriteString("Input", "Desktop", "1");
        st.WriteString("Input", "ActiveWindow", "1");
    });
    Load();
    // With both desktop and active window stored, desktop stays, active window is cleared, and one
    // error box explains it.
    EXPECT_TRUE(host.input[0]);
    EXPECT_FALSE(host.input[1]);
    EXPECT_TRUE(host.captureDesktop);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Registry Error");
    EXPECT_EQ(messages.shown[0].text, "Cannot capture both desktop and active window at a time!\r\rWrong registry settings!");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Error);
}

TEST_F(SettingsTest, NonTextHotKeyFallsBackToItsOwnDefault)
{
    Stored([](SettingsStore& st) {
        // A stored text hotkey is parsed: Ctrl+Shift+Q is 0x4000|0x2000|0x51 = 0x6051.
        st.WriteString("General", "HotKey", "Ctrl+Shift+Q");
        st.WriteTypedValue("General", "RepeatHotKey", "dword", "0000807b");
        st.WriteString("General", "HideHotKey", "Hyper+X");
    });
    Load();
    EXPECT_EQ(s.HotKey, 0x6051);
    // The typed RepeatHotKey falls back to its own default with one message naming it, while
    // HideHotKey's unknown name becomes 0 silently.
    EXPECT_EQ(s.RepeatHotKey, 0xA07B);
    EXPECT_EQ(s.HideHotKey, 0) << "a text naming no key is simply no hotkey";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Invalid repeat last capture hotkey stored in registry.\r\rUsing Shift+Alt+F12 as default hotkey.");
}

// Every value of another type than text behaves as if it were missing: the
// load takes its default, reads every later value and says so once.
TEST_F(SettingsTest, UnreadableValuesTakeTheirDefaultsAndAreReportedOnce)
{
    CaptureSettings saved;
    // Every field gets a non-default value, so a fallback to the default is visible.
    saved.RWidth = saved.RHeight = saved.StartingX = saved.StartingY = 9;
    saved.HideOnCapture = saved.BeepOnCapture = saved.BeepOnFinishCapture = saved.ShowPrintDialog = true;
    saved.RepaintTime = saved.Frequency = 9;
    saved.FrequencyType = ftSeconds;
    saved.FileFormat = ImageFileFormat::JPG;
    saved.FixedImageName = saved.AutoImageName = saved.AutoCatalogName = true;
    saved.FixedName = saved.Prefix = saved.OutputFolder = saved.CatalogFolder = "nine";
    saved.JPEGGrayscale = saved.JPEGProgressive = true;
    saved.JPEGQuality = 9;
    saved.HotKey = saved.HideHotKey = saved.RepeatHotKey = saved.SnapHotKey = 0x6041;
    saved.UseTrayIcon = saved.WriteDateTime = saved.PromptForComment = saved.SoundOnHideUnhide = true;
    saved.AutoSave = true;
    SettingsHostModel savedHost;
    savedHost.input = {false, true, true, true, true, false};
    ApplyOutputOption(savedHost, 2);
    savedHost.previewButton = savedHost.hotKeyButton = false;
    SaveSettings(saved, savedHost, services);
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    const std::string text(bytes.begin(), bytes.end());

    std::vector<std::string> names;
    // Collects the text from each line start up to the next '='. A line without '=' yields a span
    // that runs into later lines, and the newline filter drops it, as it drops headers, comments
    // and the six hotkeys. Scanning starts after the first newline, so the first line is never
    // taken.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        size_t eq = text.find('=', at);
        std::string name = text.substr(at + 1, eq == std::string::npos ? 0 : eq - at - 1);
        if (!name.empty() && name.find_first_of("[;\n") == std::string::npos && name != "HotKey" &&
            name != "HideHotKey" && name != "RepeatHotKey" && name != "SnapHotKey" && name != "TextHotKey" &&
            name != "RecordHotKey")
            names.push_back(name);
    }
    // 61 is the number of non-hotkey values a save writes, so adding a setting changes it.
    ASSERT_EQ(names.size(), 61u) << text; // all but the six hotkeys, which have their own messages

    struct Outcome {
        CaptureSettings s;
        SettingsHostModel host;
        std::vector<ScriptedMessageBoxes::Shown> shown;
    };
    // Loads the saved file with the line of `name` replaced.
    auto loadWith = [&](const std::string& name, const std::string& line) {
        std::string edited = text;
        // The +1 skips the newline, so the whole line of name and value is replaced; an empty
        // replacement makes the value missing.
        size_t at = edited.find("\n" + name + "=") + 1;
        edited.replace(at, edited.find('\n', at) - at, line);
        std::ofstream(path, std::ios::trunc) << edited;
        Outcome o;
        ScriptedMessageBoxes boxes;
        // Fresh message boxes for each load, so each outcome counts only its own messages.
        SettingsServices svc{boxes, sound, path};
        LoadSettings(o.s, o.host, svc);
        o.shown = boxes.shown;
        return o;
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A value typed as REG_DWORD must load exactly as if its line were absent, plus one
        // Registry Error box that names the value.
        Outcome typed = loadWith(name, name + ":REG_DWORD=5");
        Outcome missing = loadWith(name, "");
        EXPECT_EQ(typed.s, missing.s);
        EXPECT_EQ(typed.host.input, missing.host.input);
        EXPECT_EQ(typed.host.output, missing.host.output);
        EXPECT_EQ(typed.host.previewButton, missing.host.previewButton);
        EXPECT_EQ(typed.host.hotKeyButton, missing.host.hotKeyButton);
        EXPECT_EQ(typed.host.trayVisible, missing.host.trayVisible);
        // AutoSave was saved as true and is read back unless it is itself the broken value, so one
        // failed read does not stop the others.
        EXPECT_EQ(typed.s.AutoSave, name == "AutoSave" ? false : true) << "values after it are still read";
        ASSERT_EQ(typed.shown.size(), missing.shown.size() + 1);
        EXPECT_EQ(typed.shown.back().caption, "Registry Error");
        EXPECT_NE(typed.shown.back().text.find(name), std::string::npos) << typed.shown.back().text;
    }

    // All of them at once: still one report.
    std::string edited = text;
    for (const std::string& name : names) {
        size_t at = edited.find("\n" + name + "=") + 1;
        // Inserting ":dword" before '=' types every non-hotkey value at once.
        edited.insert(edited.find('=', at), ":dword");
    }
    std::ofstream(path, std::ios::trunc) << edited;
    Load();
    // Still a single box. The hotkeys remain text, so HotKey loads as 0x6041, while JPEGQuality
    // falls back to its default 90.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(s.HotKey, 0x6041);
    EXPECT_EQ(s.JPEGQuality, 90);
}

TEST_F(SettingsTest, StoredTimerStartsAtLoadWithOneBeep)
{
    Stored([](SettingsStore& st) {
        st.WriteString("Input", "EnableTimer", "1");
        st.WriteString("Input", "BeepOnCapture", "1");
        st.WriteString("Input", "Frequency", "2");
        st.WriteString("Input", "FrequencyType", "1");
    });
    Load();
    // A timer enabled in the store starts at load: frequency 2 with type 1 is 2 minutes, 120000
    // ms, and BeepOnCapture sounds once.
    EXPECT_TRUE(host.timerEnabled && host.timerActivated);
    EXPECT_EQ(host.timerInterval, 120000u);
    EXPECT_EQ(sound.beeps, 1);
}

TEST_F(SettingsTest, HotKeyInactiveAndPreviewOffAreLoaded)
{
    Stored([](SettingsStore& st) {
        st.WriteString("General", "HotKeyActive", "0");
        st.WriteString("General", "Preview", "0");
    });
    Load();
    // HotKeyActive 0 turns off the capture flag, button and menu, and Preview 0 turns off the
    // preview button and menu.
    EXPECT_FALSE(host.captureActive || host.hotKeyButton || host.hotKeyMenu);
    EXPECT_FALSE(host.previewButton || host.previewMenu);
}

TEST(TimerIntervalMs, UnitsAndWrap)
{
    // Minutes and hours scale the count, and an unknown type (9) leaves it as milliseconds.
    EXPECT_EQ(TimerIntervalMs(2, ftMinutes), 120000u);
    EXPECT_EQ(TimerIntervalMs(2, 9), 2u);
    EXPECT_EQ(TimerIntervalMs(3, ftHours), 10800000u);
    // Results wrap in 32 bits: 1194 hours is 4,298,400,000 ms, which wraps to 3,432,704, and -1
    // second wraps to 2^32 - 1000.
    EXPECT_EQ(TimerIntervalMs(1194, ftHours), uint32_t(1194ull * 3600000ull));
    EXPECT_EQ(TimerIntervalMs(-1, ftSeconds), uint32_t(-1000));
    EXPECT_EQ(TimerIntervalMs(0, ftSeconds), 0u);
}

TEST(ApplyOutputOption, ChecksExactlyOne)
{
    SettingsHostModel host;
    ApplyOutputOption(host, 2);
    // Only the chosen entry is checked.
    EXPECT_EQ(host.output, (std::array<bool, 4>{false, false, true, false}));
    host.output = {};
    // With nothing checked, the kind is 4, one past the last entry.
    EXPECT_EQ(CheckedOutputKind(host), 4);
}

TEST(SettingsFailures, UnopenableStoreShowsMessagesAndKeepsZeroes)
{
    test::TempDir dir;
    std::string blocker = dir / "file";
    std::ofstream(blocker) << "x";
    // The store's folder would have to be created inside a plain file.
    std::string path = blocker + "/Orvandel/Orvandel.ini";
    ScriptedMessageBoxes messages;
    CountingSound sound;
    SettingsServices services{messages, sound, path};
    SettingsHostModel host;
    CaptureSettings s;
    // The load fails with one message, and the settings stay as constructed.
    LoadSettings(s, host, services);
    EXPECT_EQ(s, CaptureSettings{});
    EXPECT_FALSE(host.previewButton);
    EXPECT_TRUE(host.previewMenu);
    SaveSettings(s, host, services);
    // Saving to the same unusable path adds a second message, so the load and the save each report
    // their failure.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Could not load settings from the registry.\r\rAnother application may be using it.");
    EXPECT_EQ(messages.shown[1].text, "Could not open registry key.\r\rAnother application may be using the registry.");
}

} // namespace
} // namespace orv
