// SPDX-License-Identifier: MIT
#include "forms/app/MainForm.h"

#include "qt/DBusNotifications.h"
#include "qt/Icons.h"

#include "base/Product.h"
#include "settings/HotKeys.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>

namespace orv {

void TMainForm::CreateTray()
{
    statusNotifierTray_ = StatusNotifierHostPresent();
    tray_ = new QSystemTrayIcon(ProgramIcon(), this);
    tray_->setToolTip(product::kTitle);
    auto* menu = new QMenu(this);
    QAction* restore = menu->addAction(tr("&Restore"));
    menu->setDefaultAction(restore);
    connect(restore, &QAction::triggered, this, &TMainForm::Restore1Click);
    QAction* snap = menu->addAction(tr("&Snap and Annotate"));
    connect(snap, &QAction::triggered, this, [this] { SnapClick(); });
    QAction* about = menu->addAction(tr("&About..."));
    connect(about, &QAction::triggered, this, &TMainForm::About1Click);
    QAction* exit = menu->addAction(tr("E&xit"));
    connect(exit, &QAction::triggered, this, &TMainForm::ExitClick);
    // The hide/unhide hotkey brings the program back: the menu shows it, as
    // it is when the menu opens (Program Preferences may change it).
    connect(menu, &QMenu::aboutToShow, this, [this, restore, snap] {
        const std::string key = settings_.HideHotKey ? HotKeyToText(settings_.HideHotKey) : std::string();
        restore->setShortcut(QKeySequence::fromString(QString::fromStdString(key)));
        const std::string snapKey = settings_.SnapHotKey ? HotKeyToText(settings_.SnapHotKey) : std::string();
        snap->setShortcut(QKeySequence::fromString(QString::fromStdString(snapKey)));
    });
    tray_->setContextMenu(menu);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // While recording, a click stops the recording.
        if (Recording() && (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)) {
            StopRecording();
            return;
        }
        // A StatusNotifierItem is only ever activated by one click.
        if (r == QSystemTrayIcon::DoubleClick || (statusNotifierTray_ && r == QSystemTrayIcon::Trigger))
            Restore1Click();
    });
}

void TMainForm::SetTrayIconVisible(bool visible)
{
    trayWanted_ = visible;
    // Made when first wanted: a tray asks the session bus and waits for its answer.
    if (visible && !tray_)
        CreateTray();
    if (tray_)
        tray_->setVisible(visible && QSystemTrayIcon::isSystemTrayAvailable());
}

void TMainForm::changeEvent(QEvent* e)
{
    // Minimized with the tray icon shown, the program lives only in the tray.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && tray_ && tray_->isVisible())
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
    QMainWindow::changeEvent(e);
}

void TMainForm::ShowUnminimized()
{
    // Only the minimized state goes: a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void TMainForm::Restore1Click()
{
    ShowUnminimized();
    raise();
    activateWindow();
}

} // namespace orv
