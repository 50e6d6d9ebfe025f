// SPDX-License-Identifier: MIT
#include "formats/Picture.h"
#include "x11/X11Screen.h"

#include "support/TestSupport.h"
#include "x11/X11Support.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace orv {
namespace {

using test::RunShell;

// Builds the shell command line for the capture verb of the program under test.
std::string Capture(const std::string& args)
{
    return test::OrvandelBinary() + " capture " + args;
}

// A 16 x 16 two-colour cursor with its hot spot at (3, 5): red on the left
// half and blue on the right in rows 0 to 11, see-through in rows 12 to 15.
constexpr int kHotX = 3, kHotY = 5;
// Returns the expected pixel at cursor cell (x, y) when the cursor is drawn over `below`. Both
// colours are fully opaque, so a covered pixel is exactly red or blue: (9, 0) is blue, while (9,
// 12) is `below`.
TColor CursorPixel(int x, int y, TColor below)
{
    return y >= 12 ? below : x < 8 ? RGB(255, 0, 0) : RGB(0, 0, 255);
}

// Each test shows the 47 x 33 picture at (200, 100), gives that window the cursor built below, and
// warps the pointer to (210, 110), inside the window, so the server shows this cursor at a known
// place.
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_DISPLAY();
        window = std::make_unique<test::TestWindow>(client, TRect { 200, 100, 247, 133 }, picture);
        ASSERT_TRUE(window->ShowAndDraw());
        Display* d = client.Get();
        // Bit x of a row is pixel x (LSB first); two bytes a row.
        unsigned char source[32] = {}, mask[32] = {};
        // source[y * 2] = 0xFF sets columns 0 to 7 of rows 0 to 11, which are drawn in the
        // foreground colour; the zero second byte leaves columns 8 to 15 in the background colour.
        // The mask's two bytes make those rows opaque, and rows 12 to 15 stay zero in both arrays,
        // so they are see-through.
        for (int y = 0; y < 12; ++y) {
            source[y * 2] = 0xFF;
            mask[y * 2] = mask[y * 2 + 1] = 0xFF;
        }
        Pixmap s = XCreateBitmapFromData(d, DefaultRootWindow(d), reinterpret_cast<char*>(source), 16, 16);
        Pixmap m = XCreateBitmapFromData(d, DefaultRootWindow(d), reinterpret_cast<char*>(mask), 16, 16);
        XColor red {}, blue {};
        red.red = 0xFFFF;
        blue.blue = 0xFFFF;
        // Red is the foreground and blue the background; the hot spot is (3, 5).
        cursor = XCreatePixmapCursor(d, s, m, &red, &blue, kHotX, kHotY);
        // The cursor keeps its own copy of the shape, so both bitmaps can be freed at once.
        XFreePixmap(d, s);
        XFreePixmap(d, m);
        XDefineCursor(d, window->Id(), cursor);
        XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, pointer.X, pointer.Y);
        // XSync makes sure the server has handled the cursor and the pointer move before a test
        // reads them back.
        XSync(d, False);
    }
    void TearDown() override
    {
        // cursor is still 0 if SetUp stopped before creating it.
        if (cursor)
            XFreeCursor(client.Get(), cursor);
    }

    test::TempDir dir;
    test::Client client;
    TBitmap picture = test::Gradient(47, 33);
    std::unique_ptr<test::TestWindow> window;
    Cursor cursor = 0;
    const TPoint pointer { 210, 110 };
};

TEST_F(CursorTest, ServerTellsTheCursorsShapeAndWhereItStands)
{
    X11Display display;
    X11Screen screen(display);
    std::optional<CursorImage> c = screen.Cursor();
    ASSERT_TRUE(c);
    ASSERT_EQ(c->width, 16);
    ASSERT_EQ(c->height, 16);
    // The image's top-left is the pointer less the hot spot: (210 - 3, 110 - 5) = (207, 105).
    EXPECT_EQ(c->origin, (TPoint { pointer.X - kHotX, pointer.Y - kHotY }));
    // argb is row-major with 16 entries a row: index 0 is (0, 0), which is red; index 8 is (8, 0),
    // which is blue; index 12 * 16 is (0, 12), whose alpha byte must be 0.
    EXPECT_EQ(c->argb[0], 0xFFFF0000u);
    EXPECT_EQ(c->argb[8], 0xFF0000FFu);
    EXPECT_EQ(c->argb[12 * 16] >> 24, 0u);
}

// Around the hot spot the file holds the cursor where it covers the screen
// and the window's picture where it does not; without --cursor, no cursor.
TEST_F(CursorTest, CaptureWithCursorDrawsItAtThePointer)
{
    for (const char* source : { "--desktop", "--region 190,90,60,60" }) {
        const std::string with = dir / "with.bmp", without = dir / "without.bmp";
        ASSERT_EQ(RunShell(Capture(std::string(source) + " --cursor -o " + with)), 0) << source;
        ASSERT_EQ(RunShell(Capture(std::string(source) + " -o " + without)), 0) << source;
        const TBitmap a = LoadPicture(with), b = LoadPicture(without);
        // The cursor's top-left in file coordinates is (207, 105) for the desktop and (17, 15) for
        // the region that starts at (190, 90).
        const TPoint origin = std::string(source) == "--desktop" ? TPoint { 0, 0 } : TPoint { 190, 90 };
        const TPoint corner { pointer.X - kHotX - origin.X, pointer.Y - kHotY - origin.Y };
        // The loop runs two pixels past each side of the 16 x 16 cursor, so a cursor drawn too
        // large or shifted also fails.
        for (int y = -2; y < 18; ++y)
            for (int x = -2; x < 18; ++x) {
                const TColor below = b.Pixel(corner.X + x, corner.Y + y);
                const bool inside = x >= 0 && x < 16 && y >= 0 && y < 16;
                ASSERT_EQ(a.Pixel(corner.X + x, corner.Y + y), inside ? CursorPixel(x, y, below) : below)
                    << source << " at " << x << "," << y;
            }
        // The window's picture shows without the cursor.
        EXPECT_EQ(b.Pixel(pointer.X - origin.X, pointer.Y - origin.Y), picture.Pixel(10, 10)) << source;
    }
    // --area together with --cursor is refused as a usage error.
    EXPECT_EQ(RunShell(Capture("--area --cursor -o " + (dir / "x.bmp")) + " 2>/dev/null"), 2);
}

// The 1920 x 1080 screen split into a 1280 x 1080 monitor and a 640 x 480
// one beside it, lower down. The split lives while our connection keeps the
// server from resetting; it is undone at the end.
class MonitorsTest : public ::testing::Test {
protected:
    // The test window at (1270, 290) straddles the border x = 1280 between the two monitors. Each
    // --setmonitor geometry is width/mm x height/mm + x + y, so OrvB covers 1280..1920 by
    // 300..780.
    void SetUp() override
    {
        ORV_REQUIRE_DISPLAY();
        window = std::make_unique<test::TestWindow>(client, TRect { 1270, 290, 1317, 323 }, picture);
        ASSERT_TRUE(window->ShowAndDraw());
        ASSERT_EQ(RunShell("xrandr --setmonitor OrvA 1280/338x1080/286+0+0 screen >/dev/null && "
                           "xrandr --setmonitor OrvB 640/169x480/127+1280+300 none >/dev/null"),
            0);
    }
    void TearDown() override
    {
        // Deletes the monitors in reverse order, ignoring errors, so a setup that stopped halfway
        // is still undone.
        RunShell("xrandr --delmonitor OrvB >/dev/null 2>&1; xrandr --delmonitor OrvA >/dev/null 2>&1");
    }
    // Reads rectangle r from the screen through a connection of its own, as the reference that
    // monitor captures must equal.
    TBitmap Grab(TRect r)
    {
        X11Display display;
        X11Screen screen(display);
        TBitmap b(r.Width(), r.Height());
        screen.CopyRect(r.Left, r.Top, b);
        return b;
    }
    // Moves the pointer to p on the root window and waits for the server, so the next command
    // finds it there.
    void PointAt(TPoint p)
    {
        XWarpPointer(client.Get(), None, DefaultRootWindow(client.Get()), 0, 0, 0, 0, p.X, p.Y);
        XSync(client.Get(), False);
    }

    test::TempDir dir;
    test::Client client;
    TBitmap picture = test::Gradient(47, 33);
    std::unique_ptr<test::TestWindow> window;
};

TEST_F(MonitorsTest, MonitorCaptureIsTheMonitorsRectangleOfTheScreen)
{
    {
        X11Display display;
        X11Screen screen(display);
        // Monitors come in index order, the order --monitor N uses: index 1 is OrvB, 640 x 480 at
        // (1280, 300).
        std::vector<MonitorInfo> m = screen.Monitors();
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0].rect, (TRect { 0, 0, 1280, 1080 }));
        EXPECT_EQ(m[1].rect, (TRect { 1280, 300, 1920, 780 }));
        EXPECT_EQ(m[1].name, "OrvB");
    }
    // For (1500, 100), the point lies right of OrvA (220 pixels from its edge at 1280) and above
    // OrvB (200 pixels from its top at 300), so OrvB is the nearest.
    struct Case {
        const char* name;
        std::string args;
        TPoint pointer;
        TRect expected;
    } cases[] = {
        { "numbered", "--monitor 1", { 5, 5 }, { 1280, 300, 1920, 780 } },
        { "under the pointer", "--monitor", { 1500, 400 }, { 1280, 300, 1920, 780 } },
        { "under the pointer, the other one", "--monitor", { 1000, 700 }, { 0, 0, 1280, 1080 } },
        { "between monitors: the nearest", "--monitor", { 1500, 100 }, { 1280, 300, 1920, 780 } },
    };
    for (const Case& c : cases) {
        PointAt(c.pointer);
        const std::string out = dir / "monitor.bmp";
        ASSERT_EQ(RunShell(Capture(c.args + " -o " + out)), 0) << c.name;
        EXPECT_TRUE(LoadPicture(out).SameImage(Grab(c.expected))) << c.name;
    }
    // Only indexes 0 and 1 exist, so 2 is a failure with status 1 rather than a usage error.
    EXPECT_EQ(RunShell(Capture("--monitor 2 -o " + (dir / "x.bmp")) + " 2>/dev/null"), 1) << "no monitor 2";
}

} // namespace
} // namespace orv
