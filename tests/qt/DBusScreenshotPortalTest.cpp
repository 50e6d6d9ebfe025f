// SPDX-License-Identifier: MIT
#include "qt/DBusScreenshotPortal.h"

#include "qt/X11Services.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace orv {
namespace {

// The desktop's side: answers Screenshot as the script says.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version READ Version)
public:
    // Picture answers code 0 with the file's URI, Cancel answers 1, EndOtherwise answers 2,
    // ErrorReply sends a D-Bus error in place of a request path, and NotAFile answers 0 with an
    // https URI.
    enum class Answer { Picture, Cancel, EndOtherwise, ErrorReply, NotAFile };
    FakePortal(QDBusConnection bus) : bus_(bus) {}
    // Exported through Q_PROPERTY, so the program can read the version over the bus; tests change
    // the version field to steer it.
    uint Version() const { return version; }

    Answer answer = Answer::Picture;
    QString file; // the PNG a Picture answer names
    uint version = 1;
    // Kept so that tests can check the interactive flag and the handle_token of the last call.
    QVariantMap lastOptions;

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options, const QDBusMessage& message)
    {
        lastOptions = options;
        if (answer == Answer::ErrorReply) {
            // With a delayed reply the slot's return value is not sent, and the error reply is the
            // only answer.
            message.setDelayedReply(true);
            bus_.send(message.createErrorReply("org.freedesktop.portal.Error.NotAllowed", "Screenshots are off"));
            return {};
        }
        // The request path is derived from the caller's unique name: for example ":1.42" loses its
        // colon and its dots become underscores, giving "1_42", followed by the handle_token the
        // caller chose.
        QString sender = message.service().mid(1).replace('.', '_');
        QString path = "/org/freedesktop/portal/desktop/request/" + sender + "/" + options["handle_token"].toString();
        // 0 is success, 1 is cancelled by the user, and 2 is ended in another way.
        uint code = answer == Answer::Cancel ? 1 : answer == Answer::EndOtherwise ? 2 : 0;
        QVariantMap results;
        if (code == 0)
            results["uri"] = answer == Answer::NotAFile ? QString("https://example.org/x.png")
                                                        : QUrl::fromLocalFile(file).toString();
        // The answer follows the reply, as on a real desktop.
        QTimer::singleShot(10, this, [this, path, code, results] {
            QDBusMessage signal = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            signal << code << results;
            bus_.send(signal);
        });
        // The path returned here is where the Response signal, sent 10 ms later, will come from.
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection bus_;
};

class DBusScreenshotPortalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon could not start a private bus";
    }
    // Puts the fake on the bus under the portal's name.
    void Serve(bool withScreenshot = true)
    {
        desktop = bus.Connect("desktop");
        fake = std::make_unique<FakePortal>(desktop);
        // Without the interface, the portal's object is there but answers nothing of it.
        QObject* object = withScreenshot ? static_cast<QObject*>(fake.get()) : &bare;
        ASSERT_TRUE(desktop.registerObject("/org/freedesktop/portal/desktop", object,
                                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(desktop.registerService("org.freedesktop.portal.Desktop"));
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus("desktop");
        QDBusConnection::disconnectFromBus("program");
    }

    test::PrivateBus bus;
    QDBusConnection desktop{QString()};
    std::unique_ptr<FakePortal> fake;
    QObject bare;
};

TEST_F(DBusScreenshotPortalTest, ThePictureIsReadAndItsTemporaryFileRemoved)
{
    Serve();
    QTemporaryDir dir;
    fake->file = dir.filePath("screenshot.png");
    // A 47 x 33 gradient written as PNG, which is lossless, so the picture read back can be
    // compared exactly.
    TBitmap screen = test::Gradient(47, 33);
    ASSERT_TRUE(ToQImage(screen).save(fake->file));

    DBusScreenshotPortal portal(bus.Connect("program"), 5000);
    PortalShot shot = portal.Take(false);
    ASSERT_EQ(shot.status, PortalShot::Status::Ok) << shot.message;
    EXPECT_TRUE(shot.image.SameImage(screen));
    // The program deletes the temporary file the portal handed over once it has read it.
    EXPECT_FALSE(QFile::exists(fake->file));
    EXPECT_EQ(fake->lastOptions["interactive"].toBool(), false);
    // A non-empty token lets the request path be known before the reply arrives.
    EXPECT_FALSE(fake->lastOptions["handle_token"].toString().isEmpty());
}

TEST_F(DBusScreenshotPortalTest, RefusalsAndCancelsDeliverNothingWithAReason)
{
    using Answer = FakePortal::Answer;
    using Status = PortalShot::Status;
    struct Case {
        const char* name;
        Answer answer;
        Status status;
        const char* message;
    } cases[] = {
        {"the user cancelled", Answer::Cancel, Status::Cancelled, "The screenshot was cancelled."},
        {"the desktop ended it", Answer::EndOtherwise, Status::Refused, "The desktop refused the screenshot."},
        {"the call was refused", Answer::ErrorReply, Status::Refused,
         "The desktop refused the screenshot: Screenshots are off"},
        {"an answer that is no file", Answer::NotAFile, Status::Refused,
         "The desktop returned the screenshot as \"https://example.org/x.png\", not as a file."},
    };
    Serve();
    DBusScreenshotPortal portal(bus.Connect("program"), 5000);
    // One portal object serves every case; only the fake's answer changes between rounds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake->answer = c.answer;
        PortalShot shot = portal.Take(true);
        EXPECT_EQ(shot.status, c.status);
        EXPECT_TRUE(shot.image.Empty());
        EXPECT_EQ(shot.message, c.message);
        EXPECT_EQ(fake->lastOptions["interactive"].toBool(), true);
    }
}

TEST_F(DBusScreenshotPortalTest, NoPortalOrNoScreenshotInterfaceIsUnavailable)
{
    {
        // Nobody holds the portal's name on this bus, so the status is Unavailable and the message
        // names the missing interface.
        DBusScreenshotPortal nobody(bus.Connect("program"), 5000);
        PortalShot shot = nobody.Take(false);
        EXPECT_EQ(shot.status, PortalShot::Status::Unavailable);
        EXPECT_NE(shot.message.find("org.freedesktop.portal.Screenshot"), std::string::npos);
        EXPECT_FALSE(nobody.OffersInteractive());
    }
    // The service is there, but its object lacks the Screenshot interface; that is Unavailable
    // too.
    Serve(false);
    DBusScreenshotPortal withoutInterface(bus.Connect("program"), 5000);
    EXPECT_EQ(withoutInterface.Take(false).status, PortalShot::Status::Unavailable);

    // A connection with an empty name reaches no bus at all.
    DBusScreenshotPortal noBus(QDBusConnection(QString()), 5000);
    EXPECT_EQ(noBus.Take(false).status, PortalShot::Status::Unavailable);
}

TEST_F(DBusScreenshotPortalTest, InteractivePicksComeWithVersionTwo)
{
    Serve();
    for (uint version : {1u, 2u}) {
        // Each portal is built after the version is set; OffersInteractive is true only at version
        // 2 and above.
        fake->version = version;
        DBusScreenshotPortal portal(bus.Connect("program"), 5000);
        EXPECT_EQ(portal.OffersInteractive(), version >= 2) << version;
        QDBusConnection::disconnectFromBus("program");
    }
}

} // namespace
} // namespace orv

#include "DBusScreenshotPortalTest.moc"
