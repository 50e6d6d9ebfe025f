// SPDX-License-Identifier: MIT
#include "app/GuiMain.h"

#include "app/MainForm.h"
#include "app/Product.h"
#include "formats/QtImage.h"
#include "output/Naming.h"
#include "output/PreviewForm.h"
#include "platform/Error.h"
#include "platform/QtDialogs.h"
#include "platform/QtPrinter.h"
#include "platform/QtTextRenderer.h"
#include "platform/SettingsStore.h"
#include "platform/SystemClock.h"
#include "platform/X11Display.h"
#include "platform/X11HotKeys.h"
#include "platform/X11Screen.h"
#include "platform/X11Services.h"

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
                         screen,   hotKeys, windows, DefaultSettingsPath(), ProgramFolder()};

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
