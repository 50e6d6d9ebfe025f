// SPDX-License-Identifier: MIT
// The real program on a private X server, driven by XTest key and pointer
// events as a person would drive it.
#include "ScreenText.h"
#include "formats/Picture.h"
#include "image/Canvas.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"
#include "textrec/TextEngine.h"
#include "x11/X11Support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>
#include <thread>

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program under test, started with its own settings file.
class RunningProgram {
public:
    // Forks and, in the child only, points stderr at errorLog when one is given, sets the
    // environment and execs the program with args; exit status 126 or 127 means the redirection or
    // the exec failed. The parent keeps only the pid. args is a copy, so its strings can go to
    // execv as mutable char pointers.
    RunningProgram(const std::string& display, const std::string& settings, const char* scale = nullptr,
                   std::vector<std::string> args = {}, const std::string& runtimeDir = {},
                   const std::string& errorLog = {})
    {
        pid_ = fork();
        if (pid_ == 0) {
            if (!errorLog.empty() && !std::freopen(errorLog.c_str(), "w", stderr))
                _exit(126);
            if (scale)
                setenv("QT_SCALE_FACTOR", scale, 1);
            if (!runtimeDir.empty())
                setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("ORVANDEL_CONFIG", settings.c_str(), 1);
            // Forces Qt's xcb platform plugin, so the program draws on the private X server named
            // by DISPLAY.
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            // Without a bus libdbus forks dbus-launch at every start, and under
            // ASan a fork among running threads can hang the child; a dead
            // address is a desktop without notifications.
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvandel-test-bus", 0);
            std::string bin = test::OrvandelBinary();
            // argv[0] is the binary's path, followed by args and closed by the null pointer that
            // execv requires.
            std::vector<char*> argv{bin.data()};
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
    }
    // The exit status once the program has ended within the time; none while it runs.
    std::optional<int> Ended(std::chrono::milliseconds limit)
    {
        // Polls waitpid without blocking every 50 ms until the limit. Once the child is reaped,
        // pid_ becomes -1, so a later call or the destructor leaves that pid alone.
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                // A child ended by a signal reports 128 plus the signal number, as shells do, so a
                // crash never reads as status 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }
    // A program still running at scope end is killed with SIGKILL and reaped, so no test leaves a
    // process behind.
    ~RunningProgram()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

// Polls done every 100 ms until the limit and then asks once more, so a condition that came true
// during the last sleep still counts.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s)
{
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (done())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return done();
}

class ProgramEndToEndTest : public ::testing::Test {
protected:
    // The geometry of the private X server; the default gives the 640 x 480 screen that the
    // capture sizes below expect, and derived fixtures pass a larger one.
    explicit ProgramEndToEndTest(const char* screen = "640x480x24") : server(screen) {}
    void SetUp() override
    {
        // GTEST_SKIP in SetUp only returns from this function, which is why the derived SetUps
        // check IsSkipped before going on.
        if (!test::HaveProgram("xdotool"))
            GTEST_SKIP() << "needs xdotool";
        ASSERT_TRUE(server.Ok());
    }
    // Settings for an automatic file delivery into the test folder.
    void WriteSettings(const std::string& inputExtra, bool preview = false, bool hide = true)
    {
        // Streaming a bool writes 1 or 0. inputExtra lands in the Input section, and the output
        // settings name files automatically, without asking, in the test folder with the prefix T-
        // that Captures looks for. Anything a test appends afterwards falls in the General
        // section, the last one written.
        std::ofstream(settings) << "[Software\\Orvandel\\Orvandel\\Input]\nHideOnCapture=" << hide
                                << "\nRepaintTime=100\n"
                                << inputExtra << "\n[Software\\Orvandel\\Orvandel\\Output]\nAskImageName=0\n"
                                << "AutoImageName=1\nOutputFolder=" << dir.path().string() << "/\nPrefix=T-\n"
                                << "[Software\\Orvandel\\Orvandel\\General]\nPreview=" << preview << "\nAutoSave=1\n";
    }
    bool Visible(const std::string& title)
    {
        // The title is matched as an anchored regular expression, so a window whose title merely
        // contains it does not count.
        return Xdo("search --onlyvisible --name '^" + title + "$' >/dev/null 2>&1") == 0;
    }
    // The window manager's answer: `title` has the focus and is on top.
    bool ActiveAndOnTop(const std::string& title)
    {
        const std::string d = "DISPLAY=" + server.Name() + " ";
        // _NET_ACTIVE_WINDOW holds one id after "# ", and the sed on _NET_CLIENT_LIST_STACKING
        // keeps the last id of the list, the topmost window. $((...)) turns these hexadecimal ids
        // into decimal, the form xdotool prints.
        return test::RunShell("w=$(" + d + "xdotool search --onlyvisible --name '^" + title + "$' | head -1); "
                              "[ -n \"$w\" ] || exit 1; "
                              "a=$(" + d + "xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //'); "
                              "t=$(" + d + "xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*[#,] //'); "
                              "[ $((a)) -eq $w ] && [ $((t)) -eq $w ]")
            == 0;
    }
    // Starts a drag selection with the capture hotkey once the overlay is up.
    void StartAreaCapture()
    {
        // Alt+F12 is the capture hotkey throughout these tests. A failed wait returns only from
        // this helper, and the caller's later steps then fail on their own; the pause gives the
        // overlay time before pointer events arrive.
        Xdo("key alt+F12");
        ASSERT_TRUE(WaitFor([&] { return Visible("CaptureRectForm"); })) << "no overlay";
        std::this_thread::sleep_for(300ms);
    }
    // Runs xdotool against the private server and returns its exit status.
    int Xdo(const std::string& args) { return test::RunShell("DISPLAY=" + server.Name() + " xdotool " + args); }
    bool MainWindowVisible() { return Xdo("search --onlyvisible --name '^Orvandel$' >/dev/null 2>&1") == 0; }
    // Only names starting with T- count, so the settings file and other files in the same folder
    // are left out. Directory order is unspecified, so callers index the list only once its size
    // is known to be 1.
    std::vector<fs::path> Captures()
    {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("T-"))
                files.push_back(e.path());
        return files;
    }

    // settings is built from dir, so dir must stay declared before it.
    test::PrivateXServer server;
    test::TempDir dir;
    std::string settings = dir / "settings.ini";
};

TEST_F(ProgramEndToEndTest, CaptureHotKeyWritesTheScreenToTheNextAutomaticName)
{
    // The test window is drawn through a client of the private server before the program starts.
    test::Client client(server.Name());
    TBitmap picture = test::Gradient(47, 33);
    // Away from the main window, which this test window would not repaint after.
    test::TestWindow window(client, TRect{5, 5, 52, 38}, picture);
    ASSERT_TRUE(window.ShowAndDraw());
    WriteSettings("Desktop=1");
    RunningProgram program(server.Name(), settings);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); })) << "the main window never showed";

    Xdo("key alt+F12");
    // The short sleep after the file appears lets the writing finish before the file is loaded.
    ASSERT_TRUE(WaitFor([&] { return Captures().size() == 1; })) << "no capture file appeared";
    std::this_thread::sleep_for(300ms);
    fs::path file = Captures()[0];
    // The first automatic name is the prefix T-, a four-digit counter starting at 1, and PNG.
    EXPECT_EQ(file.filename().string(), "T-0001.PNG");
    TBitmap shot = LoadPicture(file.string());
    ASSERT_EQ(shot.Width(), 640);
    ASSERT_EQ(shot.Height(), 480);
    EXPECT_EQ(shot.Format(), PixelFormat::pf24bit);
    // The window's 47 x 33 pixels must appear unchanged at (5, 5).
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 47; ++x)
            ASSERT_EQ(shot.Pixel(5 + x, 5 + y), picture.Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(shot.Pixel(5, 470), clBlack) << "the program hid itself before the grab";
}

// The notifications are connected to the session bus only once the window
// is up: a capture right after the start is still told to the desktop.
TEST_F(ProgramEndToEndTest, CaptureRightAfterTheStartIsNotified)
{
    if (!test::HaveProgram("dbus-daemon") || !test::HaveProgram("dbus-monitor"))
        GTEST_SKIP() << "needs dbus-daemon and dbus-monitor";
    // A private bus, so only this test's notifications are seen; dbus-monitor prints every call on
    // the notification interface.
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    QProcess monitor;
    monitor.start("dbus-monitor", {"--address", bus.address, "interface='org.freedesktop.Notifications'"});
    ASSERT_TRUE(monitor.waitForStarted(5000));
    std::string told;
    // Adds what the monitor has printed so far to told and looks for a Notify call; told grows
    // across calls, so a message split over two reads is still found.
    auto notified = [&] {
        monitor.waitForReadyRead(100);
        told += monitor.readAllStandardOutput().toStdString();
        return told.find("member=Notify") != std::string::npos;
    };
    // Nothing may be reported before the program runs.
    ASSERT_FALSE(notified());
    WriteSettings("Desktop=1");
    // Appended after the General section, the last one written, so the setting lands there.
    std::ofstream(settings, std::ios::app) << "NotifyOnCapture=1\n";
    // Sets the bus address in this process so the forked program inherits it (the child's setenv
    // leaves it as it is), and unsets it again when the test ends, because the environment
    // outlives the test.
    struct Bus {
        explicit Bus(const QString& address) { setenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8().constData(), 1); }
        ~Bus() { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }
    } onBus(bus.address);
    RunningProgram program(server.Name(), settings);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); })) << "the main window never showed";

    Xdo("key alt+F12");
    ASSERT_TRUE(WaitFor([&] { return Captures().size() == 1; })) << "no capture file appeared";
    EXPECT_TRUE(WaitFor(notified, 5s)) << "no notification was sent: " << told;
    monitor.kill();
    monitor.waitForFinished(2000);
}

TEST_F(ProgramEndToEndTest, LaterStartsHandOverToTheRunningProgram)
{
    // Every start gets the test folder as XDG_RUNTIME_DIR; a later start given the same folder is
    // expected to reach the first one.
    const std::string runtime = dir.path().string();
    WriteSettings("Desktop=0\nActiveWindow=1");
    RunningProgram first(server.Name(), settings, nullptr, {}, runtime);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); })) << "the main window never showed";
    // Returns 1 when exactly one main window is visible and 2 for any other count.
    auto mainWindows = [&] {
        return test::RunShell("[ $(DISPLAY=" + server.Name() + " xdotool search --onlyvisible --name '^Orvandel$' "
                              "| wc -l) -eq 1 ]") == 0 ? 1 : 2;
    };

    RunningProgram second(server.Name(), settings, nullptr, {}, runtime);
    // The second start must end with status 0 within 10 s and leave a single main window.
    EXPECT_EQ(second.Ended(10s), 0) << "the second start hands over and ends";
    EXPECT_EQ(mainWindows(), 1);

    // A launcher action: the running program captures with its own settings (an automatic file here).
    RunningProgram action(server.Name(), settings, nullptr, {"capture", "--desktop", "--clipboard", "--running"},
                          runtime);
    // The action's own process ends at once; the capture is then taken by the running program and
    // saved under the automatic name.
    EXPECT_EQ(action.Ended(10s), 0);
    ASSERT_TRUE(WaitFor([&] { return Captures().size() == 1; })) << "the running program did not capture";
    std::this_thread::sleep_for(300ms);
    TBitmap shot = LoadPicture(Captures()[0].string());
    EXPECT_EQ(shot.Width(), 640) << "the desktop, as the action asked";

    // An empty optional after 3 s means the process is still running.
    RunningProgram another(server.Name(), settings, nullptr, {"--new-instance"}, runtime);
    EXPECT_FALSE(another.Ended(3s)) << "--new-instance starts a program of its own";
}

TEST_F(ProgramEndToEndTest, LaterStartsAreHeardWhileAStartUpMessageIsOpen)
{
    const std::string runtime = dir.path().string();
    WriteSettings("Desktop=0\nActiveWindow=1");
    // A hotkey stored with a non-text type: the load stops at a "Registry Error" box.
    std::ofstream(settings, std::ios::app) << "HotKey:dword=0000807b\n";
    RunningProgram first(server.Name(), settings, nullptr, {}, runtime);
    // The first start stops at that box, and later starts must still be answered meanwhile.
    ASSERT_TRUE(WaitFor([&] { return Visible("Registry Error"); })) << "no message at start";

    RunningProgram second(server.Name(), settings, nullptr, {}, runtime);
    EXPECT_EQ(second.Ended(4s), 0) << "the second start is answered while the box is open";
    RunningProgram action(server.Name(), settings, nullptr, {"capture", "--desktop", "--clipboard", "--running"},
                          runtime);
    EXPECT_EQ(action.Ended(4s), 0) << "so is a launcher action";
    // The queued action has taken no capture while the box is open.
    EXPECT_TRUE(Captures().empty()) << "nothing happens before the box is closed";

    // The box is focused and Return is sent with modifiers cleared, so no held key changes it; the
    // load then goes on, and the queued capture runs.
    Xdo("search --onlyvisible --name '^Registry Error$' windowfocus --sync key --clearmodifiers Return");
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); })) << "the main window never showed";
    ASSERT_TRUE(WaitFor([&] { return Captures().size() == 1; })) << "the queued capture was not taken";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(LoadPicture(Captures()[0].string()).Width(), 640) << "the desktop, as the action asked";
}

TEST_F(ProgramEndToEndTest, DraggedAreaGivesThatRectangle)
{
    // Area=1 makes the hotkey open a drag selection instead of taking the desktop.
    WriteSettings("Desktop=0\nArea=1");
    RunningProgram program(server.Name(), settings);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
    Xdo("key alt+F12");
    // The overlay covers the screen once the selector's delay has passed.
    ASSERT_TRUE(WaitFor([&] { return Xdo("search --onlyvisible --name '^CaptureRectForm$' >/dev/null 2>&1") == 0; }));
    std::this_thread::sleep_for(300ms);
    // The drag goes from (300, 200) to (200, 160). Only the two end points count, normalised to x
    // 200..300 and y 160..200, which gives 100 x 40; the passing point at y 150 does not widen it.
    Xdo("mousemove 300 200 mousedown 1 mousemove 250 150 mousemove 200 160 mouseup 1");
    ASSERT_TRUE(WaitFor([&] { return Captures().size() == 1; }));
    std::this_thread::sleep_for(300ms);
    TBitmap shot = LoadPicture(Captures()[0].string());
    EXPECT_EQ(shot.Width(), 100);
    EXPECT_EQ(shot.Height(), 40);
}

TEST_F(ProgramEndToEndTest, HideHotKeyHidesAndShowsTheProgram)
{
    WriteSettings("Desktop=1");
    RunningProgram program(server.Name(), settings);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
    // Alt+F11 toggles the main window: the first press hides it and the second shows it again.
    Xdo("key alt+F11");
    EXPECT_TRUE(WaitFor([&] { return !MainWindowVisible(); }));
    Xdo("key alt+F11");
    EXPECT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
}

// On a display scaled by 2 a capture window still shows one image pixel on
// one screen pixel: the captured picture's rows appear on the screen unchanged.
// Room for the program's windows at twice their size.
class ScaledProgramTest : public ProgramEndToEndTest {
protected:
    ScaledProgramTest() : ProgramEndToEndTest("1280x960x24") {}
};

TEST_F(ScaledProgramTest, CaptureWindowShowsThePicturePixelForPixel)
{
    if (!test::HaveProgram("import"))
        GTEST_SKIP() << "needs ImageMagick's import";
    test::Client client(server.Name());
    TBitmap picture = test::Gradient(47, 33);
    test::TestWindow window(client, TRect{5, 5, 52, 38}, picture);
    ASSERT_TRUE(window.ShowAndDraw());
    // AutoSave=0 and Preview=0 make the capture open in a window of its own, titled Untitled1,
    // instead of going to a file.
    std::ofstream(settings) << "[Software\\Orvandel\\Orvandel\\Input]\nHideOnCapture=1\nRepaintTime=100\nDesktop=1\n"
                            << "[Software\\Orvandel\\Orvandel\\General]\nPreview=0\nAutoSave=0\n";
    // "2" becomes QT_SCALE_FACTOR in the child.
    RunningProgram program(server.Name(), settings, "2");
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
    Xdo("key alt+F12");
    // Either title ends the wait, and the 1.5 s pause lets the capture window paint before the
    // root is read.
    ASSERT_TRUE(WaitFor([&] { return Visible("Untitled1") || MainWindowVisible(); }));
    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(test::RunShell("DISPLAY=" + server.Name() + " import -window root bmp3:" + (dir / "screen.bmp")), 0);
    TBitmap screen = LoadPicture(dir / "screen.bmp");
    // The test window itself sits at (5, 5); look for a second, exact copy.
    int found = 0;
    // Scans every top-left position where a 47 x 33 block fits, skipping (5, 5), the test window
    // itself. Only rows 0, 8, 16, 24 and 32 are compared, each across all 47 columns, and the
    // outer loop stops at the first match.
    for (int y = 0; y + 33 <= screen.Height() && !found; ++y)
        for (int x = 0; x + 47 <= screen.Width(); ++x) {
            if (x == 5 && y == 5)
                continue;
            bool same = true;
            for (int r = 0; r < 33 && same; r += 8)
                for (int c = 0; c < 47 && same; ++c)
                    same = screen.Pixel(x + c, y + r) == picture.Pixel(c, r);
            if (same) {
                ++found;
                break;
            }
        }
    EXPECT_EQ(found, 1) << "the capture is not shown pixel for pixel";
}

// Under a window manager, as users run the program.
class ManagedProgramTest : public ProgramEndToEndTest {
protected:
    // The base SetUp may have skipped, which only returns from it, so IsSkipped is checked before
    // going on; openbox is then started as the window manager.
    void SetUp() override
    {
        ProgramEndToEndTest::SetUp();
        if (IsSkipped())
            return;
        if (!test::HaveProgram("openbox") || !test::HaveProgram("xprop"))
            GTEST_SKIP() << "needs openbox and xprop";
        ASSERT_TRUE(server.StartWindowManager());
    }
};

TEST_F(ManagedProgramTest, AreaCapturePreviewComesToTheFrontWithFocus)
{
    // The true argument turns on the preview window after each capture.
    WriteSettings("Desktop=0\nArea=1", true);
    RunningProgram program(server.Name(), settings);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
    StartAreaCapture();
    Xdo("mousemove 300 200 mousedown 1 mousemove 250 150 mousemove 200 160 mouseup 1");
    ASSERT_TRUE(WaitFor([&] { return Visible("Preview Output"); })) << "no preview";
    // ActiveAndOnTop reads the window manager's root properties, so this checks focus and stacking
    // as openbox sees them.
    EXPECT_TRUE(WaitFor([&] { return ActiveAndOnTop("Preview Output"); }, 3s)) << "the preview is behind or unfocused";
}

// The main window is minimized, not hidden, before the overlay freezes the
// screen; the frozen copy must not hold it. The root window is black.
TEST_F(ManagedProgramTest, FrozenScreenHoldsNoPixelOfTheMainWindow)
{
    // The third argument writes HideOnCapture=0.
    WriteSettings("Desktop=0\nArea=1", false, false);
    RunningProgram program(server.Name(), settings);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
    StartAreaCapture();
    // Drags from corner to corner of the 640 x 480 screen, so the shot covers nearly all of it,
    // and every pixel must be the black of the bare root.
    Xdo("mousemove 0 0 mousedown 1 mousemove 320 240 mousemove 639 479 mouseup 1");
    ASSERT_TRUE(WaitFor([&] { return Captures().size() == 1; }));
    std::this_thread::sleep_for(300ms);
    TBitmap shot = LoadPicture(Captures()[0].string());
    ASSERT_GT(shot.Width(), 600);
    int stray = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            stray += shot.Pixel(x, y) != clBlack;
    EXPECT_EQ(stray, 0) << "pixels of the program in the frozen copy";
    // The capture opens a window with the main window's title, and that window must end up in
    // front.
    EXPECT_TRUE(WaitFor([&] { return ActiveAndOnTop("Orvandel"); }, 3s)) << "the new capture window is not in front";
}

TEST_F(ManagedProgramTest, EscOnTheOverlayDeliversNothing)
{
    WriteSettings("Desktop=0\nArea=1", true);
    RunningProgram program(server.Name(), settings);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
    StartAreaCapture();
    Xdo("key Escape");
    ASSERT_TRUE(WaitFor([&] { return !Visible("CaptureRectForm"); })) << "Esc left the overlay open";
    EXPECT_TRUE(WaitFor([&] { return MainWindowVisible(); })) << "the program came back";
    // One second gives a late preview or file time to appear before their absence is checked.
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(Visible("Preview Output")) << "an empty preview";
    EXPECT_TRUE(Captures().empty());
}

// The preview paints at once and, for a capture larger than the window,
// shows all of it: a green patch at the screen's far corner must be in view.
TEST_F(ManagedProgramTest, PreviewPaintsTheWholeCapture)
{
    if (!test::HaveProgram("import"))
        GTEST_SKIP() << "needs ImageMagick's import";
    test::Client client(server.Name());
    // A plain green 47 x 33 bitmap, shown at the far bottom-right of the 640 x 480 screen,
    // 588..635 by 442..475.
    TBitmap green(47, 33);
    {
        TCanvas c(green);
        c.Brush.Color = RGB(0, 200, 0);
        c.FillRect({0, 0, 47, 33});
    }
    test::TestWindow corner(client, TRect{588, 442, 635, 475}, green);
    ASSERT_TRUE(corner.ShowAndDraw());
    WriteSettings("Desktop=1", true);
    RunningProgram program(server.Name(), settings);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
    Xdo("key alt+F12");
    ASSERT_TRUE(WaitFor([&] { return Visible("Preview Output"); }));
    std::this_thread::sleep_for(700ms);

    const std::string d = "DISPLAY=" + server.Name() + " ";
    // The preview's geometry and the root image are taken in one shell command, so both describe
    // the same moment.
    ASSERT_EQ(test::RunShell(d + "xdotool search --onlyvisible --name '^Preview Output$' getwindowgeometry --shell > "
                             + (dir / "geometry") + " && " + d + "import -window root bmp3:" + (dir / "screen.bmp")),
              0);
    // --shell prints KEY=VALUE lines; SCREEN is skipped, and X, Y, WIDTH and HEIGHT give the
    // window's rectangle on the root.
    std::map<std::string, int> g;
    std::ifstream in(dir / "geometry");
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos && line.substr(0, eq) != "SCREEN")
            g[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    TBitmap screen = LoadPicture(dir / "screen.bmp");
    int black = 0, green_ = 0, total = 0;
    // Only the part of the window inside the screen image is counted, and green is matched with a
    // tolerance, so smoothing from scaling the capture into the window still counts as green.
    for (int y = g["Y"]; y < g["Y"] + g["HEIGHT"] && y < screen.Height(); ++y)
        for (int x = g["X"]; x < g["X"] + g["WIDTH"] && x < screen.Width(); ++x) {
            const TColor c = screen.Pixel(x, y);
            ++total;
            black += c == clBlack;
            green_ += GetRValue(c) < 30 && GetGValue(c) > 170 && GetBValue(c) < 30;
        }
    // More than 10000 pixels means the window was found and is large enough for the ratios below:
    // under 90 % black means it is painted, and over 100 green pixels means the far corner is in
    // view.
    ASSERT_GT(total, 10000);
    EXPECT_LT(black, total * 9 / 10) << "the preview window is not painted";
    EXPECT_GT(green_, 100) << "the far corner of the capture is not in view";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Three unsaved captures; Exit asks about each in turn. A Cancel stops the
// questions, and nothing is closed until every window has agreed: the last
// round still finds all three.
TEST_F(ManagedProgramTest, ExitAsksEveryCaptureAndACancelLosesNothing)
{
    // AutoSave=0 and Preview=0 leave each capture unsaved in a window of its own, which gives Exit
    // something to ask about.
    std::ofstream(settings) << "[Software\\Orvandel\\Orvandel\\Input]\nHideOnCapture=1\nRepaintTime=100\nDesktop=1\n"
                            << "[Software\\Orvandel\\Orvandel\\General]\nPreview=0\nAutoSave=0\nSaveOnExit=0\n";
    RunningProgram program(server.Name(), settings);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
    // Each Alt+F12 opens a new capture window, which must come to the front before the next
    // capture.
    for (int i = 1; i <= 3; ++i) {
        Xdo("key alt+F12");
        ASSERT_TRUE(WaitFor([&] { return ActiveAndOnTop("Orvandel"); }, 5s)) << "capture " << i;
        std::this_thread::sleep_for(400ms);
    }
    // The questions follow each other under one title: each is told by its window.
    std::string shown;
    // Returns the ids of the visible windows titled Save Capture, one per line, as text; the text
    // is empty when no question is up.
    const auto boxes = [&] {
        const std::string out = dir / "boxes";
        test::RunShell("DISPLAY=" + server.Name() + " xdotool search --onlyvisible --name '^Save Capture$' > " + out
                       + " 2>/dev/null");
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Waits up to 5 s for a box and keeps the listing in shown for answer to use.
    const auto question = [&] {
        return WaitFor([&] { return (shown = boxes()) != ""; }, 5s);
    };
    // The buttons are clicked, as a person would: the box's own keys are not
    // what this test is about. Yes, No and Cancel sit at its bottom right.
    const auto answer = [&](const char* button) {
        std::this_thread::sleep_for(300ms);
        // The first id listed is taken as the box being answered.
        const std::string id = shown.substr(0, shown.find('\n'));
        Xdo("getwindowgeometry --shell " + id + " > " + (dir / "box"));
        std::map<std::string, int> g;
        std::ifstream in(dir / "box");
        for (std::string line; std::getline(in, line);)
            if (size_t eq = line.find('='); eq != std::string::npos)
                g[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        // Only No and Cancel are passed in this test; Cancel takes the other branch.
        const int fromRight = std::string(button) == "No" ? 138 : 52;
        Xdo("mousemove --window " + id + " " + std::to_string(g["WIDTH"] - fromRight) + " "
            + std::to_string(g["HEIGHT"] - 24) + " click 1");
        // The answer counts once the listing changes, either because the box closed or because the
        // next one replaced it under another id.
        return WaitFor([&] { return boxes() != shown; }, 5s);
    };
    // The window manager's close (Alt+F4 on the main window); pressed again
    // when it went astray while the focus moved, never while a question is up.
    const auto close = [&] {
        // Tries up to three times: each try presses Alt+F4 only when no question is showing, then
        // waits up to 3 s for one to appear.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!Visible("Save Capture"))
                Xdo("search --onlyvisible --name '^Orvandel$' windowactivate --sync key alt+F4");
            if (WaitFor([&] { return Visible("Save Capture"); }, 3s))
                return;
        }
    };

    close();
    ASSERT_TRUE(question()) << "no question about the first capture";
    ASSERT_TRUE(answer("Cancel"));
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(Visible("Save Capture")) << "a Cancel must end the questions";

    // In the second round, two No answers are followed by Cancel on the third question, and the
    // program must still be running.
    close();
    for (const char* button : {"No", "No", "Cancel"}) {
        ASSERT_TRUE(question()) << button;
        ASSERT_TRUE(answer(button)) << button;
    }
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(program.Ended(0ms)) << "the third answer was Cancel";

    // In the third round, all three captures must still be asked about, so the earlier No answers
    // closed none of them; three No answers then let the program end with status 0.
    close();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(question()) << "capture " << i << " was lost";
        ASSERT_TRUE(answer("No")) << "capture " << i;
    }
    EXPECT_EQ(program.Ended(10s), 0);
}

// Keep aspect ratio on: the Width box keeps each key typed, only the height follows.
TEST_F(ManagedProgramTest, TypingIntoTheResizeDialogKeepsTheTypedWidth)
{
    WriteSettings("Desktop=1");
    // Lands in the General section, the last one written.
    std::ofstream(settings, std::ios::app) << "AutoSave=0\n";
    RunningProgram program(server.Name(), settings);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
    Xdo("key alt+F12");
    ASSERT_TRUE(WaitFor([&] { return ActiveAndOnTop("Orvandel"); }, 5s));
    std::this_thread::sleep_for(500ms);
    // Shift+S opens the Resize dialog for the capture window in front.
    Xdo("key shift+s");
    ASSERT_TRUE(WaitFor([&] { return ActiveAndOnTop("Resize"); }, 5s)) << "no Resize dialog in front";
    // Alt+W moves to the Width box and Ctrl+A selects its text, so the typed digits replace it.
    Xdo("key alt+w ctrl+a");
    // 150 ms between keys, so each digit is handled on its own while the height follows.
    Xdo("type --delay 150 300");
    std::this_thread::sleep_for(300ms);
    Xdo("key Return");
    ASSERT_TRUE(WaitFor([&] { return !Visible("Resize"); }, 5s));
    Xdo("key ctrl+s");
    ASSERT_TRUE(WaitFor([&] { return Captures().size() == 1; })) << "Save Image wrote nothing";
    std::this_thread::sleep_for(300ms);
    TBitmap shot = LoadPicture(Captures()[0].string());
    // With the aspect ratio kept, 640 x 480 resized to a width of 300 gives a height of 300 * 480
    // / 640 = 225.
    EXPECT_EQ(shot.Width(), 300);
    EXPECT_EQ(shot.Height(), 225);
}

// At a display scale of 2 the overlay shows the screen one pixel per pixel,
// and a drag in device pixels gives exactly those pixels.
TEST_F(ScaledProgramTest, AreaDragTakesTheDevicePixelsUnderThePointer)
{
    if (!test::HaveProgram("import"))
        GTEST_SKIP() << "needs ImageMagick's import";
    test::Client client(server.Name());
    TBitmap picture = test::Gradient(120, 90);
    // Below the main window, which no window manager minimizes here.
    const TRect at{700, 850, 820, 940};
    test::TestWindow window(client, at, picture);
    ASSERT_TRUE(window.ShowAndDraw());
    WriteSettings("Desktop=0\nArea=1");
    RunningProgram program(server.Name(), settings, "2");
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); }));
    StartAreaCapture();
    std::this_thread::sleep_for(500ms);
    // The overlay is read straight from the root: the pattern under it must be unchanged at (700,
    // 850).
    ASSERT_EQ(test::RunShell("DISPLAY=" + server.Name() + " import -window root bmp3:" + (dir / "overlay.bmp")), 0);
    TBitmap overlay = LoadPicture(dir / "overlay.bmp");
    int different = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            different += overlay.Pixel(at.Left + x, at.Top + y) != picture.Pixel(x, y);
    EXPECT_EQ(different, 0) << "the overlay does not show the screen pixel for pixel";

    // The drag goes from (710, 870) to (810, 930) in device pixels, which is 100 x 60 starting 10
    // and 20 pixels into the pattern, so file pixel (x, y) must be pattern (10 + x, 20 + y).
    Xdo("mousemove 710 870 mousedown 1 mousemove 760 900 mousemove 810 930 mouseup 1");
    ASSERT_TRUE(WaitFor([&] { return Captures().size() == 1; }));
    std::this_thread::sleep_for(300ms);
    TBitmap shot = LoadPicture(Captures()[0].string());
    ASSERT_EQ(shot.Width(), 100);
    ASSERT_EQ(shot.Height(), 60);
    different = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            different += shot.Pixel(x, y) != picture.Pixel(10 + x, 20 + y);
    EXPECT_EQ(different, 0) << "the capture holds other pixels than the screen";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// snap on the command line, driven as a user would: select, a rectangle, a
// pixelated area, Enter.
class SnapCommandTest : public ProgramEndToEndTest {
protected:
    // 800 x 600 by default; scale, when set, is passed as QT_SCALE_FACTOR to each snap run.
    explicit SnapCommandTest(const char* screen = "800x600x24", const char* scale = nullptr)
        : ProgramEndToEndTest(screen), scale_(scale)
    {
    }
    void SetUp() override
    {
        ProgramEndToEndTest::SetUp();
        if (IsSkipped())
            return;
        // A 500 x 400 gradient at (150, 100), the area every selection below is taken from.
        window_ = std::make_unique<test::TestWindow>(client_, kPatternAt, picture_);
        ASSERT_TRUE(window_->ShowAndDraw());
        WriteSettings("Desktop=1");
    }
    // Runs snap with `args`, then `keys` once the overlay is up; the exit status.
    std::optional<int> Snap(std::vector<std::string> args, bool annotate, const char* finish = "Return")
    {
        args.insert(args.begin(), "snap");
        // The pattern's window draws once: the last overlay wiped it.
        if (!window_->ShowAndDraw())
            return -1;
        RunningProgram snap(server.Name(), settings, scale_, args);
        if (!WaitFor([&] { return Visible("Snap and Annotate"); }))
            return -1;
        std::this_thread::sleep_for(300ms);
        // The selection runs from 200,150 to 600,450, which is 400 x 300. After key r, a drag from
        // 250,200 to 350,300 becomes the rectangle at 50..150 in selection coordinates; after key
        // x, a drag from 420,200 to 560,400 becomes the pixelated area at 220..360 by 50..250.
        if (annotate) {
            Xdo("mousemove 200 150 mousedown 1 mousemove 400 300 mousemove 600 450 mouseup 1");
            Xdo("key r");
            Xdo("mousemove 250 200 mousedown 1 mousemove 300 250 mousemove 350 300 mouseup 1");
            Xdo("key x");
            Xdo("mousemove 420 200 mousedown 1 mousemove 500 300 mousemove 560 400 mouseup 1");
        }
        // finish is Return to deliver or Escape to cancel. Status -1 above marks a failed step
        // before the exit, and an empty optional means snap did not end within 15 s.
        Xdo(std::string("key ") + finish);
        return snap.Ended(15s);
    }
    // The picture's pixel at screen point (x, y).
    TColor Screen(int x, int y) const { return picture_.Pixel(x - kPatternAt.Left, y - kPatternAt.Top); }
    // Checks a delivered selection: it must be 400 x 300 and match the screen except near the
    // rectangle's edges and in the pixelated area, with red edges and pixelated blocks of one
    // colour.
    void ExpectAnnotatedSelection(const TBitmap& shot)
    {
        ASSERT_EQ(shot.Width(), 400);
        ASSERT_EQ(shot.Height(), 300);
        // In selection coordinates: the rectangle's edges run along 50 and 150,
        // the pixelated area is 220..360 x 50..250.
        auto nearRectEdge = [](int x, int y) {
            // Pixels within three of an edge line, limited to the rectangle's extent 46..154, are
            // left out of the exact comparison.
            auto near = [](int v, int edge) { return std::abs(v - edge) <= 3; };
            const bool inX = x >= 46 && x <= 154, inY = y >= 46 && y <= 154;
            return (inY && (near(x, 50) || near(x, 150))) || (inX && (near(y, 50) || near(y, 150)));
        };
        int different = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const bool pixelated = x >= 220 && x < 360 && y >= 50 && y < 250;
                // Selection (x, y) is screen (200 + x, 150 + y), which Screen maps into the
                // pattern.
                if (!pixelated && !nearRectEdge(x, y))
                    different += shot.Pixel(x, y) != Screen(200 + x, 150 + y);
            }
        EXPECT_EQ(different, 0) << "pixels outside the annotations differ from the screen";
        // Samples every 10 pixels from 60 to 130 along each edge; the rectangle covers 50..149, so
        // its right and bottom edges sit at 149.
        for (int v = 60; v < 140; v += 10) {
            EXPECT_EQ(shot.Pixel(50, v), clRed) << "left edge at " << v;
            EXPECT_EQ(shot.Pixel(149, v), clRed) << "right edge at " << v;
            EXPECT_EQ(shot.Pixel(v, 50), clRed) << "top edge at " << v;
            EXPECT_EQ(shot.Pixel(v, 149), clRed) << "bottom edge at " << v;
        }
        // Whole blocks inside the pixelated area are one colour each, and the
        // area as a whole is not the screen.
        int blocks = 0, flat = 0;
        // Only whole 12 x 12 blocks counted from (220, 50) are checked: 16 rows (by 50 to 230) by
        // 11 columns (bx 220 to 340), which is 176 blocks.
        for (int by = 50; by + 12 <= 250; by += 12)
            for (int bx = 220; bx + 12 <= 360; bx += 12, ++blocks) {
                bool same = true;
                for (int y = by; y < by + 12; ++y)
                    for (int x = bx; x < bx + 12; ++x)
                        same = same && shot.Pixel(x, y) == shot.Pixel(bx, by);
                flat += same;
            }
        EXPECT_EQ(flat, blocks) << "pixelated blocks are not constant";
        // Selection (222, 52) is screen (422, 202), and pixelation must have changed it.
        EXPECT_NE(shot.Pixel(222, 52), Screen(422, 202));
    }

    // The pattern's rectangle on the screen, 500 x 400 like picture_.
    static constexpr TRect kPatternAt{150, 100, 650, 500};
    const char* scale_;
    // The base class's members, the server among them, are built before this one, so the private
    // server's name is ready here.
    test::Client client_{server.Name()};
    TBitmap picture_ = test::Gradient(500, 400);
    std::unique_ptr<test::TestWindow> window_;
};

TEST_F(SnapCommandTest, AnnotatedSelectionGoesToTheFileAndTheClipboardEscDeliversNothing)
{
    const std::string out = dir / "out.png";
    ASSERT_EQ(Snap({"-o", out}, true), 0);
    ExpectAnnotatedSelection(LoadPicture(out));

    // The image is read back with xclip, asking for the image/png target within a 10 s timeout.
    if (test::HaveProgram("xclip")) {
        ASSERT_EQ(Snap({"--clipboard"}, true), 0);
        const std::string pasted = dir / "pasted.png";
        ASSERT_EQ(test::RunShell("DISPLAY=" + server.Name() + " timeout 10 xclip -selection clipboard -t image/png -o > " +
                                 pasted),
                  0);
        ExpectAnnotatedSelection(LoadPicture(pasted));
    }

    const std::string none = dir / "none.png";
    // Escape ends with status 1 and writes no file.
    EXPECT_EQ(Snap({"-o", none}, true, "Escape"), 1);
    EXPECT_FALSE(fs::exists(none));
}

// Ctrl+T puts the text of the selection on the clipboard instead of the picture.
TEST_F(SnapCommandTest, CtrlTCopiesTheTextOfTheSelection)
{
    if (InstalledTextLanguages(TessdataFolder()).empty() || !test::HaveProgram("xclip"))
        GTEST_SKIP() << "needs text recognition data and xclip";
    const std::string text = "Unable to connect to the server";
    ScreenTextStyle style{"DejaVu Sans", 10, QColor(20, 20, 20), QColor(250, 250, 250), TextRendering::Subpixel};
    RenderScreenText(text, style).save(QString::fromStdString(dir / "shown.png"));
    const TBitmap shown = LoadPicture(dir / "shown.png");
    // The text image is shown at (220, 170) at its own size.
    test::TestWindow textWindow(client_, TRect{220, 170, 220 + shown.Width(), 170 + shown.Height()}, shown);
    ASSERT_TRUE(textWindow.ShowAndDraw());

    RunningProgram snap(server.Name(), settings, scale_, {"snap", "--clipboard"});
    ASSERT_TRUE(WaitFor([&] { return Visible("Snap and Annotate"); }));
    std::this_thread::sleep_for(300ms);
    // The drag runs from (205, 160) to 15 pixels past the text's right edge and 10 past its
    // bottom, which leaves a margin of 15 on the left and 10 at the top.
    Xdo("mousemove 205 160 mousedown 1 mousemove 300 170 mousemove " + std::to_string(235 + shown.Width()) + " " +
        std::to_string(180 + shown.Height()) + " mouseup 1");
    Xdo("key ctrl+t");
    // Up to 30 s, which leaves time for text recognition.
    ASSERT_EQ(snap.Ended(30s), 0);
    const std::string pasted = dir / "pasted.txt";
    ASSERT_EQ(test::RunShell("DISPLAY=" + server.Name() + " timeout 10 xclip -selection clipboard -o > " + pasted), 0);
    std::ifstream in(pasted);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The pasted text must match exactly, with no trailing newline.
    EXPECT_EQ(got, text);
}

class ScaledSnapCommandTest : public SnapCommandTest {
protected:
    // A 1280 x 960 screen at scale 2; the same selections in device pixels must give the same
    // file.
    ScaledSnapCommandTest() : SnapCommandTest("1280x960x24", "2") {}
};

TEST_F(ScaledSnapCommandTest, PixelsStayExactAtScaleTwo)
{
    const std::string out = dir / "out.png";
    ASSERT_EQ(Snap({"-o", out}, true), 0);
    ExpectAnnotatedSelection(LoadPicture(out));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The running program opens the overlay for a launcher's snap --running and
// for its own hotkey (Print by default); Enter puts the selection on the
// clipboard and a second snap pins it.
TEST_F(ProgramEndToEndTest, SnapComesFromTheLauncherAndTheHotKey)
{
    const std::string runtime = dir.path().string();
    WriteSettings("Desktop=1");
    RunningProgram program(server.Name(), settings, nullptr, {}, runtime);
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); })) << "the main window never showed";

    // Every start shares the test folder as XDG_RUNTIME_DIR, and the launcher must hand over and
    // end with status 0.
    RunningProgram launcher(server.Name(), settings, nullptr, {"snap", "--running"}, runtime);
    EXPECT_EQ(launcher.Ended(10s), 0) << "handed over";
    ASSERT_TRUE(WaitFor([&] { return Visible("Snap and Annotate"); })) << "no overlay for snap --running";
    std::this_thread::sleep_for(300ms);
    // Escape closes the overlay without delivering anything, and the main window returns.
    Xdo("key Escape");
    ASSERT_TRUE(WaitFor([&] { return !Visible("Snap and Annotate"); }));
    ASSERT_TRUE(WaitFor([&] { return MainWindowVisible(); })) << "the main window came back";

    Xdo("key Print");
    ASSERT_TRUE(WaitFor([&] { return Visible("Snap and Annotate"); })) << "no overlay for the hotkey";
    std::this_thread::sleep_for(300ms);
    // Selects 20,20 to 120,90, and Ctrl+P pins the selection.
    Xdo("mousemove 20 20 mousedown 1 mousemove 60 50 mousemove 120 90 mouseup 1");
    Xdo("key ctrl+p");
    ASSERT_TRUE(WaitFor([&] { return Visible("Pinned Capture"); })) << "no pin";
    // (50, 50) lies inside the selected rectangle, 20..120 by 20..90.
    Xdo("mousemove 50 50 key Escape");
    EXPECT_TRUE(WaitFor([&] { return !Visible("Pinned Capture"); })) << "Esc closes the pin under the pointer";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// record --area under a window manager: the area dragged on the overlay is
// what is recorded, and Esc records nothing.
class RecordAreaTest : public ManagedProgramTest {
protected:
    // Runs after the window manager is set up, and skips without ffmpeg and ffprobe.
    void SetUp() override
    {
        ManagedProgramTest::SetUp();
        if (IsSkipped())
            return;
        if (!test::HaveProgram("ffmpeg") || !test::HaveProgram("ffprobe"))
            GTEST_SKIP() << "needs ffmpeg and ffprobe";
    }
    // Drags 150,150 to 350,300 on the overlay and ends with `finish`; the exit status.
    std::optional<int> RecordArea(const std::string& out, const char* finish)
    {
        // Stderr goes to the log that Log reads; the recording is ten frames per second for one
        // second, lossless. The drag from (150, 150) to (350, 300) gives a 200 x 150 area.
        RunningProgram record(server.Name(), settings, nullptr,
                              {"record", "--area", "--fps", "10", "--duration", "1", "--quality", "lossless", "-o", out},
                              {}, log);
        // Returns -1 when the overlay never showed, and an empty optional when the recorder does
        // not end within 20 s.
        if (!WaitFor([&] { return Visible("Record an Area"); }))
            return -1;
        std::this_thread::sleep_for(300ms);
        Xdo("mousemove 150 150 mousedown 1 mousemove 250 200 mousemove 350 300 mouseup 1");
        Xdo(std::string("key ") + finish);
        return record.Ended(20s);
    }
    // Returns the whole log, or empty text if none was written.
    std::string Log() const
    {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string log = dir / "record.log";
};

TEST_F(RecordAreaTest, DraggedAreaIsRecordedAndEscRecordsNothing)
{
    const std::string out = dir / "area.mkv";
    ASSERT_EQ(RecordArea(out, "Return"), 0) << Log();
    const std::string raw = dir / "area.raw";
    EXPECT_EQ(test::VideoSize(out), "200,150");
    // passthrough keeps the frames as stored, and bgr0 gives 4 bytes a pixel, so one frame is 200
    // * 150 * 4 = 120000 bytes.
    ASSERT_EQ(test::RunShell("ffmpeg -v error -y -i '" + out + "' -fps_mode passthrough -f rawvideo -pix_fmt bgr0 '" +
                             raw + "'"),
              0);
    std::ifstream rawIn(raw, std::ios::binary);
    const std::vector<uint8_t> all((std::istreambuf_iterator<char>(rawIn)), std::istreambuf_iterator<char>());
    const size_t frame = 200 * 150 * 4;
    ASSERT_GE(all.size() / frame, 1u) << Log(); // a still screen is stored once, and once at the end
    // Each frame is the black root window alone: neither the overlay nor its
    // selection frame got into the recording.
    for (size_t at = 0; at + frame <= all.size(); at += frame) {
        const uint8_t* first = &all[at];
        size_t stray = 0;
        // Each pixel's first three bytes are compared with the frame's first pixel; the fourth
        // byte is padding.
        for (size_t i = 0; i < frame; i += 4)
            stray += std::memcmp(first, &all[at + i], 3) != 0;
        EXPECT_EQ(stray, 0u) << "frame " << at / frame << " is not one colour";
        EXPECT_EQ(first[0] | first[1] | first[2], 0) << "frame " << at / frame << " is not the black screen";
    }

    const std::string none = dir / "none.mkv";
    // Escape must end with status 1, log the cancel, and leave neither the output nor
    // none.recording.mkv behind.
    EXPECT_EQ(RecordArea(none, "Escape"), 1);
    EXPECT_NE(Log().find("cancelled"), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(none));
    EXPECT_FALSE(fs::exists(dir / "none.recording.mkv"));
}

} // namespace
} // namespace orv
