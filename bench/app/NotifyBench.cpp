// SPDX-License-Identifier: MIT
// What a notification costs the program after a delivery: the thumbnail,
// the message and its hand-off to the bus, against a server of our own on
// the session bus (run inside dbus-run-session; notify-latency.sh does).
#include "output/CaptureNotice.h"
#include "qt/DBusNotifications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

// Answers Notify with a counter and nothing else, so each measured delivery pays only the
// program's own work and the bus round trip, not a real server's drawing.
class Server : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    QStringList GetCapabilities() { return {"actions", "body", "icon-static"}; }
    // Pre-increment makes the first id 1, and each later call gets the next number.
    uint Notify(const QString&, uint, const QString&, const QString&, const QString&, const QStringList&,
                const QVariantMap&, int)
    {
        return ++count_;
    }

private:
    uint count_ = 0;
};

// A launcher that opens nothing and accepts no file type, so the delivery touches only the
// notification path.
class NoLauncher final : public orv::IDesktopLauncher {
public:
    void OpenFile(const std::string&) override {}
    void ShowInFolder(const std::string&) override {}
    bool OpensType(const std::string&) override { return false; }
};

// Every channel comes from the coordinates cut to 8 bits: pixel (300, 5) gets 300 mod 256 = 44,
// then 5, then 300 ^ 5 = 297, cut to 41.
orv::TBitmap Screen()
{
    orv::TBitmap image(1920, 1080);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y, orv::RGB(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
    return image;
}

void BM_DeliveryNotified(benchmark::State& state)
{
    // Arg(0) times the delivery with notifications off, Arg(1) with them on.
    const bool enabled = state.range(0) != 0;
    orv::DBusNotifications notifications;
    NoLauncher launcher;
    orv::CaptureNotifier notifier(notifications, launcher);
    const orv::TBitmap image = Screen();
    const orv::DeliveryOutcome file{true, orv::OutputKind::File, "/tmp/GRAB-0001.BMP"};
    // With the error set before the loop, the loop runs no iterations for this case.
    if (enabled && !notifications.OffersImages())
        state.SkipWithError("no notification server with pictures on the session bus");
    for (auto _ : state) {
        notifier.Delivered(file, image, false, enabled);
        // Queued bus replies and signals are handled between deliveries, outside the timing.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeliveryNotified)->Arg(0)->Arg(1)->ArgName("on")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The server lives on its own thread, so its slots are answered by that thread's event loop
    // while the main thread sits in the benchmark loop.
    QThread thread;
    thread.start();
    Server server;
    server.moveToThread(&thread);
    // A separately named connection gives the server a bus name of its own, apart from the
    // process's default session connection.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "desktop");
    bus.registerObject("/org/freedesktop/Notifications", &server, QDBusConnection::ExportAllSlots);
    bus.registerService("org.freedesktop.Notifications");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The thread is stopped and joined before the QThread object is destroyed at the end of main.
    thread.quit();
    thread.wait();
    return 0;
}

#include "NotifyBench.moc"
