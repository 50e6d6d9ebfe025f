// SPDX-License-Identifier: MIT
#pragma once

#include "capture/AreaSelection.h"
#include "capture/CapturePipeline.h"
#include "services/Screen.h"

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;
class QMouseEvent;

namespace orv {

// The overlays' shared pieces. A grab of `r` that follows the palette rule.
TBitmap GrabScreen(IScreen& screen, const TRect& r);
// How the toolkit scales the widget's screen.
ScreenScale ScaleOf(const QWidget& w);
// The device pixel under a mouse event.
TPoint DevicePos(const QWidget& w, const QMouseEvent& e);
// Makes `d` a frameless top window over the whole screen of `copy`, in device pixels.
void CoverScreen(QDialog& d, const TBitmap& copy);

// The area overlay: a frozen copy of the screen to drag a rectangle on, with
// marching ants and a magnifier of the pointer's neighbourhood.
class TCaptureRectForm final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(orv::TCaptureRectForm)

public:
    TCaptureRectForm(IScreen& screen, QWidget* parent = nullptr);

    const TBitmap& Selection() const { return selection_; }
    QWidget* ZoomPanel() const { return zoomPanel_; }
    TPoint StartPoint() const { return start_; }
    TPoint EndPoint() const { return end_; }

    // The mouse handlers, public so tests drive them with overlay coordinates
    // in device pixels.
    void FormMouseDown(TPoint p);
    void FormMouseMove(TPoint p, bool leftHeld);
    void FormMouseUp(TPoint p, bool left);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawBand();
    void EraseBand();
    void UpdateMagnifier(TPoint p);
    void MovePanel(TPoint device);

    TBitmap screenCopy_;
    std::vector<MonitorInfo> monitors_; // where the magnifier may go
    QImage frozen_;  // the screen copy as painted
    QImage surface_; // what the overlay shows: the copy with the band on it
    TBitmap selection_;
    TPoint start_, end_;
    MarchingBand band_;
    QTimer timer1_;
    QWidget* zoomPanel_;
    QLabel* pbox_;
};

// The object overlay: shows the screen as it was and waits for a click.
class TCaptureObjectForm final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(orv::TCaptureObjectForm)

public:
    TCaptureObjectForm(IScreen& screen, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage frozen_;
};

// VORScreenCapture: runs the overlays and returns the selected pixels.
class TASGScreenCapture final : public IAreaCapture {
public:
    TASGScreenCapture(IScreen& screen, IClock& clock, IClipboard& clipboard);

    bool Auto = true;
    int Delay = 500;
    bool Minimize = true;
    std::function<void()> OnCapture;
    const char* Version() const { return "TASGScreenCapture v1.0"; }
    // Minimizes and restores the application around a selection.
    std::function<void()> MinimizeApplication, RestoreApplication;

    void SetDelay(int ms) override { Delay = ms; }
    std::optional<TBitmap> AreaCapture() override;
    std::optional<TBitmap> ObjectCapture() override;

private:
    std::optional<TBitmap> Select(const std::function<std::optional<TBitmap>()>& select);
    std::optional<TBitmap> Finish();

    IScreen& screen_;
    IClock& clock_;
    IClipboard& clipboard_;
    TBitmap bitmap_;
};

} // namespace orv
