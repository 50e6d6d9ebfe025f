// SPDX-License-Identifier: MIT
// Prints "file NS" when a file appears in FOLDER (the program renames a
// finished file into place) and, unless --no-service, "notify NS" when a
// notification arrives; NS is CLOCK_REALTIME in nanoseconds, as `date +%s%N`.
//   orv_desktop_witness FOLDER [--no-service]
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>
#include <ctime>

namespace {

long long Now()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

class Server : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    QStringList GetCapabilities() { return {"actions", "body", "icon-static"}; }
    uint Notify(const QString&, uint, const QString&, const QString&, const QString&, const QStringList&,
                const QVariantMap&, int)
    {
        std::printf("notify %lld\n", Now());
        std::fflush(stdout);
        return ++count_;
    }

private:
    uint count_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool service = !(argc > 2 && QByteArray(argv[2]) == "--no-service");
    Server server;
    if (service) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject("/org/freedesktop/Notifications", &server, QDBusConnection::ExportAllSlots)
            || !bus.registerService("org.freedesktop.Notifications"))
            return 1;
    }
    QFileSystemWatcher watcher({folder});
    const QStringList before = QDir(folder).entryList({"S-*"}, QDir::Files);
    QSet<QString> seen(before.begin(), before.end());
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&] {
        const long long at = Now();
        const QStringList now = QDir(folder).entryList({"S-*"}, QDir::Files);
        for (const QString& f : now)
            if (!seen.contains(f)) {
                std::printf("file %lld\n", at);
                std::fflush(stdout);
            }
        // A removed file's name may come again.
        seen = QSet<QString>(now.begin(), now.end());
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "DesktopWitness.moc"
