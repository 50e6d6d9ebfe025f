// SPDX-License-Identifier: MIT
#pragma once

#include "settings/Settings.h"
#include "capture/SCapture.h"
#include "image/Bitmap.h"
#include "services/ProgramWindows.h"
#include "services/Screen.h"
#include "services/Services.h"

#include <optional>
#include <string>

namespace orv {

// The area and object selectors (the main window's VORScreenCapture).
class IAreaCapture {
public:
    virtual ~IAreaCapture() = default;
    virtual void SetDelay(int ms) = 0;
    // A new bitmap, or none when the selection was not completed.
    virtual std::optional<TBitmap> AreaCapture() = 0;
    virtual std::optional<TBitmap> ObjectCapture() = 0;
};

// What the pipeline needs of the main window besides its check marks.
class IPipelineWindow {
public:
    virtual ~IPipelineWindow() = default;
    virtual void EnableShowLastCapture() = 0;
    virtual bool CaptureTimerRunning() const = 0;
    virtual void StopCaptureTimer() = 0;
    // Handles pending window messages (the repaint wait keeps the program alive).
    virtual void ProcessMessages() = 0;
    // The modal input box "Enter Capture Comment" / "Comment:"; none when cancelled.
    virtual std::optional<std::string> AskComment() = 0;
    // Copies the image into the preview window and shows it modelessly;
    // `captureTime` (when given) goes into its status panel 2.
    virtual void ShowPreview(const TBitmap& image, const std::string* captureTime) = 0;
    // Opens a capture window with this title that takes over the 24-bit
    // image, sets status panel 0 and enables the image and effect commands.
    virtual void OpenCaptureWindow(const std::string& title, TBitmap image) = 0;
    // WMSavePicture to the newest capture window, handled before returning.
    virtual void SaveNewCapture(int outputKind) = 0;
};

// The services the pipeline calls, chosen once in main().
struct PipelineServices {
    IProgramWindows& windows;
    ISound& sound;
    IClock& clock;
    IMessageBoxes& messages;
    IScreen& screen;
    std::string settingsPath;
};

// Every capture's road from the request to the finished image: the handlers
// of the capture component's events, of the capture timer and of the repeat
// hotkey, and "Show Last Capture".
class CapturePipeline {
public:
    CapturePipeline(CaptureSettings& settings, ISettingsHost& host, IPipelineWindow& window, TScreenCapture& capture,
                    IAreaCapture& area, PipelineServices services);

    void InputClick(InputKind kind);
    void ScreenCaptureBeforeCapture();
    void ScreenCaptureCapture();
    void CaptureTimerTimer();
    void FormHotKeyHandlerAction(class TFormHotKeyHandler& handler);
    void ShowLastCapture1Click();
    void CreateCaptureWindow();
    void CaptureFixedRegion();
    // Grabs the monitor under the mouse pointer into the working image.
    void CaptureMonitor();

    std::string InputKindName() const;
    int LastCaptureKind() const { return lastCaptureKind_; }
    uint32_t CaptureCounter() const { return captureCounter_; }
    // "Open Image" numbers its windows from the same counter.
    uint32_t NextCaptureNumber() { return ++captureCounter_; }

private:
    void Annotate(TBitmap& image);
    // Where on the screen the working image's top-left pixel was; none for
    // the area and object selections, which never get the cursor.
    std::optional<TPoint> GrabOrigin() const;
    void BringProgramBack();

    CaptureSettings& s_;
    ISettingsHost& host_;
    IPipelineWindow& window_;
    TScreenCapture& capture_;
    IAreaCapture& area_;
    PipelineServices services_;
    int lastCaptureKind_ = -1;
    // The last image delivered, put back when a selection is cancelled (the
    // component's grab has replaced it by then). It stays in the working
    // image, uncopied, until the next grab is about to begin.
    TBitmap lastImage_;
    bool lastImageInWorkingImage_ = false;
    uint32_t beforeCaptureTick_ = 0;
    uint32_t captureTick_ = 0;
    uint32_t captureCounter_ = 0;
    TPoint monitorOrigin_;
};

// Copies the screen rectangle at (x, y) into the bitmap, sized width x
// height; width or height 0 leaves the bitmap as it is.
void GrabRegion(IScreen& screen, int x, int y, TBitmap& bitmap, int height, int width);

// "Image: 1024 x 768 x 24 bit = 2,304.0 KB".
std::string ImageStatusText(int width, int height);
// "hh:mm:ss.zzz AM/PM, dddd, mmmm d, yyyy" with the user's day and month names.
std::string CaptureStamp(const LocalTime& t);

} // namespace orv
