// SPDX-License-Identifier: MIT
#include "forms/cli/TextClipboard.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "cli/ClipboardServer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>


namespace orv {

// setsid puts the owner in a session of its own, so signals aimed at the caller's terminal or
// process group do not end it.
int RunClipboardTextOwner(int dataFd, int readyFd)
{
    setsid();
    std::string text;
    char buffer[65536];
    // The text is read until end of file, which comes when the caller closes its end of the data
    // pipe; a read error also ends the loop.
    for (ssize_t n; (n = read(dataFd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(dataFd);
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "orvandel";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    // Losing the selection is not always signalled: look for it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Every 200 ms, the owner quits once another program holds the clipboard.
        if (!QGuiApplication::clipboard()->ownsClipboard())
            app.quit();
    });
    poll.start(200);
    // Nothing may keep the caller's output open while we wait.
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // The ready byte is written only after setText and the descriptor redirections, so the
    // caller's wait ends once the clipboard is held.
    char ok = 1;
    (void)!write(readyFd, &ok, 1);
    close(readyFd);
    return app.exec();
}

void ServeClipboardText(const std::string& text)
{
    int data[2], ready[2];
    if (pipe2(data, O_CLOEXEC) != 0 || pipe2(ready, O_CLOEXEC) != 0)
        throw Error(_("Cannot start the clipboard owner"));
    const pid_t pid = StartClipboardOwner("--clipboard-text-owner", data[0], ready[1]);
    // The parent drops its copies of the child's ends, so that closing data[1] really gives the
    // child end of file.
    close(data[0]);
    close(ready[1]);
    // With SIGPIPE ignored, an owner that died turns the write into an error, and the loop stops
    // instead of the process being killed.
    signal(SIGPIPE, SIG_IGN);
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(data[1], text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    close(data[1]);
    AwaitClipboardOwner(pid, ready[0], "the text");
}

} // namespace orv
