// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

struct NotificationAction {
    std::string key;   // handed back when the user picks it
    std::string label; // the button's text
};

// One desktop notification, in plain types.
struct Notification {
    std::string summary;
    std::string body; // plain text; the service escapes it where it reads markup
    // A small picture as RGB bytes, rows top first without padding; none when empty.
    int imageWidth = 0, imageHeight = 0;
    std::vector<uint8_t> imageRgb;
    std::vector<NotificationAction> actions;
};

// The desktop's notification service. Where none runs, nothing is shown and
// nothing is reported: a notification is never worth an error.
class INotifications {
public:
    virtual ~INotifications() = default;
    // What the service can show; false while none runs.
    virtual bool OffersActions() = 0;
    virtual bool OffersImages() = 0;
    // Returns at once; `onAction` later receives the key of the action picked.
    virtual void Notify(const Notification& notification, std::function<void(const std::string& key)> onAction) = 0;
    // Withdraws what this program shows, so that the next grab does not catch it.
    virtual void CloseShown() {}
};

// The desktop's programs for files: the default application and the file manager.
class IDesktopLauncher {
public:
    virtual ~IDesktopLauncher() = default;
    virtual void OpenFile(const std::string& path) = 0;
    // The file manager with the file selected; its folder where no file manager offers that.
    virtual void ShowInFolder(const std::string& path) = 0;
    // Whether the desktop names a default program for a MIME type ("application/pdf").
    virtual bool OpensType(const std::string& mimeType) = 0;
};

// The manual Help Contents opens: the PDF where the desktop has a viewer for
// it, else the HTML (any browser shows it), else the PDF all the same (its
// opener then says what is missing); empty when neither file exists.
std::string ChooseManual(const std::string& pdf, const std::string& html, IDesktopLauncher* desktop);

} // namespace orv
