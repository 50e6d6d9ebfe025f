// SPDX-License-Identifier: MIT
#pragma once

#include "services/HotKeyService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <map>
#include <string>
#include <vector>

namespace orv {

// One entry of the portal's shortcut lists, a(sa{sv}) on the bus.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
void RegisterPortalShortcutTypes();

// Global hotkeys through org.freedesktop.portal.GlobalShortcuts (KDE Plasma,
// GNOME 48 and later). Every registration is one shortcut of one session,
// offered with its key as the preferred trigger; the desktop decides (and may
// ask the user) what really fires it, which BoundTrigger reports. A change
// binds the whole set again in a fresh session.
class PortalHotKeys final : public QObject, public IHotKeys {
    Q_OBJECT
public:
    explicit PortalHotKeys(QDBusConnection bus = QDBusConnection::sessionBus(), int answerTimeoutMs = 120000);
    ~PortalHotKeys() override;

    // Whether the desktop offers the interface at all.
    static bool Offered(QDBusConnection bus = QDBusConnection::sessionBus());
    // A hotkey in the form the desktop's shortcut settings use: "SHIFT+ALT+F12".
    static QString PreferredTrigger(unsigned modifiers, unsigned key);

    int CreateTarget(Handler onPress) override;
    void DestroyTarget(int target) override;
    bool Register(int target, int id, unsigned modifiers, unsigned key) override;
    bool Unregister(int target, int id) override;
    std::string BoundTrigger(int target, int id) const override;

public slots:
    void Activated(const QDBusMessage& signal);

private:
    struct Registration {
        int target, id;
        unsigned modifiers, key;
    };
    static QString ShortcutId(int target, int id);
    bool Bind();
    void CloseSession();

    QDBusConnection bus_;
    int answerTimeoutMs_;
    QString session_;
    std::map<int, Handler> targets_;
    std::vector<Registration> registrations_;
    std::map<QString, std::string> bound_;
    int lastTarget_ = 0;
    int sessions_ = 0;
};

} // namespace orv

Q_DECLARE_METATYPE(orv::PortalShortcut)
