// SPDX-License-Identifier: MIT
#include "qt/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <unistd.h>

namespace orv {

namespace {

// Each call gets its own request object, which emits Response on this interface.
const QString kRequest = "org.freedesktop.portal.Request";

// Waits for one request object's Response signal.
class ResponseWaiter : public QObject {
    Q_OBJECT
public:
    // The bus is kept by reference, so the waiter must not outlive it. CallPortalRequest keeps it
    // as a local.
    explicit ResponseWaiter(QDBusConnection& bus) : bus_(bus) {}
    // Watching an empty path drops any signal connection before destruction.
    ~ResponseWaiter() override { Watch({}); }

    void Watch(const QString& path)
    {
        // At most one path is watched at a time. Switching paths disconnects the old one first, so
        // an abandoned request cannot set code.
        if (!path_.isEmpty())
            bus_.disconnect(kPortalService, path_, kRequest, "Response", this, SLOT(Response(uint, QVariantMap)));
        path_ = path;
        if (!path_.isEmpty())
            bus_.connect(kPortalService, path_, kRequest, "Response", this, SLOT(Response(uint, QVariantMap)));
    }
    const QString& Path() const { return path_; }

    void Wait(int timeoutMs)
    {
        // The Response may already have arrived while the blocking call processed events. In that
        // case there is nothing to wait for.
        if (code)
            return;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop_, &QEventLoop::quit);
        timer.start(timeoutMs);
        // The nested loop ends when Response quits it or the timer fires. After a timeout, code
        // stays empty.
        loop_.exec();
    }

    std::optional<uint> code;
    QVariantMap results;

public slots:
    // The slot's (uint, QVariantMap) signature must match the signal's (u, a{sv}) for the bus
    // connection to take it.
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

// This counter makes each request token distinct within the process.
int requests = 0;

} // namespace

PortalAnswer CallPortalRequest(QDBusConnection& bus, const QString& interface, const QString& method,
                               QList<QVariant> arguments, QVariantMap options, int timeoutMs)
{
    // Listen on the request object before asking, so that a quick answer is not missed.
    QString token = QString("orvandel%1_%2").arg(getpid()).arg(++requests);
    // The unique name ":1.42" becomes "1_42". That gives a request path like
    // ".../request/1_42/orvandel4242_5".
    QString sender = bus.baseService().mid(1).replace('.', '_');
    ResponseWaiter waiter(bus);
    waiter.Watch(kPortalPath + "/request/" + sender + "/" + token);

    // options is a copy, so handle_token is added only for this call. The map is then appended as
    // the last argument.
    options["handle_token"] = token;
    arguments << options;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, interface, method);
    call.setArguments(arguments);
    QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, timeoutMs);
    PortalAnswer answer;
    // After an error reply no request object exists, so code stays empty and errorName tells why.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        answer.errorName = reply.errorName();
        answer.errorMessage = reply.errorMessage();
        return answer;
    }
    // Older portals name the request object themselves.
    QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != waiter.Path())
        waiter.Watch(handle);
    // The same timeout applies again here, so the whole call can take up to twice timeoutMs.
    waiter.Wait(timeoutMs);
    answer.code = waiter.code;
    answer.results = waiter.results;
    return answer;
}

bool MeansNoPortal(const QString& errorName)
{
    static const QStringList kMissing = {"org.freedesktop.DBus.Error.ServiceUnknown",
                                         "org.freedesktop.DBus.Error.NameHasNoOwner",
                                         "org.freedesktop.DBus.Error.UnknownMethod",
                                         "org.freedesktop.DBus.Error.UnknownInterface",
                                         "org.freedesktop.DBus.Error.UnknownObject",
                                         "org.freedesktop.DBus.Error.Disconnected"};
    // The names must match exactly. Any other error, such as a denied access, does not count as a
    // missing portal.
    return kMissing.contains(errorName);
}

} // namespace orv

#include "PortalRequest.moc"
