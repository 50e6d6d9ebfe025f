// SPDX-License-Identifier: MIT
// The main window's tray icon as a StatusNotifierItem: a watcher of our own
// on a private session bus reads what the icon offers, as a desktop's panel would.
#include "forms/app/MainForm.h"

#include "support/FakeAppServices.h"
#include "support/Fakes.h"
#include "support/PrivateBus.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>

#include <mutex>

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace test;

// org.kde.StatusNotifierWatcher with a host registered; records the items.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(int ProtocolVersion READ Version)
public:
    bool HostRegistered() const { return true; }
    int Version() const { return 0; }
    QString Item()
    {
        std::lock_guard lock(mutex_);
        return item_;
    }

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message)
    {
        std::lock_guard lock(mutex_);
        // Qt names its item by its bus name or by a well-known name of its own.
        item_ = service.startsWith('/') ? message.service() : service;
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    std::mutex mutex_;
    QString item_;
};

class TrayTest : public ::testing::Test, protected FakeAppServices {
protected:
    void SetUp() override
    {
        if (bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon could not start a private bus";
        // Qt's tray picks its kind from the session bus once, at its first use.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
        thread.start();
        panel = bus.Connect("panel");
        watcher.moveToThread(&thread);
        ASSERT_TRUE(panel.registerObject("/StatusNotifierWatcher", &watcher,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(panel.registerService("org.kde.StatusNotifierWatcher"));
    }
    void TearDown() override
    {
        thread.quit();
        thread.wait();
    }
    // A call from the panel's side, answered while this thread's event loop runs.
    QDBusMessage Ask(const QString& service, const QString& path, const QString& interface, const QString& method,
                     const QVariantList& args)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
        call.setArguments(args);
        QDBusPendingCallWatcher pending(panel.asyncCall(call, 5000));
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 6000))
            return {};
        return pending.reply();
    }
    QVariant Property(const QString& item, const char* name)
    {
        QDBusMessage reply = Ask(item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                                 {QString("org.kde.StatusNotifierItem"), QString(name)});
        return reply.arguments().isEmpty() ? QVariant()
                                           : reply.arguments()[0].value<QDBusVariant>().variant();
    }

    PrivateBus bus;
    QThread thread;
    FakeWatcher watcher;
    QDBusConnection panel{QString()};
};

TEST_F(TrayTest, StatusNotifierItemShowsIconToolTipAndMenu)
{
    TMainForm form(services);
    form.SetTrayIconVisible(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.Item().isEmpty(); }, 5000)) << "no item registered";
    const QString item = watcher.Item();

    // ToolTip is (sa(iiay)ss): icon name, icon pixmaps, title, text.
    const QDBusArgument tip = Property(item, "ToolTip").value<QDBusArgument>();
    QString iconName, title, text;
    tip.beginStructure();
    tip >> iconName;
    tip.beginArray();
    while (!tip.atEnd()) {
        int w = 0, h = 0;
        QByteArray bytes;
        tip.beginStructure();
        tip >> w >> h >> bytes;
        tip.endStructure();
    }
    tip.endArray();
    tip >> title >> text;
    tip.endStructure();
    EXPECT_EQ(title, "Orvandel");

    // IconPixmap is a(iiay): the program's icon, painted in at least one size.
    const QDBusArgument icons = Property(item, "IconPixmap").value<QDBusArgument>();
    int sizes = 0;
    icons.beginArray();
    while (!icons.atEnd()) {
        int w = 0, h = 0;
        QByteArray argb;
        icons.beginStructure();
        icons >> w >> h >> argb;
        icons.endStructure();
        EXPECT_EQ(argb.size(), qsizetype(w) * h * 4);
        sizes += w > 0;
    }
    icons.endArray();
    EXPECT_GT(sizes, 0);

    // The menu, through com.canonical.dbusmenu: Restore, About, Exit.
    const QString menuPath = Property(item, "Menu").value<QDBusObjectPath>().path();
    ASSERT_FALSE(menuPath.isEmpty());
    QDBusMessage layout = Ask(item, menuPath, "com.canonical.dbusmenu", "GetLayout",
                              {0, -1, QStringList{"label"}});
    ASSERT_EQ(layout.type(), QDBusMessage::ReplyMessage) << layout.errorMessage().toStdString();
    QStringList labels;
    const QDBusArgument root = layout.arguments()[1].value<QDBusArgument>();
    int id = 0;
    QVariantMap props;
    root.beginStructure();
    root >> id >> props;
    root.beginArray();
    while (!root.atEnd()) {
        QDBusVariant child;
        root >> child;
        const QDBusArgument c = child.variant().value<QDBusArgument>();
        int childId = 0;
        QVariantMap childProps;
        c.beginStructure();
        c >> childId >> childProps;
        c.endStructure();
        labels << childProps.value("label").toString();
    }
    root.endArray();
    root.endStructure();
    EXPECT_EQ(labels, (QStringList{"_Restore", "_Snap and Annotate", "_About...", "E_xit"}));

    // A panel reports one kind of click, which brings the program back from the tray.
    // Shown first: with no window manager, a window first mapped minimized could
    // report a late minimized state after it had been restored.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 3000)) << "minimized, it lives only in the tray";
    Ask(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate", {0, 0});
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isVisible() && !form.isMinimized(); }, 3000));
}

} // namespace
} // namespace orv

#include "TrayTest.moc"
