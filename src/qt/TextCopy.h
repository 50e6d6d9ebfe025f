// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "services/Notifications.h"
#include "services/Services.h"
#include "textrec/TextEngine.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <string>

class QThread;

namespace orv {

// Copies the text recognised in a picture to the clipboard, without blocking
// the interface: the engine loads on a worker thread on first use and is kept,
// a busy cursor shows when recognition takes longer than 300 ms, and a
// notification shows the first line of the text. Errors are shown in a
// message box captioned "Copy Text". Requests made while one runs wait their turn.
class TextCopier final : public QObject {
    Q_OBJECT
public:
    TextCopier(IClipboard& clipboard, IMessageBoxes& messages, INotifications* notifications,
               QObject* parent = nullptr);
    ~TextCopier() override;

    // The languages of the next recognition ("deu+eng"; empty: the default).
    void SetLanguages(const std::string& languages) { languages_ = languages; }
    // Recognises a copy of the picture and copies its text; returns at once.
    void CopyText(const TBitmap& image);
    bool Busy() const { return worker_ != nullptr; }
    // Lets tests hand in an engine of their own.
    void SetEngine(std::unique_ptr<ITextEngine> engine) { recognizer_.SetEngine(std::move(engine)); }

signals:
    // A request has ended: the text copied, or empty after an error.
    void Finished(const QString& text);

private:
    struct Outcome {
        std::string text, error;
        bool noText = false;
    };
    void StartNext();
    void Done(const Outcome& outcome);

    IClipboard& clipboard_;
    IMessageBoxes& messages_;
    INotifications* notifications_;
    std::string languages_;
    TextRecognizer recognizer_; // used by the worker only while it runs
    std::deque<TBitmap> waiting_;
    QThread* worker_ = nullptr;
    QTimer busyTimer_;
    bool busyCursor_ = false;
};

} // namespace orv
