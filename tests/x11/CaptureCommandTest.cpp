// SPDX-License-Identifier: MIT
#include "formats/Picture.h"
#include "x11/X11Screen.h"
#include "qt/X11Services.h"

#include "support/TestSupport.h"
#include "x11/X11Support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <fstream>
#include <sstream>

namespace orv {
namespace {

using test::RunShell;

// Builds the shell command line for the capture verb; args are pasted in as given, so callers can
// append redirections after it.
std::string Orvandel(const std::string& args) { return test::OrvandelBinary() + " capture " + args; }

// Returns the whole contents of a text file as one string; a file that cannot be opened reads as
// empty, so any search in it then fails the check that uses it.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a fresh temporary folder, an X client connection and a 47 x 33 gradient window
// mapped at (7, 9), so the window's pixels land at a known place on the screen; the tests compare
// the command's output with that picture or with a live grab.
class CaptureCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_DISPLAY();
        // TRect is left, top, right, bottom: 54 - 7 = 47 and 42 - 9 = 33 match the picture's size,
        // so the window is exactly the picture's size.
        window = std::make_unique<test::TestWindow>(client, TRect{7, 9, 54, 42}, picture);
        ASSERT_TRUE(window->ShowAndDraw());
    }

    // Reads rectangle r from the screen through a connection of its own, apart from the fixture's
    // client; the bitmap gets r's size and is filled from r's top-left corner, giving the
    // reference that captured files must match.
    TBitmap Grab(TRect r)
    {
        X11Display display;
        X11Screen screen(display);
        TBitmap b(r.Width(), r.Height());
        screen.CopyRect(r.Left, r.Top, b);
        return b;
    }

    test::TempDir dir;
    test::Client client;
    // Built before SetUp runs, which hands it to the window.
    TBitmap picture = test::Gradient(47, 33);
    std::unique_ptr<test::TestWindow> window;
};

TEST_F(CaptureCommandTest, DesktopGoesToAFileByItsExtension)
{
    // The output format comes from the file's extension; the BMP must be 24-bit and
    // pixel-identical to a live grab of the same size taken from the screen's origin.
    ASSERT_EQ(RunShell(Orvandel("--desktop -o " + (dir / "shot.bmp"))), 0);
    TBitmap shot = LoadPicture(dir / "shot.bmp");
    EXPECT_EQ(shot.Format(), PixelFormat::pf24bit);
    EXPECT_TRUE(shot.SameImage(Grab({0, 0, shot.Width(), shot.Height()})));

    // PNG by its extension and, on standard output, by default; both lossless.
    ASSERT_EQ(RunShell(Orvandel("--desktop -o " + (dir / "shot.png"))), 0);
    EXPECT_TRUE(LoadPicture(dir / "shot.png").SameImage(shot));
    // The piped file has no extension, so its format can only be judged from its bytes.
    ASSERT_EQ(RunShell(Orvandel("--desktop -o - > " + (dir / "piped"))), 0);
    EXPECT_EQ(SniffPictureFormat(ReadWholeFile(dir / "piped")), "png");
    // --format overrides the default on standard output; the bytes go straight to the BMP reader
    // and must match the first shot.
    ASSERT_EQ(RunShell(Orvandel("--desktop -o - --format bmp > " + (dir / "piped"))), 0);
    EXPECT_TRUE(FindPictureFormat("bmp")->read(ReadWholeFile(dir / "piped"), "piped").SameImage(shot));

    // JPEG is lossy, so only the size is compared with the BMP.
    ASSERT_EQ(RunShell(Orvandel("-o " + (dir / "shot.jpg"))), 0) << "the desktop by default";
    TBitmap jpeg = LoadPicture(dir / "shot.jpg");
    EXPECT_EQ(jpeg.Width(), shot.Width());
    EXPECT_EQ(jpeg.Height(), shot.Height());
}

TEST_F(CaptureCommandTest, RegionIsClippedToTheScreenAndRefusedWhollyOutside)
{
    const std::string err = dir / "err.txt";
    // A region is x, y, width, height: -3,-4,60,45 spans -3..57 by -4..41 and is clipped to 0,0
    // with width 57 and height 41. Stderr goes to a file so the clipping message can be checked,
    // and --delay 10 is accepted along with the region.
    ASSERT_EQ(RunShell(Orvandel("--region -3,-4,60,45 --delay 10 -o " + (dir / "r.bmp")) + " 2>" + err), 0);
    TBitmap shot = LoadPicture(dir / "r.bmp");
    ASSERT_EQ(shot.Width(), 57);
    ASSERT_EQ(shot.Height(), 41);
    // The window sits at (7, 9) and the clipped shot starts at the screen origin, so shot (7, 9)
    // is picture (0, 0) and shot (53, 39) is picture (46, 30).
    EXPECT_EQ(shot.Pixel(7, 9), picture.Pixel(0, 0));
    EXPECT_EQ(shot.Pixel(53, 39), picture.Pixel(46, 30));
    EXPECT_NE(ReadText(err).find("clipped to the screen: 0,0,57,41"), std::string::npos) << ReadText(err);

    // A huge region costs no more than the screen.
    ASSERT_EQ(RunShell(Orvandel("--region 0,0,100000,100000 -o " + (dir / "huge.bmp")) + " 2>" + err), 0);
    TBitmap whole = LoadPicture(dir / "huge.bmp");
    // A fresh connection reads the default screen's size, which is the limit the huge region must
    // be clipped to.
    X11Display display;
    EXPECT_EQ(whole.Width(), DisplayWidth(display.Get(), DefaultScreen(display.Get())));
    EXPECT_EQ(whole.Height(), DisplayHeight(display.Get(), DefaultScreen(display.Get())));

    // Starting at x = 100000, the region lies past the right edge and nothing is left after
    // clipping, which gives status 1 and an explanation on stderr.
    EXPECT_EQ(RunShell(Orvandel("--region 100000,5,10,10 -o " + (dir / "none.bmp")) + " 2>" + err), 1);
    EXPECT_NE(ReadText(err).find("lies wholly outside the screen"), std::string::npos) << ReadText(err);
    // -50,-50,50,50 ends exactly at the origin and leaves an empty rectangle; neither refusal may
    // leave a file behind.
    EXPECT_EQ(RunShell(Orvandel("--region -50,-50,50,50 -o " + (dir / "none.bmp")) + " 2>/dev/null"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.bmp"));
}

TEST_F(CaptureCommandTest, EveryLosslessFormatHoldsTheScreenExactly)
{
    // A region taller than several strips, cut at the screen's left edge, read
    // top-down (PNG, PCX) and bottom-up (BMP); TIFF is checked by ImageMagick.
    const TRect r{0, 3, 300, 700};
    // The reference is taken once, before the loop; the screen is expected not to change between
    // it and each capture.
    const TBitmap expected = Grab(r);
    // SCOPED_TRACE adds the extension to every failure reported in this pass.
    for (const char* ext : {"bmp", "png", "pcx", "tif"}) {
        SCOPED_TRACE(ext);
        const std::string path = dir / (std::string("r.") + ext);
        // -2,3,302,697 clips to 0,3 with width 300 and height 697, which is exactly r (right 300,
        // bottom 700).
        ASSERT_EQ(RunShell(Orvandel("--region -2,3,302,697 -o " + path)), 0);
        // Without convert, the TIFF file only has to be written.
        if (std::string(ext) != "tif") {
            EXPECT_TRUE(LoadPicture(path).SameImage(expected));
        } else if (test::HaveProgram("convert")) {
            ASSERT_EQ(RunShell("convert " + path + " " + (dir / "t.ppm")), 0);
            EXPECT_EQ(test::MaxChannelDiff(test::ReadPpm(dir / "t.ppm"), expected), 0);
        }
    }
}

TEST_F(CaptureCommandTest, ActiveWindowWithoutAWindowManagerIsTheFocusedOne)
{
    // Focus is set directly on the test window, and XSync makes sure the server has it before the
    // command runs; the capture must be exactly the 47 x 33 picture.
    XSetInputFocus(client.Get(), window->Id(), RevertToPointerRoot, CurrentTime);
    XSync(client.Get(), False);
    ASSERT_EQ(RunShell(Orvandel("--active-window -o " + (dir / "w.bmp"))), 0);
    EXPECT_TRUE(LoadPicture(dir / "w.bmp").SameImage(picture));
    // Focus goes back to the pointer root, so the focus set here does not carry past this test.
    XSetInputFocus(client.Get(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(client.Get(), False);
}

TEST_F(CaptureCommandTest, BadArgumentsAreUsageErrors)
{
    // Each argument set must end with status 2: no arguments, a source without an output, an
    // output together with --clipboard, two sources, a region of three numbers, a region of zero
    // width, an unknown extension, a negative delay and an unknown option.
    for (const char* args : {"", "--desktop", "-o a.bmp --clipboard", "--desktop --active-window -o a.bmp",
                             "--region 1,2,3 -o a.bmp", "--region 0,0,0,5 -o a.bmp", "-o a.xyz", "--delay -1 -o a.bmp",
                             "--frobnicate -o a.bmp"})
        EXPECT_EQ(RunShell("cd " + dir.path().string() + " && " + Orvandel(args) + " 2>/dev/null"), 2) << args;
    // The commands ran inside the temporary folder, so any file they left, such as a.bmp, would
    // show up here.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(CaptureCommandTest, WithoutARouteItSaysWhatIsMissing)
{
    // Each case holds a name for the trace, an env prefix that leaves the command no usable route
    // to the screen, and a piece of text expected on stderr.
    struct Case {
        const char* name;
        const char* env;
        const char* says;
    } cases[] = {
        {"Wayland session without a portal", "env -u DISPLAY WAYLAND_DISPLAY=wayland-0 DBUS_SESSION_BUS_ADDRESS=unix:path=/none",
         "org.freedesktop.portal.Screenshot"},
        {"X11 asked for in Wayland without XWayland", "env -u DISPLAY WAYLAND_DISPLAY=wayland-0 ORVANDEL_BACKEND=x11",
         "need an X11 session or XWayland"},
        {"no session at all", "env -u DISPLAY -u WAYLAND_DISPLAY XDG_SESSION_TYPE=tty", "neither an X display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err = dir / "err.txt";
        // Every case must fail with status 1, not the usage status 2, and none may create the
        // output file.
        EXPECT_EQ(RunShell(std::string(c.env) + " " + Orvandel("-o " + (dir / "x.bmp")) + " 2>" + err), 1);
        EXPECT_NE(ReadText(err).find(c.says), std::string::npos) << ReadText(err);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "x.bmp"));

    // The windowed program and the verbs that need Qt say the same, where
    // Qt's own plugin loader would abort.
    std::string err = dir / "err.txt";
    // An empty args starts the windowed program, and the other two are capture verbs. Each runs
    // twice: once with no session at all, and once with an X11 session pointed at display :1234,
    // where no server is expected to answer.
    for (const std::string args : {"", "capture --area -o x.png", "capture --desktop --print"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=tty " +
                           test::OrvandelBinary() + " " + args + " 2>" + err),
                  1);
        EXPECT_NE(ReadText(err).find("neither an X display"), std::string::npos) << ReadText(err);
        EXPECT_EQ(RunShell("env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_SESSION_TYPE=x11 DISPLAY=:1234 " +
                           test::OrvandelBinary() + " " + args + " 2>" + err),
                  1);
        EXPECT_NE(ReadText(err).find("Cannot open the X display \":1234\""), std::string::npos) << ReadText(err);
    }
}

TEST_F(CaptureCommandTest, ClipboardIsServedUntilAnotherProgramTakesIt)
{
    // A descriptor the shell passed on must not keep the reader waiting, and
    // nothing is printed once the owner has detached.
    const std::string out = dir / "out.txt";
    // fd 5 is opened on the pipe to cat. If the forked clipboard owner kept it open, cat would
    // never see the end of its input, and timeout would kill the pipeline after 20 seconds,
    // failing the assertion.
    ASSERT_EQ(RunShell("timeout 20 sh -c '" + Orvandel("--region 7,9,47,33 --delay 1 --clipboard") + " 5>&1 | cat > " +
                       out + "'"),
              0);
    EXPECT_EQ(ReadText(out), "");
    // The region 7,9,47,33 is exactly the test window, so the clipboard image must equal the
    // picture; it is offered both as PNG and as BMP.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat("image/png"));
    ASSERT_TRUE(data->hasFormat("image/bmp"));
    QtClipboard ours;
    EXPECT_TRUE(ours.GetImage().SameImage(picture));

    // A forked copy of the command serves.
    auto serving = [] {
        // The [c] in the pattern keeps it from matching the shell that runs pgrep, whose own
        // command line holds the pattern text.
        return RunShell("pgrep -f 'capture --region 7,9,47,33 --delay 1 --[c]lipboard' >/dev/null") == 0;
    };
    EXPECT_TRUE(serving());
    Display* d = client.Get();
    // Giving the CLIPBOARD selection to the test window takes it from the serving copy, which must
    // then exit; WaitUntil polls until it has.
    XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), window->Id(), CurrentTime);
    XSync(d, False);
    EXPECT_TRUE(test::WaitUntil([&] { return !serving(); }));
}

TEST_F(CaptureCommandTest, AFailedCaptureLeavesTheClipboardAsItWas)
{
    // The owner starts before the screen is read, and takes the clipboard
    // only once it has the picture.
    // xclip stays to serve: none of the test's output may stay open with it.
    ASSERT_EQ(RunShell("printf before | xclip -selection clipboard >/dev/null 2>&1"), 0);
    const std::string err = dir / "err.txt";
    // The region starts far off the screen, so the capture fails with status 1 before the
    // clipboard owner takes the selection.
    EXPECT_EQ(RunShell(Orvandel("--region 5000,5000,10,10 --clipboard") + " 2>" + err), 1);
    EXPECT_NE(ReadText(err).find("outside the screen"), std::string::npos) << ReadText(err);
    const std::string out = dir / "clipboard.txt";
    // The clipboard must still hold the text that xclip put there.
    ASSERT_EQ(RunShell("xclip -o -selection clipboard > " + out), 0);
    EXPECT_EQ(ReadText(out), "before");
    // No copy of the failed command may be left serving; the [c] keeps pgrep from matching its own
    // shell.
    EXPECT_NE(RunShell("pgrep -f 'capture --region 5000,5000,10,10 --[c]lipboard' >/dev/null"), 0);
    // Taken back, so that xclip leaves.
    Display* d = client.Get();
    XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False), window->Id(), CurrentTime);
    XSync(d, False);
}

} // namespace
} // namespace orv
