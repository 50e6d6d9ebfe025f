// SPDX-License-Identifier: MIT
#include "forms/app/GuiMain.h"
#include "base/Messages.h"

#include "capture/PortalScreen.h"
#include "forms/app/MainForm.h"
#include "forms/cli/GuiVerbs.h"
#include "qt/DBusNotifications.h"
#include "qt/DBusScreenshotPortal.h"
#include "services/SingleInstance.h"
#include "qt/PortalHotKeys.h"
#include "services/SessionRoute.h"
#include "base/Product.h"
#include "qt/QtImageFormats.h"
#include "output/Naming.h"
#include "forms/output/PreviewForm.h"
#include "base/Error.h"
#include "qt/Icons.h"
#include "qt/QtDialogs.h"
#include "qt/ModulePrinter.h"
#include "qt/QtTextRenderer.h"
#include "settings/SettingsStore.h"
#include "services/SystemClock.h"
#include "x11/X11Display.h"
#include "qt/X11HotKeys.h"
#include "x11/X11Screen.h"
#include "qt/X11Services.h"
#include "qt/Translations.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QImageReader>
#include <QMessageBox>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace orv {

namespace {

// Two starts at once: the one that lost the lock waits longer, as the
// winner may still be starting (or busy in a dialog).
constexpr int kClaimTimeoutMs = 2 * kHandOverTimeoutMs;

// The notifications and the desktop's file opener both speak on the session
// bus, whose connection (a round trip to the bus, another thread of Qt's) the
// window does not need to appear: they are made once it has been shown, or
// at first use if that comes sooner.
class SessionDesktop final : public INotifications, public IDesktopLauncher {
public:
    explicit SessionDesktop(IMessageBoxes& messages) : messages_(messages) {}

    void Connect()
    {
        if (notifications_)
            return;
        notifications_ = std::make_unique<DBusNotifications>();
        launcher_ = std::make_unique<QtDesktopLauncher>();
        launcher_->onFailure = [this](const std::string& caption, const std::string& text) {
            messages_.Show(caption, text, MsgIcon::Information, MsgButtons::Ok);
        };
    }

    bool OffersActions() override { return Notifications().OffersActions(); }
    bool OffersImages() override { return Notifications().OffersImages(); }
    void Notify(const Notification& n, std::function<void(const std::string&)> onAction) override
    {
        Notifications().Notify(n, std::move(onAction));
    }
    void CloseShown() override { Notifications().CloseShown(); }
    void OpenFile(const std::string& path) override { Launcher().OpenFile(path); }
    void ShowInFolder(const std::string& path) override { Launcher().ShowInFolder(path); }
    bool OpensType(const std::string& mimeType) override { return Launcher().OpensType(mimeType); }

private:
    DBusNotifications& Notifications()
    {
        Connect();
        return *notifications_;
    }
    QtDesktopLauncher& Launcher()
    {
        Connect();
        return *launcher_;
    }

    IMessageBoxes& messages_;
    std::unique_ptr<DBusNotifications> notifications_;
    std::unique_ptr<QtDesktopLauncher> launcher_;
};

} // namespace

int RunGui(int argc, char** argv)
{
    CaptureRoute route = CaptureRoute::None;
    try {
        route = ChooseCaptureRoute();
    } catch (const Error& e) {
        std::fprintf(stderr, "orvandel: %s\n", e.what());
        return 1;
    }
    // The windows, hotkeys and beep use X11; in a Wayland session that is
    // XWayland and only the grabs take the portal.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // A display that cannot be opened would abort Qt's xcb plugin; the one
    // opened to find out is the program's own connection.
    std::unique_ptr<X11Display> display;
    std::string problem;
    if (route == CaptureRoute::None) {
        problem = NoCaptureRouteText();
    } else if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        try {
            display = std::make_unique<X11Display>();
        } catch (const Error& e) {
            problem = e.what();
        }
    } else {
        problem = WindowsProblem();
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "orvandel: %s\n", problem.c_str());
        return 1;
    }
    // The menu bar stays in the window; without this, making it asks the
    // session bus for a global menu service first.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // One windowed program per user and display: a later start hands over to it.
    const bool newInstance = argc == 2 && std::string(argv[1]) == "--new-instance";
    std::unique_ptr<InstanceServer> instance;
    try {
        const InstancePaths paths = DefaultInstancePaths();
        if (newInstance) {
            instance = InstanceServer::TryStart(paths);
        } else {
            InstanceClaim claim = ClaimInstance(paths, InstanceRequest{}, kClaimTimeoutMs);
            if (claim.handedOver)
                return 0;
            if (!claim.server) {
                std::fprintf(stderr, "%s",
                    _("orvandel: the running Orvandel does not answer; "
                      "\"orvandel --new-instance\" starts another one\n"));
                return 1;
            }
            instance = std::move(claim.server);
        }
    } catch (const Error& e) {
        std::fprintf(stderr, _("orvandel: %s; later starts will not find this one\n"), e.what());
    }

    // What the main window needs before it can be shown is made on the
    // second core while this thread starts Qt: at once the screen (its X
    // extensions asked on the program's own connection, which this thread
    // does not use until it has the screen) and the font configuration; once
    // the application exists, the font database (the window measures its
    // texts first thing), the document area's tile, the image format plugins
    // (the menu bar's style icons look through them) and the session bus
    // (Qt's accessibility bridge connects to it when the tool bar gets its
    // buttons). Whatever runs beside QApplication slows it on two cores, so
    // the tile, wanted later than the fonts, waits until it is done. This
    // thread meets any of them still under way at Qt's locks.
    // Without a bus address libdbus forks to launch a bus; the child must not
    // inherit a lock the other thread holds (it hung there under ASan), so
    // then the bus is left to this thread, after the join.
    const bool busKnown = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    X11Display* screenDisplay = route == CaptureRoute::Portal ? nullptr : display.get();
    std::promise<std::unique_ptr<IScreen>> screenMade;
    std::future<std::unique_ptr<IScreen>> madeScreen = screenMade.get_future();
    std::promise<void> appReady;
    std::thread prepare([ready = appReady.get_future(), busKnown, screenDisplay, &screenMade]() mutable {
        if (screenDisplay) {
            try {
                screenMade.set_value(std::make_unique<X11Screen>(*screenDisplay));
            } catch (...) {
                screenMade.set_exception(std::current_exception());
            }
        }
        FcInit();
        try {
            ready.get();
            (void)QFontDatabase::families();
            (void)DocumentBackground();
            (void)QImageReader::supportedImageFormats();
            if (busKnown)
                (void)QDBusConnection::sessionBus();
        } catch (const std::future_error&) {
        }
    });
    QApplication app(argc, argv);
    appReady.set_value();
    InstallTranslations(QString::fromStdString(LanguageSetting(DefaultSettingsPath())));
    // Later starts are heard from now on, on the server's thread, whatever
    // this thread is doing (a start-up message box included); their requests
    // wait here until the main window is up.
    std::deque<InstanceRequest> handOvers;
    TMainForm* ready = nullptr;
    auto actOnHandOvers = [&] {
        while (ready && !handOvers.empty()) {
            InstanceRequest r = std::move(handOvers.front());
            handOvers.pop_front();
            ready->HandOver(r);
        }
    };
    struct StopServing {
        std::unique_ptr<InstanceServer>& server;
        ~StopServing() { server.reset(); } // before the application it posts to goes
    } stopServing{instance};
    if (instance)
        instance->Serve([&app, &handOvers, &actOnHandOvers](const InstanceRequest& r) {
            QMetaObject::invokeMethod(
                &app,
                [&handOvers, &actOnHandOvers, r] {
                    handOvers.push_back(r);
                    actOnHandOvers();
                },
                Qt::QueuedConnection);
            return true;
        });
    struct Joined {
        std::thread& t;
        ~Joined()
        {
            if (t.joinable())
                t.join();
        }
    } prepared{prepare};
    QApplication::setApplicationName(product::kTitle);
    // Every window, the capture windows included, shows the program's icon.
    QApplication::setWindowIcon(ProgramIcon());
    InstallQtTextRenderer();
    RegisterQtPictureFormats();

    if (!display) {
        try {
            display = std::make_unique<X11Display>();
        } catch (const Error& e) {
            QMessageBox::critical(nullptr, product::kTitle, e.what());
            return 1;
        }
    }
    // The services, chosen once here and handed down.
    QtMessageBoxes messages;
    std::unique_ptr<IScreen> screen;
    std::unique_ptr<IScreenshotPortal> portal;
    std::string hotKeysNote;
    if (route == CaptureRoute::Portal) {
        portal = std::make_unique<DBusScreenshotPortal>();
        auto portalScreen = std::make_unique<PortalScreen>(*portal);
        portalScreen->onFailure
            = [&messages](const std::string& m) { messages.Show(_("Error"), m, MsgIcon::Error, MsgButtons::Ok); };
        screen = std::move(portalScreen);
    } else {
        screen = screenDisplay ? madeScreen.get() : std::make_unique<X11Screen>(*display);
    }
    std::unique_ptr<IHotKeys> hotKeys;
    if (route == CaptureRoute::Portal && PortalHotKeys::Offered()) {
        hotKeys = std::make_unique<PortalHotKeys>();
    } else {
        hotKeys = std::make_unique<X11HotKeys>(*display);
        // XGrabKey on XWayland only sees keys while one of its windows has focus.
        if (route == CaptureRoute::Portal)
            hotKeysNote = HotKeysUnavailableText();
    }
    X11Sound sound(*display);
    SystemClock clock;
    QtClipboard clipboard;
    QtFileDialogs dialogs;
    ModulePrinter printer;
    QtProgramWindows windows;
    if (!busKnown)
        prepare.join();
    SessionDesktop desktop(messages);
    AppServices services{messages, dialogs, sound,   clock,   clipboard, printer, *screen, *hotKeys, windows,
                         DefaultSettingsPath(), DefaultCaptureFolder(), hotKeysNote, &desktop, &desktop};

    TMainForm main(services);
    windows.SetMainWindow(&main);
    std::unique_ptr<TPreviewForm> preview;
    main.SetPreviewMaker([&] {
        preview = std::make_unique<TPreviewForm>(main);
        SettingsStore store(services.settingsPath);
        if (store.OpenKey(SettingsKeyPath, true))
            preview->RestorePlacement(store);
        return preview.get();
    });
    // Through the portal, even the screen's size is a screenshot request.
    if (route == CaptureRoute::X11)
        main.PrepareCaptureWhenPainted();
    main.show();
    if (prepare.joinable())
        prepare.join();
    desktop.Connect();
    ready = &main;
    actOnHandOvers(); // those that came while the window was being made
    int status = app.exec();
    ready = nullptr;
    instance.reset();
    // A preview never built leaves its stored placement as it was.
    if (preview) {
        SettingsStore store(services.settingsPath);
        if (main.Settings().SaveOnExit && store.OpenKey(SettingsKeyPath, true))
            preview->SavePlacement(store);
    }
    return status;
}

} // namespace orv
