// SPDX-License-Identifier: MIT
#include "qt/DBusScreenshotPortal.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "formats/Picture.h"
#include "qt/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace orv {

namespace {

const QString kScreenshot = "org.freedesktop.portal.Screenshot";

const char* kNoPortalText = N_("Screenshots in a Wayland session are taken by the desktop portal "
                               "(org.freedesktop.portal.Screenshot), and this session offers none. "
                               "Install xdg-desktop-portal with the back end of your desktop.");

// The portal's back ends leave their screenshots in a temporary folder (wlroots)
// or in the user's pictures (GNOME, KDE); only the first are ours to remove.
bool InTemporaryFolder(const QString& path)
{
    // Both sides are canonical paths, so symlinked temporary folders still match; the "/" suffix
    // keeps a sibling such as "/tmpx" from counting as inside "/tmp".
    QString folder = QFileInfo(path).canonicalPath();
    for (const QString& temp : {QDir::tempPath(), QString("/tmp"), QString("/var/tmp")}) {
        QString canonical = QFileInfo(temp).canonicalFilePath();
        if (!canonical.isEmpty() && (folder == canonical || folder.startsWith(canonical + "/")))
            return true;
    }
    return false;
}

// A failed shot carries its status and message with an empty image.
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
        return Failed(
            Status::Unavailable, Compose(_("%1 (There is no D-Bus session bus.)"), { std::string(_(kNoPortalText)) }));

    // Waits for the portal's Response for up to answerTimeoutMs_, 120000 ms or two minutes by
    // default, long enough for the user to pick an area interactively.
    PortalAnswer answer = CallPortalRequest(bus_, kScreenshot, "Screenshot", {QString()},
                                            {{"interactive", interactive}, {"modal", true}}, answerTimeoutMs_);
    // An error from the call itself, before any response, means either no portal at all or a
    // refusal with the service's own message.
    if (!answer.errorName.isEmpty()) {
        if (MeansNoPortal(answer.errorName))
            return Failed(Status::Unavailable, _(kNoPortalText));
        return Failed(Status::Refused,
            Compose(_("The desktop refused the screenshot: %1"), { answer.errorMessage.toStdString() }));
    }
    // No response code means the wait ended without an answer.
    if (!answer.code)
        return Failed(Status::Refused, _("The desktop did not answer the screenshot request."));
    // By the portal convention 0 is success and 1 a cancellation by the user; any other code
    // counts as refused.
    if (*answer.code == 1)
        return Failed(Status::Cancelled, _("The screenshot was cancelled."));
    if (*answer.code != 0)
        return Failed(Status::Refused, _("The desktop refused the screenshot."));

    QUrl uri(answer.results.value("uri").toString());
    // Only a local file can be read; any other URI is reported back with its text.
    if (!uri.isLocalFile())
        return Failed(Status::Refused,
            Compose(
                _("The desktop returned the screenshot as \"%1\", not as a file."), { uri.toString().toStdString() }));
    QString path = uri.toLocalFile();
    PortalShot shot{Status::Ok, {}, ""};
    try {
        shot.image = LoadPicture(path.toStdString());
        // Whatever the file's depth, the shot is handed on as 24-bit pixels.
        if (shot.image.Format() != PixelFormat::pf24bit)
            shot.image.SetPixelFormat(PixelFormat::pf24bit);
    } catch (const Error& e) {
        shot = Failed(
            Status::Refused, Compose(_("The desktop's screenshot could not be read: %1"), { std::string(e.what()) }));
    }
    // Runs whether reading succeeded or not, so a temporary file is removed even when it could not
    // be read; files in the user's pictures stay.
    if (InTemporaryFolder(path))
        QFile::remove(path);
    return shot;
}

bool DBusScreenshotPortal::OffersInteractive()
{
    // The version is asked once and cached; an error reply counts as version 0, so no interactive
    // option.
    if (!interactive_) {
        // The interactive option came with version 2 of the interface.
        QDBusMessage get =
            QDBusMessage::createMethodCall(kPortalService, kPortalPath, "org.freedesktop.DBus.Properties", "Get");
        get << kScreenshot << QString("version");
        // BlockWithGui keeps the event loop running for up to five seconds while the property is
        // fetched.
        QDBusMessage reply = bus_.call(get, QDBus::BlockWithGui, 5000);
        uint version = reply.type() == QDBusMessage::ReplyMessage
                           ? reply.arguments().value(0).value<QDBusVariant>().variant().toUInt()
                           : 0;
        interactive_ = version >= 2;
    }
    return *interactive_;
}

} // namespace orv
