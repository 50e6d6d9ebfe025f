// SPDX-License-Identifier: MIT
#include "qt/DBusNotifications.h"

#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QThread>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <mutex>

#include <gtest/gtest.h>

namespace orv {
namespace {

// The desktop's notification server: records what it was sent. It lives on
// a thread of its own, so the program's blocking calls are answered.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One recorded Notify call; the image fields stay zero and the pixels stay empty when no
    // image-data hint was sent.
    struct Received {
        QString app, icon, summary, body;
        QStringList actions;
        int imageWidth = 0, imageHeight = 0, imageStride = 0, channels = 0;
        QByteArray pixels;
    };
    // GetCapabilities answers with these caps, and the program's OffersActions and OffersImages
    // follow from them.
    explicit FakeNotificationServer(QStringList caps) : caps_(std::move(caps)) {}
    // Returns a copy taken under the lock, because Notify runs on the server's thread while the
    // test thread polls.
    std::vector<Received> Calls()
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

public slots:
    QStringList GetCapabilities() { return caps_; }
    // The parameters follow the desktop notification call: application, the id to replace, icon,
    // summary, body, actions, hints and timeout; the unnamed ones are not checked.
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int)
    {
        Received r;
        r.app = app;
        r.icon = icon;
        r.summary = summary;
        r.body = body;
        r.actions = actions;
        if (hints.contains("image-data")) {
            // image-data is a structure of width, height, row stride, has-alpha, bits per sample,
            // channels and bytes; it must be read in that order, and alpha and bits are read only
            // to get past them.
            const QDBusArgument image = hints["image-data"].value<QDBusArgument>();
            bool alpha = true;
            int bits = 0;
            image.beginStructure();
            image >> r.imageWidth >> r.imageHeight >> r.imageStride >> alpha >> bits >> r.channels >> r.pixels;
            image.endStructure();
        }
        std::lock_guard lock(mutex_);
        calls_.push_back(r);
        // The id returned is the call count, so the first notification gets id 1, which the
        // signals in the first test rely on.
        return uint(calls_.size());
    }

private:
    QStringList caps_;
    std::mutex mutex_;
    std::vector<Received> calls_;
};

// The file manager's ShowItems: records the URIs it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList Shown()
    {
        std::lock_guard lock(mutex_);
        return shown_;
    }

public slots:
    // Only the URIs are kept; the second argument is ignored.
    void ShowItems(const QStringList& uris, const QString&)
    {
        std::lock_guard lock(mutex_);
        shown_ += uris;
    }

private:
    std::mutex mutex_;
    QStringList shown_;
};

class DBusNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a private dbus-daemon there is no bus to test against, so the test is skipped
        // instead of failed.
        if (bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon could not start a private bus";
        // The fakes run on this thread, so they can answer the program's blocking calls while the
        // test thread is waiting.
        thread.start();
    }
    void TearDown() override
    {
        // The thread is stopped before the named connections are dropped.
        thread.quit();
        thread.wait();
        QDBusConnection::disconnectFromBus("desktop");
        QDBusConnection::disconnectFromBus("program");
    }
    void Serve(QStringList caps)
    {
        desktop = bus.Connect("desktop");
        server = std::make_unique<FakeNotificationServer>(std::move(caps));
        // Moved before it is registered, so its slots are called on the server thread and not on
        // the test's.
        server->moveToThread(&thread);
        ASSERT_TRUE(desktop.registerObject("/org/freedesktop/Notifications", server.get(),
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(desktop.registerService("org.freedesktop.Notifications"));
    }
    // Sends a signal as the notification server would: the notification id and then the action key
    // (ActionInvoked) or the close reason (NotificationClosed).
    void Emit(const char* name, uint id, const QVariant& second)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", name);
        signal << id << second;
        desktop.send(signal);
    }
    static Notification Sample()
    {
        Notification n;
        n.summary = "Capture delivered";
        // The &, < and > in the body show whether it is escaped for a server that reads markup.
        n.body = "Saved to /tmp/a&b <1>.png";
        n.imageWidth = 3;
        n.imageHeight = 2;
        // A 3 x 2 RGB image: 3 * 2 * 3 = 18 bytes and a row stride of 3 * 3 = 9.
        n.imageRgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
        // Each key-label pair goes out as two strings, so the server sees the flat list "open",
        // "Open", "show", "Show in folder".
        n.actions = {{"open", "Open"}, {"show", "Show in folder"}};
        return n;
    }

    test::PrivateBus bus;
    QThread thread;
    QDBusConnection desktop{QString()};
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<FakeFileManager> manager;
};

TEST_F(DBusNotificationsTest, SendsTextPictureAndActionsAndHearsTheChoice)
{
    // With these capabilities the program both offers actions and sends images; with "body" alone,
    // in the next test, it does neither.
    Serve({"actions", "body", "body-markup", "icon-static"});
    DBusNotifications notifications(bus.Connect("program"));
    EXPECT_TRUE(notifications.OffersActions());
    EXPECT_TRUE(notifications.OffersImages());
    std::vector<std::string> picked;
    notifications.Notify(Sample(), [&](const std::string& key) { picked.push_back(key); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->Calls().size() == 1; }, 5000));
    const FakeNotificationServer::Received r = server->Calls()[0];
    EXPECT_EQ(r.app, "Orvandel");
    EXPECT_EQ(r.icon, "orvandel");
    EXPECT_EQ(r.summary, "Capture delivered");
    // The body is escaped only because body-markup was advertised: & becomes &amp;, < becomes &lt;
    // and > becomes &gt;.
    EXPECT_EQ(r.body, "Saved to /tmp/a&amp;b &lt;1&gt;.png") << "the server reads markup";
    EXPECT_EQ(r.actions, (QStringList{"open", "Open", "show", "Show in folder"}));
    EXPECT_EQ(r.imageWidth, 3);
    EXPECT_EQ(r.imageHeight, 2);
    // The stride is 3 pixels * 3 bytes = 9, and 3 channels means no alpha channel.
    EXPECT_EQ(r.imageStride, 9);
    EXPECT_EQ(r.channels, 3);
    EXPECT_EQ(r.pixels, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12", 18));

    // The program learns id 1 from the reply to Notify; signals sent before that reply arrives
    // could not be matched to it.
    QTest::qWait(50); // the reply carrying the id arrives before the user can click
    // Id 7 belongs to no notification of this program, so only "show", sent for id 1, reaches the
    // callback.
    Emit("ActionInvoked", 7, QString("open"));
    Emit("ActionInvoked", 1, QString("show"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picked.empty(); }, 5000));
    EXPECT_EQ(picked, (std::vector<std::string>{"show"})) << "only this notification's choices count";
    // Once id 1 is closed (reason 2), a later action for id 1 must not reach the callback; the 100
    // ms wait gives a stray call the time to show up.
    Emit("NotificationClosed", 1, uint(2));
    Emit("ActionInvoked", 1, QString("open"));
    QTest::qWait(100);
    EXPECT_EQ(picked.size(), 1u) << "a closed notification is forgotten";
}

TEST_F(DBusNotificationsTest, PlainServerGetsPlainText)
{
    Serve({"body"});
    DBusNotifications notifications(bus.Connect("program"));
    EXPECT_FALSE(notifications.OffersActions());
    EXPECT_FALSE(notifications.OffersImages());
    Notification n = Sample();
    // Without pixels and with zero dimensions no image-data hint is sent, and the recorded width
    // stays 0.
    n.imageRgb.clear();
    n.imageWidth = n.imageHeight = 0;
    notifications.Notify(n, [](const std::string&) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->Calls().size() == 1; }, 5000));
    // The server did not advertise body-markup, so the body goes out as it was written.
    EXPECT_EQ(server->Calls()[0].body, "Saved to /tmp/a&b <1>.png");
    EXPECT_TRUE(server->Calls()[0].actions.isEmpty()) << "the server offers no actions";
    EXPECT_EQ(server->Calls()[0].imageWidth, 0);
}

TEST_F(DBusNotificationsTest, ShowInFolderNamesAFileThatIsNoUtf8ByItsBytes)
{
    desktop = bus.Connect("desktop");
    manager = std::make_unique<FakeFileManager>();
    manager->moveToThread(&thread);
    ASSERT_TRUE(desktop.registerObject("/org/freedesktop/FileManager1", manager.get(),
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(desktop.registerService("org.freedesktop.FileManager1"));
    QtDesktopLauncher launcher(bus.Connect("program"));
    // The \xff byte is not valid UTF-8; the URI is built from the raw bytes, so it becomes %FF and
    // the space becomes %20.
    launcher.ShowInFolder("/tmp/shots/bad\xffname x.png");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->Shown().isEmpty(); }, 5000));
    EXPECT_EQ(manager->Shown(), QStringList{"file:///tmp/shots/bad%FFname%20x.png"});
}

TEST_F(DBusNotificationsTest, NoServiceNoNotificationNoError)
{
    // No server is registered on this bus, so no capabilities come back, both offers are false,
    // and Notify must still not throw.
    DBusNotifications notifications(bus.Connect("program"));
    EXPECT_FALSE(notifications.OffersActions());
    EXPECT_FALSE(notifications.OffersImages());
    EXPECT_NO_THROW(notifications.Notify(Sample(), [](const std::string&) {}));
    QTest::qWait(50);

    // A connection by a name that was never connected cannot reach any bus; Notify even takes a
    // null callback without throwing.
    DBusNotifications noBus(QDBusConnection(QString("no such connection")));
    EXPECT_FALSE(noBus.OffersActions());
    EXPECT_NO_THROW(noBus.Notify(Sample(), nullptr));
}

TEST(QtDesktopLauncherTest, NoFileManagerAndNoFolderOpenerSaysSo)
{
    // Neither a file manager on the bus nor a program behind xdg-open.
    test::TempDir dir;
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nexit 3\n";
    }
    // owner_all makes the script executable; otherwise it could not run from PATH.
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = getenv("PATH");
    // Putting the folder first on PATH makes this script the xdg-open that gets found.
    setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
    QtDesktopLauncher launcher(QDBusConnection(QString("no such connection")));
    std::vector<std::string> told;
    launcher.onFailure = [&](const std::string& caption, const std::string& text) { told.push_back(caption + ": " + text); };
    launcher.ShowInFolder(dir / "shot.png");
    // The failure is waited for, since it may be reported after ShowInFolder has returned.
    const bool reported = QTest::qWaitFor([&] { return !told.empty(); }, 5000);
    // PATH is restored before the ASSERT, because a failing ASSERT returns at once and would leave
    // it changed.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(reported) << "the failure must not go unseen";
    // rfind at position 0 returning 0 means the text starts with the caption and this message.
    EXPECT_EQ(told[0].rfind("Show in Folder: No file manager was found", 0), 0u) << told[0];
    EXPECT_NE(told[0].find(dir.path().string()), std::string::npos) << "names the folder";
}

// Whether a PDF viewer is there is xdg-mime's answer: a program named, none, or no xdg-mime at all.
TEST(QtDesktopLauncherTest, AsksXdgMimeForTheDefaultProgram)
{
    test::TempDir dir;
    const std::string oldPath = getenv("PATH");
    // PATH holds only the temporary folder, so the only xdg-mime is the one each row writes, and
    // the last row leaves none at all.
    setenv("PATH", dir.path().c_str(), 1);
    QtDesktopLauncher launcher(QDBusConnection(QString("no such connection")));
    // First row: a program is named only for the exact query arguments. Second: an empty answer.
    // Third: a program is named but the exit status is 4, which also means no. Fourth: no
    // xdg-mime.
    struct Row {
        const char* script; // empty: no xdg-mime
        bool opens;
    } rows[] = {
        {"[ \"$*\" = \"query default application/pdf\" ] && echo org.gnome.Evince.desktop\n", true},
        {"echo\n", false},
        {"echo viewer.desktop; exit 4\n", false},
        {"", false},
    };
    for (const Row& r : rows) {
        // Clears the previous row's script; std::filesystem::remove returns false without throwing
        // when there is no file.
        std::filesystem::remove(dir / "xdg-mime");
        if (*r.script) {
            std::ofstream(dir / "xdg-mime") << "#!/bin/sh\n" << r.script;
            std::filesystem::permissions(dir / "xdg-mime", std::filesystem::perms::owner_all);
        }
        EXPECT_EQ(launcher.OpensType("application/pdf"), r.opens) << r.script;
    }
    // Only EXPECTs come before this line, so the loop always runs to its end and PATH is always
    // put back.
    setenv("PATH", oldPath.c_str(), 1);
}

} // namespace
} // namespace orv

#include "DBusNotificationsTest.moc"
