// SPDX-License-Identifier: MIT
#pragma once

#include "app/Settings.h"
#include "platform/Services.h"

#include <array>
#include <deque>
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

    std::array<bool, 5> input{true, false, false, false, false};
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

} // namespace orv::test
