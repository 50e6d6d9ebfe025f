// SPDX-License-Identifier: MIT
#include "app/GuiMain.h"

#include "platform/QtTextRenderer.h"

#include <QApplication>
#include <QMainWindow>

namespace orv {

int RunGui(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvandel");
    InstallQtTextRenderer();
    QMainWindow window;
    window.setWindowTitle("Orvandel");
    window.resize(800, 600);
    window.show();
    return app.exec();
}

} // namespace orv
