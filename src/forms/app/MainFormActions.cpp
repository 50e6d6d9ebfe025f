// SPDX-License-Identifier: MIT
#include "forms/app/MainForm.h"

#include "base/Messages.h"
#include "editing/EffectTable.h"
#include "forms/slideshow/WriteAVIForm.h"
#include "qt/Icons.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <map>

namespace orv {

QAction* TMainForm::AddAction(QMenu* menu, const QString& objectName, const QString& text, const QString& shortcut)
{
    // Each action is parented to the form, so it lives as long as the window and Action() can find
    // it by its objectName.
    auto* a = new QAction(text, this);
    a->setObjectName(objectName);
    // An empty shortcut leaves the action with no key; strings such as "Ctrl+O" are parsed as Qt
    // key-sequence text.
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    menu->addAction(a);
    return a;
}

// Searches the form's children recursively, including the menu and tool bar actions made here;
// returns null when no child has that name.
QAction* TMainForm::Action(const QString& objectName) const { return findChild<QAction*>(objectName); }

void TMainForm::AddCommands(QMenu* menu, std::span<const MenuCommand> commands)
{
    // Entries are added in table order, so each table's layout is the menu's layout.
    for (const MenuCommand& c : commands) {
        // An entry written as { nullptr } leaves every other field at its default and only adds a
        // separator.
        if (!c.objectName) {
            menu->addSeparator();
            continue;
        }
        // Text and status tip are translated here with tr(), which is why the tables only mark
        // their strings with QT_TR_NOOP.
        QAction* a = AddAction(menu, c.objectName, tr(c.text), c.shortcut);
        if (c.statusTip)
            a->setStatusTip(tr(c.statusTip));
        // c.slot is a pointer to a member taking no arguments, so the triggered signal's checked
        // flag is dropped.
        connect(a, &QAction::triggered, this, c.slot);
        // Collected so these actions can be enabled and disabled together with the existence of a
        // capture window.
        if (c.imageCommand)
            imageCommands_.push_back(a);
    }
}

void TMainForm::CreateInputActions()
{
    QMenu* m = menuBar()->addMenu(tr("&Input"));
    connect(AddAction(m, "OpenImage1", tr("&Open Image"), "Ctrl+O"), &QAction::triggered, this,
        &TMainForm::OpenImage1Click);
    QAction* save = AddAction(m, "SaveImage1", tr("Sa&ve Image"), "Ctrl+S");
    connect(save, &QAction::triggered, this, &TMainForm::SaveBtn2Click);
    // Save needs an image to save, so it joins the image commands.
    imageCommands_.push_back(save);
    m->addSeparator();
    // Both arrays are indexed by InputKind: k is cast to InputKind below, so their order must
    // follow the enum's order.
    const char* names[kInputKinds] = { QT_TR_NOOP("&Desktop"), QT_TR_NOOP("&Active Window"),
        QT_TR_NOOP("&Fixed Region"), QT_TR_NOOP("A&rea"), QT_TR_NOOP("O&bject"), QT_TR_NOOP("Current &monitor") };
    const char* objects[kInputKinds] = {"Desktop1", "ActiveWindow1", "FixedRegion1", "Area1", "Object1", "Monitor1"};
    // Shown as radio items; the click handlers set the checks themselves.
    auto* inputs = new QActionGroup(this);
    // ExclusiveOptional allows at most one checked item but also none, and clicking the checked
    // item unchecks it.
    inputs->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int k = 0; k < kInputKinds; ++k) {
        inputActions_[k] = AddAction(m, objects[k], tr(names[k]));
        inputActions_[k]->setCheckable(true);
        inputs->addAction(inputActions_[k]);
        // k is captured by value, so each item hands the pipeline its own kind.
        connect(inputActions_[k], &QAction::triggered, this, [this, k] {
            pipeline_.InputClick(InputKind(k));
            ShowHint();
        });
    }
    // Desktop, index 0, starts checked.
    inputActions_[0]->setChecked(true);
    // Capture Now is offered only when the services carry a hotkeys note, the same test that adds
    // the tool bar's Capture Now button.
    if (!services_.hotKeysNote.empty()) {
        QAction* now = AddAction(m, "CaptureNow1", tr("Capture &Now"), "Ctrl+Shift+C");
        now->setStatusTip(tr("Captures the checked input now"));
        connect(now, &QAction::triggered, this, &TMainForm::CaptureNowClick);
    }
    m->addSeparator();
    QAction* snap = AddAction(m, "SnapAndAnnotate1", tr("Snap and A&nnotate"));
    snap->setStatusTip(tr("Select an area of the frozen screen, mark it up and deliver it in one overlay"));
    // The lambda calls SnapClick with its default, so the signal's checked flag never reaches
    // `repeat`.
    connect(snap, &QAction::triggered, this, [this] { SnapClick(); });
    QAction* record = AddAction(m, "Record1", tr("Re&cord..."));
    record->setStatusTip(tr("Records the screen as a video or an animated GIF"));
    connect(record, &QAction::triggered, this, &TMainForm::Record1Click);
    m->addSeparator();
    hotKeyIsActive1_ = AddAction(m, "HotKeyIsActive1", tr("&HotKey Is Active"));
    hotKeyIsActive1_->setCheckable(true);
    // Starts checked; the tool bar's HotKeyBtn writes its own state into this check when clicked.
    hotKeyIsActive1_->setChecked(true);
    connect(hotKeyIsActive1_, &QAction::triggered, this, &TMainForm::HotKeyIsActive1Click);
    showLastCapture1_ = AddAction(m, "ShowLastCapture1", tr("&Show Last Capture"));
    // Guard sends an error the pipeline does not handle to the error dialog instead of letting it
    // escape the slot.
    connect(showLastCapture1_, &QAction::triggered, this, [this] { Guard([this] { pipeline_.ShowLastCapture1Click(); }); });
    m->addSeparator();
    connect(AddAction(m, "InputProperties1", tr("&Properties")), &QAction::triggered, this,
        &TMainForm::InputProperties1Click);
}

void TMainForm::CreateOutputActions()
{
    QMenu* m = menuBar()->addMenu(tr("&Output"));
    const char* names[4]
        = { QT_TR_NOOP("&File"), QT_TR_NOOP("&Printer"), QT_TR_NOOP("&Clipboard"), QT_TR_NOOP("&Catalog") };
    // Indexed by output kind: k is passed to ApplyOutputOption as the kind, so the order must
    // match OutputKind.
    const char* objects[4] = {"File1", "Printer1", "Clipboard1", "Catalog1"};
    auto* outputs = new QActionGroup(this);
    outputs->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int k = 0; k < 4; ++k) {
        outputActions_[k] = AddAction(m, objects[k], tr(names[k]));
        outputActions_[k]->setCheckable(true);
        outputs->addAction(outputActions_[k]);
        connect(outputActions_[k], &QAction::triggered, this, [this, k] { ApplyOutputOption(*this, k); });
    }
    // File, index 0, starts checked.
    outputActions_[0]->setChecked(true);
    m->addSeparator();
    previewWindow1_ = AddAction(m, "PreviewWindow1", tr("Pre&view Window"));
    previewWindow1_->setCheckable(true);
    // Starts checked; the tool bar's PreviewBtn copies its state into this check when clicked.
    previewWindow1_->setChecked(true);
    connect(previewWindow1_, &QAction::triggered, this, &TMainForm::PreviewWindow1Click);
    m->addSeparator();
    connect(AddAction(m, "OutputProperties1", tr("&Properties")), &QAction::triggered, this,
        &TMainForm::OutputProperties1Click);
}

void TMainForm::CreateOptionsActions()
{
    QMenu* m = menuBar()->addMenu(tr("Optio&ns"));
    connect(AddAction(m, "BuildSlideshow1", tr("Build &Slideshow...")), &QAction::triggered, this, [this] {
        Guard([this] {
            TWriteForm form(services_.messages, services_.dialogs, nullptr, this);
            // The folder shown comes from the slideshow folder, the output folder and the delivery
            // default, chosen by DialogFolder.
            const std::string folder =
                DialogFolder(settings_.SlideshowDialogFolder, settings_.OutputFolder, delivery_.defaultFolder);
            form.ImageFolder = folder;
            form.exec();
            // Only a folder the user changed is stored, so an untouched dialog leaves the saved
            // slideshow folder as it was.
            if (form.ImageFolder != folder)
                settings_.SlideshowDialogFolder = form.ImageFolder;
        });
    });
    // Static, so the table is built once; the separator splits Preferences from Save All Settings
    // Now, which calls SaveSettings directly.
    static const MenuCommand commands[] = {
        { "ProgramPreferences1", QT_TR_NOOP("&Program Preferences..."), "", &TMainForm::ProgramPreferences1Click },
        { nullptr },
        { "SaveAllSettingsNow1", QT_TR_NOOP("&Save All Settings Now"), "", &TMainForm::SaveSettings },
    };
    AddCommands(m, commands);
}

void TMainForm::CreateImageActions()
{
    QMenu* m = menuBar()->addMenu(tr("I&mage"));
    // Undo is the one item here not marked as an image command; it is kept in undo1_ instead.
    static const MenuCommand commands[] = {
        { "InsertText1", QT_TR_NOOP("Insert &Text..."), "", &TMainForm::InsertTextClick, true,
            QT_TR_NOOP("Inserts text on the captured image") },
        { "EditImage1", QT_TR_NOOP("Edit &Image..."), "", &TMainForm::InsertImage1Click, true,
            QT_TR_NOOP("Edit the image using various drawing tools") },
        { nullptr },
        { "Undo1", QT_TR_NOOP("&Undo Last Operation"), "Ctrl+Z", &TMainForm::Undo1Click },
        { "Resize1", QT_TR_NOOP("&Resize"), "Shift+S", &TMainForm::Resize1Click, true },
        { nullptr },
        { "CopyText1", QT_TR_NOOP("Copy Te&xt"), "", &TMainForm::CopyText1Click, true,
            QT_TR_NOOP("Copies the text in the image, or in the part selected with the mouse") },
    };
    AddCommands(m, commands);
    // Fetched by name because AddCommands returns nothing, so this must come after AddCommands.
    undo1_ = Action("Undo1");
}

void TMainForm::CreateEffectActions()
{
    effectsMenu_ = menuBar()->addMenu(tr("&Effects"));
    // The submenus come first, in the menu's order, then the plain items.
    std::map<std::string, QMenu*> submenus;
    // N_ only marks the titles; the untranslated title is the map key, and an EffectSpec's submenu
    // must match it exactly.
    for (const char* title : { N_("A&djust..."), N_("&Blur..."), N_("Add &Noise..."), N_("&Light...") })
        submenus[title] = effectsMenu_->addMenu(QString::fromUtf8(_(title)));
    // EffectTable indexes in menu order; each index is also the EffectKind passed to EffectClick
    // and the object name's suffix, so entry 7 becomes "Effect7" and opens EffectClick(7).
    static const int order[] = {7, 9, 10, 11, 0, 1, 4, 5, 3, 2, 6, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (int kind : order) {
        const EffectSpec& entry = EffectTable()[size_t(kind)];
        // Entries naming a submenu go under that submenu; the rest go straight into the Effects
        // menu after the four submenus.
        QMenu* menu = entry.submenu ? submenus[entry.submenu] : effectsMenu_;
        QAction* a = menu->addAction(QString::fromUtf8(_(entry.menuText)));
        a->setObjectName(QString("Effect%1").arg(kind));
        connect(a, &QAction::triggered, this, [this, kind] { EffectClick(kind); });
    }
}

void TMainForm::CreateHelpActions()
{
    QMenu* m = menuBar()->addMenu(tr("&Help"));
    static const MenuCommand commands[] = {
        { "HelpContents1", QT_TR_NOOP("&Help Contents"), "", &TMainForm::HelpContents1Click },
        { "HomePage1", QT_TR_NOOP("Home Page"), "", &TMainForm::HomePageClick },
        { "TechnicalSupport1", QT_TR_NOOP("Technical Support"), "", &TMainForm::SupportPageClick },
        { "CustomerService1", QT_TR_NOOP("Customer Service"), "", &TMainForm::SupportPageClick },
        { nullptr },
        { "QuickHelp1", QT_TR_NOOP("&Quick Help"), "F1", &TMainForm::QuickHelp1Click },
        { "About1", QT_TR_NOOP("&About..."), "Alt+F1", &TMainForm::About1Click },
    };
    AddCommands(m, commands);
}

void TMainForm::CreateToolBar()
{
    toolBar_ = addToolBar(tr("Toolbar"));
    toolBar_->setObjectName("TBToolbar1");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    // The hint splits at '|': "Save|Saves the current image" gives the text and tooltip "Save" and
    // the status tip "Saves the current image"; with no '|', the status tip is empty.
    auto button = [&](const char* object, const QString& hint, Glyph icon) {
        auto* a = new QAction(this);
        a->setObjectName(object);
        QStringList parts = hint.split('|');
        a->setText(parts.value(0));
        a->setToolTip(parts.value(0));
        a->setStatusTip(parts.value(1));
        a->setIcon(GlyphIcon(icon));
        toolBar_->addAction(a);
        // Every button is followed by a separator.
        toolBar_->addSeparator();
        return a;
    };
    QAction* save = button("SaveBtn", tr("Save|Saves the current image"), Glyph::Save);
    connect(save, &QAction::triggered, this, &TMainForm::SaveBtn2Click);
    QAction* close = button("CloseBtn", tr("Close|Closes the current image"), Glyph::Close);
    connect(close, &QAction::triggered, this, &TMainForm::CloseBtnClick);
    // Save and Close act on the current image, so they are enabled only while a capture window
    // exists.
    imageCommands_.push_back(save);
    imageCommands_.push_back(close);
    connect(button("SaveSettingsBtn", tr("Save Settings|Saves the program settings"), Glyph::SaveSettings),
        &QAction::triggered, this, &TMainForm::SaveSettings);
    // Appears only together with the Input menu's Capture Now item.
    if (!services_.hotKeysNote.empty())
        connect(button("CaptureNowBtn", tr("Capture Now|Captures the checked input now"), Glyph::Preview),
            &QAction::triggered, this, &TMainForm::CaptureNowClick);
    hotKeyBtn_ = button("HotKeyBtn", tr("Hotkey|Determines whether the hotkey is active or not"), Glyph::HotKey);
    hotKeyBtn_->setCheckable(true);
    // Clicking the button does not go through HotKeyIsActive1Click; it syncs the menu check and
    // switches the capture's hotkey itself.
    connect(hotKeyBtn_, &QAction::triggered, this, [this] {
        hotKeyIsActive1_->setChecked(hotKeyBtn_->isChecked());
        screenCapture_.SetActive(hotKeyBtn_->isChecked());
        ShowHint();
    });
    previewBtn_ = button("PreviewBtn", tr("Preview|Preview the image before accepting capture"), Glyph::Preview);
    previewBtn_->setCheckable(true);
    // Only the menu check is synced; unlike the hotkey button, nothing else is switched here.
    connect(previewBtn_, &QAction::triggered, this, [this] { previewWindow1_->setChecked(previewBtn_->isChecked()); });
    undo2_ = button("Undo2", tr("Undo|Undoes the last operation"), Glyph::Undo);
    connect(undo2_, &QAction::triggered, this, &TMainForm::Undo1Click);
    connect(button("WizardBtn", tr("Wizard|Starts the capture wizard"), Glyph::Wizard), &QAction::triggered, this,
        &TMainForm::WizardBtnClick);
    connect(
        button("HelpBtn", tr("Help|Quick help"), Glyph::Help), &QAction::triggered, this, &TMainForm::QuickHelp1Click);
    connect(button("ExitBtn", tr("Exit|Closes the program"), Glyph::Exit), &QAction::triggered, this,
        &TMainForm::ExitClick);
    // Qt's button for the tools a narrow window hides has no text of its own.
    if (auto* more = toolBar_->findChild<QToolButton*>("qt_toolbar_ext_button")) {
        more->setAccessibleName(tr("More tools"));
        more->setAccessibleDescription(tr("Shows the tool bar's buttons that do not fit"));
    }
}

void TMainForm::CreateStatusBar()
{
    // Two sunken panels, indexed as StatusPanel's panel number.
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
    }
    // Panel 0 keeps a minimum width and starts with "No Image"; panel 1 gets stretch 1 and takes
    // the remaining width.
    panels_[0]->setMinimumWidth(220);
    panels_[0]->setText(tr("No Image"));
    statusBar()->addWidget(panels_[0]);
    statusBar()->addWidget(panels_[1], 1);
}

} // namespace orv
