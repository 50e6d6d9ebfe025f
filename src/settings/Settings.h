// SPDX-License-Identifier: MIT
#pragma once

#include "settings/HotKeys.h"
#include "services/Services.h"

#include <cstdint>
#include <string>

namespace orv {

// Each kind is stored as its own check ("Input" section, by name); new kinds
// are appended.
enum class InputKind : uint8_t { Desktop, ActiveWindow, FixedRegion, Area, Object, Monitor };
constexpr int kInputKinds = 6;
// Stored numbers (the position of the checked Output item); never renumber.
enum class OutputKind : uint8_t { File = 0, Printer = 1, Clipboard = 2, Catalog = 3 };
// Stored numbers; never renumber. PCX is only chosen in the save dialog and
// never stored.
enum class ImageFileFormat : uint8_t { BMP = 0, JPG = 1, TIF = 2, PNG = 3, PCX = 4 };
// Stored numbers of the FrequencyType setting; any other number counts as milliseconds.
constexpr uint8_t ftHours = 0, ftMinutes = 1, ftSeconds = 2, ftMilliseconds = 3;

// Every persisted setting that is a plain field. The input kinds, the
// output kind and the preview and hotkey-active toggles live in the main
// window's check marks instead (ISettingsHost). Created zeroed: the defaults
// apply only through LoadSettings.
struct CaptureSettings {
    int32_t RWidth = 0, RHeight = 0, StartingX = 0, StartingY = 0;
    bool HideOnCapture = false;
    bool BeepOnCapture = false;
    int32_t RepaintTime = 0;
    bool EnableTimer = false;
    int32_t Frequency = 0;
    uint8_t FrequencyType = 0;

    bool BeepOnFinishCapture = false;
    bool ShowPrintDialog = false;
    ImageFileFormat FileFormat = ImageFileFormat::BMP;
    bool AskImageName = false, FixedImageName = false, AutoImageName = false;
    std::string FixedName, Prefix, OutputFolder, CatalogFolder;
    bool AskCatalogName = false, AutoCatalogName = false;
    bool JPEGGrayscale = false, JPEGProgressive = false;
    uint8_t JPEGQuality = 0;
    uint8_t PNGLevel = 0; // zlib level 0 to 9

    TShortCut HotKey = 0, HideHotKey = 0, RepeatHotKey = 0;
    // Opens the snap overlay.
    TShortCut SnapHotKey = 0;
    bool SaveOnExit = false;
    bool UseTrayIcon = false;
    bool WriteDateTime = false;
    bool PromptForComment = false;
    bool SoundOnHideUnhide = false;
    bool AutoSave = false;
    bool IncludeCursor = false; // the mouse cursor drawn into desktop, window, region and monitor captures
    bool NotifyOnCapture = false; // a desktop notification after each delivery (once per timer run)
    bool SyncWrites = false; // new files wait for the disk too (a replaced file always does)
    // The folders the file dialogs last used: saving a capture, naming a
    // catalog picture, Open Image and the slideshow's pictures.
    std::string SaveDialogFolder, CatalogDialogFolder, OpenDialogFolder, SlideshowDialogFolder;
    // Text recognition: the "Copy text from an area" hotkey (none by default)
    // and the languages ("deu+eng"; empty: the locale's language and English).
    TShortCut TextHotKey = 0;
    std::string TextLanguages;
    // Screen recording: the hotkey that starts a recording with the last
    // choices and stops it the next time (none by default), and the Record
    // dialog's choices ("Record" section). RecordInput counts Desktop,
    // Monitor, Region, ActiveWindow, Area; RecordFormat MP4, WebM, MKV, GIF;
    // RecordQuality small, balanced, lossless; RecordAudio none, mic,
    // desktop, both. Numbers out of range are the readers' to refuse.
    TShortCut RecordHotKey = 0;
    int32_t RecordInput = 0, RecordMonitor = 0, RecordFormat = 0, RecordFps = 0, RecordQuality = 0, RecordAudio = 0;
    std::string RecordRegion; // "X,Y,Width,Height"
    bool RecordCursor = false, RecordClicks = false;
    std::string RecordFolder, RecordLastFile;
    // The windows' and messages' language: "" follows the system, "en" keeps English.
    std::string Language;

    bool operator==(const CaptureSettings&) const = default;
};

// The Language setting as stored in `settingsPath`, read alone and quickly
// for the program's start; "" where there is none or it cannot be read.
std::string LanguageSetting(const std::string& settingsPath);

// What the settings act on in the main window: its check marks, the capture
// component, the tray icon and the capture timer. The Qt main window
// implements it; tests use a plain model.
class ISettingsHost {
public:
    virtual ~ISettingsHost() = default;
    virtual bool InputChecked(InputKind kind) const = 0;
    virtual void SetInputChecked(InputKind kind, bool checked) = 0;
    virtual bool OutputChecked(OutputKind kind) const = 0;
    virtual void SetOutputChecked(OutputKind kind, bool checked) = 0;
    // The tool buttons are what readers use; the setters set the menu check too.
    virtual bool PreviewButtonDown() const = 0;
    virtual void SetPreviewToggles(bool on) = 0;
    virtual bool HotKeyButtonDown() const = 0;
    virtual void SetHotKeyActiveToggles(bool on) = 0;
    virtual void SetTrayIconVisible(bool visible) = 0;
    // The capture component.
    virtual void SetCaptureActive(bool active) = 0;
    virtual void SetCaptureDesktop(bool desktop) = 0;
    virtual void SetCaptureHotKey(TShortCut code) = 0;
    virtual void SetCaptureTimerActivated(bool activated) = 0;
    // The capture timer.
    virtual void SetCaptureTimerInterval(uint32_t ms) = 0;
    virtual void SetCaptureTimerEnabled(bool enabled) = 0;
};

// The services the settings code calls, chosen once in main().
struct SettingsServices {
    IMessageBoxes& messages;
    ISound& sound;
    std::string storePath; // the settings file
};

uint32_t TimerIntervalMs(int32_t frequency, uint8_t frequencyType);
void ApplyOutputOption(ISettingsHost& host, int n);
// Position 0 to 3 of the first checked Output item; 4 when none is.
int CheckedOutputKind(const ISettingsHost& host);
void StartTimedCapture(const CaptureSettings& s, ISettingsHost& host, ISound& sound);

void LoadSettings(CaptureSettings& s, ISettingsHost& host, SettingsServices& services);
void SaveSettings(const CaptureSettings& s, const ISettingsHost& host, SettingsServices& services);

} // namespace orv
