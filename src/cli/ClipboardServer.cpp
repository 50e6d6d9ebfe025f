// SPDX-License-Identifier: MIT
#include "cli/ClipboardServer.h"

#include "platform/Error.h"
#include "platform/X11Services.h"

#include <QClipboard>
#include <QGuiApplication>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv {

void ServeClipboard(const TBitmap& image)
{
    int ready[2];
    if (pipe(ready) != 0)
        throw Error("Cannot start the clipboard owner");
    pid_t pid = fork();
    if (pid < 0)
        throw Error("Cannot start the clipboard owner");
    if (pid == 0) {
        close(ready[0]);
        setsid();
        qputenv("QT_QPA_PLATFORM", "xcb");
        int argc = 1;
        char name[] = "orvandel";
        char* argv[] = {name, nullptr};
        QGuiApplication app(argc, argv);
        QtClipboard().SetImage(image);
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &app, &QCoreApplication::quit);
        // Nothing may keep the caller's output open while we wait.
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        char ok = 1;
        (void)!write(ready[1], &ok, 1);
        close(ready[1]);
        _exit(app.exec());
    }
    close(ready[1]);
    char ok = 0;
    ssize_t n = read(ready[0], &ok, 1);
    close(ready[0]);
    if (n != 1) {
        waitpid(pid, nullptr, 0);
        throw Error("Cannot put the image on the clipboard: no X display for the clipboard owner");
    }
}

} // namespace orv
