// SPDX-License-Identifier: MIT
#include "forms/dialogs/DialogKit.h"

#include "dialogs/DialogRules.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace orv {
namespace {

// Consumes a key press whose first character DigitKeyAllowed rejects by returning true, so the
// edit never sees it; every other event goes on unchanged.
class DigitFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Keys without a character (arrows, Home) and Ctrl or Alt
            // combinations (shortcuts, accelerators) are no typing.
            const bool typing = !key->text().isEmpty()
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (typing && !DigitKeyAllowed(key->text().at(0).unicode()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Parented to the edit it watches, so it is destroyed with it.
class LeaveWatcher final : public QObject {
public:
    LeaveWatcher(QLineEdit* edit, std::function<void()> after)
        : QObject(edit)
        , edit_(edit)
        , after_(std::move(after))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Leaving for another window or a menu is not leaving the field.
        if (event->type() == QEvent::FocusOut && watched == edit_
            && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // An emptied field becomes "0" before the callback runs, so `after` always sees some
            // text; `after` may be empty, as when OnLeave is given {}.
            if (edit_->text().isEmpty())
                edit_->setText("0");
            if (after_)
                after_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* edit_;
    std::function<void()> after_;
};

// The check mark of a radio button drawn as a red dot.
class RedCheckStyle final : public QProxyStyle {
public:
    // A null base style makes the proxy wrap the application's default style.
    RedCheckStyle()
        : QProxyStyle(nullptr)
    {
    }
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        // Everything except a checked radio indicator is drawn by the base style unchanged.
        if (element != PE_IndicatorRadioButton || !(option->state & State_On)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // A checked indicator is first drawn as unchecked, from a copy of the option, and the dot
        // is then painted over it.
        QStyleOption off(*option);
        off.state = (off.state & ~State_On) | State_Off;
        QProxyStyle::drawPrimitive(element, &off, painter, widget);
        // save and restore keep the pen, brush and antialiasing from reaching the caller's later
        // drawing.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(option->state & State_Enabled ? QColor(Qt::red) : QColor(Qt::darkRed));
        // The dot is 45% of the indicator's inset width and is centred: a 16-pixel indicator
        // insets to 15 and gets a dot 6.75 across.
        const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal d = r.width() * 0.45;
        painter->drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        painter->restore();
    }
};

} // namespace

void InstallDigitFilter(QLineEdit* edit)
{
    edit->installEventFilter(new DigitFilter(edit));
}

void OnLeave(QLineEdit* edit, std::function<void()> after)
{
    edit->installEventFilter(new LeaveWatcher(edit, std::move(after)));
}

void UseRedCheckMarks(QWidget* root)
{
    // The style is parented to root so it lives as long as root; only the radio buttons already
    // under root when this runs get it.
    auto* style = new RedCheckStyle;
    style->setParent(root);
    for (QRadioButton* radio : root->findChildren<QRadioButton*>())
        radio->setStyle(style);
}

DialogButtons LayOutPagesAndButtons(QDialog& dialog, QWidget* pages)
{
    // Button texts are translated in the orv::DialogKit context; the object names let the buttons
    // be found by name.
    DialogButtons b { new QPushButton(QCoreApplication::translate("orv::DialogKit", "OK")),
        new QPushButton(QCoreApplication::translate("orv::DialogKit", "Cancel")),
        new QPushButton(QCoreApplication::translate("orv::DialogKit", "&Apply")) };
    b.ok->setObjectName("OKBtn");
    b.ok->setDefault(true);
    b.cancel->setObjectName("CancelBtn");
    b.apply->setObjectName("ApplyBtn");
    b.apply->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(b.ok);
    row->addWidget(b.cancel);
    row->addWidget(b.apply);
    // Every page's tab shows whole: the dialog widens rather than scroll tabs.
    if (auto* tabs = qobject_cast<QTabWidget*>(pages))
        tabs->setUsesScrollButtons(false);
    // Installing the layout on the dialog reparents the pages and buttons to it, so the returned
    // pointers are owned by the dialog.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(pages);
    layout->addLayout(row);
    return b;
}

} // namespace orv
