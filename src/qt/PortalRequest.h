// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace orv {

inline const QString kPortalService = "org.freedesktop.portal.Desktop";
inline const QString kPortalPath = "/org/freedesktop/portal/desktop";

// What a portal request came to.
struct PortalAnswer {
    QString errorName, errorMessage; // the call itself failed
    std::optional<uint> code;        // the Response code: 0 done, 1 cancelled, 2 ended otherwise
    QVariantMap results;
};

// Calls a portal method whose last argument is an options map, adding the
// handle_token, and waits (running the event loop) for the request object's
// Response signal; no code when none came within the time.
PortalAnswer CallPortalRequest(QDBusConnection& bus, const QString& interface, const QString& method,
                               QList<QVariant> arguments, QVariantMap options, int timeoutMs);

// Errors that mean the portal or its interface is not there at all.
bool MeansNoPortal(const QString& errorName);

} // namespace orv
