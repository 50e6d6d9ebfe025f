// SPDX-License-Identifier: MIT
#include "app/MainForm.h"

#include "app/Product.h"
#include "dialogs/Input.h"
#include "dialogs/Options.h"
#include "dialogs/Output.h"
#include "dialogs/QHelp.h"
#include "dialogs/Wizard.h"
#include "editing/EffectForm.h"
#include "editing/EffectTable.h"
#include "editing/GraphicsResourceForm.h"
#include "editing/Resample.h"
#include "slideshow/WriteAVIForm.h"
#include "editing/ResizeForm.h"
#include "editing/TextEffectForm.h"
#include "output/PreviewForm.h"
#include "output/QtImage.h"
#include "platform/Error.h"
#include "platform/FormPlacement.h"
#include "platform/Picture.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <map>

namespace orv {

TMainForm::TMainForm(AppServices services, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      delivery_{services_.dialogs, services_.printer, services_.clipboard, services_.programFolder},
      screenCapture_({services_.hotKeys, services_.messages, services_.screen, services_.clipboard}),
      vorScreenCapture_(services_.screen, services_.clock, services_.clipboard),
      formHider_(services_.hotKeys, services_.messages, services_.windows),
      formHotKeyHandler_(services_.hotKeys, services_.messages),
      pipeline_(settings_, *this, *this, screenCapture_, vorScreenCapture_,
                {services_.windows, services_.sound, services_.clock, services_.messages, services_.screen,
                 services_.settingsPath})
{
    setWindowTitle(product::kTitle);
    setMinimumSize(350, 200);
    resize(483, 358);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The document area, tiled with "MAIN" from its top-left corner.
    mdi_ = new QMdiArea(this);
    mdi_->setFrameShape(QFrame::StyledPanel);
    mdi_->setFrameShadow(QFrame::Sunken);
    try {
        mdi_->setBackground(QBrush(QPixmap::fromImage(ImageFromBitmap(LoadBitmapResource("MAIN")))));
    } catch (const Error&) {
    }
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (auto* form = w ? qobject_cast<TCaptureForm*>(w->widget()) : nullptr)
            form->FormActivate();
    });

    // The screen capture component's events and the other components.
    screenCapture_.SetActive(true);
    screenCapture_.SetDesktop(false);
    screenCapture_.OnBeforeCapture = [this](TScreenCapture&) { Guard([this] { pipeline_.ScreenCaptureBeforeCapture(); }); };
    screenCapture_.OnCapture = [this](TScreenCapture&) { Guard([this] { pipeline_.ScreenCaptureCapture(); }); };
    vorScreenCapture_.Auto = false;
    vorScreenCapture_.MinimizeApplication = [this] { showMinimized(); };
    vorScreenCapture_.RestoreApplication = [this] { showNormal(); };
    formHider_.OnAfterAction = [this](TFormHider&) {
        if (settings_.SoundOnHideUnhide)
            services_.sound.Beep();
    };
    formHotKeyHandler_.OnAction = [this](TFormHotKeyHandler& h) {
        Guard([this, &h] { pipeline_.FormHotKeyHandlerAction(h); });
    };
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
    CreateTray();

    DisableEffectCommands();
    for (QAction* a : imageCommands_)
        a->setEnabled(false);
    showLastCapture1_->setEnabled(false);
    // The components register their codes once the window has been built,
    // before the settings hand them the stored ones.
    screenCapture_.Loaded();
    formHider_.Loaded();
    formHotKeyHandler_.Loaded();
    LoadSettings();
    ShowHint();
    formHider_.SetActive(true);
    formHider_.SetFormIsHidden(false);
    formHotKeyHandler_.SetActive(true);
    formHotKeyHandler_.SetIdString("repeat last capture");
    formHider_.SetHotKey(settings_.HideHotKey);
    formHotKeyHandler_.SetHotKey(settings_.RepeatHotKey);
}

TMainForm::~TMainForm() = default;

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
    services_.messages.Show("Error", message, MsgIcon::Error);
}

QAction* TMainForm::AddAction(QMenu* menu, const QString& objectName, const QString& text, const QString& shortcut)
{
    auto* a = new QAction(text, this);
    a->setObjectName(objectName);
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    menu->addAction(a);
    return a;
}

QAction* TMainForm::Action(const QString& objectName) const { return findChild<QAction*>(objectName); }

// --- Menus ----------------------------------------------------------------

void TMainForm::CreateInputActions()
{
    QMenu* m = menuBar()->addMenu("&Input");
    connect(AddAction(m, "OpenImage1", "&Open Image", "Ctrl+O"), &QAction::triggered, this, &TMainForm::OpenImage1Click);
    QAction* save = AddAction(m, "SaveImage1", "Sa&ve Image", "Ctrl+S");
    connect(save, &QAction::triggered, this, &TMainForm::SaveBtn2Click);
    imageCommands_.push_back(save);
    m->addSeparator();
    const char* names[5] = {"&Desktop", "&Active Window", "&Fixed Region", "&Area", "&Object"};
    const char* objects[5] = {"Desktop1", "ActiveWindow1", "FixedRegion1", "Area1", "Object1"};
    for (int k = 0; k < 5; ++k) {
        inputActions_[k] = AddAction(m, objects[k], names[k]);
        inputActions_[k]->setCheckable(true);
        connect(inputActions_[k], &QAction::triggered, this, [this, k] {
            pipeline_.InputClick(InputKind(k));
            ShowHint();
        });
    }
    inputActions_[0]->setChecked(true);
    m->addSeparator();
    hotKeyIsActive1_ = AddAction(m, "HotKeyIsActive1", "&HotKey Is Active");
    hotKeyIsActive1_->setCheckable(true);
    hotKeyIsActive1_->setChecked(true);
    connect(hotKeyIsActive1_, &QAction::triggered, this, &TMainForm::HotKeyIsActive1Click);
    showLastCapture1_ = AddAction(m, "ShowLastCapture1", "&Show Last Capture");
    connect(showLastCapture1_, &QAction::triggered, this, [this] { Guard([this] { pipeline_.ShowLastCapture1Click(); }); });
    m->addSeparator();
    connect(AddAction(m, "InputProperties1", "&Properties"), &QAction::triggered, this,
            &TMainForm::InputProperties1Click);
}

void TMainForm::CreateOutputActions()
{
    QMenu* m = menuBar()->addMenu("&Output");
    const char* names[4] = {"&File", "&Printer", "&Clipboard", "&Catalog"};
    const char* objects[4] = {"File1", "Printer1", "Clipboard1", "Catalog1"};
    for (int k = 0; k < 4; ++k) {
        outputActions_[k] = AddAction(m, objects[k], names[k]);
        outputActions_[k]->setCheckable(true);
        connect(outputActions_[k], &QAction::triggered, this, [this, k] { ApplyOutputOption(*this, k); });
    }
    outputActions_[0]->setChecked(true);
    m->addSeparator();
    previewWindow1_ = AddAction(m, "PreviewWindow1", "Pre&view Window");
    previewWindow1_->setCheckable(true);
    previewWindow1_->setChecked(true);
    connect(previewWindow1_, &QAction::triggered, this, &TMainForm::PreviewWindow1Click);
    m->addSeparator();
    connect(AddAction(m, "OutputProperties1", "&Properties"), &QAction::triggered, this,
            &TMainForm::OutputProperties1Click);
}

void TMainForm::CreateOptionsActions()
{
    QMenu* m = menuBar()->addMenu("Optio&ns");
    connect(AddAction(m, "BuildSlideshow1", "Build &Slideshow..."), &QAction::triggered, this, [this] {
        Guard([this] {
            TWriteForm form(services_.messages, services_.dialogs, nullptr, this);
            form.exec();
        });
    });
    connect(AddAction(m, "ProgramPreferences1", "&Program Preferences..."), &QAction::triggered, this,
            &TMainForm::ProgramPreferences1Click);
    m->addSeparator();
    connect(AddAction(m, "SaveAllSettingsNow1", "&Save All Settings Now"), &QAction::triggered, this,
            &TMainForm::SaveSettings);
}

void TMainForm::CreateImageActions()
{
    QMenu* m = menuBar()->addMenu("I&mage");
    QAction* text = AddAction(m, "InsertText1", "Insert &Text...");
    text->setStatusTip("Inserts text on the captured image");
    connect(text, &QAction::triggered, this, &TMainForm::InsertTextClick);
    imageCommands_.push_back(text);
    QAction* edit = AddAction(m, "EditImage1", "Edit &Image...");
    edit->setStatusTip("Edit the image using various drawing tools");
    connect(edit, &QAction::triggered, this, &TMainForm::InsertImage1Click);
    imageCommands_.push_back(edit);
    m->addSeparator();
    undo1_ = AddAction(m, "Undo1", "&Undo Last Operation", "Ctrl+Z");
    connect(undo1_, &QAction::triggered, this, &TMainForm::Undo1Click);
    QAction* resize = AddAction(m, "Resize1", "&Resize", "Shift+S");
    connect(resize, &QAction::triggered, this, &TMainForm::Resize1Click);
    imageCommands_.push_back(resize);
}

void TMainForm::CreateEffectActions()
{
    effectsMenu_ = menuBar()->addMenu("&Effects");
    // The submenus come first, in the menu's order, then the plain items.
    std::map<std::string, QMenu*> submenus;
    for (const char* title : {"A&djust...", "&Blur...", "Add &Noise...", "&Light..."})
        submenus[title] = effectsMenu_->addMenu(title);
    static const int order[] = {7, 9, 10, 11, 0, 1, 4, 5, 3, 2, 6, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (int kind : order) {
        const EffectSpec& entry = EffectTable()[size_t(kind)];
        QMenu* menu = entry.submenu ? submenus[entry.submenu] : effectsMenu_;
        QAction* a = menu->addAction(entry.menuText);
        a->setObjectName(QString("Effect%1").arg(kind));
        connect(a, &QAction::triggered, this, [this, kind] { EffectClick(kind); });
    }
}

// The editing protocol: the old image becomes the undo copy, the result the
// image, and the window is marked modified.
void TMainForm::ApplyEdit(TCaptureForm& form, TBitmap result)
{
    if (!form.UndoBitmap())
        form.UndoBitmap() = std::make_unique<TBitmap>();
    *form.UndoBitmap() = std::move(form.Image());
    form.Image() = std::move(result);
    form.ImageChanged();
    form.SetModified(true);
    SetUndoEnabled(true);
    ShowImageStatus(form.Image().Width(), form.Image().Height());
}

void TMainForm::EffectClick(int kind)
{
    TCaptureForm* form = ActiveCaptureForm();
    if (!form)
        return;
    Guard([&] {
        TEffectForm dialog(form->Image(), kind, services_.settingsPath, this);
        dialog.exec();
        if (dialog.Applied())
            ApplyEdit(*form, dialog.Preview());
    });
}

void TMainForm::InsertTextClick()
{
    TCaptureForm* form = ActiveCaptureForm();
    if (!form)
        return;
    Guard([&] {
        TTextEffectForm dialog(form->Image(), services_.settingsPath, this);
        dialog.exec();
        if (dialog.Applied())
            ApplyEdit(*form, dialog.Preview());
    });
}

void TMainForm::InsertImage1Click()
{
    TCaptureForm* form = ActiveCaptureForm();
    if (!form)
        return;
    Guard([&] {
        TfmGraphicsResource window(form->Image(), &services_.clipboard, this);
        window.exec();
        // Size and pixel format changes go into the capture as they are.
        if (window.Applied())
            ApplyEdit(*form, window.Result());
    });
}

void TMainForm::CreateWindowActions()
{
    windowMenu_ = menuBar()->addMenu("&Window");
    auto add = [&](const char* object, const char* text, auto slot) {
        QAction* a = AddAction(windowMenu_, object, text);
        connect(a, &QAction::triggered, this, slot);
        imageCommands_.push_back(a);
        return a;
    };
    add("TileHorizontal1", "Tile &Horizontal", [this] {
        // Full-width strips, one under the other.
        const auto windows = mdi_->subWindowList();
        if (windows.isEmpty())
            return;
        int h = mdi_->viewport()->height() / int(windows.size()), y = 0;
        for (QMdiSubWindow* w : windows) {
            w->showNormal();
            w->setGeometry(0, y, mdi_->viewport()->width(), h);
            y += h;
        }
    });
    add("TileVertical1", "Tile &Vertical", [this] { mdi_->tileSubWindows(); });
    add("Cascade1", "Ca&scade", [this] { mdi_->cascadeSubWindows(); });
    add("ArrangeAll1", "&Arrange All", [this] {
        // Lines the minimized windows up along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* w : mdi_->subWindowList())
            if (w->isMinimized()) {
                w->move(x, mdi_->viewport()->height() - w->height());
                x += w->width();
            }
    });
    add("MinimizeAll1", "&Minimize All", &TMainForm::MinimizeAll1Click);
    add("Close1", "&Close", &TMainForm::CloseBtnClick);
    add("CloseAll1", "C&lose All", &TMainForm::CloseAll1Click);
    windowMenu_->addSeparator();
    // The window list follows the separator and is rebuilt whenever the menu opens.
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] {
        const auto actions = windowMenu_->actions();
        bool afterSeparator = false;
        for (QAction* a : actions) {
            if (afterSeparator)
                windowMenu_->removeAction(a), a->deleteLater();
            afterSeparator |= a->isSeparator();
        }
        int n = 0;
        for (QMdiSubWindow* w : mdi_->subWindowList()) {
            QAction* a = windowMenu_->addAction(QString("&%1 %2").arg(++n).arg(w->windowTitle()));
            a->setCheckable(true);
            a->setChecked(w == mdi_->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, w] { mdi_->setActiveSubWindow(w); });
        }
    });
}

void TMainForm::CreateHelpActions()
{
    QMenu* m = menuBar()->addMenu("&Help");
    connect(AddAction(m, "HelpContents1", "&Help Contents"), &QAction::triggered, this,
            &TMainForm::HelpContents1Click);
    connect(AddAction(m, "HomePage1", "Home Page"), &QAction::triggered, this,
            [this] { OpenUrl(product::kHomePage); });
    connect(AddAction(m, "TechnicalSupport1", "Technical Support"), &QAction::triggered, this,
            [this] { OpenUrl(product::kSupportPage); });
    connect(AddAction(m, "CustomerService1", "Customer Service"), &QAction::triggered, this,
            [this] { OpenUrl(product::kSupportPage); });
    m->addSeparator();
    connect(AddAction(m, "QuickHelp1", "&Quick Help", "F1"), &QAction::triggered, this, &TMainForm::QuickHelp1Click);
    connect(AddAction(m, "About1", "&About...", "Alt+F1"), &QAction::triggered, this, &TMainForm::About1Click);
}

void TMainForm::CreateToolBar()
{
    toolBar_ = addToolBar("Toolbar");
    toolBar_->setObjectName("TBToolbar1");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    auto button = [&](const char* object, const QString& hint, QStyle::StandardPixmap icon) {
        auto* a = new QAction(this);
        a->setObjectName(object);
        QStringList parts = hint.split('|');
        a->setText(parts.value(0));
        a->setToolTip(parts.value(0));
        a->setStatusTip(parts.value(1));
        a->setIcon(style()->standardIcon(icon));
        toolBar_->addAction(a);
        toolBar_->addSeparator();
        return a;
    };
    QAction* save = button("SaveBtn", "Save|Saves the current image", QStyle::SP_DialogSaveButton);
    connect(save, &QAction::triggered, this, &TMainForm::SaveBtn2Click);
    QAction* close = button("CloseBtn", "Close|Closes the current image", QStyle::SP_DialogCloseButton);
    connect(close, &QAction::triggered, this, &TMainForm::CloseBtnClick);
    imageCommands_.push_back(save);
    imageCommands_.push_back(close);
    connect(button("SaveSettingsBtn", "Save Settings|Saves the program settings", QStyle::SP_DriveHDIcon),
            &QAction::triggered, this, &TMainForm::SaveSettings);
    hotKeyBtn_ = button("HotKeyBtn", "Hotkey|Determines whether the hotkey is active or not", QStyle::SP_MediaPlay);
    hotKeyBtn_->setCheckable(true);
    connect(hotKeyBtn_, &QAction::triggered, this, [this] {
        hotKeyIsActive1_->setChecked(hotKeyBtn_->isChecked());
        screenCapture_.SetActive(hotKeyBtn_->isChecked());
        ShowHint();
    });
    previewBtn_ = button("PreviewBtn", "Preview|Preview the image before accepting capture",
                         QStyle::SP_FileDialogContentsView);
    previewBtn_->setCheckable(true);
    connect(previewBtn_, &QAction::triggered, this, [this] { previewWindow1_->setChecked(previewBtn_->isChecked()); });
    undo2_ = button("Undo2", "Undo|Undoes the last operation", QStyle::SP_ArrowBack);
    connect(undo2_, &QAction::triggered, this, &TMainForm::Undo1Click);
    connect(button("WizardBtn", "Wizard|Starts the capture wizard", QStyle::SP_FileDialogStart), &QAction::triggered,
            this, &TMainForm::WizardBtnClick);
    connect(button("HelpBtn", "Help|Quick help", QStyle::SP_DialogHelpButton), &QAction::triggered, this,
            &TMainForm::QuickHelp1Click);
    connect(button("ExitBtn", "Exit|Closes the program", QStyle::SP_DialogCancelButton), &QAction::triggered, this,
            &QWidget::close);
}

void TMainForm::CreateStatusBar()
{
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
    }
    panels_[0]->setFixedWidth(220);
    panels_[0]->setText("No Image");
    statusBar()->addWidget(panels_[0]);
    statusBar()->addWidget(panels_[1], 1);
}

void TMainForm::CreateTray()
{
    tray_ = new QSystemTrayIcon(windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : windowIcon(),
                                this);
    tray_->setToolTip(product::kTitle);
    auto* menu = new QMenu(this);
    QAction* restore = menu->addAction("&Restore");
    menu->setDefaultAction(restore);
    connect(restore, &QAction::triggered, this, &TMainForm::Restore1Click);
    QAction* about = menu->addAction("&About...");
    about->setShortcut(QKeySequence("Alt+F1"));
    connect(about, &QAction::triggered, this, &TMainForm::About1Click);
    QAction* exit = menu->addAction("E&xit");
    exit->setShortcut(QKeySequence("Alt+F4"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    tray_->setContextMenu(menu);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            Restore1Click();
    });
}

// --- Settings host ----------------------------------------------------------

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

void TMainForm::SetTrayIconVisible(bool visible)
{
    trayWanted_ = visible;
    if (tray_)
        tray_->setVisible(visible && QSystemTrayIcon::isSystemTrayAvailable());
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
    timerEnabled_ = enabled;
    captureTimer_.stop();
    if (enabled && timerInterval_ > 0)
        captureTimer_.start(int(std::min<uint32_t>(timerInterval_, uint32_t(INT32_MAX))));
}

void TMainForm::LoadSettings()
{
    SettingsServices s{services_.messages, services_.sound, services_.settingsPath};
    orv::LoadSettings(settings_, *this, s);
    SettingsStore store(services_.settingsPath);
    if (store.OpenKey(SettingsKeyPath, true))
        RestoreFormPlacement(*this, store, SettingsKeyPath);
}

void TMainForm::SaveSettings()
{
    SettingsServices s{services_.messages, services_.sound, services_.settingsPath};
    orv::SaveSettings(settings_, *this, s);
}

// --- Pipeline window --------------------------------------------------------

void TMainForm::EnableShowLastCapture() { showLastCapture1_->setEnabled(true); }

void TMainForm::ProcessMessages() { QApplication::processEvents(); }

std::optional<std::string> TMainForm::AskComment()
{
    bool ok = false;
    QString text = QInputDialog::getText(this, "Enter Capture Comment", "Comment:", QLineEdit::Normal, "", &ok);
    if (!ok)
        return std::nullopt;
    return text.toStdString();
}

void TMainForm::ShowPreview(const TBitmap& image, const std::string* captureTime)
{
    if (!preview_)
        return;
    preview_->SetPreviewImage(image);
    if (captureTime)
        preview_->SetCaptureTime(*captureTime);
    preview_->show();
    preview_->raise();
}

void TMainForm::OpenCaptureWindow(const std::string& title, const TBitmap& image)
{
    auto* form = new TCaptureForm(*this, settings_, services_.messages, delivery_, title, image);
    QMdiSubWindow* sub = mdi_->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    mdi_->setActiveSubWindow(sub);
    ShowImageStatus(image.Width(), image.Height());
    EnableImageCommands();
    EnableEffectCommands();
}

void TMainForm::SaveNewCapture(int outputKind)
{
    if (TCaptureForm* form = ActiveCaptureForm())
        Guard([&] { form->WMSavePicture(outputKind); });
}

// --- Capture host -----------------------------------------------------------

TCaptureForm* TMainForm::ActiveCaptureForm() const
{
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    if (!sub && !mdi_->subWindowList().isEmpty())
        sub = mdi_->subWindowList().last();
    return sub ? qobject_cast<TCaptureForm*>(sub->widget()) : nullptr;
}

void TMainForm::SetUndoEnabled(bool enabled)
{
    undo1_->setEnabled(enabled);
    undo2_->setEnabled(enabled);
}

void TMainForm::ShowImageStatus(int width, int height)
{
    panels_[0]->setText(QString::fromStdString(ImageStatusText(width, height)));
}

void TMainForm::SetStatusText(const std::string& text) { panels_[0]->setText(QString::fromStdString(text)); }

QString TMainForm::StatusPanel(int panel) const { return panels_[panel]->text(); }

int TMainForm::CaptureWindowCount() const { return int(mdi_->subWindowList().size()); }

void TMainForm::EnableImageCommands()
{
    for (QAction* a : imageCommands_)
        a->setEnabled(true);
    TCaptureForm* form = ActiveCaptureForm();
    SetUndoEnabled(form && form->UndoBitmap() != nullptr);
}

void TMainForm::EnableEffectCommands() { effectsMenu_->setEnabled(true); }

void TMainForm::DisableEffectCommands() { effectsMenu_->setEnabled(false); }

void TMainForm::WMDisableButtons()
{
    for (QAction* a : imageCommands_)
        a->setEnabled(false);
    SetUndoEnabled(false);
    DisableEffectCommands();
}

// --- Status hint ------------------------------------------------------------

void TMainForm::ShowHint(const QString& hint)
{
    if (!hint.isEmpty()) {
        panels_[1]->setText(hint);
        return;
    }
    const QString kind = QString::fromStdString(pipeline_.InputKindName());
    if (hotKeyBtn_->isChecked()) {
        QString key = QString::fromStdString(HotKeyToText(screenCapture_.HotKey()));
        panels_[1]->setText(key.isEmpty() ? "Unable to capture " + kind + " because no hotkey is defined"
                                          : "Press " + key + " to capture the " + kind);
    } else {
        panels_[1]->setText("Hotkey is not active. You cannot capture the " + kind);
    }
}

bool TMainForm::event(QEvent* e)
{
    // The long part of a hint goes to status panel 1.
    if (e->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TMainForm::changeEvent(QEvent* e)
{
    // Minimized with the tray icon shown, the program lives only in the tray.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && tray_ && tray_->isVisible())
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
    QMainWindow::changeEvent(e);
}

// --- Commands ---------------------------------------------------------------

void TMainForm::OpenImage1Click()
{
    Guard([this] {
        FileDialogRequest request;
        request.title = "Open Image";
        request.filter = "Bitmaps (*.bmp)|*.bmp";
        std::optional<FileDialogResult> chosen = services_.dialogs.OpenFile(request);
        if (!chosen)
            return;
        std::string title = "Untitled" + std::to_string(pipeline_.NextCaptureNumber());
        auto* form = new TCaptureForm(*this, settings_, services_.messages, delivery_, title);
        QMdiSubWindow* sub = mdi_->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        // A file the reader rejects leaves the new window open and empty.
        TBitmap image = LoadPicture(chosen->fileName);
        image.SetPixelFormat(PixelFormat::pf24bit);
        form->Image() = std::move(image);
        form->ImageChanged();
        ShowImageStatus(form->Image().Width(), form->Image().Height());
        EnableImageCommands();
        EnableEffectCommands();
    });
}

void TMainForm::SaveBtn2Click()
{
    if (TCaptureForm* form = ActiveCaptureForm())
        Guard([&] { form->WMSavePicture(CheckedOutputKind(*this)); });
}

void TMainForm::CloseBtnClick()
{
    if (QMdiSubWindow* sub = mdi_->activeSubWindow())
        sub->close();
}

void TMainForm::HotKeyIsActive1Click()
{
    hotKeyBtn_->setChecked(hotKeyIsActive1_->isChecked());
    screenCapture_.SetActive(hotKeyIsActive1_->isChecked());
    ShowHint();
}

void TMainForm::PreviewWindow1Click() { previewBtn_->setChecked(previewWindow1_->isChecked()); }

void TMainForm::Undo1Click()
{
    TCaptureForm* form = ActiveCaptureForm();
    if (!form || !form->UndoBitmap())
        return;
    // Image and UndoBitmap change places, so a second Undo redoes.
    std::swap(form->Image(), *form->UndoBitmap());
    form->ImageChanged();
    form->SetModified(true);
    ShowImageStatus(form->Image().Width(), form->Image().Height());
}

void TMainForm::Resize1Click()
{
    TCaptureForm* form = ActiveCaptureForm();
    if (!form)
        return;
    Guard([&] {
        TResizeForm dialog(form->Image().Width(), form->Image().Height(), services_.settingsPath, this);
        dialog.exec();
        if (!dialog.Accepted())
            return;
        const ResizeModel& m = dialog.Model();
        TBitmap resized;
        ResampleBitmap(m.Width(), m.Height(), m.Filter(), resized, form->Image(), float(m.Radius()));
        ApplyEdit(*form, std::move(resized));
    });
}

void TMainForm::CloseAll1Click()
{
    // From the last to the first; each runs its close query.
    const auto windows = mdi_->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->close();
}

void TMainForm::MinimizeAll1Click()
{
    const auto windows = mdi_->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->showMinimized();
}

void TMainForm::HelpContents1Click()
{
    std::error_code ec;
    auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    QString path = QString::fromStdString((dir / product::kHelpFile).string());
    // Started with an argument vector: the path never passes through a shell.
    QProcess::startDetached("xdg-open", {path});
}

void TMainForm::OpenUrl(const QString& url) { QProcess::startDetached("xdg-open", {url}); }

void TMainForm::About1Click()
{
    QDialog about(this);
    about.setWindowTitle(product::kTitle);
    auto* layout = new QVBoxLayout(&about);
    auto* picture = new QLabel(&about);
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto* name = new QLabel(QString("<b>%1</b>").arg(product::kTitle), &about);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto* version = new QLabel(product::kVersionText, &about);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    about.exec();
}

void TMainForm::Restore1Click()
{
    showNormal();
    raise();
    activateWindow();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Every capture window's close query runs first; one refusal keeps the program.
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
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
}

// --- Preference dialogs -----------------------------------------------------

void TMainForm::InputProperties1Click()
{
    Guard([this] {
        TInputForm dialog(*this);
        dialog.exec();
    });
    // Whatever closed the dialog, the hint and the timer follow the settings.
    ShowHint();
    StartTimedCapture(settings_, *this, services_.sound);
}

void TMainForm::OutputProperties1Click()
{
    Guard([this] {
        TOutputForm dialog(*this);
        dialog.exec();
    });
}

void TMainForm::ProgramPreferences1Click()
{
    Guard([this] {
        TOptionsForm dialog(*this);
        dialog.exec();
    });
}

void TMainForm::WizardBtnClick()
{
    Guard([this] {
        TWizardForm dialog(*this);
        dialog.exec();
    });
}

void TMainForm::QuickHelp1Click()
{
    Guard([this] {
        TQuickHelpForm dialog(*this);
        dialog.exec();
    });
}

} // namespace orv
