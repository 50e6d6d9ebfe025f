// SPDX-License-Identifier: MIT
#pragma once

#include "settings/Settings.h"
#include "output/CaptureHost.h"
#include "output/Delivery.h"

#include <QAction>
#include <QImage>
#include <QScrollArea>

#include <memory>
#include <optional>
#include <string>

namespace orv {

// Shows one bitmap at its own size in device pixels (one image pixel is one
// screen pixel on a scaled display too), or scaled by a zoom factor.
class ImageView final : public QWidget {
public:
    explicit ImageView(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetImage(QImage image);
    const QImage& Image() const { return image_; }
    // 1 is the image's own size.
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FitSize();

    QImage image_;
    double zoom_ = 1;
};

// The zoom that shows a whole width x height picture in a room measured in
// device pixels: never above 1, never below 0.01.
double FitZoom(QSizeF room, int width, int height);

// A scroll area that centres its widget while it is smaller than the
// viewport, rounding the offset toward zero, and scrolls it otherwise.
class CentringScrollArea : public QScrollArea {
public:
    explicit CentringScrollArea(QWidget* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void Recentre();
};

class CaptureView;

// One capture in the main window's document area (the content of a
// QMdiSubWindow): the image centred on the tiled background, scrolling when
// larger, its undo copy, and delivery of the image.
class TCaptureForm final : public CentringScrollArea {
    Q_OBJECT
public:
    TCaptureForm(ICaptureHost& host, CaptureSettings& settings, IMessageBoxes& messages, DeliveryServices& services,
                 const std::string& title, TBitmap image = {}, QWidget* parent = nullptr);

    ~TCaptureForm() override;

    // The parts the main window reaches directly. After changing Image()
    // call ImageChanged() so the window shows it. Image() reads back pixels
    // that were dropped, and counts as a change: the saved file no longer
    // stands for the image.
    TBitmap& Image();
    const TBitmap& ShownImage();
    std::unique_ptr<TBitmap>& UndoBitmap() { return doc_.UndoBitmap; }
    bool Modified() const { return doc_.Modified; }
    void SetModified(bool modified);
    const TBitmap& BackBitmap() const { return back_; }
    const CaptureDocument& Document() const { return doc_; }
    void ImageChanged();
    // Where the image sits in the window's client area.
    QPoint ImagePosition() const;

    // Delivers the image to output kind `wParam`, synchronously. Errors reach
    // the caller as Error, with the title and Modified unchanged.
    void WMSavePicture(int wParam);
    // The window became the active child: Undo commands and the status text.
    void FormActivate();
    // Asks about an undelivered image (saving it when the user wants) without
    // closing; true when the window may close. The answer holds for the next
    // close until ForgetCloseAnswer, so a program closing several windows asks
    // every one before it closes any.
    bool QueryClose();
    void ForgetCloseAnswer() { closeAgreed_ = false; }

    // "Copy File Path" and "Show in Folder": in the window's menu and its
    // context menu, enabled once the image has been saved to a file.
    QAction* CopyFilePathAction() const { return copyFilePath_; }
    QAction* ShowInFolderAction() const { return showInFolder_; }

    // A rectangle dragged over the image with the left mouse button, in image
    // pixels (a click clears it); Copy Text reads only what it holds.
    const std::optional<TRect>& Selection() const { return selection_; }
    void SetSelection(std::optional<TRect> selection);
    // The selected part of the image, or the whole image without a selection.
    TBitmap SelectedImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class CaptureView;
    void SyncTitle();
    void UpdateFileCommands();
    // Makes the pixels resident (reading them back when dropped); a file that
    // can no longer give them back is reported and leaves the window empty.
    void UsePixels();

    ICaptureHost& host_;
    CaptureSettings& settings_;
    IMessageBoxes& messages_;
    DeliveryServices& services_;
    CaptureDocument doc_;
    TBitmap back_;
    QImage backImage_;
    CaptureView* view_;
    ResidentImages* residents_;
    QAction* copyFilePath_;
    QAction* showInFolder_;
    QAction* pinToScreen_;
    bool inWindowMenu_ = false;
    bool closeAgreed_ = false;
    std::optional<TRect> selection_;
};

} // namespace orv
