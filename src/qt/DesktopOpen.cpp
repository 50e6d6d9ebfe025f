// SPDX-License-Identifier: MIT
#include "qt/DesktopOpen.h"

#include "base/Launch.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace orv {

void OpenWithDesktop(const std::string& target, QObject* context, std::function<void()> failed)
{
    const int pid = StartChild({"xdg-open", target});
    if (pid < 0) {
        if (failed)
            QTimer::singleShot(0, context, failed);
        return;
    }
    // The opener's exit is seen through a process descriptor, so the event
    // loop never waits for it.
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        // Without a process descriptor a detached thread reaps the child so no zombie remains;
        // failure is then never reported.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
        return;
    }
    auto* exited = new QSocketNotifier(fd, QSocketNotifier::Read, context);
    // The notifier belongs to context; the descriptor is closed whenever the notifier is
    // destroyed.
    QObject::connect(exited, &QObject::destroyed, [fd] { close(fd); });
    QObject::connect(exited, &QSocketNotifier::activated, context, [exited, pid, failed] {
        // Disabled and deleted at once so the exit is handled one time; a nonzero status or death
        // by a signal means nothing opened.
        exited->setEnabled(false);
        exited->deleteLater();
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && failed)
            failed();
    });
}

} // namespace orv
