// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "base/Messages.h"

#include "base/ByteSink.h"
#include "cli/ClipboardServer.h"
#include "formats/FormatTable.h"
#include "formats/Picture.h"
#include "services/SessionRoute.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>

namespace orv {

namespace {

// The portal talks D-Bus through Qt. A bad ORVANDEL_BACKEND, or a compositor
// that cannot be reached, is reported by the verb itself. The active window
// is known only to the portal.
bool CaptureGoesThroughPortal(const std::vector<std::string>& args)
{
    // CommandLineCaptureRoute throws an Error for a bad ORVANDEL_BACKEND; returning false then
    // keeps the verb in the process without Qt, which is where that error gets its report.
    try {
        const CaptureRoute route = CommandLineCaptureRoute();
        const bool activeWindow = std::find(args.begin(), args.end(), "--active-window") != args.end();
        // The portal is taken when it is the route, or when the route is ScreenCopy and the user
        // asks for --active-window outside the wlr backend. For example, ScreenCopy with
        // --active-window under "wlr" stays without Qt, while under any other backend it loads Qt.
        return route == CaptureRoute::Portal || (route == CaptureRoute::ScreenCopy && activeWindow &&
                                                 SessionEnvironment::FromProcess().backend != "wlr");
    } catch (const Error&) {
        return false;
    }
}

// Entries are listed in --help's order. Summaries are marked with N_ and translated only when
// PrintHelp passes them through _(). Lambdas without captures convert to the needsGui function
// pointer. An entry with no fifth field leaves needsGui null, which means these arguments never
// need Qt.
const CliCommand kCommands[] = {
    { "convert", "IN OUT [--jpeg-quality N] [--grayscale] [--progressive] [--format F] [--png-level N]",
        N_("read any known picture and write it by OUT's extension (- is standard input or output)"), ConvertCommand },
    { "resize",
        "IN OUT (--percent P | --width W | --height H | --width W --height H [--no-keep-ratio]) "
        "[--filter box|triangle|hermite|bell|spline|lanczos3|mitchell] [--radius R] [--jpeg-quality N] "
        "[--format F] [--png-level N]",
        N_("resample a picture to a new size (32 bits per pixel, like the Resize command)"), ResizeCommand },
    { "capture",
        "[--desktop | --active-window | --region X,Y,W,H | --monitor [N] | --area | --object] [--cursor] [--delay MS] "
        "(-o FILE | --clipboard | --print [--print-dialog]) [--format F] [--png-level N] [--running] "
        "| ... --text [--clipboard] [--lang L] [--psm auto|block|line]",
        N_("grab the screen once (or let the user drag an area or click a window) and write the file by its "
           "extension, serve it on the clipboard or print it; with --running, a running windowed program "
           "takes the capture instead; with --text, print (or copy) the text recognised in it"),
        CaptureCommand,
        [](const std::vector<std::string>& a) {
            // The match is exact and covers the whole argument, anywhere in the list, so an
            // option's value that equals one of these names counts too.
            auto has = [&a](const char* option) { return std::find(a.begin(), a.end(), option) != a.end(); };
            // Text on the clipboard is served through Qt's clipboard, unlike pictures.
            return has("--area") || has("--object") || has("--print") || (has("--text") && has("--clipboard"))
                || has("--clipboard-text-owner") || CaptureGoesThroughPortal(a);
        } },
    { "snap", "[-o FILE | --clipboard] [--delay MS] [--format F] [--png-level N] [--running]",
        N_("select an area of the frozen screen, mark it up and deliver it in one overlay: Enter writes FILE or "
           "copies to the clipboard; with --running, a running windowed program opens the overlay instead"),
        SnapCommand,
        // Handing over needs no Qt; the verb starts the program again with it
        // when no running program takes the request.
        [](const std::vector<std::string>& a) { return std::find(a.begin(), a.end(), "--running") == a.end(); } },
    { "effect", "NAME [AMOUNT] IN OUT [--rect L,T,R,B] | NAME --slider V IN OUT [--format F] [--png-level N]",
        N_("run one of the 21 image effects; --slider maps 0..100 as the effect browser does"), EffectCommand },
    { "slideshow",
        "-o OUT.avi [--width W] [--height H] [--frame-time MS] [--pixel-format 1|4|8|24|32] "
        "[--codec FOURCC|none] [--quality Q] [--no-stretch] [--compress-at-end] [--wave FILE.wav] IMAGE...",
        N_("write the images as an AVI slideshow, one image per frame"), SlideshowCommand },
    { "record",
        "(--desktop | --monitor N | --region X,Y,W,H | --area | --active-window) [--fps N] [--duration S] "
        "[--audio mic|desktop|both] [--cursor] [--clicks] [--quality small|balanced|lossless] "
        "-o FILE.{mp4,webm,mkv,gif} | --stop",
        N_("record the screen as a video or an animated GIF until --duration, Ctrl+C, q or `orvandel record --stop`; "
           "--area lets the user drag the area on the snap overlay first"),
        RecordCommand,
        // The overlay is Qt's.
        [](const std::vector<std::string>& a) { return std::find(a.begin(), a.end(), "--area") != a.end(); } },
    { "codecs", "[--width W] [--height H] [--pixel-format 1|4|8|24|32]",
        N_("list the video compressors that take frames of that size and format"), CodecsCommand },
    { "text", "IN [--lang L] [--psm auto|block|line]",
        N_("print the text recognised in a picture (L: installed languages such as eng or deu+eng; "
           "exit status 1 when nothing legible is found, 2 when a language is not installed)"),
        TextCommand },
};

// Linear, case-sensitive search over the table; an unknown verb gives null, which RunCli reports
// as a usage error and CliNeedsGui treats as needing no Qt.
const CliCommand* FindCommand(const std::string& verb)
{
    for (const CliCommand& c : kCommands)
        if (verb == c.verb)
            return &c;
    return nullptr;
}

// Plain stdio: the iostream objects cost every start a locale set-up.
void PrintHelp()
{
    std::fputs(_("Usage: orvandel                 start the screen-capture program (or bring the running one\n"
                 "                                to the front; --new-instance starts another)\n"
                 "       orvandel VERB ARGS...    work on the command line\n"
                 "       orvandel --help | --version\n\nVerbs:\n"),
        stdout);
    // Each verb takes two lines, the verb and its usage, then its translated summary indented
    // beneath, e.g. "  codecs [--width W] ..." followed by the codecs summary.
    for (const CliCommand& c : kCommands)
        std::printf("  %s %s\n      %s\n", c.verb, c.usage, _(c.summary));
    std::fputs(_("\nF is bmp, jpg, tif, pcx or png; - as IN or OUT is standard input or output (PNG by default).\n"
                 "--sync on any verb waits until new files are on the disk (a replaced file always is).\n"
                 "\nExit status: 0 success, 1 the operation failed, 2 bad arguments.\n"),
        stdout);
}

// --sync on any verb: new files wait for the disk too, not only replaced ones.
void TakeSyncOption(std::vector<std::string>& args)
{
    // std::remove moves every argument other than "--sync" to the front, keeping their order, and
    // returns the start of the leftovers. Duplicates all go: {"a","--sync","b","--sync"} becomes
    // {"a","b"}, and sync is switched on once.
    auto sync = std::remove(args.begin(), args.end(), std::string("--sync"));
    if (sync != args.end())
        SetSyncWrites(true);
    args.erase(sync, args.end());
}

} // namespace

// A view of the static table, valid for the whole run; the completions and the help share this one
// list.
std::span<const CliCommand> CliCommands() { return kCommands; }

namespace {
// The forked server is the only default, so a capture to the clipboard works without the module.
// Every other hook stays null until the windowed program's module installs one.
ClipboardServer gClipboardServer = ServeClipboardForked;
AreaSelector gAreaSelector = nullptr;
ImagePrinter gImagePrinter = nullptr;
ScreenshotPortalFactory gScreenshotPortal = nullptr;
SnapRunner gSnapRunner = nullptr;
RecordAreaPicker gRecordAreaPicker = nullptr;
} // namespace

void SetRecordAreaPicker(RecordAreaPicker picker) { gRecordAreaPicker = picker; }
RecordAreaPicker GetRecordAreaPicker() { return gRecordAreaPicker; }

void SetSnapRunner(SnapRunner runner) { gSnapRunner = runner; }
SnapRunner GetSnapRunner() { return gSnapRunner; }

void SetScreenshotPortal(ScreenshotPortalFactory factory) { gScreenshotPortal = factory; }
ScreenshotPortalFactory GetScreenshotPortal() { return gScreenshotPortal; }

void SetClipboardServer(ClipboardServer server) { gClipboardServer = server; }
void SetAreaSelector(AreaSelector selector) { gAreaSelector = selector; }
AreaSelector GetAreaSelector() { return gAreaSelector; }
void SetImagePrinter(ImagePrinter printer) { gImagePrinter = printer; }
ImagePrinter GetImagePrinter() { return gImagePrinter; }
ClipboardServer GetClipboardServer() { return gClipboardServer; }
// True until the module replaces the default server with its own.
bool ClipboardServerForks() { return gClipboardServer == ServeClipboardForked; }

namespace {
TextClipboardServer gTextClipboardServer = nullptr;
} // namespace

void SetTextClipboardServer(TextClipboardServer server) { gTextClipboardServer = server; }
TextClipboardServer GetTextClipboardServer() { return gTextClipboardServer; }

// Because || stops at the first true operand, the settings file is opened only when some language
// was requested.
void StartMessages()
{
    // The settings file is read only where a translation would be used.
    InitMessages(RequestedLanguages().empty() || LanguageSetting(DefaultSettingsPath()) == "en");
}

// Three steps, in order: --complete never needs Qt; any argument whose extension only Qt can read
// forces Qt, whatever the verb; otherwise the verb's own check decides, and an unknown verb or a
// null check means no Qt.
bool CliNeedsGui(const std::vector<std::string>& args)
{
    // Placed before the extension scan, so a half-typed word being completed never loads Qt.
    if (!args.empty() && args[0] == "--complete")
        return false;
    // Pictures that only Qt's readers know are read in the module.
    for (const std::string& a : args)
        if (IsQtImageExtension(ExtensionOf(a)))
            return true;
    const CliCommand* command = args.empty() ? nullptr : FindCommand(args[0]);
    // The check sees only the words after the verb, as run does. "--sync" has not been removed yet
    // at this point, unlike in RunCli.
    return command && command->needsGui && command->needsGui({args.begin() + 1, args.end()});
}

// Order: help, --complete, version, verb lookup, removal of --sync, then the verb. Exceptions
// become exit statuses: 2 for bad arguments, 1 for other failures.
int RunCli(const std::vector<std::string>& args)
{
    // A reader that goes away early ("| head") makes writes fail with EPIPE,
    // which is reported like any other write error.
    std::signal(SIGPIPE, SIG_IGN);
    // No arguments at all prints help and succeeds.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintHelp();
        return kExitOk;
    }
    // The completion words are passed on as they stand; --sync is not removed from them.
    if (args[0] == "--complete") // asked by the shell completions; not in --help
        return CompleteCommand({args.begin() + 1, args.end()});
    if (args[0] == "--version") {
        std::fputs("Orvandel Version 2.0\n", stdout);
        return kExitOk;
    }
    // Only the first word picks the verb, so an option placed before the verb is reported as
    // unknown.
    const CliCommand* command = FindCommand(args[0]);
    if (!command) {
        std::fprintf(stderr, _("orvandel: unknown verb or option \"%s\"; see orvandel --help\n"), args[0].c_str());
        return kExitUsage;
    }
    // A copy, so that removing --sync leaves the caller's arguments untouched.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    TakeSyncOption(rest);
    // UsageError is caught first so bad arguments get the usage line and status 2; anything else
    // derived from std::exception gets status 1.
    try {
        return command->run(rest);
    } catch (const UsageError& e) {
        std::fprintf(stderr, _("orvandel %s: %s\nUsage: orvandel %s %s\n"), command->verb, e.what(), command->verb,
            command->usage);
        return kExitUsage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvandel %s: %s\n", command->verb, e.what());
        return kExitFailed;
    }
}

int ParseIntArg(const std::string& text, const std::string& what, int min, int max)
{
    int value = 0;
    // from_chars reads base 10 and skips neither whitespace nor a leading '+'. A value too large
    // for int fails with result_out_of_range and gets the "whole number" message.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12x" stops at 'x' and is rejected, and so is "".
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(Compose(_("%1 must be a whole number, not \"%2\""), { what, text }));
    // Both bounds are inclusive: with 0..9, both "0" and "9" pass.
    if (value < min || value > max)
        throw UsageError(
            Compose(_("%1 must lie between %2 and %3"), { what, std::to_string(min), std::to_string(max) }));
    return value;
}

// Returns false without moving i when args[i] is another option. On true, i is left on the
// consumed value, so the next argument to look at is args[i + 1].
bool PictureOutput::TakeOption(const std::vector<std::string>& args, size_t& i)
{
    const std::string& a = args[i];
    if (a != "--format" && a != "--png-level")
        return false;
    // An option given last, with no value after it, is a usage error rather than a read past the
    // end.
    if (i + 1 == args.size())
        throw UsageError(Compose(_("%1 needs a value"), { a }));
    const std::string& value = args[++i];
    if (a == "--png-level") {
        options.pngLevel = ParseIntArg(value, a, 0, 9);
        return true;
    }
    // A dummy file name lets --format follow the same rules as a target's extension; "--format
    // jpg" is treated as the extension of "x.jpg".
    format = ExtensionOf("x." + value);
    const PictureFormat* f = FindPictureFormat(format);
    // The format must be known and have a writer; formats that can only be read are rejected here.
    if (!f || !f->write)
        throw UsageError(Compose(_("unknown --format \"%1\" (bmp, jpg, tif, pcx, png)"), { value }));
    return true;
}

void PictureOutput::Check(const std::string& path) const
{
    // Runs before any work, so a path that cannot be written fails with status 2 instead of after
    // a long grab or resample.
    if (!TargetPictureFormat(path, format))
        throw UsageError(
            Compose(_("cannot write pictures with the extension .%1 (or give --format bmp|jpg|tif|pcx|png)"),
                { ExtensionOf(path) }));
}

// Splits the text by hand on commas, and each piece goes through ParseIntArg within ±1000000. With
// count 4, "10,20,300,200" gives {10,20,300,200}. "1,,2" throws on the empty piece, and "" yields
// no values, which then fails the count.
std::vector<int> ParseIntList(const std::string& text, const std::string& what, size_t count)
{
    std::vector<int> values;
    for (size_t from = 0; from < text.size();) {
        // find returns npos after the last comma; min turns that into the text's end, so the final
        // piece runs to the end of the string.
        size_t comma = std::min(text.find(',', from), text.size());
        values.push_back(ParseIntArg(text.substr(from, comma - from), what, -1000000, 1000000));
        from = comma + 1;
    }
    if (values.size() != count)
        throw UsageError(Compose(_("%1 needs %2 numbers separated by commas"), { what, std::to_string(count) }));
    return values;
}

} // namespace orv
