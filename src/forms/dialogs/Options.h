// SPDX-License-Identifier: MIT
#pragma once

#include "settings/HotKeys.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace orv {

class IDialogOwner;

// "Program Preferences": the four hotkeys and the general options. Applying
// hands each hotkey to its component, which reports its own refusals.
class TOptionsForm final : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(IDialogOwner& owner);

    // Sets hotkey group `group` (1 to 6: capture, hide, repeat, snap, copy
    // text, recording) from a code.
    void HotKeyTo(int group, TShortCut code);
    void ApplyChanges();
    // The group's hotkey, or `previous` (put back in the group) after saying
    // why the chosen one can never fire.
    TShortCut UsableHotKey(int group, TShortCut previous);

public slots:
    void OptionsChanged();
    void HotKeyChange(int group);
    void UseTrayIconClick();
    void ApplyBtnClick();
    void OKBtnClick();

private:
    struct Group {
        QCheckBox* box[3]; // CTRL, SHIFT, ALT
        QLabel* label[3];
        QComboBox* list;
    };
    HotKeyGroup Read(int group) const;
    void Write(int group, const HotKeyGroup& state);
    void FormCreate();
    // The group after the others is the text recognition's hotkey; its languages
    // have a page of their own.
    Group& GroupAt(int group)
    {
        return group == kTextGroup ? textGroup_ : group == kRecordGroup ? recordGroup_ : groups_[group - 1];
    }
    const Group& GroupAt(int group) const { return const_cast<TOptionsForm*>(this)->GroupAt(group); }
    // A hotkey group of a command with a key of its own (copy text, recording).
    QGroupBox* CreateActionHotKeyGroup(int number, const char* caption, const QStringList& keys);
    QWidget* CreateTextPage();
    void LoadTextPage();
    void ApplyTextPage();

    IDialogOwner& owner_;
    static constexpr int kHotKeyGroups = 4;
    // The snap group's list ends with one key more.
    static constexpr int kSnapGroup = 4;
    static constexpr const char* kSnapExtraKey = "Print";
    static constexpr int kTextGroup = kHotKeyGroups + 1;
    static constexpr int kRecordGroup = kHotKeyGroups + 2;
    Group groups_[kHotKeyGroups];
    QCheckBox* alwaysSaveSettings_;
    QCheckBox* useTrayIcon_;
    QCheckBox* autoSave_;
    QCheckBox* writeDateTime_;
    QCheckBox* promptForComment_;
    QCheckBox* hideUnhide_;
    QCheckBox* includeCursor_;
    QCheckBox* notifyOnCapture_;
    QCheckBox* syncWrites_;
    QComboBox* language_;
    QPushButton* applyBtn_;
    Group textGroup_{};
    Group recordGroup_{};
    QListWidget* textLanguages_ = nullptr;
};

} // namespace orv
