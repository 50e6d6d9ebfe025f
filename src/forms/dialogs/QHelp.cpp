// SPDX-License-Identifier: MIT
#include "forms/dialogs/QHelp.h"

#include "qt/Icons.h"

#include "forms/dialogs/DialogOwner.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

// Hangs the dialog on the owner's window. It builds a heading row (the 32-pixel program icon
// beside a bold title over a sunken rule), then the three numbered steps, then a centred OK
// button.
TQuickHelpForm::TQuickHelpForm(IDialogOwner& owner)
    : QDialog(&owner.Window())
{
    setWindowTitle(tr("Quick Help"));
    setObjectName("QuickHelpForm");
    // CustomizeWindowHint switches off the default title-bar buttons, so only the title and the
    // close button are shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* image = new QLabel;
    image->setObjectName("Image1");
    image->setPixmap(ProgramIcon().pixmap(32, 32));
    image->setFixedSize(32, 32);
    auto* title = new QLabel(tr("Quick Help"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* bevel = new QFrame;
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* heading = new QVBoxLayout;
    heading->addWidget(title);
    heading->addWidget(bevel);
    auto* top = new QHBoxLayout;
    top->addWidget(image);
    // A stretch of 1 lets the title and rule take all the width left beside the fixed 32×32 icon.
    top->addLayout(heading, 1);

    // Each step is a word-wrapped label with a 280-pixel minimum width, so the fixed-size layout
    // has a width to wrap the text against.
    auto step = [](const char* object, const QString& text) {
        auto* label = new QLabel(text);
        label->setObjectName(object);
        label->setWordWrap(true);
        label->setMinimumWidth(280);
        return label;
    };
    // The hotkey is read once, here. Changing it while the dialog is open does not update step 3.
    // When the hotkey text is empty, step 3 explains how to define one instead of naming a key.
    const std::string key = HotKeyToText(owner.ScreenCapture().HotKey());
    const QString third = key.empty()
        ? tr("3.  To capture the selected input, define a capture hotkey from the OPTIONS menu and press it.")
        : tr("3.  To capture the selected input, press %1.").arg(QString::fromStdString(key));
    QLabel* label4 = step("Label4", third);

    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    // OK closes the dialog through accept(), so exec() returns Accepted.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(step("Label2", tr("1.  Select the input type you wish to capture from the INPUT menu.")));
    layout->addWidget(step("Label3",
        tr("2.  Select the desired output device from the OUTPUT menu. FILE writes a file at once only with Auto-save "
           "on (Program Preferences); otherwise the capture opens in a window, and Save Image writes it.")));
    layout->addWidget(label4);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // As tall as the wrapped steps need: none of their text is cut off.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace orv
