// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTabWidget;
class QPushButton;

namespace orv {

class IClipboard;
class ImageView;
class TBitmapEditorWidget;
class TColorSelector;

// "Edit Image": the drawing editor over a copy of a capture's image, with its
// tool and colour palettes, the image's size and pixel format, and a
// full-size view of the result. Apply hands the editor's picture back.
class TfmGraphicsResource final : public QDialog {
public:
    TfmGraphicsResource(const TBitmap& source, IClipboard* clipboard, QWidget* parent = nullptr);
    ~TfmGraphicsResource() override;

    bool Applied() const { return applied_; }
    // The editor's picture: the state after the last finished stroke.
    const TBitmap& Result() const;
    const TBitmap& Thumbnail() const { return image1_; }

    TBitmapEditorWidget* BitmapEditor1;
    ImageView* Image1;
    QSpinBox* WidthEdit;
    QSpinBox* HeightEdit;
    QComboBox* PixelFormatBox;
    QTabWidget* SizingPageControl1;
    QWidget* pnlGraphics;
    QWidget* pnlColours;
    QButtonGroup* ToolButtons;
    QFrame* shpFore;
    QFrame* shpBack;
    TColorSelector* ColorSelector1;
    QSlider* TrackBar1;
    QSlider* TrackBar2;
    QCheckBox* chkArrows;
    QAction* actImageColorsPalette;
    QAction* actImageToolsPalette;
    QPushButton* Button1;
    QPushButton* Button2;
    // The colour chooser; replaceable so the window runs without a user.
    std::function<std::optional<TColor>(TColor)> ColorDialog1;

    // Tag 0 width, 1 height, 2 pixel format index.
    void PropertyChanged(int tag);
    void UpdatePalette(bool reset);
    void ColorSelector1DblClick();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreateToolPalette();
    QWidget* CreateColourPalette();
    void SetColours(TColor fore, TColor back);
    void ShowPalette(QWidget* panel, bool visible);
    void ShowThumbnail();

    TBitmap image1_;
    bool applied_ = false;
    bool shown_ = false;
    int paletteWidth_ = 0;
};

// Index in the "Pixel Format" list; formats outside the five show as 24 bits.
int PixelFormatIndex(PixelFormat format);

} // namespace orv
