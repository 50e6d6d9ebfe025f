// SPDX-License-Identifier: MIT
#pragma once

#include "forms/output/CaptureForm.h"
#include "output/CaptureHost.h"
#include "image/Bitmap.h"
#include "settings/SettingsStore.h"

#include <QImage>
#include <QMainWindow>
#include <QScrollArea>

class QAction;
class QLabel;

namespace orv {

// A scroll box that paints a tiled background which moves with the content.
class TMyScrollBox final : public CentringScrollArea {
public:
    explicit TMyScrollBox(QWidget* parent = nullptr);
    const TBitmap& BackBitmap() const { return back_; }
    // Copies the bitmap and repaints.
    void SetBackBitmap(const TBitmap& bitmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBitmap back_;
    QImage backImage_;
};

// The preview of a finished capture, accepted or rejected by the user. Lives
// for the whole run; closing only hides it.
class TPreviewForm final : public QMainWindow {
    Q_OBJECT
public:
    explicit TPreviewForm(ICaptureAcceptor& acceptor, QWidget* parent = nullptr);

    // The pipeline copies its image in before showing the window.
    void SetPreviewImage(const TBitmap& image);
    const TBitmap& PreviewImage() const { return image_; }
    // Status panel 2, the capture time.
    void SetCaptureTime(const std::string& text);
    QString PanelText(int panel) const;
    TMyScrollBox* ScrollBox() const { return scrollBox_; }
    QPoint ImagePosition() const;

    // The window's place between runs, under "...\Preview" of the settings key.
    void RestorePlacement(SettingsStore& store);
    void SavePlacement(SettingsStore& store) const;

    QAction* AcceptBtn = nullptr;
    QAction* DontAcceptBtn = nullptr;
    // On: an image larger than the window is shrunk to fit; off: 1:1.
    QAction* FitBtn = nullptr;
    double ImageZoom() const;

public slots:
    void AcceptBtnClick();
    void DontAcceptBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitImage();

    ICaptureAcceptor& acceptor_;
    TBitmap image_;
    TMyScrollBox* scrollBox_;
    ImageView* view_;
    QLabel* panels_[3];
};

} // namespace orv
