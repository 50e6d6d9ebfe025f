// SPDX-License-Identifier: MIT
#include "forms/dialogs/Wizard.h"

#include "forms/dialogs/DialogOwner.h"
#include "forms/dialogs/DialogKit.h"
#include "forms/dialogs/Options.h"
#include "qt/Icons.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {
namespace {

// NextBtnClick and BackBtnClick use kPages - 1 (last page) and kPages - 2 (the page before it) to
// switch Next and Finish. This count must match the five pages the constructor adds: Welcome,
// Input, Output, Start and Finished.
constexpr int kPages = 5;

// These are the texts for the three More Info buttons, indexed by which - 1, where which is 1 to
// 3. QT_TRANSLATE_NOOP only marks them under the orv::TWizardForm context; MoreInfoBtnClick
// translates them with tr() when shown.
const char* const kMoreInfo[3] = {
    QT_TRANSLATE_NOOP("orv::TWizardForm",
        "Captures are saved as PNG unless you choose\r\nanother format in the Output properties.\r\n\r\n"
        "To customize output options, click the Properties\r\nitem from the Output menu."),
    QT_TRANSLATE_NOOP("orv::TWizardForm",
        "You can use several combinations of keys\r\nto define your capture hotkey. There are also\r\navailable "
        "hotkeys "
        "for hiding/unhiding Orvandel\r\nand also to repeat the last capture performed.\r\n\r\nPress the Change Hotkey "
        "button to modify these\r\nhotkeys."),
    QT_TRANSLATE_NOOP("orv::TWizardForm",
        "You can find out more about the program from\r\nthe help file that comes as plain text. However,\r\nyou can "
        "also "
        "click the Program Information item\r\nin the Help menu for support.\r\n\r\nThe Help menu offers help to those "
        "that are new\r\nto using Orvandel. Be sure to check it out."),
};

QLabel* Text(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// The picture beside the pages: the program's icon over a deep blue fall.
QPixmap WizardPicture(QSize size, qreal ratio)
{
    // The pixmap is sized in device pixels and tagged with the ratio, so painting below uses
    // logical coordinates. For example, a 60×180 size at ratio 2 gives a 120×360 buffer.
    QPixmap pm(size * ratio);
    pm.setDevicePixelRatio(ratio);
    QPainter p(&pm);
    QLinearGradient fall(0, 0, 0, size.height());
    fall.setColorAt(0, QColor(0x2a, 0x5d, 0x8f));
    fall.setColorAt(1, QColor(0x0e, 0x22, 0x3a));
    p.fillRect(QRect(QPoint(0, 0), size), fall);
    // The icon is a square as wide as the picture less a 6-pixel margin on each side, drawn 12
    // pixels from the top.
    const int side = size.width() - 12;
    ProgramIcon().paint(&p, QRect(6, 12, side, side));
    p.setPen(QColor(0xe8, 0xb0, 0x20));
    // Gold rules start 18 pixels below the icon's bottom edge (12 + side + 18), repeat every 14
    // pixels and stop 10 pixels above the bottom. For example, with side 45 they are drawn at y =
    // 75, 89 and so on.
    for (int y = side + 30; y < size.height() - 10; y += 14)
        p.drawLine(14, y, size.width() - 14, y);
    return pm;
}

QLabel* Title(const QString& text)
{
    QLabel* label = Text(text);
    QFont font("Arial");
    font.setPixelSize(16);
    font.setBold(true);
    font.setItalic(true);
    label->setFont(font);
    return label;
}

// The object name is what tests and lookups find the button by.
QRadioButton* Radio(const char* object, const QString& text)
{
    auto* radio = new QRadioButton(text);
    radio->setObjectName(object);
    return radio;
}

} // namespace

TWizardForm::TWizardForm(IDialogOwner& owner)
    : QDialog(&owner.Window())
    , owner_(owner)
{
    setWindowTitle(tr("Capture Wizard"));
    setObjectName("WizardForm");
    notebook_ = new QStackedWidget;
    notebook_->setObjectName("Notebook");
    // Each call appends a page to the stack, so the order of the calls below fixes the page
    // indices 0 to 4 that Page() returns.
    auto page = [this](const QString& title) {
        auto* w = new QWidget;
        auto* layout = new QVBoxLayout(w);
        layout->addWidget(Title(title));
        notebook_->addWidget(w);
        return layout;
    };
    // The stretch pushes the info row to the bottom of its page. which (1 to 3) is carried to
    // MoreInfoBtnClick to pick the kMoreInfo text.
    auto moreInfo = [this](QVBoxLayout* layout, int which) {
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel;
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
        auto* button = new QPushButton(tr("&More Info..."));
        button->setObjectName(QString("MoreInfo%1Btn").arg(which));
        connect(button, &QPushButton::clicked, this, [this, which] { MoreInfoBtnClick(which); });
        row->addWidget(icon);
        row->addWidget(button);
        row->addStretch();
        layout->addStretch();
        layout->addLayout(row);
    };

    QVBoxLayout* welcome = page(tr("Welcome!"));
    welcome->addWidget(Text(tr("This wizard will step you through the basic Orvandel concepts. It will help you to "
                               "select options needed to perform simple capture of images.")));
    welcome->addWidget(Text(tr("The basics for capturing images are:")));
    for (const char* line : { QT_TR_NOOP("Select what you want to capture (Input)"),
             QT_TR_NOOP("Select where you want the capture to go to (Output)"),
             QT_TR_NOOP("Press the program \"Hotkey\" whenever you want to do a capture.") })
        welcome->addWidget(Text(QString::fromUtf8("\u2022 ") + tr(line)));
    welcome->addStretch();

    QVBoxLayout* input = page(tr("Select Input"));
    input->addWidget(Text(tr("First of all, select what you want to capture. Here are the options available:")));
    input->addWidget(Text(tr("I want to capture a")));
    screen1_ = Radio("Screen1", tr("Screen - capture everything you see on your screen"));
    activeWindow1_ = Radio("ActiveWindow1", tr("Active Window - capture only the active window"));
    region1_ = Radio("Region1", tr("Region - capture a fixed region of your screen"));
    // Screen starts checked; the Input page does not read the current Input menu state.
    screen1_->setChecked(true);
    for (QRadioButton* r : { screen1_, activeWindow1_, region1_ })
        input->addWidget(r);
    input->addStretch();

    QVBoxLayout* output = page(tr("Select Output"));
    output->addWidget(Text(tr("Next, select what you want to do with the capture:")));
    output->addWidget(Text(tr("I want to send my capture to a")));
    printer1_ = Radio("Printer1", tr("Printer - the default printer"));
    graphicsFile1_ = Radio("GraphicsFile1", tr("Graphics file - save capture as PNG, JPEG, TIFF or BMP image"));
    clipboard1_ = Radio("Clipboard1", tr("Clipboard - paste the capture into another program"));
    catalogFolder1_ = Radio("CatalogFolder1", tr("Catalog folder - store capture for later viewing and management"));
    for (QRadioButton* r : { printer1_, graphicsFile1_, clipboard1_, catalogFolder1_ })
        output->addWidget(r);
    // The output chosen now is where the wizard starts (the buttons exclude
    // each other once they share their page).
    QRadioButton* const outputs[4] = { graphicsFile1_, printer1_, clipboard1_, catalogFolder1_ };
    // These names run parallel to outputs: menuItems[k] is the menu action for outputs[k]. A
    // missing action is skipped. If several actions are checked, the last one in this order wins.
    const char* const menuItems[4] = { "File1", "Printer1", "Clipboard1", "Catalog1" };
    outputs[0]->setChecked(true);
    for (int k = 0; k < 4; ++k)
        if (QAction* item = owner_.Action(menuItems[k]); item && item->isChecked())
            outputs[k]->setChecked(true);
    moreInfo(output, 1);

    QVBoxLayout* start = page(tr("Start Capture"));
    start->addWidget(Text(tr("Now you're ready to do your first capture. Remember, to do a capture you just press the "
                             "Orvandel hotkey! Using Orvandel is that simple!")));
    start->addWidget(Text(tr("Your current capture hotkey is")));
    lblHotKey_ = new QLabel("???");
    lblHotKey_->setObjectName("lblHotKey");
    QFont hotKeyFont("Arial");
    hotKeyFont.setPixelSize(15);
    hotKeyFont.setBold(true);
    lblHotKey_->setFont(hotKeyFont);
    auto* change = new QPushButton(tr("&Change Hotkey..."));
    change->setObjectName("ChgHotkeyBtn");
    connect(change, &QPushButton::clicked, this, &TWizardForm::ChgHotkeyBtnClick);
    auto* hotKeyRow = new QHBoxLayout;
    hotKeyRow->addWidget(lblHotKey_);
    hotKeyRow->addStretch();
    hotKeyRow->addWidget(change);
    start->addLayout(hotKeyRow);
    moreInfo(start, 2);

    QVBoxLayout* finished = page(tr("Finished!"));
    finished->addWidget(Text(tr("Now that you know the basics, be sure to use Orvandel at its best. You can find more "
                                "information about what it can do in the program's help file.")));
    moreInfo(finished, 3);

    auto* picture = new QLabel;
    picture->setObjectName("WizardPicture");
    picture->setFrameShape(QFrame::Panel);
    picture->setFrameShadow(QFrame::Sunken);
    picture->setFixedSize(63, 190);
    // The picture is painted once, for the contents rect inside the sunken frame, at the pixel
    // ratio the label has now.
    picture->setPixmap(WizardPicture(picture->contentsRect().size(), picture->devicePixelRatioF()));
    auto* body = new QHBoxLayout;
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addWidget(notebook_, 1);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    backBtn_ = new QPushButton(tr("< &Back"));
    backBtn_->setObjectName("BackBtn");
    // Back starts disabled because the wizard opens on page 0.
    backBtn_->setEnabled(false);
    nextBtn_ = new QPushButton(tr("&Next >"));
    nextBtn_->setObjectName("NextBtn");
    // As the default button, Next is what Enter presses.
    nextBtn_->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName("CancelBtn");
    connect(backBtn_, &QPushButton::clicked, this, &TWizardForm::BackBtnClick);
    connect(nextBtn_, &QPushButton::clicked, this, &TWizardForm::NextBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(backBtn_);
    buttons->addWidget(nextBtn_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(line);
    layout->addLayout(buttons);
    resize(456, 237);
    UseRedCheckMarks(this);
    // This fills lblHotKey_ from the owner's current capture hotkey.
    ShowHotKey();
}

int TWizardForm::Page() const
{
    return notebook_->currentIndex();
}

void TWizardForm::ShowHotKey()
{
    lblHotKey_->setText(QString::fromStdString(HotKeyToText(owner_.ScreenCapture().HotKey())));
}

// On the last page, Next acts as Finish. Otherwise it moves one page on and enables Back. Arriving
// at the last page relabels it: from p = 3 it goes to index 4 and shows "&Finish".
void TWizardForm::NextBtnClick()
{
    const int p = Page();
    if (p == kPages - 1) {
        Finish();
        return;
    }
    backBtn_->setEnabled(true);
    notebook_->setCurrentIndex(p + 1);
    if (p + 1 == kPages - 1)
        nextBtn_->setText(tr("&Finish"));
}

// Going back from page 1 lands on page 0, so Back is disabled. Leaving the last page (p = 4,
// arriving at 3 = kPages - 2) restores the Next label. No p == 0 check is needed because Back is
// disabled there.
void TWizardForm::BackBtnClick()
{
    const int p = Page();
    if (p == 1)
        backBtn_->setEnabled(false);
    notebook_->setCurrentIndex(p - 1);
    if (p - 1 == kPages - 2)
        nextBtn_->setText(tr("&Next >"));
}

void TWizardForm::Finish()
{
    // The Input menu's own command, so the checks, the capture component and
    // the hint follow as when the user picks the item.
    const char* input = activeWindow1_->isChecked() ? "ActiveWindow1"
        : region1_->isChecked()                     ? "FixedRegion1"
                                                    : "Desktop1";
    // The Input menu command is triggered only when one of the input buttons is checked.
    if (screen1_->isChecked() || activeWindow1_->isChecked() || region1_->isChecked())
        owner_.Action(input)->trigger();
    // All four outputs are cleared first, so only the one chosen on the Output page is left
    // checked.
    for (int k = 0; k < 4; ++k)
        owner_.SetOutputChecked(OutputKind(k), false);
    if (graphicsFile1_->isChecked())
        owner_.SetOutputChecked(OutputKind::File, true);
    else if (printer1_->isChecked())
        owner_.SetOutputChecked(OutputKind::Printer, true);
    else if (clipboard1_->isChecked())
        owner_.SetOutputChecked(OutputKind::Clipboard, true);
    else if (catalogFolder1_->isChecked())
        owner_.SetOutputChecked(OutputKind::Catalog, true);
    // accept() closes the wizard only after the menus have been updated.
    accept();
}

void TWizardForm::ChgHotkeyBtnClick()
{
    {
        // The inner scope destroys the options dialog before ShowHotKey runs. The label then shows
        // whatever hotkey is set, whether the options dialog was accepted or cancelled.
        TOptionsForm dialog(owner_);
        dialog.exec();
    }
    ShowHotKey();
}

void TWizardForm::MoreInfoBtnClick(int which)
{
    // which - 1 turns the button number 1 to 3 into a kMoreInfo index. tr() translates the marked
    // text when it is shown.
    owner_.Services().messages.Show(
        tr("More Information").toStdString(), tr(kMoreInfo[which - 1]).toStdString(), MsgIcon::None);
}

} // namespace orv
