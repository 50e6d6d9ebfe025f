// SPDX-License-Identifier: MIT
#include "qt/DesktopOpen.h"

#include <QProcess>

namespace orv {

void OpenWithDesktop(const QString& target, QObject* context, std::function<void()> failed)
{
    auto* opener = new QProcess(context);
    auto fail = [opener, failed] {
        opener->deleteLater();
        if (failed)
            failed();
    };
    QObject::connect(opener, &QProcess::errorOccurred, context, [fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail();
    });
    QObject::connect(opener, &QProcess::finished, context, [opener, fail](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == 0)
            opener->deleteLater();
        else
            fail();
    });
    opener->start("xdg-open", {target});
}

} // namespace orv
