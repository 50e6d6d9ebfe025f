// SPDX-License-Identifier: MIT
// The main window's tray icon as an XEmbed icon, where no StatusNotifierItem
// watcher is on the session bus, docked in a tray host of our own.
#include "forms/app/MainForm.h"

#include "support/FakeAppServices.h"
#include "support/Fakes.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"
#include "x11/X11Support.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolTip>

#include <set>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orv {
namespace {

using namespace test;

// An XEmbed tray host of the kind panels without StatusNotifierItem are:
// it owns _NET_SYSTEM_TRAY_S0, takes the icon's dock request and shows it.
class XEmbedHost {
public:
    explicit XEmbedHost(Display* d) : d_(d)
    {
        const Window root = DefaultRootWindow(d_);
        host_ = XCreateSimpleWindow(d_, root, 0, 0, 32, 32, 0, 0, 0);
        Atom selection = XInternAtom(d_, "_NET_SYSTEM_TRAY_S0", False);
        XSetSelectionOwner(d_, selection, host_, CurrentTime);
        XEvent manager{};
        manager.xclient.type = ClientMessage;
        manager.xclient.window = root;
        manager.xclient.message_type = XInternAtom(d_, "MANAGER", False);
        manager.xclient.format = 32;
        manager.xclient.data.l[0] = CurrentTime;
        manager.xclient.data.l[1] = long(selection);
        manager.xclient.data.l[2] = long(host_);
        XSendEvent(d_, root, False, StructureNotifyMask, &manager);
        XMapWindow(d_, host_);
        XFlush(d_);
    }
    ~XEmbedHost() { XDestroyWindow(d_, host_); }
    // The icon's window once it asked to dock; 0 before.
    Window Poll()
    {
        const Atom opcode = XInternAtom(d_, "_NET_SYSTEM_TRAY_OPCODE", False);
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type == ClientMessage && e.xclient.message_type == opcode && e.xclient.data.l[1] == 0) {
                icon_ = Window(e.xclient.data.l[2]);
                XReparentWindow(d_, icon_, host_, 0, 0);
                XResizeWindow(d_, icon_, 32, 32);
                XMapWindow(d_, icon_);
                XFlush(d_);
            }
        }
        return icon_;
    }

private:
    Display* d_;
    Window host_ = 0;
    Window icon_ = 0;
};

TEST(XEmbedTrayTest, IconDocksPaintsAndOpensItsMenu)
{
    ORV_REQUIRE_DISPLAY();
    // No StatusNotifierItem watcher: a session bus that does not exist.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    Client panel;
    XEmbedHost host(panel.Get());
    FakeAppServices fakes;
    AppServices& services = fakes.services;
    TMainForm form(services);
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5000));
    form.SetTrayIconVisible(true);
    Window icon = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (icon = host.Poll()) != 0; }, 5000)) << "no dock request";
    QTest::qWait(300);

    QWidget* iconWidget = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QSystemTrayIconSys"))
            iconWidget = w;
    ASSERT_NE(iconWidget, nullptr) << "the program's icon window";
    EXPECT_TRUE(QTest::qWaitFor([&] { return iconWidget->isVisible(); }, 3000));
    // Painted with the program's icon: not one flat colour.
    const QImage painted = iconWidget->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            colours.insert(painted.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);

    // Its tool tip, and a right click opens the menu: Restore, About, Exit.
    QHelpEvent hover(QEvent::ToolTip, QPoint(16, 16), iconWidget->mapToGlobal(QPoint(16, 16)));
    QApplication::sendEvent(iconWidget, &hover);
    EXPECT_EQ(QToolTip::text(), "Orvandel");
    QTest::mouseClick(iconWidget, Qt::RightButton, {}, QPoint(16, 16));
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                menu = m;
        return menu != nullptr;
    }, 3000));
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"&Restore", "&Snap and Annotate", "&About...", "E&xit"}));
    menu->close();
}

// The window's close box with the tray icon shown hides the program to the
// tray, and says so the first time.
TEST(XEmbedTrayTest, TheCloseBoxKeepsTheProgramInTheTrayAndSaysSoOnce)
{
    ORV_REQUIRE_DISPLAY();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    Client panel;
    XEmbedHost host(panel.Get());
    FakeAppServices fakes;
    RecordingNotifications notifications;
    fakes.services.notifications = &notifications;
    TMainForm form(fakes.services);
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5000));
    form.SetTrayIconVisible(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.Poll() != 0; }, 5000)) << "no dock request";
    for (int time = 0; time < 2; ++time) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_FALSE(form.close()) << "hidden, not closed";
        EXPECT_FALSE(form.isVisible());
    }
    ASSERT_EQ(notifications.sent.size(), 1u) << "told once";
    EXPECT_EQ(notifications.sent[0].body, "Orvandel is still running; right-click the tray icon to exit");
}

} // namespace
} // namespace orv
