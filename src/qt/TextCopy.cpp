// SPDX-License-Identifier: MIT
#include "qt/TextCopy.h"
#include "base/Messages.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace orv {

namespace {
// Quicker than this, a busy cursor would only flicker.
constexpr int kBusyCursorMs = 300;
} // namespace

// The single-shot timer is started for each request and sets the busy cursor only if that request
// is still running when it fires.
TextCopier::TextCopier(IClipboard& clipboard, IMessageBoxes& messages, INotifications* notifications, QObject* parent)
    : QObject(parent), clipboard_(clipboard), messages_(messages), notifications_(notifications)
{
    busyTimer_.setSingleShot(true);
    connect(&busyTimer_, &QTimer::timeout, this, [this] {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        busyCursor_ = true;
    });
}

// The worker uses recognizer_ and this, so it must finish before the object goes.
TextCopier::~TextCopier()
{
    // Its report, queued to this object, goes with it.
    if (worker_) {
        worker_->wait();
        delete worker_;
    }
    if (busyCursor_)
        QGuiApplication::restoreOverrideCursor();
}

// The image is copied into the queue; while a worker runs, the request waits until Done starts the
// next one.
void TextCopier::CopyText(const TBitmap& image)
{
    waiting_.push_back(image);
    if (!worker_)
        StartNext();
}

void TextCopier::StartNext()
{
    if (waiting_.empty())
        return;
    // Requests are served first in, first out.
    TBitmap image = std::move(waiting_.front());
    waiting_.pop_front();
    // The languages are copied now, so a SetLanguages call during recognition only affects later
    // requests.
    const std::string languages = languages_;
    busyTimer_.start(kBusyCursorMs);
    // recognizer_ is shared by every worker, but StartNext only runs when worker_ is null, so at
    // most one thread uses it at a time.
    worker_ = QThread::create([this, image = std::move(image), languages] {
        Outcome outcome;
        try {
            recognizer_.SetLanguages(languages);
            outcome.text = recognizer_.Recognise(image);
        } catch (const NoTextError& e) {
            outcome.error = e.what();
            outcome.noText = true;
        } catch (const std::exception& e) {
            outcome.error = e.what();
        }
        // The queued call runs Done on this object's thread, with its own copy of the outcome;
        // this is the worker's last step.
        QMetaObject::invokeMethod(this, [this, outcome] { Done(outcome); }, Qt::QueuedConnection);
    });
    worker_->start();
}

void TextCopier::Done(const Outcome& outcome)
{
    // The thread has already posted its report; waiting lets it return before it is deleted.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    busyTimer_.stop();
    if (busyCursor_) {
        QGuiApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    if (!outcome.error.empty()) {
        // No text found is reported as information and other failures as errors, each with a full
        // stop added.
        messages_.Show(_("Copy Text"), outcome.error + ".", outcome.noText ? MsgIcon::Information : MsgIcon::Error);
    } else {
        clipboard_.SetText(outcome.text);
        if (notifications_) {
            Notification notice;
            notice.summary = _("Text copied");
            notice.body = FirstLine(outcome.text);
            notifications_->Notify(notice, nullptr);
        }
    }
    // Emitted for every request, with empty text after an error, before the next queued image
    // starts.
    emit Finished(QString::fromStdString(outcome.text));
    StartNext();
}

} // namespace orv
