// SPDX-License-Identifier: MIT
#pragma once

#include "forms/dialogs/DialogOwner.h"
#include "services/AppServices.h"
#include "settings/Settings.h"
#include "forms/capture/CaptureOverlays.h"
#include "capture/CapturePipeline.h"
#include "capture/FormHider.h"
#include "capture/HKHandler.h"
#include "capture/SCapture.h"
#include "capture/ActionHotKey.h"
#include "forms/output/CaptureForm.h"
#include "output/CaptureHost.h"
#include "output/CaptureNotice.h"
#include "output/Delivery.h"
#include "services/SingleInstance.h"
#include "output/ResidentImages.h"
#include "record/RecordPlan.h"
#include "qt/TextCopy.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <span>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProcess;
class QSystemTrayIcon;
class QToolBar;

namespace orv {

class TPreviewForm;

// The document area's tile, made on first use; safe on any thread once a Qt
// object exists on the GUI thread.
const QImage& DocumentBackground();

// The program's frame: the document area with the capture windows, the
// menus, tool bar, status bar and tray icon, and the components that
// capture, hide and repeat.
class TMainForm final : public QMainWindow,
                        public ISettingsHost,
                        public IPipelineWindow,
                        public ICaptureHost,
                        public ICaptureAcceptor,
                        public IDialogOwner {
    Q_OBJECT
public:
    explicit TMainForm(AppServices services, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The preview window is created after the main window.
    void SetPreviewForm(TPreviewForm* preview) { preview_ = preview; }
    // Or built by `make` when a capture is first previewed: most runs never
    // show it, and building it would slow every start.
    void SetPreviewMaker(std::function<TPreviewForm*()> make) { makePreview_ = std::move(make); }

    // IDialogOwner
    QWidget& Window() override { return *this; }
    CaptureSettings& Settings() override { return settings_; }
    AppServices& Services() override { return services_; }
    // Whether the tray icon is switched on; it shows where the desktop has a tray.
    bool TrayIconWanted() const { return trayWanted_; }
    TScreenCapture& ScreenCapture() override { return screenCapture_; }
    TFormHider& FormHider() override { return formHider_; }
    TFormHotKeyHandler& FormHotKeyHandler() override { return formHotKeyHandler_; }
    TSnapHotKey* SnapHotKey() override { return &snapHotKey_; }
    TTextHotKey* TextHotKey() override { return &textHotKey_; }
    TRecordHotKey* RecordHotKey() override { return &recordHotKey_; }
    // Recognises the picture's text in the chosen languages and copies it,
    // off the interface thread, with a notification of its first line (Copy
    // Text, the copy-text hotkey, the snap overlay).
    void CopyTextOf(const TBitmap& picture);
    CapturePipeline& Pipeline() { return pipeline_; }
    QMdiArea* MdiArea() const { return mdi_; }
    TCaptureForm* ActiveCaptureForm() const;
    QString StatusPanel(int panel) const;
    QAction* Action(const QString& objectName) const override;

    // ISettingsHost
    bool InputChecked(InputKind kind) const override;
    void SetInputChecked(InputKind kind, bool checked) override;
    bool OutputChecked(OutputKind kind) const override;
    void SetOutputChecked(OutputKind kind, bool checked) override;
    bool PreviewButtonDown() const override;
    void SetPreviewToggles(bool on) override;
    bool HotKeyButtonDown() const override;
    void SetHotKeyActiveToggles(bool on) override;
    void SetTrayIconVisible(bool visible) override;
    void SetCaptureActive(bool active) override { screenCapture_.SetActive(active); }
    void SetCaptureDesktop(bool desktop) override { screenCapture_.SetDesktop(desktop); }
    void SetCaptureHotKey(TShortCut code) override { screenCapture_.SetHotKey(code); }
    void SetCaptureTimerActivated(bool on) override { screenCapture_.SetTimerActivated(on); }
    void SetCaptureTimerInterval(uint32_t ms) override;
    void SetCaptureTimerEnabled(bool enabled) override;

    // IPipelineWindow
    void EnableShowLastCapture() override;
    bool CaptureTimerRunning() const override { return timerEnabled_; }
    void StopCaptureTimer() override { SetCaptureTimerEnabled(false); }
    void ProcessMessages() override;
    std::optional<std::string> AskComment() override;
    void ShowPreview(const TBitmap& image, const std::string* captureTime) override;
    void OpenCaptureWindow(const std::string& title, TBitmap image) override;
    void SaveNewCapture(int outputKind) override;

    // ICaptureHost
    void SetUndoEnabled(bool enabled) override;
    void ShowImageStatus(int width, int height) override;
    void SetStatusText(const std::string& text) override;
    int CaptureWindowCount() const override;
    void DisableButtons() override { WMDisableButtons(); }
    void ReportError(const std::string& message) override;
    void CaptureDelivered(const DeliveryOutcome& outcome, const TBitmap& image) override;
    ResidentImages* Residents() override { return &residents_; }
    void PinToScreen(const TBitmap& image) override;

    // ICaptureAcceptor: WMAcceptCapture
    void AcceptCapture() override { pipeline_.CreateCaptureWindow(); }

    // A later start of the program asks this one to come to the front or to
    // capture; true when the request is taken.
    bool HandOver(const InstanceRequest& request);
    // Once the window has been painted, readies the first capture while the
    // program waits for the user (the program's own start; tests leave it).
    void PrepareCaptureWhenPainted() { prepareCapture_ = true; }

    void LoadSettings();
    void SaveSettings();
    void ShowHint(const QString& hint = {}) override;
    void EnableImageCommands();
    void EnableEffectCommands();
    void DisableEffectCommands();
    void WMDisableButtons();

public slots:
    void OpenImage1Click();
    void SaveBtn2Click();
    void CloseBtnClick();
    void HotKeyIsActive1Click();
    // Where hotkeys cannot work (a Wayland session without global shortcuts).
    void CaptureNowClick();
    void PreviewWindow1Click();
    void Undo1Click();
    void Resize1Click();
    // Opens the effect browser for EffectKind `kind`.
    void EffectClick(int kind);
    void InsertTextClick();
    void InsertImage1Click();
    void CloseAll1Click();
    void MinimizeAll1Click();
    void HelpContents1Click();
    void About1Click();
    void Restore1Click();
    void InputProperties1Click();
    void OutputProperties1Click();
    void ProgramPreferences1Click();
    void WizardBtnClick();
    void QuickHelp1Click();
    // Exit and the tray's Exit: the program ends (the close box hides it to
    // the tray while the tray icon is shown).
    void ExitClick();
    void HomePageClick();
    void SupportPageClick();
    // Input > Snap and Annotate, its hotkey, the tray and `snap --running`.
    // `repeat` starts from the last snap's selection.
    void SnapClick(bool repeat = false);
    // Input > Record...: starts a recording, or stops the running one.
    void Record1Click();
    // Image > Copy Text: the text of the active capture window (or of its selection).
    void CopyText1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The screen recorder (MainFormRecord.cpp).
    bool Recording() const;
    // The recording hotkey: starts with the last choices, or stops.
    void RecordHotKeyPressed();
    void SetUpRecording(std::vector<std::string>& refused);
    // The request the record settings make, with the rectangle resolved where
    // the program frames it; none when the user cancelled the area or the
    // region is not valid.
    // `fromMenu`: the program's own window is in front and makes way.
    std::optional<RecordRequest> RecordRequestFromSettings(bool fromMenu);
    std::optional<TRect> PickRecordArea();
    TRect ActiveWindowForRecording(bool fromMenu);
    void StartRecordingFromSettings(bool fromMenu);
    void StartRecording(const RecordRequest& request);
    void StopRecording();
    void RecordingEnded(int exitCode);
    QProcess* recorder_ = nullptr;
    QString recordingFile_;
    QObject* recordingFrame_ = nullptr;
    TRect recordingRect_;     // what is recorded, where known; for the thumbnail
    TBitmap recordingFrameGrab_; // the first frame, for the notification
    bool restoreAfterRecording_ = false;
    bool startingRecording_ = false;

    void CreateInputActions();
    void CreateOutputActions();
    void CreateOptionsActions();
    void CreateImageActions();
    void CreateEffectActions();
    void CreateWindowActions();
    void CreateHelpActions();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateTray();
    // The snap overlay's deliveries and pins (MainFormSnap.cpp).
    void DeliverSnapResult(struct SnapResult& result);
    void ShowPin(TBitmap image, TPoint at);
    // One plain menu command; a null objectName is a separator.
    struct MenuCommand {
        const char* objectName;
        const char* text = "";
        const char* shortcut = "";
        void (TMainForm::*slot)() = nullptr;
        // Enabled only while a capture window exists.
        bool imageCommand = false;
        const char* statusTip = nullptr;
    };
    void AddCommands(QMenu* menu, std::span<const MenuCommand> commands);
    QAction* AddAction(QMenu* menu, const QString& objectName, const QString& text, const QString& shortcut = {});
    void ApplyEdit(TCaptureForm& form, TBitmap result);
    // Runs a command; an error no command handles goes to the error dialog.
    void Guard(const std::function<void()>& command);
    // Opens a web address; says so when no browser takes it.
    void OpenUrl(const QString& caption, const QString& url);
    void ShowUnminimized();
    void ReportRefusedHotKeys(const std::vector<std::string>& keys);
    // Sizes a window to its picture, within the document area.
    void FitToPicture(QMdiSubWindow& sub);
    // Asks every capture window, stopping at the first refusal, and closes
    // them all only when all agreed; true when none is left.
    bool QueryCloseAll();
    // Runs the event loop until `done` or a bounded time has passed.
    static void WaitForWindowManager(const std::function<bool()>& done);
    static constexpr int kWindowManagerWaitMs = 1000;
    // Text recognition: the hotkey's set-up and its press.
    void SetUpTextCopy(std::vector<std::string>& refused);
    void CopyTextFromArea();

    AppServices services_;
    CaptureSettings settings_;
    CaptureNotifier notifier_;
    DeliveryServices delivery_;
    ResidentImages residents_;
    TScreenCapture screenCapture_;
    TASGScreenCapture vorScreenCapture_;
    TFormHider formHider_;
    TFormHotKeyHandler formHotKeyHandler_;
    TSnapHotKey snapHotKey_;
    CapturePipeline pipeline_;
    TPreviewForm* preview_ = nullptr;
    std::function<TPreviewForm*()> makePreview_;

    QMdiArea* mdi_;
    QToolBar* toolBar_;
    QLabel* panels_[2];
    QSystemTrayIcon* tray_ = nullptr;
    bool trayWanted_ = false;
    // The tray is a StatusNotifierItem, whose hosts report one kind of click.
    bool statusNotifierTray_ = false;
    bool prepareCapture_ = false;
    bool exiting_ = false;
    bool toldStillRunning_ = false;
    QMenu* effectsMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QTimer captureTimer_;
    uint32_t timerInterval_ = 1000;
    bool timerEnabled_ = false;
    QAction* inputActions_[kInputKinds] = {};
    QAction* outputActions_[4] = {};
    QAction* hotKeyIsActive1_ = nullptr;
    QAction* hotKeyBtn_ = nullptr;
    QAction* previewWindow1_ = nullptr;
    QAction* previewBtn_ = nullptr;
    QAction* showLastCapture1_ = nullptr;
    QAction* undo1_ = nullptr;
    QAction* undo2_ = nullptr;
    // Commands enabled only while a capture window exists.
    std::vector<QAction*> imageCommands_;
    // Snap: the last selection (for repeat), whether the last capture was a
    // snap, and the pins, which close with the program.
    TRect lastSnapSelection_;
    bool lastWasSnap_ = false;
    bool snapping_ = false;
    std::vector<QPointer<QWidget>> pins_;
    // Text recognition: the "Copy text from an area" hotkey and the copier
    // that Copy Text, the hotkey and the snap overlay hand pictures to.
    TTextHotKey textHotKey_;
    TextCopier* textCopier_ = nullptr;
    TRecordHotKey recordHotKey_;
};

} // namespace orv
