// SPDX-License-Identifier: MIT
#include "forms/app/MainForm.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace orv {

void TMainForm::CreateWindowActions()
{
    windowMenu_ = menuBar()->addMenu("&Window");
    auto add = [&](const char* object, const char* text, auto slot) {
        QAction* a = AddAction(windowMenu_, object, text);
        connect(a, &QAction::triggered, this, slot);
        imageCommands_.push_back(a);
        return a;
    };
    add("TileHorizontal1", "Tile &Horizontal", [this] {
        // Full-width strips, one under the other.
        const auto windows = mdi_->subWindowList();
        if (windows.isEmpty())
            return;
        int h = mdi_->viewport()->height() / int(windows.size()), y = 0;
        for (QMdiSubWindow* w : windows) {
            w->showNormal();
            w->setGeometry(0, y, mdi_->viewport()->width(), h);
            y += h;
        }
    });
    add("TileVertical1", "Tile &Vertical", [this] { mdi_->tileSubWindows(); });
    add("Cascade1", "Ca&scade", [this] { mdi_->cascadeSubWindows(); });
    add("ArrangeAll1", "&Arrange All", [this] {
        // Lines the minimized windows up along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* w : mdi_->subWindowList())
            if (w->isMinimized()) {
                w->move(x, mdi_->viewport()->height() - w->height());
                x += w->width();
            }
    });
    add("MinimizeAll1", "&Minimize All", &TMainForm::MinimizeAll1Click);
    add("Close1", "&Close", &TMainForm::CloseBtnClick);
    add("CloseAll1", "C&lose All", &TMainForm::CloseAll1Click);
    windowMenu_->addSeparator();
    // The window list follows the separator and is rebuilt whenever the menu opens.
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] {
        const auto actions = windowMenu_->actions();
        bool afterSeparator = false;
        for (QAction* a : actions) {
            if (afterSeparator)
                windowMenu_->removeAction(a), a->deleteLater();
            afterSeparator |= a->isSeparator();
        }
        int n = 0;
        for (QMdiSubWindow* w : mdi_->subWindowList()) {
            QAction* a = windowMenu_->addAction(QString("&%1 %2").arg(++n).arg(w->windowTitle()));
            a->setCheckable(true);
            a->setChecked(w == mdi_->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, w] { mdi_->setActiveSubWindow(w); });
        }
    });
}

void TMainForm::OpenCaptureWindow(const std::string& title, TBitmap image)
{
    const int width = image.Width(), height = image.Height();
    auto* form = new TCaptureForm(*this, settings_, services_.messages, delivery_, title, std::move(image));
    QMdiSubWindow* sub = mdi_->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    mdi_->setActiveSubWindow(sub);
    ShowImageStatus(width, height);
    EnableImageCommands();
    EnableEffectCommands();
}

TCaptureForm* TMainForm::ActiveCaptureForm() const
{
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    if (!sub && !mdi_->subWindowList().isEmpty())
        sub = mdi_->subWindowList().last();
    return sub ? qobject_cast<TCaptureForm*>(sub->widget()) : nullptr;
}

int TMainForm::CaptureWindowCount() const { return int(mdi_->subWindowList().size()); }

void TMainForm::WMDisableButtons()
{
    for (QAction* a : imageCommands_)
        a->setEnabled(false);
    SetUndoEnabled(false);
    DisableEffectCommands();
}

void TMainForm::CloseBtnClick()
{
    if (QMdiSubWindow* sub = mdi_->activeSubWindow())
        sub->close();
}

void TMainForm::CloseAll1Click()
{
    // From the last to the first; each runs its close query.
    const auto windows = mdi_->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->close();
}

void TMainForm::MinimizeAll1Click()
{
    const auto windows = mdi_->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->showMinimized();
}

} // namespace orv
