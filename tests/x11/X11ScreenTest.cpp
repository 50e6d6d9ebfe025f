// SPDX-License-Identifier: MIT
#include "formats/Picture.h"
#include "x11/X11Screen.h"

#include "support/TestSupport.h"
#include "x11/X11Support.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace orv {
namespace {

using test::Client;
using test::TestWindow;

// The part of a grab at (x, y) as a 24-bit bitmap, for comparing with a picture.
TBitmap Crop24(const TBitmap& from, int x, int y, int w, int h)
{
    // Copying through Pixel colours turns any source format (32, 16 or 8 bit) into plain colours,
    // so it compares with a picture whatever the grab's format.
    TBitmap out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.SetPixel(i, j, from.Pixel(x + i, y + j));
    return out;
}

// The bool picks the grab path: true keeps XShm, and false turns shared memory off so CopyRect
// falls back to XGetImage.
class X11ScreenTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_DISPLAY();
        display_ = std::make_unique<X11Display>();
        screen_ = std::make_unique<X11Screen>(*display_);
        // Shared memory has to be turned off before any grab, so every CopyRect in the test takes
        // the plain path.
        if (!GetParam())
            screen_->DisableSharedMemory();
    }
    std::unique_ptr<X11Display> display_;
    std::unique_ptr<X11Screen> screen_;
};

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlain, X11ScreenTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "XShm" : "XGetImage"; });

TEST_P(X11ScreenTest, DesktopGrabEqualsWhatAWindowDrewAndWhatImageMagickReads)
{
    Client client;
    // A gradient gives every pixel its own colour, so a shifted or misplaced pixel fails the
    // comparison.
    TBitmap picture = test::Gradient(47, 33);
    TestWindow window(client, {101, 57, 148, 90}, picture);
    ASSERT_TRUE(window.ShowAndDraw());

    EXPECT_EQ(screen_->DisplayFormat(), PixelFormat::pf32bit) << "a depth-24 TrueColor Xvfb";
    TRect r = screen_->WindowRect(screen_->DesktopWindow());
    TSize size = screen_->ScreenSize();
    ASSERT_EQ(r, (TRect{0, 0, size.cx, size.cy}));
    TBitmap grab(r.Width(), r.Height(), screen_->DisplayFormat());
    screen_->CopyRect(0, 0, grab);
    // Checks that the grab really took the path the parameter asked for, so the two variants
    // differ.
    EXPECT_EQ(GetParam(), screen_->UsesSharedMemory());
    EXPECT_TRUE(Crop24(grab, 101, 57, 47, 33).SameImage(picture));

    // The next grab into the same bitmap sees the screen as it is then.
    TBitmap other = test::RedFOnBlue();
    TestWindow cover(client, {101, 57, 107, 62}, other);
    ASSERT_TRUE(cover.ShowAndDraw());
    // A second CopyRect into the same bitmap must pick up the covering window rather than keep the
    // earlier pixels.
    screen_->CopyRect(0, 0, grab);
    EXPECT_TRUE(Crop24(grab, 101, 57, 6, 5).SameImage(other));
    // The copy is compared after the copy is made, so it must hold the same pixels independently
    // of `grab`.
    TBitmap copy = grab;
    EXPECT_TRUE(Crop24(copy, 101, 57, 6, 5).SameImage(other)) << "copies are plain memory";

    if (!test::HaveProgram("import"))
        GTEST_SKIP() << "ImageMagick import is not installed";
    test::TempDir dir;
    // ImageMagick writes the root window as an uncompressed 24-bit BMP3, so the grab is turned to
    // 24 bit before the whole-screen comparison.
    ASSERT_EQ(test::RunShell("import -window root -type TrueColor BMP3:" + (dir / "root.bmp")), 0);
    TBitmap theirs = LoadPicture(dir / "root.bmp");
    grab.SetPixelFormat(PixelFormat::pf24bit);
    EXPECT_TRUE(grab.SameImage(theirs));
}

TEST_P(X11ScreenTest, AGrabReadiedAheadShowsTheScreenAsItIsWhenGrabbed)
{
    Client client;
    TRect r = screen_->WindowRect(screen_->DesktopWindow());
    TBitmap grab(r.Width(), r.Height(), screen_->DisplayFormat());
    // PrepareGrab runs before the window exists, and the later CopyRect must still show the
    // window, not the screen as it was when prepared.
    screen_->PrepareGrab(grab);
    TBitmap picture = test::Gradient(47, 33);
    TestWindow window(client, {101, 57, 148, 90}, picture);
    ASSERT_TRUE(window.ShowAndDraw());
    screen_->CopyRect(0, 0, grab);
    EXPECT_TRUE(Crop24(grab, 101, 57, 47, 33).SameImage(picture));
}

TEST_P(X11ScreenTest, PartsOutsideTheScreenComeBackBlack)
{
    Client client;
    TBitmap picture = test::Gradient(20, 10);
    TestWindow window(client, {0, 0, 20, 10}, picture);
    ASSERT_TRUE(window.ShowAndDraw());

    // The grab starts 10 left of and 5 above the screen, so its columns 0-9 and rows 0-4 lie off
    // screen. (0,0) is set white first so that reading black proves it was written, and the window
    // at the origin lands at (10,5).
    TBitmap grab(30, 15, PixelFormat::pf24bit);
    grab.SetPixel(0, 0, clWhite);
    screen_->CopyRect(-10, -5, grab);
    EXPECT_EQ(grab.Pixel(0, 0), clBlack);
    EXPECT_EQ(grab.Pixel(9, 14), clBlack);
    EXPECT_EQ(grab.Pixel(29, 4), clBlack);
    EXPECT_TRUE(Crop24(grab, 10, 5, 20, 10).SameImage(picture));

    TSize size = screen_->ScreenSize();
    TBitmap beyond(8, 8, PixelFormat::pf32bit);
    beyond.SetPixel(3, 3, clWhite);
    // A grab wholly past the right edge must still be written, all black.
    screen_->CopyRect(size.cx + 5, 0, beyond);
    EXPECT_EQ(beyond.Pixel(3, 3), clBlack);
}

TEST_P(X11ScreenTest, WindowFromPointFindsTheDeepestWindowAndWindowRectItsOwnArea)
{
    Client client;
    TestWindow window(client, {300, 200, 400, 260}, test::Gradient(100, 60));
    ASSERT_TRUE(window.ShowAndDraw());
    Display* d = client.Get();
    // A child at (10,20) in the window at (300,200) covers 310..340 by 220..235. The pointer at
    // (315,225) is inside the child, while (305,205) is only in the parent.
    Window child = XCreateSimpleWindow(d, window.Id(), 10, 20, 30, 15, 0, 0, 0);
    XMapWindow(d, child);
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 315, 225);
    XSync(d, False);

    EXPECT_EQ(screen_->CursorPos(), (TPoint{315, 225}));
    EXPECT_EQ(screen_->WindowFromPoint({315, 225}), child);
    EXPECT_EQ(screen_->WindowFromPoint({305, 205}), window.Id());
    EXPECT_EQ(screen_->WindowRect(child), (TRect{310, 220, 340, 235}));
    // An id with no window gives an empty rect.
    EXPECT_EQ(screen_->WindowRect(0x7FFFFFF), TRect{}) << "no such window";
}

TEST_P(X11ScreenTest, WithoutAWindowManagerTheFocusedWindowIsInFront)
{
    Client client;
    TestWindow window(client, {50, 40, 250, 140}, test::Gradient(200, 100));
    ASSERT_TRUE(window.ShowAndDraw());
    // With no window manager running, the focused window is expected to be reported as the
    // foreground.
    XSetInputFocus(client.Get(), window.Id(), RevertToPointerRoot, CurrentTime);
    XSync(client.Get(), False);

    WindowHandle front = screen_->ForegroundWindow();
    EXPECT_EQ(front, window.Id());
    EXPECT_EQ(screen_->WindowRect(front), (TRect{50, 40, 250, 140}));

    // PointerRoot focus makes keyboard focus follow the pointer, which is moved into the window at
    // (60,50).
    XSetInputFocus(client.Get(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XWarpPointer(client.Get(), None, DefaultRootWindow(client.Get()), 0, 0, 0, 0, 60, 50);
    XSync(client.Get(), False);
    EXPECT_EQ(screen_->ForegroundWindow(), window.Id()) << "focus follows the pointer";
}

TEST(X11ScreenWithWindowManager, ForegroundWindowHasTheSizeOfItsFrame)
{
    if (!test::HaveProgram("openbox") || !test::HaveProgram("Xvfb"))
        GTEST_SKIP() << "needs openbox and Xvfb";
    // A private server lets openbox run without touching the shared display.
    test::PrivateXServer server("800x600x24");
    ASSERT_TRUE(server.Ok());
    ASSERT_TRUE(server.StartWindowManager());
    // Setting DISPLAY here makes the X11Display below open the private server.
    test::ScopedDisplayEnv env(server.Name());
    Client client(server.Name());
    // Not override-redirect, so openbox frames and places it.
    TestWindow window(client, {100, 100, 300, 220}, test::Gradient(200, 120), false);
    ASSERT_TRUE(window.ShowAndDraw());

    X11Display display;
    X11Screen screen(display);
    ASSERT_TRUE(test::WaitUntil([&] { return screen.ForegroundWindow() == window.Id(); }))
        << "openbox activates a new window";

    // The frame as the window manager reports it around the client.
    Display* d = client.Get();
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(d, window.Id(), XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                                 AnyPropertyType, &type, &format, &n, &after, &data),
              Success);
    ASSERT_EQ(n, 4u);
    auto e = reinterpret_cast<unsigned long*>(data);
    int x, y;
    Window child;
    XTranslateCoordinates(d, window.Id(), DefaultRootWindow(d), 0, 0, &x, &y, &child);
    // _NET_FRAME_EXTENTS holds left, right, top and bottom. For example, a client at (105,125)
    // with extents 1,1,20,1 gives {104,105,306,246}.
    TRect expected{x - int(e[0]), y - int(e[2]), x + 200 + int(e[1]), y + 120 + int(e[3])};
    XFree(data);

    TRect r = screen.WindowRect(screen.ForegroundWindow());
    EXPECT_EQ(r, expected);
    // The 120-pixel client plus the top extent must be taller than the client alone.
    EXPECT_GT(r.Height(), 120) << "the title bar counts";
}

TEST(X11ScreenOtherDepths, SixteenBitDisplayGrabsAsFiveSixFive)
{
    if (!test::HaveProgram("Xvfb"))
        GTEST_SKIP() << "needs Xvfb";
    test::PrivateXServer server("320x240x16");
    ASSERT_TRUE(server.Ok());
    test::ScopedDisplayEnv env(server.Name());
    Client client(server.Name());
    TBitmap picture = test::Gradient(31, 17);
    // Converting to 16 bit and back first quantises the picture, so the exact comparisons below
    // cannot fail on rounding.
    picture.SetPixelFormat(PixelFormat::pf16bit);
    picture.SetPixelFormat(PixelFormat::pf24bit); // the colours a 5-6-5 screen can show
    TestWindow window(client, {5, 7, 36, 24}, picture);
    ASSERT_TRUE(window.ShowAndDraw());

    X11Display display;
    X11Screen screen(display);
    ASSERT_EQ(screen.DisplayFormat(), PixelFormat::pf16bit);
    // A native 16-bit grab is converted afterwards, while the second grab goes straight into 24
    // bit; both must give the same colours.
    TBitmap native(31, 17, PixelFormat::pf16bit);
    screen.CopyRect(5, 7, native);
    native.SetPixelFormat(PixelFormat::pf24bit);
    EXPECT_TRUE(native.SameImage(picture));

    TBitmap wide(31, 17, PixelFormat::pf24bit);
    screen.CopyRect(5, 7, wide);
    EXPECT_TRUE(wide.SameImage(picture));
}

TEST(X11ScreenOtherDepths, PaletteDisplayGrabsIndicesWithTheSystemColours)
{
    if (!test::HaveProgram("Xvfb"))
        GTEST_SKIP() << "needs Xvfb";
    test::PrivateXServer server("320x240x8");
    ASSERT_TRUE(server.Ok());
    test::ScopedDisplayEnv env(server.Name());
    Client client(server.Name());
    Display* d = client.Get();
    XColor orange{};
    orange.red = 0xFF00;
    orange.green = 0x8000;
    orange.blue = 0x1000;
    // XAllocColor returns the colormap index in orange.pixel, which becomes the window's
    // background.
    ASSERT_TRUE(XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &orange));
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 20, 20, 0, 0, orange.pixel);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    XChangeWindowAttributes(d, w, CWOverrideRedirect, &a);
    XMapRaised(d, w);
    XClearWindow(d, w);
    XSync(d, False);

    X11Display display;
    X11Screen screen(display);
    ASSERT_TRUE(screen.IsPaletteDevice());
    ASSERT_EQ(screen.DisplayFormat(), PixelFormat::pf8bit);
    std::vector<RGBQuad> palette = screen.SystemPalette();
    ASSERT_EQ(palette.size(), 256u);
    // RGBQuad holds blue, green, red: orange's 16-bit channels 0x1000, 0x8000, 0xFF00 cut to their
    // high bytes give 0x10, 0x80, 0xFF.
    EXPECT_EQ(palette[orange.pixel], (RGBQuad{0x10, 0x80, 0xFF, 0}));

    TBitmap indexed(4, 4, PixelFormat::pf8bit);
    // (15,15) is 5 pixels into the 20x20 window at (10,10), so the whole 4x4 grab lies on it.
    screen.CopyRect(15, 15, indexed);
    EXPECT_EQ(indexed.RawPixel(2, 2), orange.pixel);
    // An 8-bit grab carries the system palette, so its raw indices decode to the screen's colours.
    EXPECT_EQ(indexed.Palette(), palette);
    TBitmap wide(4, 4, PixelFormat::pf24bit);
    screen.CopyRect(15, 15, wide);
    EXPECT_EQ(wide.Pixel(2, 2), RGB(0xFF, 0x80, 0x10));
}

} // namespace
} // namespace orv
