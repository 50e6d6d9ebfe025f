// SPDX-License-Identifier: MIT
#pragma once

#include "services/Notifications.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace orv {

// org.freedesktop.Notifications on a D-Bus connection (the session bus by
// default). The service's capabilities are asked once, at construction;
// notifications go out without waiting for the answer to arrive. Without a
// bus or a service every call does nothing.
class DBusNotifications final : public QObject, public INotifications {
    Q_OBJECT
public:
    explicit DBusNotifications(QDBusConnection bus = QDBusConnection::sessionBus());

    bool OffersActions() override { return Capabilities().contains("actions"); }
    bool OffersImages() override;
    void Notify(const Notification& notification, std::function<void(const std::string& key)> onAction) override;
    void CloseShown() override;

private slots:
    void ActionInvoked(uint id, const QString& key);
    void NotificationClosed(uint id, uint reason);

private:
    const QStringList& Capabilities();

    QDBusConnection bus_;
    std::unique_ptr<QDBusPendingCallWatcher> asked_;
    std::optional<QStringList> capabilities_;
    std::map<uint, std::function<void(const std::string&)>> pending_;
    uint shown_ = 0; // the last notification's id; 0 when none is known
};

// Files and folders through the desktop: xdg-open, and the file manager's
// org.freedesktop.FileManager1.ShowItems. Argument vectors only, never a shell.
class QtDesktopLauncher final : public IDesktopLauncher {
public:
    explicit QtDesktopLauncher(QDBusConnection bus = QDBusConnection::sessionBus()) : bus_(bus) {}
    void OpenFile(const std::string& path) override;
    void ShowInFolder(const std::string& path) override;
    // Asks xdg-mime for the type's default program.
    bool OpensType(const std::string& mimeType) override;

    // Told, with a caption and a text for the user, when nothing opened the
    // file or folder.
    std::function<void(const std::string& caption, const std::string& text)> onFailure;

private:
    void OpenFolder(const std::string& folder);

    QDBusConnection bus_;
};

// True when a StatusNotifierItem host is on the bus: Qt's tray icon then is
// such an item rather than an XEmbed window.
bool StatusNotifierHostPresent(QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace orv
