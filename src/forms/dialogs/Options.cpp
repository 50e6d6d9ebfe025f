// SPDX-License-Identifier: MIT
#include "forms/dialogs/Options.h"

#include "forms/dialogs/DialogKit.h"
#include "forms/dialogs/DialogOwner.h"
#include "base/ByteSink.h"
#include "dialogs/DialogRules.h"
#include "textrec/TextEngine.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv {

// Builds the Hotkeys, Program Options and Desktop tabs, and a Text tab when the owner has a text
// hotkey. It wires every control to OptionsChanged, then calls FormCreate last so the stored
// settings overwrite the defaults set here.
TOptionsForm::TOptionsForm(IDialogOwner& owner)
    : QDialog(&owner.Window())
    , owner_(owner)
{
    setWindowTitle(tr("Program Preferences"));
    setObjectName("OptionsForm");
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl1");

    auto* hotkeys = new QWidget;
    auto* hotkeysLayout = new QVBoxLayout(hotkeys);
    // A non-empty note from the owner's services is shown as selectable text at the top of the
    // Hotkeys page; an empty one adds nothing.
    if (const std::string& why = owner.Services().hotKeysNote; !why.empty()) {
        auto* unavailable = new QLabel(QString::fromStdString(why));
        unavailable->setObjectName("HotKeysUnavailable");
        unavailable->setWordWrap(true);
        unavailable->setTextInteractionFlags(Qt::TextSelectableByMouse);
        hotkeysLayout->addWidget(unavailable);
    }
    // QT_TR_NOOP keeps the English text and only marks it for translation. `tr()` translates it
    // where it is used, so one caption serves both as the box title and as the list's accessible
    // name.
    const char* captions[kHotKeyGroups] = { QT_TR_NOOP("Capture hotkey"), QT_TR_NOOP("Hide/Unhide hotkey"),
        QT_TR_NOOP("Repeat Last Capture hotkey"), QT_TR_NOOP("Snap and Annotate hotkey") };
    QStringList keys;
    // Every group's list gets the same names in the same order, so an item index means the same
    // key in every group.
    for (const std::string& name : HotKeyList())
        keys << QString::fromStdString(name);
    for (int g = 0; g < kHotKeyGroups; ++g) {
        auto* box = new QGroupBox(tr(captions[g]));
        auto* grid = new QGridLayout(box);
        Group& group = groups_[g];
        const char* labels[3] = { QT_TR_NOOP("CTRL"), QT_TR_NOOP("SHIFT"), QT_TR_NOOP("ALT") };
        const char* boxes[3] = { "CTRL", "SHIFT", "ALT" };
        for (int m = 0; m < 3; ++m) {
            group.label[m] = new QLabel(tr(labels[m]));
            // Labels are numbered across groups as g*3+m+1: group index 1 (hide) with m=2 (ALT)
            // gives Label6. Boxes are named by modifier and 1-based group, such as SHIFT2.
            group.label[m]->setObjectName(QString("Label%1").arg(g * 3 + m + 1));
            group.box[m] = new QCheckBox("  +  ");
            group.box[m]->setObjectName(QString("%1%2").arg(boxes[m]).arg(g + 1));
            // CTRL and SHIFT start checked; FormCreate replaces this with the stored hotkey.
            group.box[m]->setChecked(m < 2);
            grid->addWidget(group.label[m], 0, m);
            grid->addWidget(group.box[m], 1, m);
            connect(group.box[m], &QCheckBox::clicked, this, &TOptionsForm::OptionsChanged);
        }
        group.list = new QComboBox;
        group.list->setAccessibleName(tr(captions[g]));
        group.list->setObjectName(QString("HotKey%1").arg(g + 1));
        group.list->addItems(keys);
        // The snap overlay's usual key, which the other lists do not offer.
        if (g == kSnapGroup - 1)
            group.list->addItem(kSnapExtraKey);
        // No item is selected until FormCreate selects one from the stored code.
        group.list->setCurrentIndex(-1);
        grid->addWidget(group.list, 1, 3);
        grid->setColumnStretch(3, 1);
        // The lambda passes the 1-based group number, because GroupAt and the hotkey methods count
        // groups from 1.
        connect(group.list, &QComboBox::currentIndexChanged, this, [this, g] { HotKeyChange(g + 1); });
        hotkeysLayout->addWidget(box);
    }
    // Without a text or recording component, its Group stays null-initialised and is never built
    // or read.
    if (owner_.TextHotKey())
        hotkeysLayout->addWidget(CreateActionHotKeyGroup(kTextGroup, QT_TR_NOOP("Copy text from an area hotkey"), keys));
    if (owner_.RecordHotKey())
        hotkeysLayout->addWidget(
            CreateActionHotKeyGroup(kRecordGroup, QT_TR_NOOP("Start/Stop Recording hotkey (the last recording's choices)"), keys));
    hotkeysLayout->addStretch();
    pages->addTab(hotkeys, tr("Hotkeys"));

    auto* options = new QWidget;
    auto* optionsLayout = new QVBoxLayout(options);
    // Creates a named check box, adds it to the given layout and returns it, so the member can be
    // assigned in one line.
    auto check = [](QVBoxLayout* layout, const char* object, const QString& text) {
        auto* c = new QCheckBox(text);
        c->setObjectName(object);
        layout->addWidget(c);
        return c;
    };
    auto group = [&](const QString& caption) {
        auto* box = new QGroupBox(caption);
        optionsLayout->addWidget(box);
        return new QVBoxLayout(box);
    };
    QVBoxLayout* general = group(tr("General options"));
    alwaysSaveSettings_ = check(general, "AlwaysSaveSettings", tr("Always &save settings on exit"));
    alwaysSaveSettings_->setChecked(true);
    useTrayIcon_ = check(general, "UseTrayIcon", tr("&Use tray icon"));
    autoSave_ = check(general, "AutoSave", tr("A&uto-save capture (see note below)"));
    QVBoxLayout* annotation = group(tr("Annotation options"));
    writeDateTime_ = check(annotation, "WriteDateTime", tr("&Write date and time on capture"));
    promptForComment_ = check(annotation, "PromptForComment", tr("&Prompt for capture comment"));
    QVBoxLayout* alert = group(tr("Audible alert when"));
    hideUnhide_ = check(alert, "HideUnhide", tr("&Hiding/Unhiding the program"));
    QVBoxLayout* cursor = group(tr("Mouse cursor"));
    includeCursor_ = check(cursor, "IncludeCursor", tr("Include the mouse &cursor in captures"));
    includeCursor_->setToolTip(
        tr("Desktop, window, fixed-region and monitor captures; never area or object selections"));
    auto* note = new QLabel(tr("Note:  Auto-saving feature is recommended when using the capture timer."));
    note->setWordWrap(true);
    note->setStyleSheet("color: grey");
    optionsLayout->addWidget(note);
    optionsLayout->addStretch();
    pages->addTab(options, tr("Program Options"));

    auto* desktop = new QWidget;
    auto* desktopLayout = new QVBoxLayout(desktop);
    auto* notifications = new QGroupBox(tr("Notifications"));
    auto* notificationsLayout = new QVBoxLayout(notifications);
    notifyOnCapture_ = check(notificationsLayout, "NotifyOnCapture", tr("Show a &notification after each capture"));
    auto* timerNote = new QLabel(tr("A timer run is told once, when it ends."));
    timerNote->setWordWrap(true);
    timerNote->setStyleSheet("color: grey");
    notificationsLayout->addWidget(timerNote);
    desktopLayout->addWidget(notifications);
    auto* disk = new QGroupBox(tr("Saved files"));
    auto* diskLayout = new QVBoxLayout(disk);
    syncWrites_ = check(diskLayout, "SyncWrites", tr("&Wait until new files are on the disk"));
    auto* diskNote = new QLabel(tr("A replaced file is always on the disk before the old one goes."));
    diskNote->setWordWrap(true);
    diskNote->setStyleSheet("color: grey");
    diskLayout->addWidget(diskNote);
    desktopLayout->addWidget(disk);
    connect(syncWrites_, &QCheckBox::clicked, this, &TOptionsForm::OptionsChanged);
    auto* language = new QGroupBox(tr("Language"));
    auto* languageLayout = new QVBoxLayout(language);
    language_ = new QComboBox;
    language_->setObjectName("Language");
    language_->addItems({ tr("The system's language"), tr("English") });
    language_->setAccessibleName(tr("Language"));
    languageLayout->addWidget(language_);
    auto* languageNote = new QLabel(tr("Takes effect when the program starts again."));
    languageNote->setWordWrap(true);
    languageNote->setStyleSheet("color: grey");
    languageLayout->addWidget(languageNote);
    desktopLayout->addWidget(language);
    connect(language_, &QComboBox::currentIndexChanged, this, &TOptionsForm::OptionsChanged);
    desktopLayout->addStretch();
    pages->addTab(desktop, tr("Desktop"));
    connect(notifyOnCapture_, &QCheckBox::clicked, this, &TOptionsForm::OptionsChanged);
    // Without this page `textLanguages_` stays null, which is how LoadTextPage and ApplyTextPage
    // know to do nothing.
    if (owner_.TextHotKey())
        pages->addTab(CreateTextPage(), tr("Text"));

    for (QCheckBox* c : { alwaysSaveSettings_, writeDateTime_, promptForComment_, hideUnhide_, includeCursor_ })
        connect(c, &QCheckBox::clicked, this, &TOptionsForm::OptionsChanged);
    // Every option box marks the dialog changed, AutoSave too.
    connect(autoSave_, &QCheckBox::clicked, this, &TOptionsForm::OptionsChanged);
    // The tray icon box acts at once through the owner instead of waiting for Apply, and it also
    // marks the dialog changed.
    connect(useTrayIcon_, &QCheckBox::clicked, this, &TOptionsForm::UseTrayIconClick);

    auto [ok, cancel, apply] = LayOutPagesAndButtons(*this, pages);
    applyBtn_ = apply;
    connect(ok, &QPushButton::clicked, this, &TOptionsForm::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(applyBtn_, &QPushButton::clicked, this, &TOptionsForm::ApplyBtnClick);
    resize(305, 321);
    groups_[0].box[0]->setFocus();
    // Loading the settings emits clicked and index signals that enable Apply, so FormCreate must
    // run after every connection and turn Apply off at its end.
    FormCreate();
}

void TOptionsForm::FormCreate()
{
    const CaptureSettings& s = owner_.Settings();
    // The array's order matches groups 1 to 4, so `codes[g]` belongs to group g+1.
    const TShortCut codes[kHotKeyGroups] = { s.HotKey, s.HideHotKey, s.RepeatHotKey, s.SnapHotKey };
    for (int g = 0; g < kHotKeyGroups; ++g) {
        // HotKeyTo sets the boxes and the list from the code; HotKeyChange then applies the
        // enabling rule to what was selected.
        HotKeyTo(g + 1, codes[g]);
        HotKeyChange(g + 1);
    }
    alwaysSaveSettings_->setChecked(s.SaveOnExit);
    useTrayIcon_->setChecked(s.UseTrayIcon);
    // `setChecked` does not emit `clicked`, so the tray icon is shown or hidden here to match the
    // stored choice.
    UseTrayIconClick();
    writeDateTime_->setChecked(s.WriteDateTime);
    promptForComment_->setChecked(s.PromptForComment);
    hideUnhide_->setChecked(s.SoundOnHideUnhide);
    autoSave_->setChecked(s.AutoSave);
    includeCursor_->setChecked(s.IncludeCursor);
    notifyOnCapture_->setChecked(s.NotifyOnCapture);
    syncWrites_->setChecked(s.SyncWrites);
    // Only "en" selects English; an empty or any other stored value shows the system's language.
    language_->setCurrentIndex(s.Language == "en" ? 1 : 0);
    LoadTextPage();
    if (owner_.RecordHotKey()) {
        HotKeyTo(kRecordGroup, s.RecordHotKey);
        HotKeyChange(kRecordGroup);
    }
    // Any change made while loading re-enabled Apply; it starts disabled until the user changes
    // something.
    applyBtn_->setEnabled(false);
}

// Snapshots the group's widgets into a HotKeyGroup. Write sets back exactly the fields read here,
// so Read, change, Write touches nothing else, and ALT's enabled state is never read or changed.
HotKeyGroup TOptionsForm::Read(int group) const
{
    const Group& g = GroupAt(group);
    HotKeyGroup state;
    state.Ctrl = g.box[0]->isChecked();
    state.Shift = g.box[1]->isChecked();
    state.Alt = g.box[2]->isChecked();
    state.CtrlEnabled = g.box[0]->isEnabled();
    state.ShiftEnabled = g.box[1]->isEnabled();
    state.CtrlLabelEnabled = g.label[0]->isEnabled();
    state.ShiftLabelEnabled = g.label[1]->isEnabled();
    state.ItemIndex = g.list->currentIndex();
    return state;
}

void TOptionsForm::Write(int group, const HotKeyGroup& state)
{
    Group& g = GroupAt(group);
    g.box[0]->setChecked(state.Ctrl);
    g.box[1]->setChecked(state.Shift);
    g.box[2]->setChecked(state.Alt);
    g.box[0]->setEnabled(state.CtrlEnabled);
    g.box[1]->setEnabled(state.ShiftEnabled);
    g.label[0]->setEnabled(state.CtrlLabelEnabled);
    g.label[1]->setEnabled(state.ShiftLabelEnabled);
    // Selecting from code is not a change of the list.
    const QSignalBlocker quiet(g.list);
    g.list->setCurrentIndex(state.ItemIndex);
}

void TOptionsForm::HotKeyTo(int group, TShortCut code)
{
    // The library HotKeyTo fills the state from the code and reports whether a modifier box
    // changed.
    HotKeyGroup state = Read(group);
    const bool boxChanged = orv::HotKeyTo(state, code);
    // Only for the snap group: a code that no shared item matched but whose text ends with the
    // extra key selects the appended item. For example, a code whose text ends in "Print" selects
    // index kHotKeyListSize.
    if (group == kSnapGroup && state.ItemIndex < 0 && HotKeyToText(code).ends_with(kSnapExtraKey))
        state.ItemIndex = int(kHotKeyListSize);
    Write(group, state);
    // Write blocks the list's signal, so only a changed modifier box marks the dialog changed.
    if (boxChanged)
        OptionsChanged();
}

void TOptionsForm::HotKeyChange(int group)
{
    HotKeyGroup state = Read(group);
    // An index of -1 (nothing selected) also takes the shared rule. The extra key enables CTRL and
    // SHIFT with their labels regardless of the rule.
    if (state.ItemIndex < int(kHotKeyListSize)) {
        ApplyHotKeyEnablingRule(state);
    } else {
        state.CtrlEnabled = state.CtrlLabelEnabled = state.ShiftEnabled = state.ShiftLabelEnabled = true;
    }
    Write(group, state);
    // This always marks a change, even while loading, which is why FormCreate disables Apply
    // afterwards.
    OptionsChanged();
}

void TOptionsForm::OptionsChanged()
{
    applyBtn_->setEnabled(true);
}

void TOptionsForm::UseTrayIconClick()
{
    owner_.SetTrayIconVisible(useTrayIcon_->isChecked());
    OptionsChanged();
}

void TOptionsForm::ApplyChanges()
{
    // Hotkeys are checked one at a time: a refused key is reported and put back in its group
    // before the next one is checked.
    CaptureSettings& s = owner_.Settings();
    s.HotKey = UsableHotKey(1, s.HotKey);
    s.HideHotKey = UsableHotKey(2, s.HideHotKey);
    s.RepeatHotKey = UsableHotKey(3, s.RepeatHotKey);
    owner_.ScreenCapture().SetHotKey(s.HotKey);
    owner_.FormHider().SetHotKey(s.HideHotKey);
    owner_.FormHotKeyHandler().SetHotKey(s.RepeatHotKey);
    s.SnapHotKey = UsableHotKey(4, s.SnapHotKey);
    // The snap hotkey is checked and stored even when there is no snap component to receive it.
    if (TSnapHotKey* snap = owner_.SnapHotKey())
        snap->SetHotKey(s.SnapHotKey);
    s.SaveOnExit = alwaysSaveSettings_->isChecked();
    s.UseTrayIcon = useTrayIcon_->isChecked();
    s.WriteDateTime = writeDateTime_->isChecked();
    s.PromptForComment = promptForComment_->isChecked();
    s.SoundOnHideUnhide = hideUnhide_->isChecked();
    s.AutoSave = autoSave_->isChecked();
    s.IncludeCursor = includeCursor_->isChecked();
    s.NotifyOnCapture = notifyOnCapture_->isChecked();
    s.SyncWrites = syncWrites_->isChecked();
    // Only the two choices the box offers; another stored value is kept.
    if (language_->currentIndex() == 1)
        s.Language = "en";
    else if (s.Language == "en")
        s.Language.clear();
    // The chosen sync setting takes effect here as well as being stored.
    SetSyncWrites(s.SyncWrites);
    ApplyTextPage();
    if (TRecordHotKey* record = owner_.RecordHotKey()) {
        s.RecordHotKey = UsableHotKey(kRecordGroup, s.RecordHotKey);
        record->SetHotKey(s.RecordHotKey);
    }
    // Group 1 is reloaded from the capture component's current hotkey, so the form shows the key
    // that component actually holds. If a box changes, Apply is enabled again.
    HotKeyTo(1, owner_.ScreenCapture().HotKey());
    owner_.ShowHint();
}

TShortCut TOptionsForm::UsableHotKey(int group, TShortCut previous)
{
    const HotKeyGroup state = Read(group);
    // The appended item composes the extra key with the checked modifiers, and every other index
    // goes through the shared composition. For example, CTRL checked with index kHotKeyListSize
    // gives CTRL plus "Print".
    const TShortCut code = state.ItemIndex == int(kHotKeyListSize)
                               ? ComposeHotKey(state.Ctrl, state.Shift, state.Alt, kSnapExtraKey)
                               : ComposeHotKey(state);
    // An empty reason means the code can fire, and it is returned unchanged.
    const std::optional<std::string> reason = UnusableHotKeyReason(code);
    if (!reason)
        return code;
    owner_.Services().messages.Show(tr("Hotkey Error").toStdString(),
        *reason + tr("\r\rPlease choose another key.").toStdString(), MsgIcon::Warning);
    // The warning comes first, then the group shows `previous` again, so the form matches what is
    // stored.
    HotKeyTo(group, previous);
    return previous;
}

// Builds a hotkey group like the constructor's four, except all boxes start unchecked and no extra
// key is offered. Labels for number 5 are Label13 to Label15; boxes are named CTRL5, SHIFT5 and
// ALT5.
QGroupBox* TOptionsForm::CreateActionHotKeyGroup(int number, const char* caption, const QStringList& keys)
{
    auto* box = new QGroupBox(tr(caption));
    auto* grid = new QGridLayout(box);
    Group& group = GroupAt(number);
    const char* names[3] = { "CTRL", "SHIFT", "ALT" };
    for (int m = 0; m < 3; ++m) {
        group.label[m] = new QLabel(tr(names[m]));
        group.label[m]->setObjectName(QString("Label%1").arg((number - 1) * 3 + m + 1));
        group.box[m] = new QCheckBox("  +  ");
        group.box[m]->setObjectName(QString("%1%2").arg(names[m]).arg(number));
        grid->addWidget(group.label[m], 0, m);
        grid->addWidget(group.box[m], 1, m);
        connect(group.box[m], &QCheckBox::clicked, this, &TOptionsForm::OptionsChanged);
    }
    group.list = new QComboBox;
    group.list->setAccessibleName(tr(caption));
    group.list->setObjectName(QString("HotKey%1").arg(number));
    group.list->addItems(keys);
    group.list->setCurrentIndex(-1);
    grid->addWidget(group.list, 1, 3);
    grid->setColumnStretch(3, 1);
    connect(group.list, &QComboBox::currentIndexChanged, this, [this, number] { HotKeyChange(number); });
    return box;
}

// Lists the language names found in the tessdata folder as checkable, unchecked items;
// LoadTextPage sets the checks afterwards. With no names found, the note says which package to
// install.
QWidget* TOptionsForm::CreateTextPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* languages = new QGroupBox(tr("Recognition languages"));
    auto* languagesLayout = new QVBoxLayout(languages);
    textLanguages_ = new QListWidget;
    textLanguages_->setAccessibleName(tr("Recognition languages"));
    textLanguages_->setObjectName("TextLanguages");
    for (const std::string& name : InstalledTextLanguages(TessdataFolder())) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), textLanguages_);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    languagesLayout->addWidget(textLanguages_);
    auto* note = new QLabel(textLanguages_->count()
            ? tr("More languages come as packages named tesseract-ocr- and the language "
                 "(tesseract-ocr-fra, ...).")
            : tr("No language data is installed: install tesseract-ocr-eng."));
    note->setWordWrap(true);
    note->setStyleSheet("color: grey");
    languagesLayout->addWidget(note);
    layout->addWidget(languages, 1);
    // `itemChanged` fires when a check state changes, so ticking a language enables Apply;
    // LoadTextPage blocks it while loading.
    connect(textLanguages_, &QListWidget::itemChanged, this, &TOptionsForm::OptionsChanged);
    return page;
}

void TOptionsForm::LoadTextPage()
{
    if (!textLanguages_)
        return;
    const CaptureSettings& s = owner_.Settings();
    // The text group's hotkey is loaded here, not in FormCreate's loop, because it exists only
    // together with this page.
    HotKeyTo(kTextGroup, s.TextHotKey);
    HotKeyChange(kTextGroup);
    std::vector<std::string> installed;
    for (int i = 0; i < textLanguages_->count(); ++i)
        installed.push_back(textLanguages_->item(i)->text().toStdString());
    // An empty stored value means the locale's default. Otherwise names are split on '+':
    // "eng+fra" checks eng and fra, and any name not in the list matches no item and is dropped.
    const QStringList chosen =
        QString::fromStdString(s.TextLanguages.empty() ? DefaultTextLanguages(EnvironmentLocale(), installed)
                                                       : s.TextLanguages)
            .split('+');
    const QSignalBlocker quiet(textLanguages_);
    for (int i = 0; i < textLanguages_->count(); ++i) {
        QListWidgetItem* item = textLanguages_->item(i);
        item->setCheckState(chosen.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

void TOptionsForm::ApplyTextPage()
{
    TTextHotKey* hotKey = owner_.TextHotKey();
    // Needs both the text component and the page, so nothing is stored when either is missing.
    if (!hotKey || !textLanguages_)
        return;
    CaptureSettings& s = owner_.Settings();
    s.TextHotKey = UsableHotKey(kTextGroup, s.TextHotKey);
    hotKey->SetHotKey(s.TextHotKey);
    QStringList chosen;
    for (int i = 0; i < textLanguages_->count(); ++i)
        if (textLanguages_->item(i)->checkState() == Qt::Checked)
            chosen << textLanguages_->item(i)->text();
    // None checked, or just the default's: the default, which follows the locale.
    std::vector<std::string> installed;
    for (int i = 0; i < textLanguages_->count(); ++i)
        installed.push_back(textLanguages_->item(i)->text().toStdString());
    const QStringList defaults =
        QString::fromStdString(DefaultTextLanguages(EnvironmentLocale(), installed)).split('+');
    // The order of names does not matter. With defaults "eng+fra", checking fra and eng stores an
    // empty string; checking only eng stores "eng", and the names are joined in list order.
    const bool isDefault = chosen.size() == defaults.size() &&
                           std::all_of(defaults.begin(), defaults.end(), [&](const QString& l) { return chosen.contains(l); });
    s.TextLanguages = isDefault ? std::string() : chosen.join('+').toStdString();
}

void TOptionsForm::ApplyBtnClick()
{
    // Apply is disabled before applying, so a hotkey put back or a box changed during ApplyChanges
    // re-enables it.
    applyBtn_->setEnabled(false);
    ApplyChanges();
}

void TOptionsForm::OKBtnClick()
{
    // A refused hotkey has already been put back and reported, so the dialog still closes, keeping
    // the previous key.
    ApplyChanges();
    accept();
}

} // namespace orv
