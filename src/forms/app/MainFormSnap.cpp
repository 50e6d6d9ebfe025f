// SPDX-License-Identifier: MIT
// The snap overlay in the windowed program: where it starts, what its
// deliveries do, and the pins.
#include "forms/app/MainForm.h"

#include "forms/snap/PinForm.h"
#include "forms/snap/SnapOverlay.h"
#include "qt/X11Services.h"

#include <QApplication>
#include <QElapsedTimer>

namespace orv {

void TMainForm::SnapClick(bool repeat)
{
    // A hotkey pressed while the overlay is up must not stack a second one.
    if (snapping_)
        return;
    snapping_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{snapping_};
    Guard([&] {
        notifier_.Withdraw();
        // Our own window stays out of the frozen screen: hidden, and the
        // screen given its repaint time, as a capture does.
        const bool wasShown = isVisible() && !isMinimized();
        if (wasShown) {
            hide();
            // The window manager unmaps in its own time; the grab must not see it half-gone.
            WaitForWindowManager([this] { return WindowOffScreen(*this); });
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < std::max(settings_.RepaintTime, 0))
                QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        struct ShowAgain {
            TMainForm& form;
            bool shown;
            ~ShowAgain()
            {
                if (shown)
                    form.show();
            }
        } showAgain{*this, wasShown};
        TSnapForm overlay(services_.screen, {SnapAction::Clipboard, SnapAction::Save, SnapAction::SaveAs,
                                             SnapAction::Pin, SnapAction::Open, SnapAction::CopyText});
        if (repeat && lastSnapSelection_.Width() > 0)
            overlay.SetInitialSelection(lastSnapSelection_);
        SnapResult result = overlay.Run();
        if (result.action == SnapAction::Cancel)
            return;
        lastSnapSelection_ = result.selection;
        lastWasSnap_ = true;
        DeliverSnapResult(result);
    });
}

void TMainForm::DeliverSnapResult(SnapResult& result)
{
    auto deliver = [this](const TBitmap& image, SnapDelivery kind) {
        CaptureDocument doc;
        doc.Image = image;
        const DeliveryOutcome outcome = DeliverSnap(doc, kind, settings_, delivery_);
        if (outcome.delivered)
            CaptureDelivered(outcome, image);
    };
    switch (result.action) {
    case SnapAction::Accept:
    case SnapAction::Clipboard: deliver(result.image, SnapDelivery::Clipboard); break;
    case SnapAction::Save: deliver(result.image, SnapDelivery::AutoName); break;
    case SnapAction::SaveAs: deliver(result.image, SnapDelivery::AskName); break;
    case SnapAction::Pin: ShowPin(std::move(result.image), {result.selection.Left, result.selection.Top}); break;
    case SnapAction::Open:
        OpenCaptureWindow(tr("Untitled%1").arg(pipeline_.NextCaptureNumber()).toStdString(), std::move(result.image));
        ShowUnminimized();
        activateWindow();
        break;
    case SnapAction::CopyText: CopyTextOf(result.image); break;
    case SnapAction::Cancel: break;
    }
}

void TMainForm::PinToScreen(const TBitmap& image)
{
    const QPoint at = mapToGlobal(QPoint(40, 40)) * devicePixelRatioF();
    ShowPin(image, {at.x(), at.y()});
}

// `at` is in device pixels, where the pinned pixels were on the screen.
void TMainForm::ShowPin(TBitmap image, TPoint at)
{
    PinCommands commands;
    commands.copy = [this](const TBitmap& picture) {
        Guard([&] {
            CaptureDocument doc;
            doc.Image = picture;
            DeliverSnap(doc, SnapDelivery::Clipboard, settings_, delivery_);
        });
    };
    commands.save = [this](const TBitmap& picture) {
        Guard([&] {
            CaptureDocument doc;
            doc.Image = picture;
            const DeliveryOutcome outcome = DeliverSnap(doc, SnapDelivery::AskName, settings_, delivery_);
            if (outcome.delivered)
                CaptureDelivered(outcome, picture);
        });
    };
    commands.open = [this](const TBitmap& picture) {
        OpenCaptureWindow(tr("Untitled%1").arg(pipeline_.NextCaptureNumber()).toStdString(), picture);
        ShowUnminimized();
        activateWindow();
    };
    auto* pin = new TPinForm(std::move(image), std::move(commands));
    const double ratio = pin->devicePixelRatioF();
    pin->move(int(at.X / ratio), int(at.Y / ratio));
    pin->show();
    std::erase_if(pins_, [](const QPointer<QWidget>& p) { return p.isNull(); });
    pins_.push_back(pin);
}

} // namespace orv
