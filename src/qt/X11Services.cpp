// SPDX-License-Identifier: MIT
#include "qt/X11Services.h"
#include "base/Messages.h"

#include "formats/Bmp.h"
#include "formats/Png.h"
#include "base/ByteSink.h"
#include "base/Error.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QImage>
#include <QMimeData>
#include <QWindow>

#include <cstring>
#include <future>

// Xlib after Qt: its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace orv {

// Walks up from the window towards the root: false as soon as the window or an ancestor is
// viewable; true when none is, when an X call fails, or when there is no X11 display.
bool WindowOffScreen(QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display() || !window.windowHandle())
        return true;
    Display* d = x11->display();
    // The frame the window manager reparented us into is the ancestor just
    // below the root; it stays mapped while a minimize animates.
    Window w = Window(window.winId());
    for (;;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a))
            return true;
        if (a.map_state == IsViewable)
            return false;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return true;
        // Only the parent is used; the child list is freed.
        if (children)
            XFree(children);
        // Stops at the top-level frame, the last ancestor below the root.
        if (parent == root || parent == 0)
            return true;
        w = parent;
    }
}

void X11Sound::Beep()
{
    // Percent 0 rings at the user's base volume; the flush sends the request now rather than with
    // the next request.
    XBell(display_.Get(), 0);
    XFlush(display_.Get());
}

QImage ToQImage(const TBitmap& bitmap)
{
    // The QImage wraps the bitmap's memory; copy() makes an independent image that outlives the
    // bitmap.
    if (bitmap.Format() == PixelFormat::pf32bit)
        return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), qsizetype(bitmap.Stride()), QImage::Format_RGB32)
            .copy();
    if (bitmap.Format() == PixelFormat::pf24bit)
        return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), qsizetype(bitmap.Stride()),
                      QImage::Format_BGR888)
            .copy();
    // Other formats are converted to a 24-bit copy, and the call recurses once.
    TBitmap copy = bitmap;
    copy.SetPixelFormat(PixelFormat::pf24bit);
    return ToQImage(copy);
}

TBitmap FromQImage(const QImage& image)
{
    // BGR888 stores bytes in the same order as a 24-bit bitmap; rows are copied one by one because
    // the two strides may differ, 3 bytes per pixel.
    QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    TBitmap out(bgr.width(), bgr.height(), PixelFormat::pf24bit);
    for (int y = 0; y < out.Height(); ++y)
        std::memcpy(out.Scanline(y), bgr.constScanLine(y), size_t(out.Width()) * 3);
    return out;
}

namespace {

QByteArray ToByteArray(const MemorySink& sink)
{
    return QByteArray(reinterpret_cast<const char*>(sink.bytes.data()), qsizetype(sink.bytes.size()));
}

// An image on the clipboard. The PNG, what other programs ask for first, is
// made by our own writer on a second thread as soon as the image is set (Qt's
// encoder takes ten times as long); BMP and the other types Qt offers for an
// image are made only when a program asks for them.
class ClipboardImage final : public QMimeData {
public:
    explicit ClipboardImage(const TBitmap& image) : image_(image)
    {
        // The lambda reads image_, which is declared before png_ and is therefore already copied
        // when the thread starts.
        png_ = std::async(std::launch::async, [this] {
            MemorySink sink;
            WritePng(image_, sink, kClipboardPngLevel);
            return ToByteArray(sink);
        });
    }
    ~ClipboardImage() override
    {
        // The encoder thread reads image_, so it is waited for before the members go.
        if (png_.valid())
            png_.wait();
    }

    QStringList formats() const override { return {"image/png", "image/bmp", "application/x-qt-image"}; }
    bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override
    {
        if (mime == "image/png") {
            // A future can be read only once: the first request blocks until the PNG is ready and
            // keeps the bytes, and later requests return the kept copy.
            if (png_.valid())
                pngBytes_ = png_.get();
            return pngBytes_;
        }
        if (mime == "image/bmp") {
            // The BMP is made on the first request and then cached.
            if (bmpBytes_.isEmpty()) {
                MemorySink bmp;
                WriteBmp(image_, bmp);
                bmpBytes_ = ToByteArray(bmp);
            }
            return bmpBytes_;
        }
        // A request for raw bytes of the Qt image type gets an empty variant; other requests get a
        // QImage, made once.
        if (mime == "application/x-qt-image" && type.id() != QMetaType::QByteArray) {
            if (qimage_.isNull())
                qimage_ = ToQImage(image_);
            return qimage_;
        }
        return {};
    }

private:
    const TBitmap image_;
    mutable std::future<QByteArray> png_;
    mutable QByteArray pngBytes_, bmpBytes_;
    mutable QImage qimage_;
};

} // namespace

void QtClipboard::SetImage(const TBitmap& image)
{
    QGuiApplication::clipboard()->setMimeData(new ClipboardImage(image)); // the clipboard takes ownership
}

void QtClipboard::SetText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

bool QtClipboard::HasImage() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Counts Qt's decoded image as well as BMP bytes offered by another program.
    return data && (data->hasImage() || data->hasFormat("image/bmp"));
}

TBitmap QtClipboard::GetImage() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Qt's decoded image is tried first, then the BMP bytes through the program's own reader,
    // named "clipboard" in its errors.
    if (data && data->hasImage()) {
        QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            return FromQImage(image);
    }
    if (data && data->hasFormat("image/bmp")) {
        QByteArray bytes = data->data("image/bmp");
        TBitmap b = ReadBmp(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
                            "clipboard");
        // Both paths return 24-bit bitmaps, like FromQImage.
        b.SetPixelFormat(PixelFormat::pf24bit);
        return b;
    }
    throw Error(_("The clipboard holds no image"));
}

void QtProgramWindows::HideMainWindow()
{
    if (main_)
        main_->hide();
}

void QtProgramWindows::HideApplication()
{
    // Hides every visible top-level window except the main one and remembers it for
    // ShowApplication; a second call before showing them appends to the list.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main_ && w->isVisible() && w->isWindow()) {
            hidden_.append(w);
            w->hide();
        }
}

void QtProgramWindows::ShowApplication()
{
    // A QPointer becomes null when its widget is deleted, so windows deleted meanwhile are
    // skipped.
    for (const QPointer<QWidget>& w : hidden_)
        if (w)
            w->show();
    hidden_.clear();
}

void QtProgramWindows::ShowMainWindow()
{
    if (main_)
        main_->show();
}

void QtProgramWindows::RestoreApplication()
{
    // Clears only the minimized flag, so a maximized or full-screen state is kept.
    if (main_ && main_->isMinimized())
        main_->setWindowState(main_->windowState() & ~Qt::WindowMinimized);
}

void QtProgramWindows::BringToFront()
{
    if (!main_)
        return;
    main_->raise();
    main_->activateWindow();
}

} // namespace orv
