// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace orv::test {

// A dbus-daemon of our own that starts no services, so that no desktop's
// portal answers.
class PrivateBus {
public:
    PrivateBus()
    {
        // The standard session bus, less the folders it starts services from.
        QFile standard("/usr/share/dbus-1/session.conf");
        QFile config(dir_.filePath("bus.conf"));
        if (!standard.open(QIODevice::ReadOnly) || !config.open(QIODevice::WriteOnly))
            return;
        config.write(standard.readAll().replace("<standard_session_servicedirs />", ""));
        config.close();
        daemon_.start("dbus-daemon", {"--config-file=" + config.fileName(), "--nofork", "--print-address=1"});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
            address = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        daemon_.kill();
        daemon_.waitForFinished(2000);
    }
    QDBusConnection Connect(const QString& name) { return QDBusConnection::connectToBus(address, name); }
    QString address;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
};

} // namespace orv::test
