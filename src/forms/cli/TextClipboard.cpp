// SPDX-License-Identifier: MIT
#include "forms/cli/TextClipboard.h"

#include "base/Error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace orv {

int RunClipboardTextOwner(int dataFd, int readyFd)
{
    setsid();
    std::string text;
    char buffer[65536];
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
        if (!QGuiApplication::clipboard()->ownsClipboard())
            app.quit();
    });
    poll.start(200);
    // Nothing may keep the caller's output open while we wait.
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    char ok = 1;
    (void)!write(readyFd, &ok, 1);
    close(readyFd);
    return app.exec();
}

void ServeClipboardText(const std::string& text)
{
    int data[2], ready[2];
    if (pipe(data) != 0 || pipe(ready) != 0)
        throw Error("Cannot start the clipboard owner");
    fcntl(data[1], F_SETFD, FD_CLOEXEC);
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    pid_t pid = fork();
    if (pid < 0)
        throw Error("Cannot start the clipboard owner");
    if (pid == 0) {
        // A new program image: a forked copy of a process that has loaded Qt
        // is no place to start Qt. Only the two pipes pass on.
        std::string in = std::to_string(data[0]), out = std::to_string(ready[1]);
        const unsigned a = unsigned(std::min(data[0], ready[1])), b = unsigned(std::max(data[0], ready[1]));
        if (a > 3)
            close_range(3, a - 1, 0);
        if (b > a + 1)
            close_range(a + 1, b - 1, 0);
        close_range(b + 1, ~0U, 0);
        execl("/proc/self/exe", "orvandel", "capture", "--clipboard-text-owner", in.c_str(), out.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(data[0]);
    close(ready[1]);
    signal(SIGPIPE, SIG_IGN);
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(data[1], text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    close(data[1]);
    char ok = 0;
    ssize_t n = read(ready[0], &ok, 1);
    close(ready[0]);
    if (n != 1) {
        waitpid(pid, nullptr, 0);
        throw Error("Cannot put the text on the clipboard: the clipboard owner did not start");
    }
}

} // namespace orv
