// SPDX-License-Identifier: MIT
#include "forms/app/MainForm.h"
#include "base/Messages.h"

#include "base/ByteSink.h"
#include "base/Error.h"
#include "base/Product.h"
#include "forms/output/PreviewForm.h"
#include "qt/FormPlacement.h"
#include "qt/QtImage.h"
#include "qt/X11Services.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace orv {

namespace {

// Where a caller gives no desktop services: nothing is shown or opened.
class NoDesktop final : public INotifications, public IDesktopLauncher {
public:
    bool OffersActions() override { return false; }
    bool OffersImages() override { return false; }
    void Notify(const Notification&, std::function<void(const std::string&)>) override {}
    void OpenFile(const std::string&) override {}
    void ShowInFolder(const std::string&) override {}
    bool OpensType(const std::string&) override { return false; }
};
NoDesktop noDesktop;

} // namespace

const QImage& DocumentBackground()
{
    static const QImage tile = [] {
        try {
            // In the pixmap's own format, so that making it is a copy.
            return ImageFromBitmap(LoadBitmapResource("MAIN")).convertToFormat(QImage::Format_RGB32);
        } catch (const Error&) {
            return QImage();
        }
    }();
    return tile;
}

TMainForm::TMainForm(AppServices services, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      notifier_(services_.notifications ? *services_.notifications : noDesktop,
                services_.launcher ? *services_.launcher : noDesktop),
      delivery_{services_.dialogs, services_.printer, services_.clipboard, services_.defaultFolder,
                services_.launcher},
      screenCapture_({services_.hotKeys, services_.messages, services_.screen, services_.clipboard}),
      vorScreenCapture_(services_.screen, services_.clock, services_.clipboard),
      formHider_(services_.hotKeys, services_.messages, services_.windows),
      formHotKeyHandler_(services_.hotKeys, services_.messages),
      snapHotKey_(services_.hotKeys, services_.messages),
      pipeline_(settings_, *this, *this, screenCapture_, vorScreenCapture_,
                {services_.windows, services_.sound, services_.clock, services_.messages, services_.screen,
                 services_.settingsPath}),
      textHotKey_(services_.hotKeys, services_.messages),
      recordHotKey_(services_.hotKeys, services_.messages)
{
    setWindowTitle(product::kTitle);
    setMinimumSize(350, 200);
    // Wide enough for the status bar's texts at the user's font: the image
    // size of a large capture and the longest capture hint.
    const QFontMetrics fm = fontMetrics();
    const int statusWidth = fm.horizontalAdvance(QString::fromStdString(ImageStatusText(9999, 9999)))
        + fm.horizontalAdvance(tr("Press %1 to capture the %2").arg("Shift+Ctrl+Alt+Scroll Lock", tr("desktop"))) + 40;
    QSize size(std::max(483, statusWidth), 358);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The document area, tiled with "MAIN" from its top-left corner.
    mdi_ = new QMdiArea(this);
    mdi_->setFrameShape(QFrame::StyledPanel);
    mdi_->setFrameShadow(QFrame::Sunken);
    if (const QImage& tile = DocumentBackground(); !tile.isNull())
        mdi_->setBackground(QBrush(QPixmap::fromImage(tile)));
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (auto* form = w ? qobject_cast<TCaptureForm*>(w->widget()) : nullptr)
            form->FormActivate();
    });

    // The screen capture component's events and the other components.
    screenCapture_.SetActive(true);
    screenCapture_.SetDesktop(false);
    screenCapture_.OnBeforeCapture = [this](TScreenCapture&) {
        notifier_.Withdraw();
        Guard([this] { pipeline_.ScreenCaptureBeforeCapture(); });
    };
    screenCapture_.OnCapture = [this](TScreenCapture&) {
        lastWasSnap_ = false;
        Guard([this] { pipeline_.ScreenCaptureCapture(); });
    };
    vorScreenCapture_.Auto = false;
    // The window manager minimizes and restores in its own time: the overlay
    // must not freeze the window half-gone, nor a restore land on top of the
    // preview shown after it.
    vorScreenCapture_.MinimizeApplication = [this] {
        showMinimized();
        WaitForWindowManager([this] { return WindowOffScreen(*this); });
    };
    vorScreenCapture_.RestoreApplication = [this] {
        ShowUnminimized();
        WaitForWindowManager([this] { return windowHandle() && windowHandle()->isExposed(); });
    };
    formHider_.OnAfterAction = [this](TFormHider&) {
        if (settings_.SoundOnHideUnhide)
            services_.sound.Beep();
    };
    formHotKeyHandler_.OnAction = [this](TFormHotKeyHandler& h) {
        // After a snap, repeat opens the overlay on the same selection.
        if (lastWasSnap_)
            SnapClick(true);
        else
            Guard([this, &h] { pipeline_.FormHotKeyHandlerAction(h); });
    };
    snapHotKey_.OnAction = [this] { SnapClick(); };
    captureTimer_.callOnTimeout(this, [this] { Guard([this] { pipeline_.CaptureTimerTimer(); }); });

    menuBar()->setNativeMenuBar(false);
    CreateInputActions();
    CreateOutputActions();
    CreateOptionsActions();
    CreateImageActions();
    CreateEffectActions();
    CreateWindowActions();
    CreateHelpActions();
    CreateToolBar();
    CreateStatusBar();

    DisableEffectCommands();
    for (QAction* a : imageCommands_)
        a->setEnabled(false);
    SetUndoEnabled(false);
    showLastCapture1_->setEnabled(false);
    // The components register their codes once the window has been built,
    // before the settings hand them the stored ones. Keys held elsewhere (by
    // another instance, most often) are told in one message, not one each.
    std::vector<std::string> refused;
    for (THotKeyComponent* c : std::initializer_list<THotKeyComponent*>{&screenCapture_, &formHider_, &formHotKeyHandler_})
        c->OnRefused = [&refused](const std::string& key) { refused.push_back(key); };
    // Desktops bind Print themselves more often than not: a refused snap key
    // is told in the status bar only, not in a message at every start.
    std::string snapRefused;
    snapHotKey_.OnRefused = [&snapRefused](const std::string& key) { snapRefused = key; };
    screenCapture_.Loaded();
    formHider_.Loaded();
    formHotKeyHandler_.Loaded();
    snapHotKey_.Loaded();
    LoadSettings();
    ShowHint();
    formHider_.SetActive(true);
    formHider_.SetFormIsHidden(false);
    formHotKeyHandler_.SetActive(true);
    formHotKeyHandler_.SetIdString("repeat last capture");
    formHider_.SetHotKey(settings_.HideHotKey);
    formHotKeyHandler_.SetHotKey(settings_.RepeatHotKey);
    snapHotKey_.SetActive(true);
    snapHotKey_.SetHotKey(settings_.SnapHotKey);
    for (THotKeyComponent* c :
         std::initializer_list<THotKeyComponent*>{&screenCapture_, &formHider_, &formHotKeyHandler_, &snapHotKey_})
        c->OnRefused = nullptr;
    SetUpTextCopy(refused);
    SetUpRecording(refused);
    if (!refused.empty())
        ReportRefusedHotKeys(refused);
    if (!snapRefused.empty()) {
        // Short enough for the panel; the tip says what to do.
        const QString held
            = tr("Snap hotkey %1 is held by another program").arg(QString::fromStdString(Quoted(snapRefused)));
        if (refused.empty())
            panels_[1]->setText(held);
        panels_[1]->setToolTip(tr("%1: choose another in Program Preferences.").arg(held));
    }
}

void TMainForm::ReportRefusedHotKeys(const std::vector<std::string>& keys)
{
    std::string list;
    for (size_t i = 0; i < keys.size(); ++i)
        list += (i == 0 ? "" : i + 1 == keys.size() ? tr(" and ").toStdString() : ", ") + Quoted(keys[i]);
    const std::string text
        = (keys.size() == 1 ? tr("Unable to register the hotkey %1") : tr("Unable to register the hotkeys %1"))
              .arg(QString::fromStdString(list))
              .toStdString()
        + tr(". Another program holds them, most likely another Orvandel (started with "
             "--new-instance).\r\rClose the other program to use them here, or choose other "
             "hotkeys in Program Preferences.")
              .toStdString();
    panels_[1]->setText(tr("Hotkeys held by another program: %1").arg(QString::fromStdString(list)));
    // Once the window is up rather than before it appears.
    QTimer::singleShot(0, this, [this, text] {
        services_.messages.Show(tr("Hotkey Error").toStdString(), text, MsgIcon::Error, MsgButtons::Ok);
    });
}

TMainForm::~TMainForm()
{
    // The capture windows go first: they leave the budget of resident images,
    // which goes with this object's members.
    for (TCaptureForm* form : findChildren<TCaptureForm*>())
        delete form;
    // Pins are windows of their own: they go with the program.
    for (QPointer<QWidget>& pin : pins_)
        delete pin.data();
}

void TMainForm::WaitForWindowManager(const std::function<bool()>& done)
{
    // Offscreen there is no window manager, and nothing to wait for.
    if (QGuiApplication::platformName() != "xcb")
        return;
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kWindowManagerWaitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}


void TMainForm::Guard(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        ReportError(e.what());
    }
}

void TMainForm::ReportError(const std::string& message)
{
    services_.messages.Show(tr("Error").toStdString(), message, MsgIcon::Error);
}

bool TMainForm::InputChecked(InputKind k) const { return inputActions_[int(k)]->isChecked(); }

void TMainForm::SetInputChecked(InputKind k, bool c) { inputActions_[int(k)]->setChecked(c); }

bool TMainForm::OutputChecked(OutputKind k) const { return outputActions_[int(k)]->isChecked(); }

void TMainForm::SetOutputChecked(OutputKind k, bool c) { outputActions_[int(k)]->setChecked(c); }

bool TMainForm::PreviewButtonDown() const { return previewBtn_->isChecked(); }

bool TMainForm::HotKeyButtonDown() const { return hotKeyBtn_->isChecked(); }

void TMainForm::SetPreviewToggles(bool on)
{
    previewBtn_->setChecked(on);
    previewWindow1_->setChecked(on);
}

void TMainForm::SetHotKeyActiveToggles(bool on)
{
    hotKeyBtn_->setChecked(on);
    hotKeyIsActive1_->setChecked(on);
}

// An interval of 0 leaves the timer enabled but it never fires.
void TMainForm::SetCaptureTimerInterval(uint32_t ms)
{
    timerInterval_ = ms;
    if (timerEnabled_)
        SetCaptureTimerEnabled(true);
}

void TMainForm::SetCaptureTimerEnabled(bool enabled)
{
    if (timerEnabled_ && !enabled)
        notifier_.TimerRunEnded(settings_.NotifyOnCapture);
    timerEnabled_ = enabled;
    captureTimer_.stop();
    if (enabled && timerInterval_ > 0)
        captureTimer_.start(int(std::min<uint32_t>(timerInterval_, uint32_t(INT32_MAX))));
}

void TMainForm::LoadSettings()
{
    SettingsServices s{services_.messages, services_.sound, services_.settingsPath};
    orv::LoadSettings(settings_, *this, s);
    SetSyncWrites(settings_.SyncWrites);
    SettingsStore store(services_.settingsPath);
    if (store.OpenKey(SettingsKeyPath, true))
        RestoreFormPlacement(*this, store, SettingsKeyPath);
}

void TMainForm::SaveSettings()
{
    SettingsServices s{services_.messages, services_.sound, services_.settingsPath};
    orv::SaveSettings(settings_, *this, s);
}

void TMainForm::EnableShowLastCapture() { showLastCapture1_->setEnabled(true); }

void TMainForm::ProcessMessages() { QApplication::processEvents(); }

std::optional<std::string> TMainForm::AskComment()
{
    bool ok = false;
    QString text = QInputDialog::getText(this, tr("Enter Capture Comment"), tr("Comment:"), QLineEdit::Normal, "", &ok);
    if (!ok)
        return std::nullopt;
    return text.toStdString();
}

void TMainForm::ShowPreview(const TBitmap& image, const std::string* captureTime)
{
    if (!preview_ && makePreview_)
        preview_ = makePreview_();
    if (!preview_)
        return;
    preview_->SetPreviewImage(image);
    if (captureTime)
        preview_->SetCaptureTime(*captureTime);
    // The main window, just shown again, is mapped and focused by the window
    // manager in its own time; the preview goes on top only after that.
    auto exposed = [](QWidget& w) { return w.isHidden() || (w.windowHandle() && w.windowHandle()->isExposed()); };
    WaitForWindowManager([&] { return exposed(*this); });
    // Opens on the main window's monitor, wherever it was last.
    if (!preview_->isVisible() && screen() &&
        QGuiApplication::screenAt(preview_->frameGeometry().center()) != screen())
        preview_->move(screen()->availableGeometry().center() - preview_->rect().center());
    preview_->show();
    WaitForWindowManager([&] { return exposed(*preview_); });
    // Painted now, tool bar and status bar included, not at the next event.
    preview_->repaint();
    preview_->raise();
    preview_->activateWindow();
}

void TMainForm::CaptureDelivered(const DeliveryOutcome& outcome, const TBitmap& image)
{
    notifier_.Delivered(outcome, image, timerEnabled_, settings_.NotifyOnCapture);
}

bool TMainForm::HandOver(const InstanceRequest& request)
{
    if (request.action == InstanceRequest::Action::Activate) {
        // Hidden by the hide/unhide hotkey, minimized or in the tray: back in front.
        services_.windows.ShowApplication();
        services_.windows.ShowMainWindow();
        services_.windows.RestoreApplication();
        services_.windows.BringToFront();
        formHider_.SetFormIsHidden(false);
        return true;
    }
    if (request.input == "snap") {
        QTimer::singleShot(request.delayMs, this, [this] { SnapClick(); });
        return true;
    }
    const char* inputs[] = {"desktop", "active-window", "", "area", "object"};
    int kind = 0;
    while (kind < 5 && request.input != inputs[kind])
        ++kind;
    if (kind == 5 || !*inputs[kind])
        return false;
    // Answered at once; the capture follows as if the user had picked the input and pressed the hotkey.
    QTimer::singleShot(request.delayMs, this, [this, kind] {
        inputActions_[kind]->trigger();
        CaptureNowClick();
    });
    return true;
}

void TMainForm::SaveNewCapture(int outputKind)
{
    if (TCaptureForm* form = ActiveCaptureForm())
        Guard([&] { form->WMSavePicture(outputKind); });
}

void TMainForm::SetUndoEnabled(bool enabled)
{
    undo1_->setEnabled(enabled);
    undo2_->setEnabled(enabled);
}

void TMainForm::ShowImageStatus(int width, int height) { SetStatusText(ImageStatusText(width, height)); }

void TMainForm::SetStatusText(const std::string& text)
{
    // At least 220 pixels, and as wide as the text.
    panels_[0]->setText(QString::fromStdString(text));
    panels_[0]->setMinimumWidth(std::max(220, panels_[0]->sizeHint().width()));
}

QString TMainForm::StatusPanel(int panel) const { return panels_[panel]->text(); }

void TMainForm::EnableImageCommands()
{
    for (QAction* a : imageCommands_)
        a->setEnabled(true);
    TCaptureForm* form = ActiveCaptureForm();
    SetUndoEnabled(form && form->UndoBitmap() != nullptr);
}

void TMainForm::EnableEffectCommands() { effectsMenu_->setEnabled(true); }

void TMainForm::DisableEffectCommands() { effectsMenu_->setEnabled(false); }

void TMainForm::ShowHint(const QString& hint)
{
    if (!hint.isEmpty()) {
        panels_[1]->setText(hint);
        return;
    }
    const QString kind = QString::fromUtf8(_(pipeline_.InputKindName().c_str()));
    if (hotKeyBtn_->isChecked() && !services_.hotKeysNote.empty()) {
        // Long for a narrow (tiled) window: the tip shows all of it.
        panels_[1]->setText(QString::fromStdString(services_.hotKeysNote));
        panels_[1]->setToolTip(panels_[1]->text());
    } else if (hotKeyBtn_->isChecked()) {
        // Where the desktop chose the key, say what it chose.
        std::string bound = screenCapture_.BoundTrigger();
        QString key = QString::fromStdString(bound.empty() ? HotKeyToText(screenCapture_.HotKey()) : bound);
        panels_[1]->setText(key.isEmpty() ? tr("Unable to capture %1 because no hotkey is defined").arg(kind)
                                          : tr("Press %1 to capture the %2").arg(key, kind));
    } else {
        panels_[1]->setText(tr("Hotkey is not active. You cannot capture the %1").arg(kind));
    }
}

bool TMainForm::event(QEvent* e)
{
    if (e->type() == QEvent::UpdateRequest && prepareCapture_) {
        prepareCapture_ = false;
        // Queued, so it runs once this paint is on the screen.
        QTimer::singleShot(0, this, [this] { Guard([this] { screenCapture_.Prepare(); }); });
    }
    // The long part of a hint goes to status panel 1.
    if (e->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TMainForm::ExitClick()
{
    exiting_ = true;
    close();
    exiting_ = false;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The window's close box with the tray icon shown keeps the program, and
    // its captures, in the tray; Exit ends it.
    if (!exiting_ && tray_ && tray_->isVisible()) {
        event->ignore();
        hide();
        if (!toldStillRunning_) {
            toldStillRunning_ = true;
            const std::string text = tr("Orvandel is still running; right-click the tray icon to exit").toStdString();
            if (services_.notifications) {
                Notification notice;
                notice.summary = product::kTitle;
                notice.body = text;
                services_.notifications->Notify(notice, {});
            }
            else
                tray_->showMessage(product::kTitle, QString::fromStdString(text));
        }
        return;
    }
    // Every capture window's close query runs first; one refusal keeps the program.
    if (!QueryCloseAll()) {
        event->ignore();
        return;
    }
    if (settings_.SaveOnExit) {
        SaveSettings();
        SettingsStore store(services_.settingsPath);
        if (store.OpenKey(SettingsKeyPath, true))
            SaveFormPlacement(*this, store, SettingsKeyPath);
    }
    if (preview_)
        preview_->close();
    event->accept();
    // The tray icon's own window would keep the program running.
    if (tray_ && tray_->isVisible())
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace orv
