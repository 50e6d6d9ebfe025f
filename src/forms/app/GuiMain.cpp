// SPDX-License-Identifier: MIT
#include "forms/app/GuiMain.h"

#include "forms/app/MainForm.h"
#include "base/Product.h"
#include "qt/QtImageFormats.h"
#include "output/Naming.h"
#include "forms/output/PreviewForm.h"
#include "base/Error.h"
#include "qt/Icons.h"
#include "qt/QtDialogs.h"
#include "qt/QtPrinter.h"
#include "qt/QtTextRenderer.h"
#include "settings/SettingsStore.h"
#include "services/SystemClock.h"
#include "x11/X11Display.h"
#include "qt/X11HotKeys.h"
#include "x11/X11Screen.h"
#include "qt/X11Services.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

namespace orv {

int RunGui(int argc, char** argv)
{
    // Screen grabs and global hotkeys need X11 (or XWayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(product::kTitle);
    // Every window, the capture windows included, shows the program's icon.
    QApplication::setWindowIcon(ProgramIcon());
    InstallQtTextRenderer();
    RegisterQtPictureFormats();

    std::unique_ptr<X11Display> display;
    try {
        display = std::make_unique<X11Display>();
    } catch (const Error& e) {
        QMessageBox::critical(nullptr, product::kTitle, e.what());
        return 1;
    }
    // The services, chosen once here and handed down.
    X11Screen screen(*display);
    X11HotKeys hotKeys(*display);
    X11Sound sound(*display);
    SystemClock clock;
    QtClipboard clipboard;
    QtMessageBoxes messages;
    QtFileDialogs dialogs;
    QtPrinter printer;
    QtProgramWindows windows;
    AppServices services{messages, dialogs, sound,  clock,   clipboard,       printer,
                         screen,   hotKeys, windows, DefaultSettingsPath(), DefaultCaptureFolder()};

    TMainForm main(services);
    windows.SetMainWindow(&main);
    TPreviewForm preview(main);
    main.SetPreviewForm(&preview);
    {
        SettingsStore store(services.settingsPath);
        if (store.OpenKey(SettingsKeyPath, true))
            preview.RestorePlacement(store);
    }
    main.show();
    int status = app.exec();
    {
        SettingsStore store(services.settingsPath);
        if (main.Settings().SaveOnExit && store.OpenKey(SettingsKeyPath, true))
            preview.SavePlacement(store);
    }
    return status;
}

} // namespace orv
