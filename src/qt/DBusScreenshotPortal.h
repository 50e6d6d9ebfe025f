// SPDX-License-Identifier: MIT
#pragma once

#include "services/ScreenshotPortal.h"

#include <QDBusConnection>

#include <optional>

namespace orv {

// org.freedesktop.portal.Screenshot on a D-Bus connection (the session bus
// by default). A request is answered by the Response signal of a request
// object; the screenshot arrives as a file:// URI of a PNG, which is read
// through the picture layer and removed when it lies in a temporary folder.
// Needs a Qt event loop (a QCoreApplication) while it waits.
class DBusScreenshotPortal final : public IScreenshotPortal {
public:
    explicit DBusScreenshotPortal(QDBusConnection bus = QDBusConnection::sessionBus(), int answerTimeoutMs = 120000);

    PortalShot Take(bool interactive) override;
    bool OffersInteractive() override;

private:
    QDBusConnection bus_;
    int answerTimeoutMs_;
    int requests_ = 0;
    std::optional<bool> interactive_;
};

} // namespace orv
