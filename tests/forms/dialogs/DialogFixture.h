// SPDX-License-Identifier: MIT
#pragma once

#include "forms/app/MainForm.h"
#include "support/FakeAppServices.h"
#include "support/Fakes.h"
#include "support/ScreenFakes.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace orv::test {

// A main window over fakes with the default settings; the screen is 64 x 48.
class DialogTest : public ::testing::Test, protected FakeAppServices {
protected:
    std::unique_ptr<TMainForm> main = std::make_unique<TMainForm>(services);
    CaptureSettings& settings = main->Settings();
};

template <class T> T* Child(QWidget& parent, const char* name)
{
    T* w = parent.findChild<T*>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

// Runs `act` on the modal dialog of type T once the event loop reaches it.
template <class T> void WhenShown(std::function<void(T&)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) {
                act(*d);
                return;
            }
    });
}

inline void Type(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

inline void Leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

} // namespace orv::test
