// SPDX-License-Identifier: MIT
#pragma once

#include "editing/ResizeModel.h"
#include "settings/SettingsStore.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace orv {

// The Resize dialog: new size as a percentage or in pixels, the filter and
// its radius. The controls follow ResizeModel; four of them are stored
// under the "Resize" key between uses.
class TResizeForm final : public QDialog {
public:
    TResizeForm(int baseWidth, int baseHeight, std::string settingsPath, QWidget* parent = nullptr);

    const ResizeModel& Model() const { return model_; }
    bool Accepted() const { return accepted_; }

    // The controls, for tests.
    QSlider* TrackBar1;
    QSpinBox* Percent;
    QSpinBox* W;
    QSpinBox* H;
    QCheckBox* KeepRatio;
    QSlider* Radius;
    QLabel* lblPos;
    QButtonGroup* Resample;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Sync();

    ResizeModel model_;
    std::string settingsPath_;
    bool accepted_ = false;
    bool restored_ = false;
};

} // namespace orv
