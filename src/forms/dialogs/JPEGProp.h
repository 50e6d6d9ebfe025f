// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace orv {

struct CaptureSettings;

// "JPEG Options": grayscale, progressive and quality, written on OK.
class TJPEGForm final : public QDialog {
    Q_OBJECT
public:
    TJPEGForm(CaptureSettings& settings, QWidget* owner);

public slots:
    void OKBtnClick();

private:
    CaptureSettings& settings_;
    QCheckBox* grayscale1_;
    QCheckBox* progressive1_;
    QSpinBox* quality1_;
};

} // namespace orv
