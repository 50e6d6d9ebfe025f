// SPDX-License-Identifier: MIT
#include "settings/Settings.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace orv {

namespace {

// The plain fields as data: section, value name, default, field.
struct FieldSpec {
    const char* section;
    const char* name;
    // The member pointer's type picks the conversion in ReadFields and WriteFields.
    std::variant<bool CaptureSettings::*, int32_t CaptureSettings::*, uint8_t CaptureSettings::*,
                 std::string CaptureSettings::*, ImageFileFormat CaptureSettings::*>
        field;
    // Default for bool (nonzero is true), integer, byte and file-format fields.
    int defNumber;
    // Default for text fields only.
    const char* defText;
};

using S = CaptureSettings;
// Names must be unique, since Field returns the first match; the order of loading and saving comes
// from the name lists in LoadSettings and SaveSettings, not from this table.
const FieldSpec kFields[] = {
    {"Input", "RWidth", &S::RWidth, 0, ""},
    {"Input", "RHeight", &S::RHeight, 0, ""},
    {"Input", "StartingX", &S::StartingX, 0, ""},
    {"Input", "StartingY", &S::StartingY, 0, ""},
    {"Input", "HideOnCapture", &S::HideOnCapture, 0, ""},
    {"Input", "BeepOnCapture", &S::BeepOnCapture, 0, ""},
    {"Input", "RepaintTime", &S::RepaintTime, 20, ""},
    {"Input", "EnableTimer", &S::EnableTimer, 0, ""},
    {"Input", "Frequency", &S::Frequency, 0, ""},
    {"Input", "FrequencyType", &S::FrequencyType, 0, ""},
    {"Output", "BeepOnFinishCapture", &S::BeepOnFinishCapture, 0, ""},
    {"Output", "ShowPrintDialog", &S::ShowPrintDialog, 0, ""},
    {"Output", "FileFormat", &S::FileFormat, 3, ""},
    {"Output", "AskImageName", &S::AskImageName, 1, ""},
    {"Output", "FixedImageName", &S::FixedImageName, 0, ""},
    {"Output", "AutoImageName", &S::AutoImageName, 0, ""},
    {"Output", "FixedName", &S::FixedName, 0, "GRAB"},
    {"Output", "Prefix", &S::Prefix, 0, "GRAB-"},
    {"Output", "OutputFolder", &S::OutputFolder, 0, ""},
    {"Output", "CatalogFolder", &S::CatalogFolder, 0, ""},
    {"Output", "AskCatalogName", &S::AskCatalogName, 1, ""},
    {"Output", "AutoCatalogName", &S::AutoCatalogName, 0, ""},
    {"Output", "JPEGGrayscale", &S::JPEGGrayscale, 0, ""},
    {"Output", "JPEGProgressive", &S::JPEGProgressive, 0, ""},
    {"Output", "JPEGQuality", &S::JPEGQuality, 90, ""},
    {"Output", "PNGLevel", &S::PNGLevel, 3, ""},
    {"General", "SaveOnExit", &S::SaveOnExit, 1, ""},
    {"General", "UseTrayIcon", &S::UseTrayIcon, 0, ""},
    {"General", "WriteDateTime", &S::WriteDateTime, 0, ""},
    {"General", "PromptForComment", &S::PromptForComment, 0, ""},
    {"General", "SoundOnHideUnhide", &S::SoundOnHideUnhide, 0, ""},
    {"General", "AutoSave", &S::AutoSave, 0, ""},
    {"General", "IncludeCursor", &S::IncludeCursor, 0, ""},
    {"General", "NotifyOnCapture", &S::NotifyOnCapture, 1, ""},
    {"General", "SyncWrites", &S::SyncWrites, 0, ""},
    {"General", "SaveDialogFolder", &S::SaveDialogFolder, 0, ""},
    {"General", "CatalogDialogFolder", &S::CatalogDialogFolder, 0, ""},
    {"General", "OpenDialogFolder", &S::OpenDialogFolder, 0, ""},
    {"General", "SlideshowDialogFolder", &S::SlideshowDialogFolder, 0, ""},
    {"General", "TextLanguages", &S::TextLanguages, 0, ""},
    {"General", "Language", &S::Language, 0, ""},
    {"Record", "RecordInput", &S::RecordInput, 0, ""},
    {"Record", "RecordMonitor", &S::RecordMonitor, 0, ""},
    {"Record", "RecordRegion", &S::RecordRegion, 0, ""},
    {"Record", "RecordFormat", &S::RecordFormat, 0, ""},
    {"Record", "RecordFps", &S::RecordFps, 30, ""},
    {"Record", "RecordQuality", &S::RecordQuality, 1, ""},
    {"Record", "RecordAudio", &S::RecordAudio, 0, ""},
    {"Record", "RecordCursor", &S::RecordCursor, 1, ""},
    {"Record", "RecordClicks", &S::RecordClicks, 0, ""},
    {"Record", "RecordFolder", &S::RecordFolder, 0, ""},
    {"Record", "RecordLastFile", &S::RecordLastFile, 0, ""},
};

// One list for both load and save, so the two always cover the same recording fields.
const std::initializer_list<std::string_view> kRecordFields = {
    "RecordInput", "RecordMonitor", "RecordRegion", "RecordFormat", "RecordFps", "RecordQuality",
    "RecordAudio", "RecordCursor", "RecordClicks", "RecordFolder", "RecordLastFile"};

const FieldSpec& Field(std::string_view name)
{
    // Found by value name alone, whatever the section; an unknown name in a list throws on first
    // use.
    for (const FieldSpec& f : kFields)
        if (name == f.name)
            return f;
    throw Error(Compose(_("Unknown setting %1"), { std::string(name) }));
}

ImageFileFormat FileFormatFromNumber(int n)
{
    // Only 1 to 3 are taken as stored; anything else, 0 or 7 say, becomes BMP.
    return n >= 1 && n <= 3 ? ImageFileFormat(n) : ImageFileFormat::BMP;
}

// Reads that cannot fail: a value that cannot be read (one of non-text type)
// takes its default and is remembered, so the load goes on and reports once.
class SafeReads {
public:
    explicit SafeReads(SettingsStore& store) : store_(store) {}
    bool Bool(const char* section, const char* name, bool def)
    {
        return Guard(name, def, [&] { return store_.ReadBool(section, name, def); });
    }
    int Integer(const char* section, const char* name, int def)
    {
        return Guard(name, def, [&] { return store_.ReadInteger(section, name, def); });
    }
    std::string String(const char* section, const char* name, const std::string& def)
    {
        return Guard(name, def, [&] { return store_.ReadString(section, name, def); });
    }
    const std::vector<std::string>& Failed() const { return failed_; }

private:
    // Only Error is caught; other exceptions still end the load. A name is listed once even if it
    // fails twice, and LoadSettings reads UseTrayIcon twice.
    template <typename T, typename F> T Guard(const char* name, T def, F read)
    {
        try {
            return read();
        } catch (const Error&) {
            if (std::find(failed_.begin(), failed_.end(), name) == failed_.end())
                failed_.emplace_back(name);
            return def;
        }
    }
    SettingsStore& store_;
    // Failed names in the order they first failed, for the closing message.
    std::vector<std::string> failed_;
};

void ReadFields(SafeReads& store, CaptureSettings& s, std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names) {
        // Field throws for a name not in kFields; Guard does not catch this, so the whole load or
        // save stops.
        const FieldSpec& f = Field(name);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(s.*member)>;
                if constexpr (std::is_same_v<T, bool>)
                    s.*member = store.Bool(f.section, f.name, f.defNumber != 0);
                else if constexpr (std::is_same_v<T, int32_t>)
                    s.*member = store.Integer(f.section, f.name, f.defNumber);
                else if constexpr (std::is_same_v<T, uint8_t>) // held in 8 bits: the low byte stays
                    s.*member = uint8_t(store.Integer(f.section, f.name, f.defNumber));
                else if constexpr (std::is_same_v<T, ImageFileFormat>)
                    s.*member = FileFormatFromNumber(store.Integer(f.section, f.name, f.defNumber));
                else
                    s.*member = store.String(f.section, f.name, f.defText);
            },
            f.field);
    }
}

void WriteFields(SettingsStore& store, const CaptureSettings& s, std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names) {
        const FieldSpec& f = Field(name);
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(s.*member)>;
                if constexpr (std::is_same_v<T, bool>)
                    store.WriteBool(f.section, f.name, s.*member);
                else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t>)
                    store.WriteInteger(f.section, f.name, s.*member);
                else if constexpr (std::is_same_v<T, ImageFileFormat>)
                    store.WriteInteger(f.section, f.name, int(s.*member));
                else
                    store.WriteString(f.section, f.name, s.*member);
            },
            f.field);
    }
}

// Each input kind's bool in the Input section, by name; on load only Desktop defaults to true.
constexpr std::array<std::pair<InputKind, const char*>, kInputKinds> kInputFlags = {{
    {InputKind::Desktop, "Desktop"},
    {InputKind::ActiveWindow, "ActiveWindow"},
    {InputKind::FixedRegion, "FixedRegion"},
    {InputKind::Area, "Area"},
    {InputKind::Object, "Object"},
    {InputKind::Monitor, "Monitor"},
}};

// message is shown when the stored value cannot be read at all.
struct HotKeySpec {
    const char* name;
    const char* defText;
    const char* message;
    TShortCut CaptureSettings::*field;
};

// LoadSettings reads these by index, so the order matters: the first is the capture hotkey it
// passes to the host; SaveSettings writes all four in this order.
const HotKeySpec kHotKeys[] = {
    {"HotKey", "Alt+F12", "Invalid capture hotkey stored in registry.\r\rUsing Alt+F12 as default hotkey.",
     &S::HotKey},
    {"HideHotKey", "Alt+F11", "Invalid hide/unhide hotkey stored in registry.\r\rUsing Alt+F11 as default hotkey.",
     &S::HideHotKey},
    {"RepeatHotKey", "Shift+Alt+F12",
     "Invalid repeat last capture hotkey stored in registry.\r\rUsing Shift+Alt+F12 as default hotkey.",
     &S::RepeatHotKey},
    {"SnapHotKey", "Print", "Invalid snap and annotate hotkey stored in registry.\r\rUsing Print as default hotkey.",
     &S::SnapHotKey},
};

// No key by default: any key would be taken from some other program.
const HotKeySpec kTextHotKey = {"TextHotKey", "",
                                "Invalid copy text hotkey stored in registry.\r\rThe hotkey is left empty.",
                                &S::TextHotKey};
// Also empty by default: TextToHotKey gives 0 for "", so no key is bound.
const HotKeySpec kRecordHotKey = {"RecordHotKey", "",
                                  "Invalid recording hotkey stored in registry.\r\rThe hotkey is left empty.",
                                  &S::RecordHotKey};

// A stored text that names no key converts to 0 without complaint; only a
// failed read (a value of non-text type) falls back with a message.
void ReadHotKey(SettingsStore& store, CaptureSettings& s, const HotKeySpec& entry, IMessageBoxes& messages)
{
    try {
        // For example, "Ctrl+Q" gives 0x4000 | 0x51; text naming no key, such as "Foo", gives 0.
        s.*entry.field = TextToHotKey(store.ReadString("General", entry.name, entry.defText));
    } catch (const Error&) {
        // The default text is converted the same way: "Alt+F12" gives 0x8000 | 0x7B, and an empty
        // default gives 0.
        s.*entry.field = TextToHotKey(entry.defText);
        messages.Show(_("Registry Error"), entry.message, MsgIcon::Error);
    }
}

} // namespace

uint32_t TimerIntervalMs(int32_t frequency, uint8_t frequencyType)
{
    // Arithmetic is modulo 2^32: 1200 hours is 4,320,000,000 ms, of which 32 bits keep 25,032,704;
    // any other type takes frequency as milliseconds already.
    uint32_t f = uint32_t(frequency); // the product keeps its low 32 bits
    switch (frequencyType) {
    case ftHours: return f * 3600u * 1000u;
    case ftMinutes: return f * 60u * 1000u;
    case ftSeconds: return f * 1000u;
    default: return f;
    }
}

void ApplyOutputOption(ISettingsHost& host, int n)
{
    // Out-of-range numbers select kind 0; exactly one of the four ends up checked.
    if (n < 0 || n > 3)
        n = 0;
    for (int k = 0; k <= 3; ++k)
        host.SetOutputChecked(OutputKind(k), k == n);
}

int CheckedOutputKind(const ISettingsHost& host)
{
    for (int k = 0; k <= 3; ++k)
        if (host.OutputChecked(OutputKind(k)))
            return k;
    // None checked gives 4, which is saved as OutputOption and loads back as kind 0.
    return 4;
}

void StartTimedCapture(const CaptureSettings& s, ISettingsHost& host, ISound& sound)
{
    // With the timer off nothing is started; the interval is set before the timer is activated and
    // enabled.
    if (!s.EnableTimer)
        return;
    host.SetCaptureTimerInterval(TimerIntervalMs(s.Frequency, s.FrequencyType));
    host.SetCaptureTimerActivated(true);
    host.SetCaptureTimerEnabled(true);
    if (s.BeepOnCapture)
        sound.Beep();
}

void LoadSettings(CaptureSettings& s, ISettingsHost& host, SettingsServices& services)
{
    SettingsStore store(services.storePath);
    // If the store cannot be opened, s and host keep their state and no timed capture starts.
    if (!store.OpenKey(SettingsKeyPath, true)) {
        services.messages.Show(_("Registry Error"),
            _("Could not load settings from the registry.\r\rAnother application may be using it."), MsgIcon::Error);
        return;
    }
    SafeReads reads(store);
    for (auto [kind, name] : kInputFlags)
        host.SetInputChecked(kind, reads.Bool("Input", name, kind == InputKind::Desktop));
    // Default 0, and any out-of-range number also selects kind 0.
    ApplyOutputOption(host, reads.Integer("Output", "OutputOption", 0));
    host.SetPreviewToggles(reads.Bool("General", "Preview", true));
    // One value drives both the hotkey toggles and whether capturing is active.
    bool active = reads.Bool("General", "HotKeyActive", true);
    host.SetHotKeyActiveToggles(active);
    host.SetCaptureActive(active);
    // Both flags on is refused: ActiveWindow is cleared, and the capture mode below is then set
    // from Desktop alone.
    if (host.InputChecked(InputKind::Desktop) && host.InputChecked(InputKind::ActiveWindow)) {
        host.SetInputChecked(InputKind::ActiveWindow, false);
        services.messages.Show(_("Registry Error"),
            _("Cannot capture both desktop and active window at a time!\r\rWrong registry settings!"), MsgIcon::Error);
    }
    host.SetCaptureDesktop(host.InputChecked(InputKind::Desktop));
    // Fields are read in fixed groups; each failure adds its name to the list reported at the end
    // rather than stopping the load.
    ReadFields(reads, s, {"JPEGGrayscale", "JPEGProgressive", "JPEGQuality", "PNGLevel"});
    ReadFields(reads, s, {"RWidth", "RHeight", "StartingX", "StartingY", "HideOnCapture", "BeepOnCapture", "RepaintTime"});
    ReadFields(reads, s, {"UseTrayIcon"});
    // The tray icon follows the flag at once; the later second read of UseTrayIcon does not touch
    // the host.
    host.SetTrayIconVisible(s.UseTrayIcon);
    ReadFields(reads, s, {"EnableTimer", "Frequency", "FrequencyType"});
    ReadFields(reads, s, {"BeepOnFinishCapture", "ShowPrintDialog", "FileFormat", "AskImageName", "FixedImageName",
                          "AutoImageName", "FixedName", "Prefix", "OutputFolder", "CatalogFolder", "AskCatalogName",
                          "AutoCatalogName"});
    // Hotkeys read straight from the store report a failed read in their own message, not in the
    // list below; the capture hotkey goes to the host at once.
    ReadHotKey(store, s, kHotKeys[0], services.messages);
    host.SetCaptureHotKey(s.HotKey);
    ReadHotKey(store, s, kHotKeys[1], services.messages);
    ReadHotKey(store, s, kHotKeys[2], services.messages);
    ReadHotKey(store, s, kHotKeys[3], services.messages);
    ReadFields(reads, s, {"SaveOnExit", "UseTrayIcon", "WriteDateTime", "PromptForComment", "SoundOnHideUnhide", "AutoSave"});
    ReadFields(reads, s, {"IncludeCursor"});
    ReadFields(reads, s, {"NotifyOnCapture"});
    ReadFields(reads, s, {"SyncWrites"});
    ReadFields(reads, s, {"SaveDialogFolder", "CatalogDialogFolder", "OpenDialogFolder", "SlideshowDialogFolder"});
    ReadHotKey(store, s, kTextHotKey, services.messages);
    ReadFields(reads, s, {"TextLanguages"});
    // Text and recording hotkeys have an empty default, so a failed read leaves them at 0 after
    // its message.
    ReadHotKey(store, s, kRecordHotKey, services.messages);
    ReadFields(reads, s, kRecordFields);
    ReadFields(reads, s, {"Language"});
    // The failed names are joined, e.g. "Frequency, Prefix", into one message after all reads.
    if (!reads.Failed().empty()) {
        std::string names;
        for (const std::string& n : reads.Failed())
            names += (names.empty() ? "" : ", ") + n;
        services.messages.Show(_("Registry Error"),
            Compose(_("These settings could not be read and take their default values:\r\r%1."), { names }),
            MsgIcon::Error);
    }
    store.Close();
    // The timer starts last, once EnableTimer, Frequency and FrequencyType have been read.
    StartTimedCapture(s, host, services.sound);
}

void SaveSettings(const CaptureSettings& s, const ISettingsHost& host, SettingsServices& services)
{
    SettingsStore store(services.storePath);
    // On failure nothing is written.
    if (!store.OpenKey(SettingsKeyPath, true)) {
        services.messages.Show(_("Registry Error"),
            _("Could not open registry key.\r\rAnother application may be using the registry."), MsgIcon::Error);
        return;
    }
    for (auto [kind, name] : kInputFlags)
        store.WriteBool("Input", name, host.InputChecked(kind));
    store.WriteInteger("Output", "OutputOption", CheckedOutputKind(host));
    // Preview and HotKeyActive come from the host's buttons, not from s.
    store.WriteBool("General", "Preview", host.PreviewButtonDown());
    store.WriteBool("General", "HotKeyActive", host.HotKeyButtonDown());
    // The write order differs from the read order in LoadSettings; each value still goes under its
    // own section and name.
    WriteFields(store, s, {"RWidth", "RHeight", "StartingX", "StartingY", "HideOnCapture", "BeepOnCapture",
                           "EnableTimer", "RepaintTime", "Frequency", "FrequencyType"});
    WriteFields(store, s, {"BeepOnFinishCapture", "ShowPrintDialog", "FileFormat", "AskImageName", "FixedImageName",
                           "FixedName", "AutoImageName", "Prefix", "OutputFolder", "CatalogFolder", "AskCatalogName",
                           "AutoCatalogName"});
    for (const HotKeySpec& h : kHotKeys)
        store.WriteString("General", h.name, HotKeyToText(s.*h.field));
    WriteFields(store, s, {"SaveOnExit", "UseTrayIcon", "WriteDateTime", "PromptForComment", "SoundOnHideUnhide", "AutoSave"});
    WriteFields(store, s, {"JPEGGrayscale", "JPEGProgressive", "JPEGQuality", "PNGLevel"});
    WriteFields(store, s, {"IncludeCursor"});
    WriteFields(store, s, {"NotifyOnCapture"});
    WriteFields(store, s, {"SyncWrites"});
    WriteFields(store, s, {"SaveDialogFolder", "CatalogDialogFolder", "OpenDialogFolder", "SlideshowDialogFolder"});
    // The text and recording hotkeys are written apart from the loop over kHotKeys, in the same
    // form.
    store.WriteString("General", kTextHotKey.name, HotKeyToText(s.TextHotKey));
    WriteFields(store, s, {"TextLanguages"});
    store.WriteString("General", kRecordHotKey.name, HotKeyToText(s.RecordHotKey));
    WriteFields(store, s, kRecordFields);
    WriteFields(store, s, {"Language"});
    // Only a failed Close is reported, naming the file the settings went to.
    if (!store.Close())
        services.messages.Show(_("Registry Error"),
            Compose(_("Could not save the settings to \"%1\"."), { store.FilePath() }), MsgIcon::Error);
}

} // namespace orv

namespace orv {

std::string LanguageSetting(const std::string& settingsPath)
{
    // The store is built inside the try, so an Error while opening, not only while reading, gives
    // "".
    try {
        SettingsStore store(settingsPath);
        if (!store.OpenKey(SettingsKeyPath, false))
            return "";
        // Only Language is read, without the messages and checks of LoadSettings.
        return store.ReadString("General", "Language", "");
    } catch (const Error&) {
        return "";
    }
}

} // namespace orv
