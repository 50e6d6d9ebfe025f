// SPDX-License-Identifier: MIT
#include "forms/cli/SnapVerb.h"
#include "base/Messages.h"

#include "capture/PortalScreen.h"
#include "cli/Cli.h"
#include "cli/ClipboardServer.h"
#include "cli/TextOptions.h"
#include "forms/cli/GuiVerbs.h"
#include "forms/snap/PinForm.h"
#include "forms/snap/SnapOverlay.h"
#include "output/Delivery.h"
#include "output/Naming.h"
#include "qt/DBusScreenshotPortal.h"
#include "qt/ModulePrinter.h"
#include "qt/QtDialogs.h"
#include "qt/X11Services.h"
#include "services/SessionRoute.h"
#include "settings/SettingsStore.h"
#include "x11/X11Display.h"
#include "x11/X11Screen.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace orv {

namespace {

// The settings are read for the output folder, prefix and format; nothing
// here shows check marks or runs a timer.
class DetachedSettingsHost final : public ISettingsHost {
public:
    // Every query answers false and every setter does nothing, so LoadSettings can fill
    // CaptureSettings without a window whose check marks or timer it would otherwise update.
    bool InputChecked(InputKind) const override { return false; }
    void SetInputChecked(InputKind, bool) override {}
    bool OutputChecked(OutputKind) const override { return false; }
    void SetOutputChecked(OutputKind, bool) override {}
    bool PreviewButtonDown() const override { return false; }
    void SetPreviewToggles(bool) override {}
    bool HotKeyButtonDown() const override { return false; }
    void SetHotKeyActiveToggles(bool) override {}
    void SetTrayIconVisible(bool) override {}
    void SetCaptureActive(bool) override {}
    void SetCaptureDesktop(bool) override {}
    void SetCaptureHotKey(TShortCut) override {}
    void SetCaptureTimerActivated(bool) override {}
    void SetCaptureTimerInterval(uint32_t) override {}
    void SetCaptureTimerEnabled(bool) override {}
};

// A sound service whose Beep does nothing, passed where the settings services need one.
class Silent final : public ISound {
public:
    void Beep() override {}
};

// A verb that was not told to make a QApplication (snap --running, which
// usually only hands over) makes one when it has to show the overlay.
void EnsureApplication()
{
    // An existing QApplication is reused as it is; a plain core application cannot be replaced by
    // a widget one, so that case throws.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (QCoreApplication::instance())
        throw Error(_("The snap overlay cannot start here: the program is not running with windows"));
    // Defaulting to xcb before the check makes WindowsProblem probe the X display rather than pass
    // the question on to another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    const std::string problem = WindowsProblem();
    if (!problem.empty())
        throw Error(problem);
    // QApplication keeps references to argc and argv for its whole life, so they are static like
    // the application itself, which lives until the program exits and is built only once.
    static int argc = 1;
    static char name[] = "orvandel";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// Saves through the delivery layer with the user's output settings.
void SaveSnap(const TBitmap& image, SnapDelivery kind)
{
    QtMessageBoxes messages;
    Silent sound;
    // The settings come from DefaultSettingsPath, with Qt message boxes and the silent sound as
    // their services.
    SettingsServices settingsServices{messages, sound, DefaultSettingsPath()};
    CaptureSettings settings;
    DetachedSettingsHost host;
    LoadSettings(settings, host, settingsServices);
    QtFileDialogs dialogs;
    QtClipboard clipboard;
    ModulePrinter printer; // never called: files and the clipboard only
    DeliveryServices services{dialogs, printer, clipboard, DefaultCaptureFolder()};
    CaptureDocument doc;
    doc.Image = image;
    // When DeliverSnap reports nothing delivered, the verb ends with "cancelled"; otherwise the
    // saved path is printed on stdout for the caller.
    DeliveryOutcome outcome = DeliverSnap(doc, kind, settings, services);
    if (!outcome.delivered)
        throw Error(_("cancelled"));
    std::printf("%s\n", outcome.path.c_str());
}

// Carries out the action chosen on the overlay: Cancel throws "cancelled", and Open returns
// without doing anything.
void DeliverFromCommandLine(const SnapTarget& target, SnapResult& result)
{
    switch (result.action) {
    case SnapAction::Cancel:
        throw Error(_("cancelled"));
    case SnapAction::Accept:
        // Accept writes to the file named on the command line when there is one, and otherwise
        // goes to the clipboard as Clipboard does.
        if (!target.output.empty()) {
            target.picture.Save(result.image, target.output);
            return;
        }
        ServeClipboard(result.image);
        return;
    case SnapAction::Clipboard: ServeClipboard(result.image); return;
    case SnapAction::Save: SaveSnap(result.image, SnapDelivery::AutoName); return;
    case SnapAction::SaveAs: SaveSnap(result.image, SnapDelivery::AskName); return;
    case SnapAction::Pin: {
        // The command ends when its last pin is closed.
        PinCommands commands;
        commands.copy = [](const TBitmap& image) { ServeClipboard(image); };
        commands.save = [](const TBitmap& image) { SaveSnap(image, SnapDelivery::AskName); };
        auto* pin = new TPinForm(std::move(result.image), commands);
        // The selection is in device pixels and move takes logical ones: a selection at Left 300
        // on a screen scaled 1.5 places the pin at x 200.
        pin->move(result.selection.Left / pin->devicePixelRatioF(), result.selection.Top / pin->devicePixelRatioF());
        pin->show();
        QApplication::exec();
        return;
    }
    case SnapAction::CopyText: {
        const std::string text = TextOptions{}.Recognise(result.image);
        // Recognition runs first; without a text clipboard server nothing can receive the text, so
        // the verb fails.
        if (!GetTextClipboardServer())
            throw Error(_("The clipboard needs the graphical environment"));
        GetTextClipboardServer()(text);
        return;
    }
    case SnapAction::Open: return; // not offered here
    }
}

} // namespace

void RunSnapVerb(const SnapTarget& target)
{
    EnsureApplication();
    // The overlay is offered these five actions; Accept and Open are not among them.
    const std::vector<SnapAction> allowed{SnapAction::Clipboard, SnapAction::Save, SnapAction::SaveAs,
                                          SnapAction::Pin, SnapAction::CopyText};
    SnapResult result;
    // Each branch builds its screen and overlay inside the block, so they stay alive through Run,
    // and the result is copied out before they are destroyed.
    if (ChooseCaptureRoute() == CaptureRoute::Portal) {
        // The frozen screen is the portal's screenshot, as for the area.
        DBusScreenshotPortal portal;
        PortalScreen screen(portal);
        TSnapForm overlay(screen, allowed);
        result = overlay.Run();
    } else {
        X11Display display;
        X11Screen screen(display);
        TSnapForm overlay(screen, allowed);
        result = overlay.Run();
    }
    // Delivery happens only after the overlay and its screen are gone.
    DeliverFromCommandLine(target, result);
}

std::optional<TRect> PickRecordArea()
{
    EnsureApplication();
    // The title and button text are translated in the main form's context, so they use that form's
    // translations.
    const TSnapForm::SelectionOnly mode{QCoreApplication::translate("orv::TMainForm", "Record an Area"),
                                         QCoreApplication::translate("orv::TMainForm", "Record")};
    SnapResult result;
    if (ChooseCaptureRoute() == CaptureRoute::Portal) {
        DBusScreenshotPortal portal;
        PortalScreen screen(portal);
        result = TSnapForm(screen, mode).Run();
    } else {
        X11Display display;
        X11Screen screen(display);
        result = TSnapForm(screen, mode).Run();
    }
    // The overlay must be off the screen before the first frame is grabbed.
    QElapsedTimer waited;
    waited.start();
    // Processing events rather than sleeping lets the window system act on the overlay's closing;
    // each call waits at most 10 ms, and the loop stops once 150 ms have passed.
    while (waited.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // The wait happens even after Esc; only then does a cancelled pick return no area.
    if (result.action == SnapAction::Cancel)
        return std::nullopt;
    return result.selection;
}

} // namespace orv
