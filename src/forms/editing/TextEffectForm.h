// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/Canvas.h"

#include <QDialog>
#include <QLabel>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orv {

class ImageView;
class TMyScrollBox;

// The text over the preview; follows the pointer while a button is held.
class TTextLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint grab_;
};

// "Add Text": one line of text placed over a copy of a capture's image. The
// label holds every setting, so it always shows what Apply draws.
class TTextEffectForm final : public QDialog {
public:
    TTextEffectForm(const TBitmap& source, std::string settingsPath, QWidget* parent = nullptr);
    ~TTextEffectForm() override;

    // The picture with the text, valid once Applied().
    const TBitmap& Preview() const { return picture_; }
    bool Applied() const { return applied_; }
    const TFont& LabelFont() const { return font_; }
    // Where the label stands over the picture, in picture pixels.
    QPoint TextOffset() const;

    TMyScrollBox* ScrollBox;
    TTextLabel* lblText;
    QLineEdit* TextEdit;
    QComboBox* FontName;
    QSpinBox* FontSize;
    QFrame* TextColor;
    QCheckBox* chkBold;
    QCheckBox* chkItalic;
    QCheckBox* chkUnderline;
    QCheckBox* chkStrikeout;
    QPushButton* ApplyBtn;
    QPushButton* CancelBtn;
    // The colour chooser; replaceable so the dialog runs without a user.
    std::function<std::optional<TColor>(TColor)> ColorDialog;

    void FormResize();
    void TextColorMouseDown();
    void chkBoldClick();
    void ApplyBtnClick();
    ImageView* ProEffectImage() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FontChanged();

    TBitmap picture_;
    TFont font_;
    std::string settingsPath_;
    bool applied_ = false;
    QWidget* content_;
    ImageView* view_;
};

} // namespace orv
