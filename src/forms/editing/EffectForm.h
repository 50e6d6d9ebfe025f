// SPDX-License-Identifier: MIT
#pragma once

#include "editing/ProEffectImage.h"

#include <QCoreApplication>
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QSlider;

namespace orv {

class ImageView;
class TMyScrollBox;

// The effect browser: previews one effect on a copy of a capture window's
// image at the slider's strength; Apply hands the preview back.
class TEffectForm final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(orv::TEffectForm)

public:
    TEffectForm(const TBitmap& source, int effectKind, std::string settingsPath, QWidget* parent = nullptr);
    ~TEffectForm() override;

    const TBitmap& Preview() const { return ProEffectImage.Picture; }
    bool Applied() const { return applied_; }

    TProEffectImage ProEffectImage;
    QSlider* TrackBar;
    QLabel* lblPos;
    // On: the whole picture scaled into the preview; off: 1:1.
    QPushButton* FitBtn;
    double ImageZoom() const;
    QPushButton* ApplyBtn;
    QPushButton* CancelBtn;

    // Recomputes the preview from the unchanged image at the slider's value.
    void ApplyBtn_Click();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitImage();

    const TBitmap& source_;
    int effectKind_;
    std::string settingsPath_;
    bool applied_ = false;
    TMyScrollBox* scrollBox_;
    ImageView* view_;
};

} // namespace orv
