// SPDX-License-Identifier: MIT
#include "qt/DBusNotifications.h"
#include "base/Messages.h"

#include "qt/DesktopOpen.h"

#include "base/Launch.h"
#include "base/Product.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QProcess>
#include <QVariantMap>

#include <filesystem>

namespace orv {

namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
// A service that does not answer the capability question in this time is taken to offer nothing.
constexpr int kCapabilityTimeoutMs = 2000;

// Servers that announce body-markup parse the body, so a literal "<" or "&" in the text is escaped
// to show as written.
QString Escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

} // namespace

DBusNotifications::DBusNotifications(QDBusConnection bus) : bus_(bus)
{
    // With no connection the list is set empty here, so Capabilities never touches asked_, which
    // stays null, and every capability query answers false.
    if (!bus_.isConnected()) {
        capabilities_ = QStringList{};
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, "GetCapabilities");
    asked_ = std::make_unique<QDBusPendingCallWatcher>(bus_.asyncCall(ask, kCapabilityTimeoutMs));
    // The service sends these signals for all of its notifications, not only ours; the slots look
    // the ids up in pending_.
    bus_.connect(kService, kPath, kInterface, "ActionInvoked", this, SLOT(ActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(NotificationClosed(uint, uint)));
}

const QStringList& DBusNotifications::Capabilities()
{
    if (!capabilities_) {
        // Only the first call can block; an error or timeout leaves an empty list, and the watcher
        // is freed once the answer is kept.
        asked_->waitForFinished();
        QDBusPendingReply<QStringList> reply = *asked_;
        capabilities_ = reply.isError() ? QStringList{} : reply.value();
        asked_.reset();
    }
    return *capabilities_;
}

bool DBusNotifications::OffersImages()
{
    const QStringList& c = Capabilities();
    return c.contains("icon-static") || c.contains("icon-multi") || c.contains("body-images");
}

void DBusNotifications::Notify(const Notification& n, std::function<void(const std::string&)> onAction)
{
    if (!bus_.isConnected())
        return;
    const QStringList& caps = Capabilities();
    QStringList actions;
    // The array alternates key and label, so two actions make four strings; it stays empty on a
    // server without buttons.
    if (caps.contains("actions"))
        for (const NotificationAction& a : n.actions)
            actions << QString::fromStdString(a.key) << QString::fromStdString(a.label);
    QVariantMap hints;
    hints["desktop-entry"] = QString("orvandel");
    // Sent only when the buffer holds exactly three bytes a pixel: 4 x 2 pixels need 24 bytes and
    // get a row stride of 12; any other length sends no image.
    if (n.imageWidth > 0 && n.imageHeight > 0
        && n.imageRgb.size() == size_t(n.imageWidth) * size_t(n.imageHeight) * 3) {
        // (iiibiiay): width, height, row stride, alpha, bits per sample, channels, pixels.
        QDBusArgument image;
        image.beginStructure();
        image << n.imageWidth << n.imageHeight << n.imageWidth * 3 << false << 8 << 3
              << QByteArray(reinterpret_cast<const char*>(n.imageRgb.data()), qsizetype(n.imageRgb.size()));
        image.endStructure();
        hints["image-data"] = QVariant::fromValue(image);
    }
    const QString body = caps.contains("body-markup") ? Escaped(n.body) : QString::fromStdString(n.body);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    // In order: application name, replaces-id 0 for a new notification, icon name, summary, body,
    // actions, hints, and expiry -1, which leaves the timeout to the server.
    call << QString(product::kTitle) << uint(0) << QString("orvandel") << QString::fromStdString(n.summary) << body
         << actions << hints << int(-1);
    QDBusPendingCall sent = bus_.asyncCall(call);
    const bool withActions = !actions.isEmpty() && onAction;
    // Parented to this object and deleted after its reply, so a call still unanswered is freed
    // with the object.
    auto* watcher = new QDBusPendingCallWatcher(sent, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, withActions, onAction = std::move(onAction)](QDBusPendingCallWatcher* w) {
                QDBusPendingReply<uint> reply = *w;
                if (!reply.isError())
                    shown_ = reply.value();
                if (!reply.isError() && withActions)
                    pending_[reply.value()] = onAction;
                w->deleteLater();
            });
}

void DBusNotifications::CloseShown()
{
    // Nothing to do until a reply has recorded an id; resetting shown_ makes a repeat call a
    // no-op, and the handler stays in pending_ until NotificationClosed arrives.
    if (!bus_.isConnected() || shown_ == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "CloseNotification");
    call << shown_;
    bus_.asyncCall(call);
    shown_ = 0;
}

void DBusNotifications::ActionInvoked(uint id, const QString& key)
{
    // Unknown ids, such as other programs' notifications, are ignored; the entry is not removed,
    // so a second action on the same notification reaches the handler again.
    auto it = pending_.find(id);
    if (it == pending_.end())
        return;
    // The handler may start processes that outlive the notification.
    auto handler = it->second;
    handler(key.toStdString());
}

// The reason is not looked at: once closed, no action can come for that id, so its handler goes.
void DBusNotifications::NotificationClosed(uint id, uint) { pending_.erase(id); }

void QtDesktopLauncher::OpenFile(const std::string& path)
{
    // The path is captured by value because the callback runs later, from the event loop.
    OpenWithDesktop(path, qApp, [this, path] {
        if (onFailure)
            onFailure(_("Open"),
                Compose(
                    _("No program to open \"%1\" was found.\r\rInstall one, or open the file with a program you have."),
                    { path }));
    });
}

bool QtDesktopLauncher::OpensType(const std::string& mimeType)
{
    // Asked once per Help Contents: a short wait is fine, a hung helper is not.
    QProcess query;
    query.start("xdg-mime", {"query", "default", QString::fromStdString(mimeType)});
    // After three seconds the helper is killed and given a second to exit before the QProcess is
    // destroyed; a slow helper counts as no.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // Only a normal exit with status 0 and a non-blank answer counts; a blank answer means no
    // program is known.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

void QtDesktopLauncher::OpenFolder(const std::string& folder)
{
    OpenWithDesktop(folder, qApp, [this, folder] {
        if (onFailure)
            onFailure(_("Show in Folder"),
                Compose(_("No file manager was found to show the folder\r%1\r\rInstall a file manager, or open the "
                          "folder with one you have."),
                    { folder }));
    });
}

void QtDesktopLauncher::ShowInFolder(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(path, ec);
    const std::string folder = file.parent_path().string();
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    // The URI is ASCII whatever the name's bytes are.
    call << QStringList{QString::fromLatin1(FileUri(file.string()))} << QString();
    if (!bus_.isConnected()) {
        OpenFolder(folder);
        return;
    }
    // Without a file manager on the bus, the folder opens in whatever opens folders.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [this, folder](QDBusPendingCallWatcher* w) {
        // Any error reply, including no owner of the name, falls back to opening the folder; the
        // watcher has no parent and is freed here.
        if (w->isError())
            OpenFolder(folder);
        w->deleteLater();
    });
}

bool StatusNotifierHostPresent(QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << QString("org.kde.StatusNotifierWatcher") << QString("IsStatusNotifierHostRegistered");
    // Waits at most a second; an error, a reply without arguments or a false property all mean no
    // host.
    QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
}

} // namespace orv
