// SPDX-License-Identifier: MIT
#pragma once

#include "settings/Settings.h"
#include "base/Error.h"
#include "services/Notifications.h"
#include "services/Printer.h"
#include "services/Services.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv::test {

// Records every message box and answers from a script (Ok when it runs out).
class ScriptedMessageBoxes final : public IMessageBoxes {
public:
    struct Shown {
        std::string caption, text;
        MsgIcon icon;
        MsgButtons buttons;
    };
    MsgResult Show(const std::string& caption, const std::string& text, MsgIcon icon, MsgButtons buttons) override
    {
        shown.push_back({caption, text, icon, buttons});
        if (answers.empty())
            return MsgResult::Ok;
        MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    std::vector<Shown> shown;
    std::deque<MsgResult> answers;
};

class CountingSound final : public ISound {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

// The main window's command state as plain values, starting as the real
// window does: Desktop, File, the preview and hotkey menu checks set, the
// tool buttons up.
class SettingsHostModel final : public ISettingsHost {
public:
    bool InputChecked(InputKind k) const override { return input[size_t(k)]; }
    void SetInputChecked(InputKind k, bool c) override { input[size_t(k)] = c; }
    bool OutputChecked(OutputKind k) const override { return output[size_t(k)]; }
    void SetOutputChecked(OutputKind k, bool c) override { output[size_t(k)] = c; }
    bool PreviewButtonDown() const override { return previewButton; }
    void SetPreviewToggles(bool on) override { previewButton = previewMenu = on; }
    bool HotKeyButtonDown() const override { return hotKeyButton; }
    void SetHotKeyActiveToggles(bool on) override { hotKeyButton = hotKeyMenu = on; }
    void SetTrayIconVisible(bool v) override { trayVisible = v; }
    void SetCaptureActive(bool a) override { captureActive = a; }
    void SetCaptureDesktop(bool d) override { captureDesktop = d; }
    void SetCaptureHotKey(TShortCut c) override { captureHotKey = c; }
    void SetCaptureTimerActivated(bool a) override { timerActivated = a; }
    void SetCaptureTimerInterval(uint32_t ms) override { timerInterval = ms; }
    void SetCaptureTimerEnabled(bool e) override { timerEnabled = e; }

    std::array<bool, kInputKinds> input{true, false, false, false, false, false};
    std::array<bool, 4> output{true, false, false, false};
    bool previewMenu = true, previewButton = false;
    bool hotKeyMenu = true, hotKeyButton = false;
    bool trayVisible = false;
    bool captureActive = true, captureDesktop = true;
    TShortCut captureHotKey = 0;
    bool timerActivated = false;
    uint32_t timerInterval = 1000;
    bool timerEnabled = false;
};

// Records every file dialog and answers from a script (cancel when it runs
// out). Like the real dialog, a typed name without extension gets the
// default extension.
class ScriptedFileDialogs final : public IFileDialogs {
public:
    std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) override { return Answer(request); }
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override { return Answer(request); }
    std::optional<std::string> SelectFolder(const std::string& title, const std::string& initialDir) override
    {
        requests.push_back({title, "", 1, "", initialDir, ""});
        return std::nullopt;
    }
    // Queues the user picking `name` with filter `index`.
    void Pick(const std::string& name, int index = 1) { answers.push_back(FileDialogResult{name, index}); }
    void Cancel() { answers.push_back(std::nullopt); }

    std::vector<FileDialogRequest> requests;
    std::deque<std::optional<FileDialogResult>> answers;

private:
    std::optional<FileDialogResult> Answer(const FileDialogRequest& request)
    {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        std::optional<FileDialogResult> r = answers.front();
        answers.pop_front();
        if (r && !request.defaultExt.empty()) {
            size_t slash = r->fileName.find_last_of('/');
            std::string last = slash == std::string::npos ? r->fileName : r->fileName.substr(slash + 1);
            if (last.find('.') == std::string::npos)
                r->fileName += "." + request.defaultExt;
        }
        return r;
    }
};

// Holds the last image set; can be told to fail.
class RecordingClipboard final : public IClipboard {
public:
    void SetImage(const TBitmap& bitmap) override
    {
        if (fail)
            throw Error("The clipboard is not available");
        image = bitmap;
        ++sets;
    }
    void SetText(const std::string& t) override
    {
        text = t;
        image = {};
    }
    bool HasImage() const override { return !image.Empty(); }
    TBitmap GetImage() const override
    {
        if (image.Empty())
            throw Error("The clipboard holds no image");
        return image;
    }
    TBitmap image;
    std::string text;
    int sets = 0;
    bool fail = false;
};

// A printer with a fixed printable page; records where the image went.
class FakePrinter final : public IPrinter {
public:
    bool ExecuteDialog() override
    {
        ++dialogs;
        return dialogAnswer;
    }
    void ExecuteSetupDialog() override { ++setups; }
    void PrintPage(const std::string& title, const TBitmap& picture, const std::function<TRect(TSize)>& place) override
    {
        if (fail)
            throw Error("The printer is out of paper");
        jobTitle = title;
        image = picture;
        placed = place(page);
        ++jobs;
    }
    TSize page{4800, 6600};
    bool dialogAnswer = true;
    bool fail = false;
    int dialogs = 0, jobs = 0, setups = 0;
    std::string jobTitle;
    TBitmap image;
    TRect placed;
};

// Records every notification; offers what the test says. Pick() plays the
// user choosing an action of the last one.
class RecordingNotifications final : public INotifications {
public:
    bool OffersActions() override { return actions; }
    bool OffersImages() override { return images; }
    void Notify(const Notification& n, std::function<void(const std::string&)> onAction) override
    {
        sent.push_back(n);
        lastHandler = std::move(onAction);
    }
    void Pick(const std::string& key) { lastHandler(key); }
    void CloseShown() override { ++closed; }
    int closed = 0;

    bool actions = true, images = true;
    std::vector<Notification> sent;
    std::function<void(const std::string&)> lastHandler;
};

// Records what would have been opened.
class RecordingLauncher final : public IDesktopLauncher {
public:
    void OpenFile(const std::string& path) override { opened.push_back(path); }
    void ShowInFolder(const std::string& path) override { shown.push_back(path); }
    bool OpensType(const std::string& mimeType) override { return types.count(mimeType) > 0; }
    std::vector<std::string> opened, shown;
    std::set<std::string> types; // the MIME types the desktop has a program for
};

} // namespace orv::test
