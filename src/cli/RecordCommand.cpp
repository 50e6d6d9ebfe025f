// SPDX-License-Identifier: MIT
#include "base/ProgramModule.h"
#include "base/Messages.h"
#include "cli/Cli.h"
#include "record/FramePacer.h"
#include "record/RecordPlan.h"
#include "services/SessionRoute.h"
#include "services/SingleInstance.h"
#include "settings/ScreenCastToken.h"
#include "settings/SettingsStore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace orv {

namespace {

// Shared by the signal handler and the quit-key watcher thread, and handed to the recorder as
// request.stop; atomic because it is written from a handler and another thread.
std::atomic<bool> gStop{false};

void StopOnSignal(int)
{
    gStop = true;
}

// Where a running recording of this user and display leaves its process id,
// for `record --stop`.
std::string RecorderPidFile()
{
    // The lock path's last five characters (".lock") are replaced, so "X.lock" gives
    // "X-record.pid" beside it.
    std::string lock = DefaultInstancePaths().lock;
    return lock.substr(0, lock.size() - std::string(".lock").size()) + "-record.pid";
}

// Only a recorder of ours is stopped, never whatever process took its number since.
bool IsOurRecorder(pid_t pid)
{
    // /proc/PID/cmdline holds the arguments separated by NUL bytes; a process that no longer
    // exists yields an empty string and so false.
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    std::vector<std::string> parts;
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\0', at);
        if (end == std::string::npos)
            end = all.size();
        parts.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return parts.size() >= 2 && parts[0].find("orvandel") != std::string::npos && parts[1] == "record";
}

int StopRunningRecorder()
{
    const std::string pidFile = RecorderPidFile();
    std::ifstream in(pidFile);
    long pid = 0;
    // A missing or unreadable file, a number of 0 or less, or a pid now held by another program
    // all count as no recording, and no signal is sent.
    if (!(in >> pid) || pid <= 0 || !IsOurRecorder(pid_t(pid))) {
        std::fprintf(stderr, "%s", _("orvandel record: no recording is running\n"));
        return kExitFailed;
    }
    if (kill(pid_t(pid), SIGTERM) != 0)
        throw Error(Compose(_("Cannot stop the recording: %1"), { std::strerror(errno) }));
    // It finishes its file before it ends (a GIF takes a while): wait for that.
    while (kill(pid_t(pid), 0) == 0 && IsOurRecorder(pid_t(pid)))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return kExitOk;
}

// `q` on the terminal stops the recording; the terminal is put back after.
class QuitKey {
public:
    // Turns off line buffering and echo so one keypress reaches read at once without being shown;
    // VMIN 1, VTIME 0 makes read return after a single byte. When standard input is no terminal or
    // its attributes cannot be read or set, no watcher starts and nothing is restored later.
    QuitKey()
    {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0)
            return;
        termios raw = saved_;
        raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
        if (active_)
            watcher_ = std::thread([this] { Watch(); });
    }
    // done_ is set before joining so the watcher leaves within one 100 ms poll; the terminal is
    // restored only after the thread is gone and only if raw mode was set.
    ~QuitKey()
    {
        done_ = true;
        if (watcher_.joinable())
            watcher_.join();
        if (active_)
            tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    QuitKey(const QuitKey&) = delete;
    QuitKey& operator=(const QuitKey&) = delete;

private:
    // The 100 ms poll timeout lets the loop notice done_ and gStop promptly; end of input or a
    // read error ends the watching without stopping the recording.
    void Watch()
    {
        while (!done_ && !gStop) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            if (poll(&p, 1, 100) == 1) {
                char c = 0;
                if (read(STDIN_FILENO, &c, 1) != 1)
                    return;
                if (c == 'q' || c == 'Q')
                    gStop = true;
            }
        }
    }

    // The terminal attributes from before, restored by the destructor.
    termios saved_{};
    bool active_ = false;
    // Atomic because the destructor writes it on the main thread while Watch reads it on the
    // watcher thread.
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

// When this process started, on CLOCK_MONOTONIC: the first frame is counted
// from there, the program's own loading included. The kernel keeps the start
// in clock ticks, so this is early by up to a tick, never late.
int64_t ProcessStartNs()
{
    // Taken first, so every fallback below returns the current time instead of failing.
    const int64_t now = MonotonicNs();
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in the second field is in parentheses and may itself hold spaces or ')', so
    // parsing starts after the last ')'; skipping ") " leaves the stream at the third field.
    const size_t name = stat.rfind(')');
    timespec boot{};
    if (name == std::string::npos || clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return now;
    // The empty loop reads fields 3 through 22, so afterwards `field` holds the 22nd field, the
    // start time in clock ticks, unless the stream ran out.
    std::istringstream fields(stat.substr(name + 2));
    std::string field;
    // The start is the 22nd field; the 3rd follows the name.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const long hz = sysconf(_SC_CLK_TCK);
    if (!fields || hz <= 0)
        return now;
    // Ticks become nanoseconds: with hz 100 each tick is 10,000,000 ns, so a start of 12345 ticks
    // is 123.45 s after boot.
    const int64_t startedAfterBoot = std::stoll(field) * (1'000'000'000 / hz);
    // The age is boot time now minus the start after boot; subtracting it from the monotonic now
    // places the start on CLOCK_MONOTONIC. An age of zero or less falls back to now.
    const int64_t age = int64_t(boot.tv_sec) * 1'000'000'000 + boot.tv_nsec - startedAfterBoot;
    return age > 0 ? now - age : now;
}

// Also given to the recorder as request.report, so its messages carry the same prefix as this
// command's own.
void PrintLine(const char* line)
{
    std::fprintf(stderr, "orvandel record: %s\n", line);
}

// A Wayland session records through the desktop's ScreenCast portal, which
// asks the user once and keeps the choice behind a restore token after that.
int RecordThroughPortal(RecordRequest& request, RecordResult& result, char* why, size_t size)
{
    using Entry = int (*)(RecordRequest*, RecordResult*, char*, size_t, char*, size_t);
    // The cast module is loaded and the entry looked up only when a portal recording is made.
    auto record = ProgramModuleFunction<Entry>("orvandel-cast.so", "orv_record_portal");
    const std::string store = DefaultSettingsPath();
    // The stored token is copied into a 512-byte buffer that the portal code may overwrite with a
    // new one; a longer stored token is cut to 511 characters.
    char token[512];
    std::snprintf(token, sizeof token, "%s", LoadScreenCastToken(store).c_str());
    const std::string before = token;
    int status = 0;
    {
        // The quit key lives only for the recording, so the terminal is back to normal before any
        // message about the token is printed.
        QuitKey quitKey;
        status = record(&request, &result, token, sizeof token, why, size);
    }
    // The token is saved only when the portal changed it.
    if (token != before && !SaveScreenCastToken(store, token))
        PrintLine("could not keep the desktop's permission in the settings file; it will ask again next time");
    return status;
}

} // namespace

// Parses the options, handles --stop on its own, checks the source and file, then writes the pid
// file, installs the stop signals, picks X11 or the portal module and prints the recorder's
// summary.
int RecordCommand(const std::vector<std::string>& args)
{
    RecordRequest request;
    // By default the first frame is timed from the process start; an --area recording resets this
    // once the area is chosen.
    request.startedNs = ProcessStartNs();
    request.cursor = false;
    std::optional<RecordSource> source;
    bool stop = false;
    // Each source option goes through this, so a second one of any kind is a usage error.
    auto pickSource = [&](RecordSource s) {
        if (source)
            throw UsageError(_("give only one of --desktop, --monitor, --region, --area and --active-window"));
        source = s;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop's own index past the value, and names the option when the value is
        // missing.
        auto value = [&]() -> const std::string& {
            if (++i == args.size())
                throw UsageError(Compose(_("%1 needs a value"), { a }));
            return args[i];
        };
        // Errors from the value parsers (AudioFromText, QualityFromText, ParseIntArg) become usage
        // errors; a UsageError is caught first so it passes through unchanged.
        try {
            if (a == "--desktop") {
                pickSource(RecordSource::Desktop);
            } else if (a == "--monitor") {
                pickSource(RecordSource::Monitor);
                request.monitor = ParseIntArg(value(), "--monitor", 0, 255);
            } else if (a == "--region") {
                pickSource(RecordSource::Region);
                std::vector<int> r = ParseIntList(value(), "--region", 4);
                if (r[2] <= 0 || r[3] <= 0)
                    throw UsageError(_("--region needs a positive width and height"));
                // X,Y,W,H becomes edges: 10,20,300,200 gives left 10, top 20, right 310, bottom
                // 220.
                request.rect = TRect{r[0], r[1], r[0] + r[2], r[1] + r[3]};
            } else if (a == "--area") {
                pickSource(RecordSource::Area);
            } else if (a == "--active-window") {
                pickSource(RecordSource::ActiveWindow);
            } else if (a == "--fps") {
                request.fps = ParseIntArg(value(), "--fps", kMinRecordFps, kMaxRecordFps);
            } else if (a == "--duration") {
                const std::string& v = value();
                char* end = nullptr;
                request.duration = std::strtod(v.c_str(), &end);
                // Rejects an empty value, trailing text, zero, negatives, NaN (which fails the > 0
                // test) and anything above a week (604800 s).
                if (v.empty() || *end || !(request.duration > 0) || request.duration > 86400 * 7)
                    throw UsageError(_("--duration needs a number of seconds greater than 0"));
            } else if (a == "--audio") {
                request.audio = AudioFromText(value());
            } else if (a == "--cursor") {
                request.cursor = true;
            } else if (a == "--clicks") {
                request.clicks = true;
            } else if (a == "--quality") {
                request.quality = QualityFromText(value());
            } else if (a == "-o" || a == "--output") {
                request.output = value();
            } else if (a == "--stop") {
                stop = true;
            } else {
                throw UsageError(Compose(_("unknown argument %1"), { a }));
            }
        } catch (const UsageError&) {
            throw;
        } catch (const Error& e) {
            throw UsageError(e.what());
        }
    }
    if (stop) {
        // --stop must be the only argument; any other option with it is a usage error.
        if (args.size() != 1)
            throw UsageError(_("--stop goes alone"));
        return StopRunningRecorder();
    }
    if (!source)
        throw UsageError(_("give one of --desktop, --monitor N, --region X,Y,W,H, --area and --active-window"));
    if (request.output.empty())
        throw UsageError(_("give the file with -o FILE.mp4, .webm, .mkv or .gif"));
    // Called only to check the extension here, so an unsupported one is reported as a usage error
    // before anything starts.
    try {
        ContainerForPath(request.output);
    } catch (const Error& e) {
        throw UsageError(e.what());
    }
    if (request.audio != RecordAudio::None && ContainerForPath(request.output) == RecordContainer::Gif)
        throw UsageError(_("a GIF has no sound: --audio goes with .mp4, .webm and .mkv"));
    request.source = *source;
    if (*source == RecordSource::Area) {
        // An empty picker means no graphical environment is there to let the user choose an area.
        if (!GetRecordAreaPicker())
            throw Error(_("--area needs the graphical environment"));
        std::optional<TRect> area = GetRecordAreaPicker()();
        if (!area)
            throw Error(_("cancelled"));
        request.rect = *area;
        // The recording starts when the area is chosen, not when it was asked for.
        request.startedNs = MonotonicNs();
    }

    // A signal asks the recorder to finish the file; a second one is not needed.
    struct sigaction action{};
    // The handler only sets gStop; the recorder receives it through request.stop, and a second
    // Ctrl+C sets the same flag again.
    action.sa_handler = StopOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    request.stop = &gStop;
    request.report = PrintLine;

    // Written before recording so --stop can find this process; the remover's destructor unlinks
    // it on every way out of this function, exceptions included.
    const std::string pidFile = RecorderPidFile();
    {
        std::ofstream out(pidFile, std::ios::trunc);
        out << getpid() << '\n';
    }
    struct PidFileRemover {
        std::string path;
        ~PidFileRemover() { unlink(path.c_str()); }
    } remover{pidFile};

    RecordResult result;
    char why[1024] = "";
    int status = 0;
    // CaptureRoute::None is an error; every route other than X11 records through the portal.
    const CaptureRoute route = ChooseCaptureRoute();
    if (route == CaptureRoute::None)
        throw Error(NoCaptureRouteText());
    if (route != CaptureRoute::X11) {
        status = RecordThroughPortal(request, result, why, sizeof why);
    } else {
        using Entry = int (*)(RecordRequest*, RecordResult*, char*, size_t);
        auto record = ProgramModuleFunction<Entry>("orvandel-record.so", "orv_record");
        // The quit key is active for exactly the duration of the X11 recording call.
        QuitKey quitKey;
        status = record(&request, &result, why, sizeof why);
    }
    // A nonzero status means the module left its reason in `why`.
    if (status != 0)
        throw Error(why);
    if (!result.message.empty())
        std::fprintf(stderr, "orvandel record: %s\n", result.message.c_str());
    // The summary goes to standard error, with counts of frames, unchanged and dropped frames,
    // length and timing figures from the result.
    std::fprintf(stderr,
        _("orvandel record: wrote %s: %lld frames, %lld unchanged, %lld dropped, %.1f s; first frame after "
          "%.1f ms, grabs late by %.2f ms on average and %.2f ms at most\n"),
        request.output.c_str(), (long long)result.frames, (long long)result.duplicates, (long long)result.dropped,
        result.seconds, result.firstFrameMs, result.jitterMeanMs, result.jitterMaxMs);
    return kExitOk;
}

} // namespace orv
