// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "output/Delivery.h"
#include "services/Notifications.h"

#include <string>

namespace orv {

// The longer side of a notification's picture, in pixels.
constexpr int kThumbnailSide = 128;

// A copy of `image` no larger than `maxSide` on either side, as RGB bytes.
void MakeThumbnail(const TBitmap& image, int maxSide, Notification& into);

// The notification for a delivery: where it went, the picture where the
// service shows pictures, "Open" and "Show in folder" for a file where it
// offers actions. `count` above 1 sums up a timer run that ended with this one.
Notification CaptureNotice(const DeliveryOutcome& outcome, const TBitmap* image, bool withActions, int count = 1);

// The notification for a finished recording: the file, a frame of it where
// the service shows pictures, "Open" and "Show in folder" where it offers
// actions; `note` (a full disk, say) follows the file's name. A failed
// recording says why and offers nothing.
Notification RecordingNotice(const std::string& path, const TBitmap* frame, bool withActions, bool failed,
                             const std::string& note);

// Tells the desktop about deliveries: each one at once, or, while the capture
// timer runs, the whole run once it has ended.
class CaptureNotifier {
public:
    CaptureNotifier(INotifications& notifications, IDesktopLauncher& launcher)
        : notifications_(notifications), launcher_(launcher)
    {
    }
    void Delivered(const DeliveryOutcome& outcome, const TBitmap& image, bool timerRunning, bool enabled);
    // The capture timer stopped: one notification for the run, if it delivered anything.
    void TimerRunEnded(bool enabled);
    // A recording has ended; `frame` is one of its pictures (may be empty).
    void Recorded(const std::string& path, const TBitmap& frame, bool failed, const std::string& note);
    // A capture is about to grab the screen: the last notification goes.
    void Withdraw() { notifications_.CloseShown(); }

private:
    void Send(const DeliveryOutcome& outcome, const Notification& picture, int count);
    void Show(const Notification& n, const std::string& path);

    INotifications& notifications_;
    IDesktopLauncher& launcher_;
    int runCount_ = 0;
    DeliveryOutcome runLast_;
    Notification runPicture_; // the last shot's thumbnail
};

} // namespace orv
