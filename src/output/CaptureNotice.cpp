// SPDX-License-Identifier: MIT
#include "output/CaptureNotice.h"
#include "base/Messages.h"

#include <algorithm>

namespace orv {

// Clears the picture first, so an empty image or a non-positive `maxSide` leaves the notification
// without one. The longer side is scaled to `maxSide` and the other side in proportion; for
// example, 1920x1080 with 128 gives 128x72 and 128*72*3 bytes of RGB.
void MakeThumbnail(const TBitmap& image, int maxSide, Notification& into)
{
    into.imageWidth = into.imageHeight = 0;
    into.imageRgb.clear();
    if (image.Empty() || maxSide <= 0)
        return;
    const int w = image.Width(), h = image.Height();
    const int longer = std::max(w, h);
    // The 64-bit product keeps `w * maxSide` from overflowing, and max(1, …) keeps a thin strip
    // visible: for 2000x3, the height 3*128/2000 is 0 and becomes 1.
    const int tw = longer <= maxSide ? w : std::max(1, int(int64_t(w) * maxSide / longer));
    const int th = longer <= maxSide ? h : std::max(1, int(int64_t(h) * maxSide / longer));
    into.imageWidth = tw;
    into.imageHeight = th;
    into.imageRgb.resize(size_t(tw) * size_t(th) * 3);
    // Four samples per picture pixel: enough for a thumbnail at a fraction of a full average.
    uint8_t* out = into.imageRgb.data();
    for (int y = 0; y < th; ++y) {
        // y0 is the first source row of thumbnail row y, and y1 is the middle of that band. For
        // h=1080 and th=72, row 0 samples rows 0 and 7. When nothing is scaled, y1 equals y0, so
        // each sample is the same pixel.
        const int y0 = int(int64_t(y) * h / th), y1 = std::max(y0, int((int64_t(y) * 2 + 1) * h / (th * 2)));
        for (int x = 0; x < tw; ++x) {
            const int x0 = int(int64_t(x) * w / tw), x1 = std::max(x0, int((int64_t(x) * 2 + 1) * w / (tw * 2)));
            const TColor c[4] = {image.Pixel(x0, y0), image.Pixel(x1, y0), image.Pixel(x0, y1), image.Pixel(x1, y1)};
            int r = 0, g = 0, b = 0;
            for (TColor p : c) {
                r += GetRValue(p);
                g += GetGValue(p);
                b += GetBValue(p);
            }
            *out++ = uint8_t((r + 2) / 4);
            *out++ = uint8_t((g + 2) / 4);
            *out++ = uint8_t((b + 2) / 4);
        }
    }
}

// A `count` above 1 turns the text into a summary of a timer run that names only the last
// destination. Actions are offered only when the service takes them and a file with a path exists.
Notification CaptureNotice(const DeliveryOutcome& outcome, const TBitmap* image, bool withActions, int count)
{
    Notification n;
    std::string where;
    switch (outcome.kind) {
    case OutputKind::File:
        where = Compose(_("Saved to %1"), { outcome.path });
        break;
    case OutputKind::Printer:
        where = _("Sent to the printer");
        break;
    case OutputKind::Clipboard:
        where = _("Copied to the clipboard");
        break;
    case OutputKind::Catalog:
        where = Compose(_("Saved to the catalog as %1"), { outcome.path });
        break;
    }
    if (count > 1) {
        n.summary = _("Timed captures delivered");
        n.body = Compose(_("%1 captures. The last: %2"), { std::to_string(count), where });
    } else {
        n.summary = _("Capture delivered");
        n.body = where;
    }
    if (image)
        MakeThumbnail(*image, kThumbnailSide, n);
    // Catalog deliveries also write a file on disk, so they get the same Open and Show in folder
    // actions.
    const bool file = outcome.kind == OutputKind::File || outcome.kind == OutputKind::Catalog;
    if (withActions && file && !outcome.path.empty())
        n.actions = { { "default", _("Open") }, { "open", _("Open") }, { "show", _("Show in folder") } };
    return n;
}

Notification RecordingNotice(const std::string& path, const TBitmap* frame, bool withActions, bool failed,
                             const std::string& note)
{
    Notification n;
    // A failed recording returns early with only the note, with no picture and no actions.
    if (failed) {
        n.summary = _("Recording failed");
        n.body = note;
        return n;
    }
    n.summary = _("Recording saved");
    n.body = Compose(_("Saved to %1"), {path}) + (note.empty() ? "" : "\n" + note);
    if (frame)
        MakeThumbnail(*frame, kThumbnailSide, n);
    if (withActions && !path.empty())
        n.actions = {{"default", _("Open")}, {"open", _("Open")}, {"show", _("Show in folder")}};
    return n;
}

// The frame goes into the notification only when the service shows pictures and the frame has
// pixels.
void CaptureNotifier::Recorded(const std::string& path, const TBitmap& frame, bool failed, const std::string& note)
{
    const bool picture = notifications_.OffersImages() && !frame.Empty();
    Show(RecordingNotice(path, picture ? &frame : nullptr, notifications_.OffersActions(), failed, note), path);
}

void CaptureNotifier::Delivered(const DeliveryOutcome& outcome, const TBitmap& image, bool timerRunning, bool enabled)
{
    if (!outcome.delivered)
        return;
    // During a timer run each delivery only updates the count, the last outcome and its thumbnail.
    // `TimerRunEnded` later sends one notification for all of them.
    if (timerRunning) {
        // Kept even when switched off, so switching on during a run still tells of it.
        ++runCount_;
        runLast_ = outcome;
        MakeThumbnail(image, kThumbnailSide, runPicture_);
        return;
    }
    if (enabled) {
        Notification picture;
        if (notifications_.OffersImages())
            MakeThumbnail(image, kThumbnailSide, picture);
        Send(outcome, picture, 1);
    }
}

// The run state is reset whether or not anything was sent, so the next run counts from zero.
void CaptureNotifier::TimerRunEnded(bool enabled)
{
    if (runCount_ > 0 && enabled)
        Send(runLast_, notifications_.OffersImages() ? runPicture_ : Notification{}, runCount_);
    runCount_ = 0;
    runLast_ = {};
    runPicture_ = {};
}

void CaptureNotifier::Send(const DeliveryOutcome& outcome, const Notification& picture, int count)
{
    // The text is built without an image, and the thumbnail made earlier is copied in. This way a
    // run's last picture can be shown after its bitmap is gone.
    Notification n = CaptureNotice(outcome, nullptr, notifications_.OffersActions(), count);
    n.imageWidth = picture.imageWidth;
    n.imageHeight = picture.imageHeight;
    n.imageRgb = picture.imageRgb;
    Show(n, outcome.path);
}

void CaptureNotifier::Show(const Notification& n, const std::string& path)
{
    IDesktopLauncher& launcher = launcher_;
    // The callback keeps its own copy of `path` and a reference to this notifier's launcher.
    // "open" and "default" both open the file, "show" opens its folder, and any other key does
    // nothing.
    notifications_.Notify(n, [&launcher, path](const std::string& key) {
        if (key == "open" || key == "default")
            launcher.OpenFile(path);
        else if (key == "show")
            launcher.ShowInFolder(path);
    });
}

} // namespace orv
