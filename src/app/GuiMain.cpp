// SPDX-License-Identifier: MIT
#include "app/GuiMain.h"

#include "platform/X11Display.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

#include <cstdio>

namespace orv {

int RunGui(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvandel");
    // Say plainly why hotkeys and grabs will not work rather than fail silently.
    if (std::string problem = X11SessionProblem(); !problem.empty()) {
        std::fprintf(stderr, "orvandel: %s\n", problem.c_str());
        QMessageBox::warning(nullptr, "Orvandel", QString::fromStdString(problem));
    }
    QMainWindow window;
    window.setWindowTitle("Orvandel");
    window.resize(800, 600);
    window.show();
    return app.exec();
}

} // namespace orv
