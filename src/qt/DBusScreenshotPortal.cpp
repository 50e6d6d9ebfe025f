// SPDX-License-Identifier: MIT
#include "qt/DBusScreenshotPortal.h"

#include "base/Error.h"
#include "formats/Picture.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

namespace orv {

namespace {

const QString kService = "org.freedesktop.portal.Desktop";
const QString kPath = "/org/freedesktop/portal/desktop";
const QString kScreenshot = "org.freedesktop.portal.Screenshot";
const QString kRequest = "org.freedesktop.portal.Request";

const char* kNoPortalText = "Screenshots in a Wayland session are taken by the desktop portal "
                            "(org.freedesktop.portal.Screenshot), and this session offers none. "
                            "Install xdg-desktop-portal with the back end of your desktop.";

// Waits for one request object's Response signal.
class ResponseWaiter : public QObject {
    Q_OBJECT
public:
    ResponseWaiter(QDBusConnection& bus) : bus_(bus) {}
    ~ResponseWaiter() override { Watch({}); }

    void Watch(const QString& path)
    {
        if (!path_.isEmpty())
            bus_.disconnect(kService, path_, kRequest, "Response", this, SLOT(Response(uint, QVariantMap)));
        path_ = path;
        if (!path_.isEmpty())
            bus_.connect(kService, path_, kRequest, "Response", this, SLOT(Response(uint, QVariantMap)));
    }
    const QString& Path() const { return path_; }

    bool Wait(int timeoutMs)
    {
        if (!code) {
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop_, &QEventLoop::quit);
            timer.start(timeoutMs);
            loop_.exec();
        }
        return code.has_value();
    }

    std::optional<uint> code;
    QVariantMap results;

public slots:
    void Response(uint response, const QVariantMap& answer)
    {
        code = response;
        results = answer;
        loop_.quit();
    }

private:
    QDBusConnection& bus_;
    QString path_;
    QEventLoop loop_;
};

bool MeansNoPortal(const QString& errorName)
{
    static const QStringList kMissing = {"org.freedesktop.DBus.Error.ServiceUnknown",
                                         "org.freedesktop.DBus.Error.NameHasNoOwner",
                                         "org.freedesktop.DBus.Error.UnknownMethod",
                                         "org.freedesktop.DBus.Error.UnknownInterface",
                                         "org.freedesktop.DBus.Error.UnknownObject",
                                         "org.freedesktop.DBus.Error.Disconnected"};
    return kMissing.contains(errorName);
}

// The portal's back ends leave their screenshots in a temporary folder (wlroots)
// or in the user's pictures (GNOME, KDE); only the first are ours to remove.
bool InTemporaryFolder(const QString& path)
{
    QString folder = QFileInfo(path).canonicalPath();
    for (const QString& temp : {QDir::tempPath(), QString("/tmp"), QString("/var/tmp")}) {
        QString canonical = QFileInfo(temp).canonicalFilePath();
        if (!canonical.isEmpty() && (folder == canonical || folder.startsWith(canonical + "/")))
            return true;
    }
    return false;
}

PortalShot Failed(PortalShot::Status status, const std::string& message) { return {status, {}, message}; }

} // namespace

DBusScreenshotPortal::DBusScreenshotPortal(QDBusConnection bus, int answerTimeoutMs)
    : bus_(std::move(bus)), answerTimeoutMs_(answerTimeoutMs)
{
}

PortalShot DBusScreenshotPortal::Take(bool interactive)
{
    using Status = PortalShot::Status;
    if (!bus_.isConnected())
        return Failed(Status::Unavailable, std::string(kNoPortalText) + " (There is no D-Bus session bus.)");

    // Listen on the request object before asking, so that a quick answer is not missed.
    QString token = QString("orvandel%1_%2").arg(getpid()).arg(++requests_);
    QString sender = bus_.baseService().mid(1).replace('.', '_');
    ResponseWaiter waiter(bus_);
    waiter.Watch(kPath + "/request/" + sender + "/" + token);

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenshot, "Screenshot");
    call << QString() << QVariantMap{{"handle_token", token}, {"interactive", interactive}, {"modal", true}};
    QDBusMessage reply = bus_.call(call, QDBus::BlockWithGui, answerTimeoutMs_);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (MeansNoPortal(reply.errorName()))
            return Failed(Status::Unavailable, kNoPortalText);
        return Failed(Status::Refused, "The desktop refused the screenshot: " + reply.errorMessage().toStdString());
    }
    // Older portals name the request object themselves.
    QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != waiter.Path())
        waiter.Watch(handle);

    if (!waiter.Wait(answerTimeoutMs_))
        return Failed(Status::Refused, "The desktop did not answer the screenshot request.");
    if (*waiter.code == 1)
        return Failed(Status::Cancelled, "The screenshot was cancelled.");
    if (*waiter.code != 0)
        return Failed(Status::Refused, "The desktop refused the screenshot.");

    QUrl uri(waiter.results.value("uri").toString());
    if (!uri.isLocalFile())
        return Failed(Status::Refused,
                      "The desktop returned the screenshot as \"" + uri.toString().toStdString() + "\", not as a file.");
    QString path = uri.toLocalFile();
    PortalShot shot{Status::Ok, {}, ""};
    try {
        shot.image = LoadPicture(path.toStdString());
        if (shot.image.Format() != PixelFormat::pf24bit)
            shot.image.SetPixelFormat(PixelFormat::pf24bit);
    } catch (const Error& e) {
        shot = Failed(Status::Refused, "The desktop's screenshot could not be read: " + std::string(e.what()));
    }
    if (InTemporaryFolder(path))
        QFile::remove(path);
    return shot;
}

bool DBusScreenshotPortal::OffersInteractive()
{
    if (!interactive_) {
        // The interactive option came with version 2 of the interface.
        QDBusMessage get =
            QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
        get << kScreenshot << QString("version");
        QDBusMessage reply = bus_.call(get, QDBus::BlockWithGui, 5000);
        uint version = reply.type() == QDBusMessage::ReplyMessage
                           ? reply.arguments().value(0).value<QDBusVariant>().variant().toUInt()
                           : 0;
        interactive_ = version >= 2;
    }
    return *interactive_;
}

} // namespace orv

#include "DBusScreenshotPortal.moc"
