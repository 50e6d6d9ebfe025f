// SPDX-License-Identifier: MIT
#include "qt/PortalHotKeys.h"

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace orv {
namespace {

// The desktop's side: makes sessions, binds what it is offered with a text
// of its own, and refuses when told to.
class FakeGlobalShortcuts : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ Version)
public:
    explicit FakeGlobalShortcuts(QDBusConnection bus) : bus_(bus) {}
    uint Version() const { return 1; }

    // When set, BindShortcuts answers with code 2 instead of 0.
    bool refuse = false;
    // Counts CreateSession calls, so a test can tell whether the program asked the desktop at all;
    // session holds the path of the last session created.
    int sessions = 0;
    QString session;
    // The list passed to the last BindShortcuts, which holds every shortcut the program has bound
    // at that moment.
    QList<PortalShortcut> offered;

    // Sends Activated as the desktop would: the session path, the shortcut id, a timestamp of 0
    // and empty options.
    void Press(const QString& inSession, const QString& id)
    {
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop",
                                                         "org.freedesktop.portal.GlobalShortcuts", "Activated");
        signal << QVariant::fromValue(QDBusObjectPath(inSession)) << id << qulonglong(0) << QVariantMap();
        bus_.send(signal);
    }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message)
    {
        ++sessions;
        // The session path is built like a request path, from the caller's name and the
        // session_handle_token it chose.
        session = "/org/freedesktop/portal/desktop/session/" + Sender(message) + "/" +
                  options["session_handle_token"].toString();
        return Answer(message, options, 0, {{"session_handle", session}});
    }
    QDBusObjectPath BindShortcuts(const QDBusObjectPath&, const QList<orv::PortalShortcut>& shortcuts, const QString&,
                                  const QVariantMap& options, const QDBusMessage& message)
    {
        offered = shortcuts;
        QList<PortalShortcut> bound;
        for (const PortalShortcut& s : shortcuts)
            bound.push_back({s.id, {{"trigger_description", "Desktop's " + s.properties["preferred_trigger"].toString()}}});
        // A refused binding still returns a request path; only the Response code, 2, carries the
        // refusal.
        return Answer(message, options, refuse ? 2 : 0, {{"shortcuts", QVariant::fromValue(bound)}});
    }

private:
    static QString Sender(const QDBusMessage& m) { return m.service().mid(1).replace('.', '_'); }
    // Returns the request path at once and sends the Response 10 ms later, after the reply has
    // gone out.
    QDBusObjectPath Answer(const QDBusMessage& message, const QVariantMap& options, uint code, QVariantMap results)
    {
        QString path = "/org/freedesktop/portal/desktop/request/" + Sender(message) + "/" +
                       options["handle_token"].toString();
        QTimer::singleShot(10, this, [this, path, code, results] {
            QDBusMessage signal = QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            signal << code << results;
            bus_.send(signal);
        });
        return QDBusObjectPath(path);
    }
    QDBusConnection bus_;
};

class PortalHotKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon could not start a private bus";
        // The PortalShortcut types are registered before the fake is exported, so that its
        // BindShortcuts slot can take a list of them.
        RegisterPortalShortcutTypes();
        desktop = bus.Connect("desktop");
        fake = std::make_unique<FakeGlobalShortcuts>(desktop);
        ASSERT_TRUE(desktop.registerObject("/org/freedesktop/portal/desktop", fake.get(),
                                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(desktop.registerService("org.freedesktop.portal.Desktop"));
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus("desktop");
        QDBusConnection::disconnectFromBus("program");
    }
    // Lets the signals in flight arrive.
    static void Settle()
    {
        // A local loop runs for 100 ms, so that queued signals are delivered before the test
        // checks what arrived.
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }

    test::PrivateBus bus;
    QDBusConnection desktop{QString()};
    std::unique_ptr<FakeGlobalShortcuts> fake;
};

TEST_F(PortalHotKeysTest, HotKeysAreOfferedAsPreferredTriggersAndPressesArrive)
{
    PortalHotKeys hotKeys(bus.Connect("program"), 5000);
    std::vector<int> pressed;
    // Each target's callback gets the id that was registered; hide's callback adds 100 to it.
    int capture = hotKeys.CreateTarget([&](int id) { pressed.push_back(id); });
    int hide = hotKeys.CreateTarget([&](int id) { pressed.push_back(100 + id); });
    // MOD_ALT with 0x7B is offered as ALT+F12, and with 0x7A as ALT+F11.
    ASSERT_TRUE(hotKeys.Register(capture, -1, MOD_ALT, 0x7B));
    ASSERT_TRUE(hotKeys.Register(hide, -1, MOD_ALT, 0x7A));
    // Every Register binds the whole set again, so after two registrations both shortcuts are
    // offered.
    ASSERT_EQ(fake->offered.size(), 2);
    EXPECT_EQ(fake->offered[0].properties["preferred_trigger"].toString(), "ALT+F12");
    EXPECT_EQ(fake->offered[1].properties["preferred_trigger"].toString(), "ALT+F11");
    EXPECT_EQ(hotKeys.BoundTrigger(capture, -1), "Desktop's ALT+F12");
    EXPECT_EQ(hotKeys.BoundTrigger(hide, -1), "Desktop's ALT+F11");

    // The press in the program's session of hide's shortcut (id -1) gives 100 + (-1) = 99; the
    // press in another session is ignored.
    fake->Press(fake->session, fake->offered[1].id);
    fake->Press("/org/freedesktop/portal/desktop/session/other/x", fake->offered[0].id);
    Settle();
    EXPECT_EQ(pressed, std::vector<int>{99});

    // A key already held by another registration of ours is refused without asking.
    int sessions = fake->sessions;
    // ALT+F12 already belongs to capture's -1, so the request for id -2 fails and no new session
    // is created.
    EXPECT_FALSE(hotKeys.Register(hide, -2, MOD_ALT, 0x7B));
    EXPECT_EQ(fake->sessions, sessions);

    // Unregistering binds the rest again.
    EXPECT_TRUE(hotKeys.Unregister(hide, -1));
    // After Unregister only capture's shortcut is bound again, and hide has no trigger left.
    ASSERT_EQ(fake->offered.size(), 1);
    EXPECT_EQ(hotKeys.BoundTrigger(hide, -1), "");
}

TEST_F(PortalHotKeysTest, ARefusedBindingIsARefusedRegistration)
{
    PortalHotKeys hotKeys(bus.Connect("program"), 5000);
    int capture = hotKeys.CreateTarget([](int) {});
    fake->refuse = true;
    // The refusal makes Register return false and leaves no trigger; the modifiers are offered as
    // SHIFT+ALT before the key.
    EXPECT_FALSE(hotKeys.Register(capture, -1, MOD_SHIFT | MOD_ALT, 0x7B));
    EXPECT_EQ(fake->offered[0].properties["preferred_trigger"].toString(), "SHIFT+ALT+F12");
    EXPECT_EQ(hotKeys.BoundTrigger(capture, -1), "");
    fake->refuse = false;
    // Once the fake binds again, the same target can register Ctrl+A.
    EXPECT_TRUE(hotKeys.Register(capture, -1, MOD_CONTROL, 'A'));
}

TEST_F(PortalHotKeysTest, OfferedOnlyWhereTheInterfaceIs)
{
    // Offered is true while the fake holds the portal's name with the interface.
    EXPECT_TRUE(PortalHotKeys::Offered(bus.Connect("program")));
    QDBusConnection::disconnectFromBus("desktop");
    fake.reset();
    test::PrivateBus empty;
    // A bus where nobody holds the portal's name offers nothing.
    EXPECT_FALSE(PortalHotKeys::Offered(empty.Connect("empty")));
    QDBusConnection::disconnectFromBus("empty");
}

} // namespace
} // namespace orv

#include "PortalHotKeysTest.moc"
