// SPDX-License-Identifier: MIT
#include "forms/app/MainForm.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>

namespace orv {

// Builds the Window menu. Each fixed command added through add also joins imageCommands_, so
// WMDisableButtons greys them all out together.
void TMainForm::CreateWindowActions()
{
    windowMenu_ = menuBar()->addMenu(tr("&Window"));
    auto add = [&](const char* object, const QString& text, auto slot) {
        QAction* a = AddAction(windowMenu_, object, text);
        connect(a, &QAction::triggered, this, slot);
        imageCommands_.push_back(a);
        return a;
    };
    // Full-width strips one under the other, or full-height strips side by side.
    auto tile = [this](bool vertical) {
        const auto windows = mdi_->subWindowList();
        if (windows.isEmpty())
            return;
        const QSize area = mdi_->viewport()->size();
        const int n = int(windows.size());
        // Integer division spreads the remainder over the strips. For a width of 1000 and n = 3,
        // the strips start at 0, 333 and 666 and are 333, 333 and 334 wide, so they leave no gap
        // and the last one reaches the edge.
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* w = windows[i];
            // A minimized or maximized subwindow would ignore setGeometry, so each one is brought
            // to the normal state first.
            w->showNormal();
            if (vertical)
                w->setGeometry(area.width() * i / n, 0, area.width() * (i + 1) / n - area.width() * i / n,
                               area.height());
            else
                w->setGeometry(0, area.height() * i / n, area.width(),
                               area.height() * (i + 1) / n - area.height() * i / n);
        }
    };
    add("TileHorizontal1", tr("Tile &Horizontal"), [tile] { tile(false); });
    add("TileVertical1", tr("Tile &Vertical"), [tile] { tile(true); });
    add("Cascade1", tr("Ca&scade"), [this] { mdi_->cascadeSubWindows(); });
    add("ArrangeAll1", tr("&Arrange All"), [this] {
        // Lines the minimized windows up along the bottom edge.
        int x = 0;
        // x grows by each minimized window's width, so they sit side by side in subWindowList
        // order. Windows that are not minimized keep their place.
        for (QMdiSubWindow* w : mdi_->subWindowList())
            if (w->isMinimized()) {
                w->move(x, mdi_->viewport()->height() - w->height());
                x += w->width();
            }
    });
    add("MinimizeAll1", tr("&Minimize All"), &TMainForm::MinimizeAll1Click);
    add("Close1", tr("&Close"), &TMainForm::CloseBtnClick);
    add("CloseAll1", tr("C&lose All"), &TMainForm::CloseAll1Click);
    windowMenu_->addSeparator();
    // The window list follows the separator and is rebuilt whenever the menu opens.
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] {
        // The loop walks a copy of the list, because it removes actions while it goes.
        const auto actions = windowMenu_->actions();
        bool afterSeparator = false;
        for (QAction* a : actions) {
            if (afterSeparator)
                windowMenu_->removeAction(a), a->deleteLater();
            // The separator test comes after the removal test, so the separator itself stays and
            // only the entries after it go.
            afterSeparator |= a->isSeparator();
        }
        int n = 0;
        for (QMdiSubWindow* w : mdi_->subWindowList()) {
            // Entries are numbered from 1, and the & makes each digit its accelerator. The active
            // subwindow's entry is shown checked.
            QAction* a = windowMenu_->addAction(QString("&%1 %2").arg(++n).arg(w->windowTitle()));
            a->setCheckable(true);
            a->setChecked(w == mdi_->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, w] { mdi_->setActiveSubWindow(w); });
        }
    });
}

void TMainForm::OpenCaptureWindow(const std::string& title, TBitmap image)
{
    // The size is read before image is moved into the form.
    const int width = image.Width(), height = image.Height();
    auto* form = new TCaptureForm(*this, settings_, services_.messages, delivery_, title, std::move(image));
    QMdiSubWindow* sub = mdi_->addSubWindow(form);
    // Closing the subwindow deletes it together with its form.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    mdi_->setActiveSubWindow(sub);
    // The status bar and the command states follow the new window, which is now the active one.
    ShowImageStatus(width, height);
    EnableImageCommands();
    EnableEffectCommands();
}

void TMainForm::FitToPicture(QMdiSubWindow& sub)
{
    auto* form = qobject_cast<TCaptureForm*>(sub.widget());
    if (!form)
        return;
    const TBitmap& image = form->ShownImage();
    // One image pixel per device pixel, as the window paints it.
    const double ratio = sub.devicePixelRatioF();
    // The image is rounded up to logical pixels. A 301-pixel-wide image at ratio 2 gives
    // ceil(150.5) = 151.
    const QSize picture(int(std::ceil(image.Width() / ratio)), int(std::ceil(image.Height() / ratio)));
    const QSize workspace = mdi_->viewport()->size();
    // The difference between the subwindow and its form is the frame around the form. It is added
    // to the picture size, and the result is capped at the workspace.
    const QSize size = (picture + sub.size() - form->size()).boundedTo(workspace);
    sub.resize(size);
    // The window is shifted left or up just far enough to fit in the workspace, but never past 0.
    sub.move(std::max(0, std::min(sub.x(), workspace.width() - size.width())),
             std::max(0, std::min(sub.y(), workspace.height() - size.height())));
}

TCaptureForm* TMainForm::ActiveCaptureForm() const
{
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    // When no subwindow is active, the last one in the list stands in.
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
    // From the last to the first; each runs its close query, and a Cancel
    // stops the command (the windows closed so far stay closed).
    const auto windows = mdi_->subWindowList();
    // If a close is refused, close returns false and the loop ends there.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (!(*it)->close())
            return;
}

bool TMainForm::QueryCloseAll()
{
    // Every window is asked before any closes: a Cancel on a later one must
    // not find earlier captures already discarded.
    const auto windows = mdi_->subWindowList();
    for (QMdiSubWindow* w : windows)
        if (auto* form = qobject_cast<TCaptureForm*>(w->widget()); form && !form->QueryClose()) {
            for (QMdiSubWindow* asked : windows)
                if (auto* f = qobject_cast<TCaptureForm*>(asked->widget()))
                    f->ForgetCloseAnswer();
            return false;
        }
    for (QMdiSubWindow* w : windows)
        w->close();
    // Returns true only when no subwindow is left after the closes.
    return mdi_->subWindowList().isEmpty();
}

void TMainForm::MinimizeAll1Click()
{
    const auto windows = mdi_->subWindowList();
    // Windows are minimized from the last to the first, as in CloseAll1Click.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->showMinimized();
}

} // namespace orv
