// SPDX-License-Identifier: MIT
#include "capture/CapturePipeline.h"
#include "base/Messages.h"

#include "capture/CursorBlend.h"
#include "capture/HKHandler.h"
#include "image/Canvas.h"
#include "settings/SettingsStore.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <ctime>

namespace orv {

namespace {

// Thousands separator and decimal point of the user's locale, with the
// usual English ones where the locale names none.
std::string GroupedOneDecimal(double value)
{
    // The number is formatted with %.1f, then split at whichever of '.' or ',' the C library
    // wrote. The whole part is regrouped in threes with the locale's separator.
    const lconv* lc = std::localeconv();
    std::string sep = lc && lc->thousands_sep && *lc->thousands_sep ? lc->thousands_sep : ",";
    std::string point = lc && lc->decimal_point && *lc->decimal_point ? lc->decimal_point : ".";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    std::string text = buf;
    size_t dot = text.find_first_of(".,");
    std::string whole = text.substr(0, dot), frac = text.substr(dot + 1);
    // The minus sign is taken off before grouping so it is not counted as a digit.
    bool negative = !whole.empty() && whole[0] == '-';
    if (negative)
        whole.erase(0, 1);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it. For
        // "2304", i = 1 leaves 3, which gives "2,304".
        if (i && (whole.size() - i) % 3 == 0)
            grouped += sep;
        grouped += whole[i];
    }
    return (negative ? "-" : "") + grouped + point + frac;
}

} // namespace

std::string ImageStatusText(int width, int height)
{
    // The product is formed in 32 bits, the division in floating point.
    int32_t bytes = int32_t(uint32_t(width) * 3u * uint32_t(height));
    return Compose(_("Image: %1 x %2 x 24 bit = %3 KB"),
        { std::to_string(width), std::to_string(height), GroupedOneDecimal(bytes / 1024.0) });
}

std::string CaptureStamp(const LocalTime& t)
{
    using namespace std::chrono;
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // strftime's %A reads tm_wday, which nothing here otherwise fills. The chrono calendar derives
    // it, and c_encoding counts Sunday as 0 like tm_wday.
    tm.tm_wday = int(weekday(sys_days(year(t.year) / month(unsigned(t.month)) / day(unsigned(t.day)))).c_encoding());
    char names[128];
    std::strftime(names, sizeof names, "%A, %B", &tm);
    // Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM.
    int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d %s, %s %d, %04d", hour12, t.minute, t.second, t.millisecond,
                  t.hour < 12 ? "AM" : "PM", names, t.day, t.year);
    return buf;
}

// Height comes before width in the parameters, and callers pass them in that order.
void GrabRegion(IScreen& screen, int x, int y, TBitmap& bitmap, int height, int width)
{
    if (width == 0 || height == 0)
        return;
    // Negative sizes cannot make a bitmap; nothing is grabbed then.
    if (width < 0 || height < 0)
        return;
    bitmap.SetSize(width, height);
    // The system palette is applied only on a palette display and only to an indexed bitmap
    // format.
    if (screen.IsPaletteDevice()) {
        std::vector<RGBQuad> palette = screen.SystemPalette();
        if (!palette.empty() && IsIndexed(bitmap.Format()))
            bitmap.SetPalette(palette);
    }
    screen.CopyRect(x, y, bitmap);
}

CapturePipeline::CapturePipeline(CaptureSettings& settings, ISettingsHost& host, IPipelineWindow& window,
                                 TScreenCapture& capture, IAreaCapture& area, PipelineServices services)
    : s_(settings), host_(host), window_(window), capture_(capture), area_(area), services_(std::move(services))
{
}

void CapturePipeline::InputClick(InputKind kind)
{
    // Exactly the clicked kind is left checked. Area and Object leave the component's desktop flag
    // as it was.
    for (int k = 0; k < kInputKinds; ++k)
        host_.SetInputChecked(InputKind(k), InputKind(k) == kind);
    if (kind == InputKind::Desktop)
        capture_.SetDesktop(true);
    else if (kind == InputKind::ActiveWindow || kind == InputKind::FixedRegion || kind == InputKind::Monitor)
        capture_.SetDesktop(false);
}

std::string CapturePipeline::InputKindName() const
{
    // The first checked kind in this order wins. Monitor counts only when Object is not also
    // checked, and "desktop object" also covers the case where nothing is checked.
    if (host_.InputChecked(InputKind::Desktop))
        return N_("desktop");
    if (host_.InputChecked(InputKind::ActiveWindow))
        return N_("active window");
    if (host_.InputChecked(InputKind::FixedRegion))
        return N_("fixed region");
    if (host_.InputChecked(InputKind::Area))
        return N_("desktop area");
    if (host_.InputChecked(InputKind::Monitor) && !host_.InputChecked(InputKind::Object))
        return N_("current monitor");
    return N_("desktop object");
}

void CapturePipeline::ScreenCaptureBeforeCapture()
{
    // The image the last capture delivered is copied out here, just before the component's grab
    // overwrites the working bitmap.
    if (lastImageInWorkingImage_) {
        lastImage_ = capture_.Bitmap();
        lastImageInWorkingImage_ = false;
    }
    window_.EnableShowLastCapture();
    if (s_.HideOnCapture) {
        services_.windows.HideApplication();
        services_.windows.HideMainWindow();
    }
    // No beep is made while the capture timer is running.
    if (!window_.CaptureTimerRunning() && s_.BeepOnCapture)
        services_.sound.Beep();
    // Area and object selections get the repaint delay from the selector. The other kinds wait
    // here.
    if (host_.InputChecked(InputKind::Area) || host_.InputChecked(InputKind::Object)) {
        area_.SetDelay(s_.RepaintTime);
    } else {
        // Wait with the message loop running, so the screen repaints without us.
        const uint32_t start = services_.clock.TickCount();
        for (;;) {
            window_.ProcessMessages();
            uint32_t now = services_.clock.TickCount();
            // A tick count below the start means the counter wrapped, and the wait ends rather
            // than running on. A RepaintTime of 0 ends after one pass of messages.
            if (now < start || int64_t(now - start) >= int64_t(s_.RepaintTime))
                break;
            services_.clock.Sleep(1);
        }
    }
    // Stamped after the wait, so the "Capture time" in the preview leaves out the repaint delay.
    beforeCaptureTick_ = services_.clock.TickCount();
}

void CapturePipeline::CaptureFixedRegion()
{
    {
        // The settings key is opened only to check it can be read. The store is scoped to this
        // block, so it is gone before the grab, and on failure nothing is grabbed.
        SettingsStore store(services_.settingsPath);
        if (!store.OpenKey(SettingsKeyPath, true)) {
            services_.messages.Show(_("Registry Error"),
                _("Could not load settings from the registry.\r\rAnother application may be using it."),
                MsgIcon::Error);
            return;
        }
    }
    // Height is passed before width, matching GrabRegion's parameter order.
    GrabRegion(services_.screen, s_.StartingX, s_.StartingY, capture_.Bitmap(), s_.RHeight, s_.RWidth);
}

void CapturePipeline::CaptureMonitor()
{
    IScreen& screen = services_.screen;
    std::vector<MonitorInfo> monitors = screen.Monitors();
    if (monitors.empty())
        return;
    // The origin is kept so that GrabOrigin can place the cursor on a monitor grab.
    const TRect r = monitors[MonitorAt(monitors, screen.CursorPos())].rect;
    monitorOrigin_ = {r.Left, r.Top};
    GrabRegion(screen, r.Left, r.Top, capture_.Bitmap(), r.Height(), r.Width());
}

std::optional<TPoint> CapturePipeline::GrabOrigin() const
{
    if (host_.InputChecked(InputKind::Area) || host_.InputChecked(InputKind::Object))
        return std::nullopt;
    // A fixed region without a size leaves the component's grab.
    if (host_.InputChecked(InputKind::FixedRegion))
        return s_.RWidth > 0 && s_.RHeight > 0 ? TPoint{s_.StartingX, s_.StartingY} : capture_.GrabOrigin();
    if (host_.InputChecked(InputKind::Monitor))
        return monitorOrigin_;
    return capture_.GrabOrigin();
}

void CapturePipeline::Annotate(TBitmap& image)
{
    // Returns without drawing when the image is empty or neither the date stamp nor the comment is
    // wanted.
    if (image.Empty() || (!s_.WriteDateTime && !s_.PromptForComment))
        return;
    TCanvas canvas(image);
    const TColor b = canvas.Brush.Color;
    canvas.Font.Name = "Courier New";
    canvas.Font.Size = 9;
    // Each text line is drawn at x = 5 on the original brush colour, with a black frame one pixel
    // outside the text extent. The brush is put back afterwards.
    auto box = [&](int top, const std::string& text) {
        TSize extent = canvas.TextExtent(text);
        canvas.Brush.Color = b;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.TextOut(5, top, text);
        canvas.Brush.Color = clBlack;
        canvas.FrameRect({4, top - 1, 6 + extent.cx, top + extent.cy + 1});
        canvas.Brush.Color = b;
    };
    if (s_.WriteDateTime)
        box(5, CaptureStamp(services_.clock.Now()));
    if (s_.PromptForComment) {
        std::optional<std::string> comment = window_.AskComment();
        if (comment && !comment->empty())
            box(s_.WriteDateTime ? 25 : 5, *comment);
    }
}

void CapturePipeline::BringProgramBack()
{
    if (s_.BeepOnFinishCapture)
        services_.sound.Beep();
    services_.windows.ShowApplication();
    services_.windows.ShowMainWindow();
    services_.windows.RestoreApplication();
    services_.windows.BringToFront();
}

void CapturePipeline::ScreenCaptureCapture()
{
    // Nothing happens unless the host reports its hotkey button down.
    if (!host_.HotKeyButtonDown())
        return;
    // The capture tick starts the "Capture time" interval.
    captureTick_ = services_.clock.TickCount();
    TBitmap& image = capture_.Bitmap();
    if (host_.InputChecked(InputKind::Area) || host_.InputChecked(InputKind::Object)) {
        std::optional<TBitmap> picked =
            host_.InputChecked(InputKind::Area) ? area_.AreaCapture() : area_.ObjectCapture();
        // A selection cancelled (Esc) delivers nothing; the last capture stays.
        if (!picked) {
            // The previous image goes back into the working bitmap so that "Show Last Capture"
            // still has it.
            image = lastImage_;
            if (!window_.CaptureTimerRunning())
                BringProgramBack();
            return;
        }
        image = std::move(*picked);
    } else if (host_.InputChecked(InputKind::FixedRegion)) {
        CaptureFixedRegion();
    } else if (host_.InputChecked(InputKind::Monitor)) {
        CaptureMonitor();
    }
    // A grab that came back empty (no active window, a refused or cancelled
    // screenshot request, already reported) delivers nothing either.
    if (image.Empty() && !host_.InputChecked(InputKind::FixedRegion)) {
        image = lastImage_;
        if (!window_.CaptureTimerRunning())
            BringProgramBack();
        return;
    }
    // The pointer as it stood at the grab, under the annotations.
    if (s_.IncludeCursor)
        if (std::optional<TPoint> origin = GrabOrigin())
            if (std::optional<CursorImage> cursor = services_.screen.Cursor())
                BlendCursor(image, *origin, *cursor);
    Annotate(image);
    // Copied away only when the next grab is about to overwrite it.
    lastImageInWorkingImage_ = true;
    if (!window_.CaptureTimerRunning())
        BringProgramBack();
    if (host_.PreviewButtonDown()) {
        // Unsigned subtraction gives the right interval even if the tick counter wrapped between
        // the two stamps.
        std::string time = "Capture time: " + std::to_string(captureTick_ - beforeCaptureTick_) + "ms";
        window_.ShowPreview(image, &time);
    } else {
        CreateCaptureWindow();
    }
    // Recorded only after an image was delivered: 0 for desktop, 1 for the active window and 2 for
    // every other kind. FormHotKeyHandlerAction repeats captures from it.
    lastCaptureKind_ = host_.InputChecked(InputKind::Desktop) ? 0 : host_.InputChecked(InputKind::ActiveWindow) ? 1 : 2;
}

void CapturePipeline::CreateCaptureWindow()
{
    // Incremented before use, so the first window is "Untitled1". NextCaptureNumber advances the
    // same counter.
    ++captureCounter_;
    // The window's own 24-bit copy, made in the one pass that converts it;
    // the window takes it over without copying again.
    window_.OpenCaptureWindow("Untitled" + std::to_string(captureCounter_),
                              capture_.Bitmap().Converted(PixelFormat::pf24bit));
    // Saving happens only after the window has been opened with the image.
    if (s_.AutoSave)
        window_.SaveNewCapture(CheckedOutputKind(host_));
}

void CapturePipeline::CaptureTimerTimer()
{
    // While the component's timer mode is on, each tick takes another capture. Otherwise the timer
    // is switched off in the window, the host and the settings, and the program is shown again.
    if (capture_.TimerActivated()) {
        capture_.Capture();
        return;
    }
    window_.StopCaptureTimer();
    host_.SetCaptureTimerEnabled(false);
    s_.EnableTimer = false;
    BringProgramBack();
}

void CapturePipeline::FormHotKeyHandlerAction(TFormHotKeyHandler& handler)
{
    // With no capture yet, the handler's hotkey is cleared while the message is up and restored
    // after it.
    if (lastCaptureKind_ < 0) {
        TShortCut previous = handler.HotKey();
        handler.SetHotKey(0);
        services_.messages.Show(_("No Capture Performed"),
            _("No capture has been performed yet.  In order to use this feature, you must perform a capture.\r\rPress "
              "the capture hotkey to start a capture."),
            MsgIcon::Information);
        handler.SetHotKey(previous);
        return;
    }
    // Kinds 1 and 2 both repeat as a non-desktop capture of the component. Only kind 0 selects the
    // desktop.
    capture_.SetDesktop(lastCaptureKind_ == 0);
    capture_.Capture();
}

void CapturePipeline::ShowLastCapture1Click()
{
    // No time text is passed here, so the preview shows no capture time.
    if (host_.PreviewButtonDown())
        window_.ShowPreview(capture_.Bitmap(), nullptr);
    else
        CreateCaptureWindow();
}

} // namespace orv
