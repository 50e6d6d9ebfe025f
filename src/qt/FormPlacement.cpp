// SPDX-License-Identifier: MIT
#include "qt/FormPlacement.h"

#include "base/Error.h"
#include "services/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orv {

void SaveFormPlacement(const QWidget& window, SettingsStore& store, const std::string& keyPath)
{
    if (!store.OpenKey(keyPath, true))
        return;
    // normalGeometry is the restore size of a maximised or minimised window, so that size is what
    // comes back; geometry is used when it is invalid.
    const QRect r = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    store.WriteInteger("", "Left", r.x());
    store.WriteInteger("", "Top", r.y());
    store.WriteInteger("", "Width", r.width());
    store.WriteInteger("", "Height", r.height());
    store.WriteInteger("", "State", window.isMaximized() ? 2 : window.isMinimized() ? 1 : 0);
    store.Close();
}

bool RestoreFormPlacement(QWidget& window, SettingsStore& store, const std::string& keyPath)
{
    // Width serves as the marker that a placement was saved at all.
    if (!store.OpenKey(keyPath, false) || !store.ValueExists("", "Width"))
        return false;
    QRect r;
    int state = 0;
    try {
        r = QRect(store.ReadInteger("", "Left", 0), store.ReadInteger("", "Top", 0),
                  store.ReadInteger("", "Width", window.width()), store.ReadInteger("", "Height", window.height()));
        state = store.ReadInteger("", "State", 0);
    } catch (const Error&) {
        return false; // a value of another type: the window keeps its default place
    }
    store.Close();
    // A screen that is gone, or a scale that changed, must not take the window
    // off the screen.
    std::vector<TRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        // Rectangles become edges with exclusive right and bottom: left 100 and width 800 give
        // right 900.
        areas.push_back({a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
    }
    const std::optional<TRect> placed = FitPlacement({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, areas);
    if (!placed)
        return false;
    // The fitted rectangle, not the stored one, is applied, so a place off every screen is moved
    // back onto one.
    window.setGeometry(placed->Left, placed->Top, placed->Width(), placed->Height());
    // Only maximised is put back; a stored 1, minimised, reopens as a normal window.
    if (state == 2)
        window.setWindowState(Qt::WindowMaximized);
    return true;
}

} // namespace orv
