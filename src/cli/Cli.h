// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/Canvas.h"
#include "base/Error.h"
#include "formats/Picture.h"
#include "services/ScreenshotPortal.h"
#include "services/SessionRoute.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv {

// Exit statuses of the command line.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;   // the operation failed (unreadable file, write error...)
constexpr int kExitUsage = 2;    // bad arguments

// Bad arguments: reported with the verb's usage and exit status 2.
class UsageError : public Error {
public:
    using Error::Error;
};

// One verb of the command line.
struct CliCommand {
    const char* verb;
    const char* usage;   // arguments after the verb
    const char* summary; // one line for --help
    int (*run)(const std::vector<std::string>& args);
    // Whether these arguments need Qt (null: never); such calls run in the GUI module.
    bool (*needsGui)(const std::vector<std::string>& args) = nullptr;
};

// Every verb, in the order --help shows them.
std::span<const CliCommand> CliCommands();
// The shells' completions: prints the candidates for one word (hidden --complete).
int CompleteCommand(const std::vector<std::string>& args);

// Messages in the user's language, unless the settings force English.
void StartMessages();
// True when the verb asked for needs Qt loaded.
bool CliNeedsGui(const std::vector<std::string>& args);
// Runs a verb, --help or --version; errors go to stderr. Returns the exit status.
int RunCli(const std::vector<std::string>& args);

// Small helpers for the verbs.
int ParseIntArg(const std::string& text, const std::string& what, int min, int max);
// Splits "a,b,c,d" into exactly `count` integers.
std::vector<int> ParseIntList(const std::string& text, const std::string& what, size_t count);

// --format and --png-level, shared by the verbs that write a picture, and the
// check that the target can be written before any work is done.
struct PictureOutput {
    std::string format; // an extension; empty: the target's own
    WriteOptions options;
    // Consumes args[i] (and its value) when it is one of those options.
    bool TakeOption(const std::vector<std::string>& args, size_t& i);
    void Check(const std::string& path) const;
    void Save(const TBitmap& image, const std::string& path) const { SavePicture(image, path, options, format); }
    void Save(RowSource& rows, const std::string& path) const { SavePicture(rows, path, options, format); }
};

// Serves an image on the clipboard after the command ends; installed by the
// windowed program's module, which runs the verbs that need it.
using ClipboardServer = void (*)(const TBitmap& image);
void SetClipboardServer(ClipboardServer server);
ClipboardServer GetClipboardServer();
// True while the clipboard is served by a fork of this process (the command
// line without a toolkit), which may then be started before the capture.
bool ClipboardServerForks();
// The area (object false) or window (object true) selector; none when the
// selection was not completed. Also installed by the module.
using AreaSelector = std::optional<TBitmap> (*)(bool object);
void SetAreaSelector(AreaSelector selector);
AreaSelector GetAreaSelector();
// Prints one page; false when the user cancelled the print dialog.
using ImagePrinter = bool (*)(const TBitmap& image, bool showDialog);
void SetImagePrinter(ImagePrinter printer);
ImagePrinter GetImagePrinter();

// The snap overlay, installed by the module: runs it and delivers what the
// keys say; Enter goes to `output` (through `picture`), or to the clipboard
// when it is empty. Throws an Error "cancelled" when the user pressed Esc.
struct SnapTarget {
    std::string output;
    PictureOutput picture;
};
using SnapRunner = void (*)(const SnapTarget& target);
void SetSnapRunner(SnapRunner runner);
SnapRunner GetSnapRunner();

// The area a recording shows, dragged on the snap overlay; none when the
// user cancelled. Installed by the module.
using RecordAreaPicker = std::optional<TRect> (*)();
void SetRecordAreaPicker(RecordAreaPicker picker);
RecordAreaPicker GetRecordAreaPicker();

// The desktop's screenshot portal, for captures in a Wayland session; it
// talks D-Bus through Qt, so the module installs it.
using ScreenshotPortalFactory = std::unique_ptr<IScreenshotPortal> (*)();
void SetScreenshotPortal(ScreenshotPortalFactory factory);
ScreenshotPortalFactory GetScreenshotPortal();

// The capture verb's route, chosen once per process: in a Wayland session the
// compositor's screen-copy protocol (ScreenCopy) where it is offered, else the
// portal; ORVANDEL_BACKEND=wlr insists on the protocol, =portal skips it.
// Otherwise what ChooseCaptureRoute says. Errors of a bad ORVANDEL_BACKEND
// are thrown.
CaptureRoute CommandLineCaptureRoute();
// Serves text on the clipboard after the command ends (capture --text
// --clipboard); installed by the windowed program's module too.
using TextClipboardServer = void (*)(const std::string& text);
void SetTextClipboardServer(TextClipboardServer server);
TextClipboardServer GetTextClipboardServer();

// The verbs, one per file.
int ConvertCommand(const std::vector<std::string>& args);
int ResizeCommand(const std::vector<std::string>& args);
int CaptureCommand(const std::vector<std::string>& args);
int EffectCommand(const std::vector<std::string>& args);
int SlideshowCommand(const std::vector<std::string>& args);
int CodecsCommand(const std::vector<std::string>& args);
int SnapCommand(const std::vector<std::string>& args);
int RecordCommand(const std::vector<std::string>& args);
int TextCommand(const std::vector<std::string>& args);

} // namespace orv
