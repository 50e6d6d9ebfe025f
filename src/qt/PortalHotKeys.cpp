// SPDX-License-Identifier: MIT
#include "qt/PortalHotKeys.h"

#include "qt/PortalRequest.h"
#include "qt/X11HotKeys.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>

#include <X11/Xlib.h>

#include <algorithm>

#include <unistd.h>

namespace orv {

namespace {

// The interface name is used for the Activated signal match, the version probe and both request
// calls.
const QString kGlobalShortcuts = "org.freedesktop.portal.GlobalShortcuts";

} // namespace

// The struct is written as (sa{sv}): the id, then the properties map. operator>> must read the
// fields in the same order.
QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& s)
{
    out.beginStructure();
    out << s.id << s.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& s)
{
    in.beginStructure();
    in >> s.id >> s.properties;
    in.endStructure();
    return in;
}

// These registrations let QVariant::fromValue(shortcuts) marshal the list in Bind, and let
// qdbus_cast unpack the portal's "shortcuts" result. The constructor runs this before any Bind can
// happen.
void RegisterPortalShortcutTypes()
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalHotKeys::PortalHotKeys(QDBusConnection bus, int answerTimeoutMs) : bus_(std::move(bus)), answerTimeoutMs_(answerTimeoutMs)
{
    RegisterPortalShortcutTypes();
    // The connection takes Activated from any session on the portal object; Activated itself keeps
    // only those from session_.
    bus_.connect(kPortalService, kPortalPath, kGlobalShortcuts, "Activated", this, SLOT(Activated(QDBusMessage)));
}

PortalHotKeys::~PortalHotKeys()
{
    // The signal is disconnected first, then the current session, if any, is closed.
    bus_.disconnect(kPortalService, kPortalPath, kGlobalShortcuts, "Activated", this, SLOT(Activated(QDBusMessage)));
    CloseSession();
}

bool PortalHotKeys::Offered(QDBusConnection bus)
{
    QDBusMessage get = QDBusMessage::createMethodCall(kPortalService, kPortalPath, "org.freedesktop.DBus.Properties", "Get");
    get << kGlobalShortcuts << QString("version");
    // Reading the interface's "version" property succeeds only where the portal serves
    // GlobalShortcuts. An error reply, or no reply within 5 s, counts as not offered.
    return bus.call(get, QDBus::BlockWithGui, 5000).type() == QDBusMessage::ReplyMessage;
}

QString PortalHotKeys::PreferredTrigger(unsigned modifiers, unsigned key)
{
    // The modifiers are always added in the order CTRL, SHIFT, ALT. For example, MOD_SHIFT|MOD_ALT
    // with F12 gives "SHIFT+ALT+F12". A key with no keysym name gives an empty string, which Bind
    // skips.
    QString trigger;
    if (modifiers & MOD_CONTROL)
        trigger += "CTRL+";
    if (modifiers & MOD_SHIFT)
        trigger += "SHIFT+";
    if (modifiers & MOD_ALT)
        trigger += "ALT+";
    const char* name = XKeysymToString(KeySymForKeyByte(key));
    return name ? trigger + name : QString();
}

// For example, target 3 and id 7 give "hotkey3_7". Activated and BoundTrigger use this id to map
// the portal's answers back to a registration.
QString PortalHotKeys::ShortcutId(int target, int id) { return QString("hotkey%1_%2").arg(target).arg(id); }

int PortalHotKeys::CreateTarget(Handler onPress)
{
    // Targets are numbered from 1 upward, and a number is not handed out twice by the same object.
    targets_[++lastTarget_] = std::move(onPress);
    return lastTarget_;
}

void PortalHotKeys::DestroyTarget(int target)
{
    targets_.erase(target);
    auto gone = std::remove_if(registrations_.begin(), registrations_.end(),
                               [&](const Registration& r) { return r.target == target; });
    // Bind runs only when registrations were actually removed, since every Bind replaces the whole
    // session.
    if (gone != registrations_.end()) {
        registrations_.erase(gone, registrations_.end());
        Bind();
    }
}

bool PortalHotKeys::Register(int target, int id, unsigned modifiers, unsigned key)
{
    // A registration with the same nonzero key and modifiers under another (target, id) refuses
    // the request. Registering the same (target, id) again replaces it, and a key of 0 never
    // conflicts.
    for (const Registration& r : registrations_)
        if (key && r.key == key && r.modifiers == modifiers && !(r.target == target && r.id == id))
            return false;
    // If Bind fails, registrations_ goes back to this copy.
    std::vector<Registration> before = registrations_;
    std::erase_if(registrations_, [&](const Registration& r) { return r.target == target && r.id == id; });
    registrations_.push_back({target, id, modifiers, key});
    if (Bind())
        return true;
    registrations_ = std::move(before);
    return false;
}

bool PortalHotKeys::Unregister(int target, int id)
{
    auto n = std::erase_if(registrations_, [&](const Registration& r) { return r.target == target && r.id == id; });
    // Bind runs only when something was removed. The result tells whether anything was.
    if (n)
        Bind();
    return n > 0;
}

std::string PortalHotKeys::BoundTrigger(int target, int id) const
{
    auto it = bound_.find(ShortcutId(target, id));
    // The result is an empty string when the shortcut was not offered, not bound, or the last Bind
    // failed.
    return it == bound_.end() ? std::string() : it->second;
}

void PortalHotKeys::CloseSession()
{
    if (session_.isEmpty())
        return;
    // The call blocks for up to 5 s and its reply is not checked. session_ is cleared either way.
    bus_.call(QDBusMessage::createMethodCall(kPortalService, session_, "org.freedesktop.portal.Session", "Close"),
              QDBus::BlockWithGui, 5000);
    session_.clear();
}

bool PortalHotKeys::Bind()
{
    // Desktops bind a session's shortcuts once: a new set needs a new session.
    CloseSession();
    // bound_ is cleared first, so a failing Bind leaves no triggers from the previous set.
    bound_.clear();
    QList<PortalShortcut> shortcuts;
    for (const Registration& r : registrations_) {
        // A registration with key 0 or an unnamed key stays in registrations_ but is not offered
        // to the desktop.
        QString trigger = r.key ? PreferredTrigger(r.modifiers, r.key) : QString();
        if (trigger.isEmpty())
            continue;
        shortcuts.push_back({ShortcutId(r.target, r.id),
                             {{"description", QString("Orvandel hotkey %1").arg(r.target)},
                              {"preferred_trigger", trigger}}});
    }
    // When nothing can be bound, this counts as success, and no session is open.
    if (shortcuts.isEmpty())
        return true;

    // The token is unique for each process and each bind: pid 4242 on its third bind gives
    // "orvandel4242_s3".
    QString token = QString("orvandel%1_s%2").arg(getpid()).arg(++sessions_);
    PortalAnswer created = CallPortalRequest(bus_, kGlobalShortcuts, "CreateSession", {},
                                             {{"session_handle_token", token}}, answerTimeoutMs_);
    // There is no code when no Response came within answerTimeoutMs_. A nonzero code means the
    // request was cancelled or ended otherwise.
    if (!created.code || *created.code != 0)
        return false;
    QVariant handle = created.results.value("session_handle");
    // The handle may arrive either as an object path or as a plain string.
    session_ = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    if (session_.isEmpty())
        return false;

    // The arguments are the session path, the shortcut list and an empty parent-window string.
    // CallPortalRequest appends the options map.
    PortalAnswer bound = CallPortalRequest(bus_, kGlobalShortcuts, "BindShortcuts",
                                           {QVariant::fromValue(QDBusObjectPath(session_)),
                                            QVariant::fromValue(shortcuts), QString()},
                                           {}, answerTimeoutMs_);
    if (!bound.code || *bound.code != 0)
        return false;
    // The desktop's answer lists what it actually bound, each entry with its own trigger
    // description.
    QList<PortalShortcut> result = qdbus_cast<QList<PortalShortcut>>(bound.results.value("shortcuts"));
    for (const PortalShortcut& s : result)
        bound_[s.id] = s.properties.value("trigger_description").toString().toStdString();
    return true;
}

void PortalHotKeys::Activated(const QDBusMessage& signal)
{
    // (session_handle o, shortcut_id s, timestamp t, options a{sv})
    const QList<QVariant> args = signal.arguments();
    // Signals from earlier sessions, and malformed signals, are ignored.
    if (args.size() < 2 || args[0].value<QDBusObjectPath>().path() != session_)
        return;
    const QString shortcut = args[1].toString();
    // Only the first matching registration counts. Its target's handler receives the
    // registration's id, and nothing runs if that target is gone.
    for (const Registration& r : registrations_)
        if (ShortcutId(r.target, r.id) == shortcut) {
            auto target = targets_.find(r.target);
            if (target != targets_.end())
                target->second(r.id);
            return;
        }
}

} // namespace orv
