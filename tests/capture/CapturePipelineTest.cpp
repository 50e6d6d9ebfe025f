// SPDX-License-Identifier: MIT
#include "capture/CapturePipeline.h"

#include "capture/HKHandler.h"
#include "support/Fakes.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <clocale>
#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace test;

// Implements the window interface by recording each call in public fields that the tests read
// back. AskComment returns whatever comment the test preset, and std::nullopt plays a cancelled
// prompt.
class RecordingWindow final : public IPipelineWindow {
public:
    void EnableShowLastCapture() override { showLastEnabled = true; }
    bool CaptureTimerRunning() const override { return timerRunning; }
    void StopCaptureTimer() override { timerRunning = false; }
    void ProcessMessages() override { ++messagePumps; }
    std::optional<std::string> AskComment() override { return comment; }
    void ShowPreview(const TBitmap& image, const std::string* time) override
    {
        preview = image;
        ++previews;
        // previewTime changes only when a time is passed, so a preview without a time keeps the
        // earlier text.
        if (time)
            previewTime = *time;
    }
    void OpenCaptureWindow(const std::string& title, TBitmap image) override
    {
        titles.push_back(title);
        windowImage = std::move(image);
    }
    void SaveNewCapture(int kind) override { saved.push_back(kind); }

    bool showLastEnabled = false, timerRunning = false;
    int messagePumps = 0, previews = 0;
    std::optional<std::string> comment;
    TBitmap preview, windowImage;
    std::string previewTime;
    std::vector<std::string> titles;
    std::vector<int> saved;
};

// Returns preset bitmaps for area and object selections, where an empty optional acts as a
// cancelled selection. delay starts at -1 so a test can tell whether SetDelay was called.
class ScriptedArea final : public IAreaCapture {
public:
    void SetDelay(int ms) override { delay = ms; }
    std::optional<TBitmap> AreaCapture() override { return area; }
    std::optional<TBitmap> ObjectCapture() override { return object; }
    int delay = -1;
    std::optional<TBitmap> area, object;
};

class CapturePipelineTest : public ::testing::Test {
protected:
    // With the preview button off and the hot-key button on, a capture opens a window. The two
    // handlers route the component's events into the pipeline, so one capture.Capture() call
    // drives the whole pipeline.
    CapturePipelineTest()
    {
        settings.RepaintTime = 20;
        host.previewButton = false;
        host.hotKeyButton = true;
        capture.SetDesktop(true);
        capture.SetActive(true);
        capture.OnBeforeCapture = [this](TScreenCapture&) { pipeline.ScreenCaptureBeforeCapture(); };
        capture.OnCapture = [this](TScreenCapture&) { pipeline.ScreenCaptureCapture(); };
    }

    TempDir dir;
    ScriptedScreen screen{Gradient(64, 48, PixelFormat::pf32bit)};
    FakeHotKeys hotKeys;
    ScriptedMessageBoxes messages;
    FakeClipboard clipboard;
    FakeProgramWindows windows;
    CountingSound sound;
    ScriptedClock clock;
    SettingsHostModel host;
    RecordingWindow window;
    ScriptedArea area;
    CaptureSettings settings;
    // Members are initialised in declaration order. The fakes must therefore come before capture
    // and pipeline, which take references to them.
    TScreenCapture capture{{hotKeys, messages, screen, clipboard}};
    CapturePipeline pipeline{settings, host,  window, capture, area,
                             {windows, sound, clock, messages, screen, dir / "settings.ini"}};
};

// Window titles count up per capture, and the grab is converted to 24 bits. Desktop captures
// report kind 0. The program is then brought back through the four window steps, in this order.
TEST_F(CapturePipelineTest, DesktopCaptureOpensUntitled1At24Bits)
{
    capture.Capture();
    ASSERT_EQ(window.titles, std::vector<std::string>{"Untitled1"});
    EXPECT_EQ(window.windowImage.Format(), PixelFormat::pf24bit);
    TBitmap expected = screen.image;
    expected.SetPixelFormat(PixelFormat::pf24bit);
    EXPECT_TRUE(window.windowImage.SameImage(expected));
    EXPECT_EQ(pipeline.LastCaptureKind(), 0);
    EXPECT_TRUE(window.showLastEnabled);
    EXPECT_GE(window.messagePumps, 1);
    EXPECT_EQ(windows.log, (std::vector<std::string>{"show application", "show main", "restore", "bring to front"}));
    capture.Capture();
    EXPECT_EQ(window.titles.back(), "Untitled2");
}

// A repaint time of 5 advances the scripted clock 5 ticks and pumps messages 6 times. A time of 0
// still pumps once.
TEST_F(CapturePipelineTest, RepaintWaitRunsTheMessageLoopUntilTheTimeHasPassed)
{
    settings.RepaintTime = 5;
    pipeline.ScreenCaptureBeforeCapture();
    EXPECT_EQ(clock.ticks, 5u);
    EXPECT_EQ(window.messagePumps, 6);
    settings.RepaintTime = 0;
    window.messagePumps = 0;
    pipeline.ScreenCaptureBeforeCapture();
    EXPECT_EQ(window.messagePumps, 1) << "at least once";
}

// The frame's corner pixels of the date and comment boxes.
TEST_F(CapturePipelineTest, DateAndCommentBoxesSitWhereTheyShould)
{
    // A 300 x 80 screen filled white. Black at (4, 4) is the first box's corner, and black at (4,
    // 24) is a second box present only with the date enabled. (3, 3) lies just outside the frame.
    // A cancelled or empty comment draws no box.
    screen.image = TBitmap(300, 80, PixelFormat::pf24bit);
    TCanvas(screen.image).FillRect({0, 0, 300, 80});
    struct Case {
        const char* name;
        bool date;
        std::optional<std::string> comment;
        std::vector<std::pair<int, int>> blackCorners;
        std::vector<std::pair<int, int>> whitePixels;
    };
    const Case cases[] = {
        {"date and comment", true, "abc", {{4, 4}, {4, 24}}, {{3, 3}}},
        {"comment alone", false, "abc", {{4, 4}}, {{4, 24}, {3, 3}}},
        {"comment cancelled", false, std::nullopt, {}, {{4, 4}}},
        {"comment empty", false, "", {}, {{4, 4}}},
    };
    for (const Case& c : cases) {
        settings.WriteDateTime = c.date;
        settings.PromptForComment = true;
        window.comment = c.comment;
        capture.Capture();
        for (auto [x, y] : c.blackCorners)
            EXPECT_EQ(window.windowImage.Pixel(x, y), clBlack) << c.name << " at " << x << "," << y;
        for (auto [x, y] : c.whitePixels)
            EXPECT_EQ(window.windowImage.Pixel(x, y), clWhite) << c.name << " at " << x << "," << y;
    }
}

// Choosing FixedRegion turns desktop mode off. The grab is cropped to 30 x 15 starting at screen
// (10, 20), and the kind is 2.
TEST_F(CapturePipelineTest, FixedRegionReplacesTheGrab)
{
    pipeline.InputClick(InputKind::FixedRegion);
    EXPECT_FALSE(capture.Desktop());
    settings.StartingX = 10;
    settings.StartingY = 20;
    settings.RWidth = 30;
    settings.RHeight = 15;
    capture.Capture();
    ASSERT_EQ(window.windowImage.Width(), 30);
    ASSERT_EQ(window.windowImage.Height(), 15);
    EXPECT_EQ(window.windowImage.Pixel(0, 0), screen.image.Pixel(10, 20));
    EXPECT_EQ(pipeline.LastCaptureKind(), 2);

    // With RWidth 0 the crop is skipped, and the full 64-pixel-wide grab passes through.
    settings.RWidth = 0;
    capture.SetDesktop(true);
    capture.Capture();
    EXPECT_EQ(window.windowImage.Width(), 64) << "a width of 0 keeps the component's grab";
}

// Two monitors side by side, the right one smaller and lower: the capture is
// the rectangle of the monitor under the pointer, or of the nearest one.
TEST_F(CapturePipelineTest, CurrentMonitorCapturesTheMonitorUnderThePointer)
{
    // A spans 0..40 x 0..48 and B spans 40..64 x 10..30. The pointer at (60, 2) is above B, on no
    // monitor, so B is the nearest. The first and last pixels of each image pin the exact
    // rectangle.
    screen.monitors = {{"A", {0, 0, 40, 48}}, {"B", {40, 10, 64, 30}}};
    pipeline.InputClick(InputKind::Monitor);
    EXPECT_FALSE(capture.Desktop());
    EXPECT_EQ(pipeline.InputKindName(), "current monitor");
    struct Case {
        TPoint pointer;
        TRect expected;
    } cases[] = {{{5, 5}, {0, 0, 40, 48}}, {{50, 20}, {40, 10, 64, 30}}, {{60, 2}, {40, 10, 64, 30}}};
    for (const Case& c : cases) {
        screen.cursor = c.pointer;
        capture.Capture();
        const TRect& r = c.expected;
        ASSERT_EQ(window.windowImage.Width(), r.Width());
        ASSERT_EQ(window.windowImage.Height(), r.Height());
        EXPECT_EQ(window.windowImage.Pixel(0, 0), screen.image.Pixel(r.Left, r.Top));
        EXPECT_EQ(window.windowImage.Pixel(r.Width() - 1, r.Height() - 1), screen.image.Pixel(r.Right - 1, r.Bottom - 1));
    }
    EXPECT_EQ(pipeline.LastCaptureKind(), 2);
}

// The cursor goes into grabs of the screen at its screen position, under the
// annotations, and never into area or object selections; off by default.
TEST_F(CapturePipelineTest, CursorIsDrawnIntoScreenGrabsOnlyWhenAskedFor)
{
    // A 2 x 2 opaque red cursor with its top left at screen (20, 12). Window 7 at (18, 10) puts it
    // at (2, 2), the region starting at (19, 11) puts it at (1, 1), and monitor B at (16, 8) puts
    // it at (4, 4). The p + 2 and p - 1 checks confirm that only those 2 x 2 pixels turn red.
    const TColor red = RGB(255, 0, 0);
    screen.cursorImage = CursorImage{2, 2, {20, 12}, std::vector<uint32_t>(4, 0xFFFF0000)};
    screen.monitors = {{"A", {0, 0, 16, 48}}, {"B", {16, 8, 64, 48}}};
    screen.cursor = {21, 13};
    screen.windows[7] = {18, 10, 40, 30};
    capture.Capture();
    EXPECT_NE(window.windowImage.Pixel(20, 12), red) << "off by default";

    settings.IncludeCursor = true;
    settings.StartingX = 19;
    settings.StartingY = 11;
    settings.RWidth = settings.RHeight = 10;
    struct Case {
        const char* name;
        InputKind kind;
        TPoint cursorInImage;
    } cases[] = {
        {"desktop", InputKind::Desktop, {20, 12}},
        {"active window", InputKind::ActiveWindow, {2, 2}},
        {"fixed region", InputKind::FixedRegion, {1, 1}},
        {"current monitor", InputKind::Monitor, {4, 4}},
    };
    screen.foreground = 7;
    for (const Case& c : cases) {
        pipeline.InputClick(c.kind);
        capture.Capture();
        const TPoint p = c.cursorInImage;
        EXPECT_EQ(window.windowImage.Pixel(p.X, p.Y), red) << c.name;
        EXPECT_EQ(window.windowImage.Pixel(p.X + 1, p.Y + 1), red) << c.name;
        EXPECT_NE(window.windowImage.Pixel(p.X + 2, p.Y + 2), red) << c.name;
        EXPECT_NE(window.windowImage.Pixel(p.X - 1, p.Y), red) << c.name;
    }
    for (bool object : {false, true}) {
        // The fourth flag selects area and the fifth selects object. Even with IncludeCursor set,
        // neither grab gets the cursor.
        host.input = {false, false, false, !object, object, false};
        area.area = area.object = screen.image;
        capture.Capture();
        EXPECT_NE(window.windowImage.Pixel(20, 12), red) << (object ? "object" : "area");
    }
}

TEST_F(CapturePipelineTest, AreaWinsOverDesktopAndACancelledSelectionDeliversNothing)
{
    // The desktop and area flags are both set, and the area selection is used. SetDelay receives
    // RepaintTime, which is 20.
    host.input = {true, false, false, true, false, false};
    area.area = Gradient(7, 5);
    capture.Capture();
    EXPECT_EQ(area.delay, 20) << "the selector waits the repaint time itself";
    EXPECT_EQ(window.windowImage.Width(), 7);
    EXPECT_EQ(pipeline.LastCaptureKind(), 0);
    for (bool object : {false, true}) {
        host.input = {false, false, false, !object, object, false};
        // Clearing area.area makes the selector return nothing. area.object was never set in this
        // test, so the object case also gets nothing.
        area.area.reset();
        windows.log.clear();
        capture.Capture();
        EXPECT_EQ(window.titles.size(), 1u) << "no window for a cancelled selection";
        EXPECT_EQ(capture.Bitmap().Width(), 7) << "the last capture stays for Show Last Capture";
        EXPECT_EQ(windows.log.back(), "bring to front") << "the program comes back";
    }
    host.previewButton = true;
    capture.Capture();
    EXPECT_TRUE(window.preview.Empty()) << "nor a preview";
}

TEST_F(CapturePipelineTest, AnEmptyGrabDeliversNothing)
{
    // The first capture fills the last bitmap with the 64-pixel desktop grab.
    capture.Capture();
    ASSERT_EQ(window.titles.size(), 1u);
    // No active window, as when a screenshot request was refused.
    host.input = {false, true, false, false, false, false};
    capture.SetDesktop(false);
    // Foreground 0 leaves the active-window grab empty, so neither a window nor a preview appears.
    screen.foreground = 0;
    host.previewButton = true;
    capture.Capture();
    EXPECT_EQ(window.titles.size(), 1u);
    EXPECT_EQ(window.previews, 0);
    EXPECT_EQ(capture.Bitmap().Width(), 64) << "the last capture stays for Show Last Capture";
}

// The scripted clock does not advance during the capture, so the preview reports 0 ms.
// ShowLastCapture1Click shows the stored capture again.
TEST_F(CapturePipelineTest, PreviewShowsTheCaptureTimeInsteadOfOpeningAWindow)
{
    host.previewButton = true;
    capture.Capture();
    EXPECT_TRUE(window.titles.empty());
    EXPECT_EQ(window.previews, 1);
    EXPECT_EQ(window.previewTime, "Capture time: 0ms");
    pipeline.ShowLastCapture1Click();
    EXPECT_EQ(window.previews, 2);
}

// With AutoSave on, the output option checked on the host, 1, is passed to SaveNewCapture.
TEST_F(CapturePipelineTest, AutoSaveDeliversToTheCheckedOutput)
{
    settings.AutoSave = true;
    ApplyOutputOption(host, 1);
    capture.Capture();
    EXPECT_EQ(window.saved, std::vector<int>{1});
}

TEST_F(CapturePipelineTest, HotKeyToggleOffStopsTheCaptureStep)
{
    host.hotKeyButton = false;
    capture.Capture();
    EXPECT_TRUE(window.titles.empty());
    // The hot-key toggle being off stops the step before any capture is recorded, so the kind
    // stays -1.
    EXPECT_EQ(pipeline.LastCaptureKind(), -1);
}

// While the timer runs, each timer tick captures without beeping and without bringing the program
// back. The hot-key press only clears a flag. The next tick then stops the timer, clears
// EnableTimer, beeps once and restores the program.
TEST_F(CapturePipelineTest, TimerRunCapturesQuietlyUntilAPressEndsIt)
{
    settings.BeepOnCapture = settings.BeepOnFinishCapture = true;
    settings.EnableTimer = true;
    window.timerRunning = true;
    capture.SetTimerActivated(true);
    pipeline.CaptureTimerTimer();
    pipeline.CaptureTimerTimer();
    EXPECT_EQ(window.titles.size(), 2u);
    EXPECT_EQ(sound.beeps, 0);
    EXPECT_TRUE(windows.log.empty()) << "the program is not brought back between captures";

    capture.HotKeyMessage(THotKeyComponent::kHotKeyId); // the press only clears the flag
    EXPECT_EQ(window.titles.size(), 2u);
    pipeline.CaptureTimerTimer();
    EXPECT_FALSE(window.timerRunning);
    EXPECT_FALSE(settings.EnableTimer);
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(windows.log.back(), "bring to front");
}

// Repeating before any capture shows an information box, keeps the handler's hot key and opens no
// window. After an active-window capture, the repeat turns desktop mode off again to redo that
// kind.
TEST_F(CapturePipelineTest, RepeatBeforeAnyCaptureExplainsAndKeepsItsHotKey)
{
    TFormHotKeyHandler repeat(hotKeys, messages);
    repeat.SetActive(true);
    repeat.Loaded();
    repeat.SetHotKey(0xA07B);
    pipeline.FormHotKeyHandlerAction(repeat);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "No Capture Performed");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(repeat.HotKey(), 0xA07B);
    EXPECT_TRUE(window.titles.empty());

    pipeline.InputClick(InputKind::ActiveWindow);
    capture.Capture();
    capture.SetDesktop(true);
    pipeline.FormHotKeyHandlerAction(repeat);
    EXPECT_FALSE(capture.Desktop()) << "an active-window capture is repeated as one";
    EXPECT_EQ(window.titles.size(), 2u);
}

TEST(CaptureTexts, StatusAndStamp)
{
    // The C locale has no digit grouping, so the comma in 2,304.0 must come from the formatting
    // code itself. 1024 x 768 x 3 bytes / 1024 = 2304.0 KB, and 10 x 10 x 3 = 300 bytes gives 0.3
    // KB.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(ImageStatusText(1024, 768), "Image: 1024 x 768 x 24 bit = 2,304.0 KB");
    EXPECT_EQ(ImageStatusText(10, 10), "Image: 10 x 10 x 24 bit = 0.3 KB");
    EXPECT_EQ(CaptureStamp({2024, 1, 2, 3, 4, 5, 6}), "03:04:05.006 AM, Tuesday, January 2, 2024");
    // The stamp uses a 12-hour clock: hour 0 prints as 12 AM, hour 13 as 01 PM, and milliseconds
    // always take three digits.
    EXPECT_EQ(CaptureStamp({2026, 12, 15, 0, 7, 9, 120}), "12:07:09.120 AM, Tuesday, December 15, 2026");
    EXPECT_EQ(CaptureStamp({2026, 12, 15, 13, 0, 0, 0}), "01:00:00.000 PM, Tuesday, December 15, 2026");
}

} // namespace
} // namespace orv
