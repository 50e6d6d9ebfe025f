// SPDX-License-Identifier: MIT
#include "forms/editing/GraphicsResourceForm.h"

#include "forms/editing/BitmapEditorWidget.h"
#include "editing/ColorModel.h"
#include "forms/editing/ColorSelector.h"
#include "qt/Icons.h"
#include "forms/output/CaptureForm.h"
#include "qt/QtImage.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// The order matches the Pixel Format combo's items, from index 0 for 1 bit to index 4 for 32 bit;
// PixelFormatIndex and PropertyChanged both rely on it.
constexpr PixelFormat kFormats[] = {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf24bit,
                                    PixelFormat::pf32bit};

// Each tool's enum value is used as its button id in ToolButtons. This lets the editor's tool be
// mapped back to a button with int(tool).
struct ToolButtonSpec {
    TDrawingTool tool;
    const char* hint;
    Glyph icon;
};
// Three per row, in the palette's order.
const ToolButtonSpec kToolButtons[] = {
    { TDrawingTool::dtSelectRect, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Select Rectangle"),
        Glyph::SelectRect },
    { TDrawingTool::dtSelectArea, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Select Shape"), Glyph::SelectShape },
    { TDrawingTool::dtDropper, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Dropper"), Glyph::Dropper },
    { TDrawingTool::dtFloodFill, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Flood Fill"), Glyph::FloodFill },
    { TDrawingTool::dtMagnifier, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Magnifier"), Glyph::Magnifier },
    { TDrawingTool::dtPencil, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Pencil"), Glyph::Pencil },
    { TDrawingTool::dtLine, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Line"), Glyph::Line },
    { TDrawingTool::dtFrameRect, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Frame Rectangle"), Glyph::FrameRect },
    { TDrawingTool::dtFillRect, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Filled Rectangle"), Glyph::FillRect },
    { TDrawingTool::dtRect, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Rectangle"), Glyph::Rect },
    { TDrawingTool::dtFrameRoundRect, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Round Frame Rectangle"),
        Glyph::FrameRoundRect },
    { TDrawingTool::dtFillRoundRect, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Filled Round Rectangle"),
        Glyph::FillRoundRect },
    { TDrawingTool::dtRoundRect, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Round Rectangle"), Glyph::RoundRect },
    { TDrawingTool::dtFrameEllipse, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Framed Elllipse"),
        Glyph::FrameEllipse },
    { TDrawingTool::dtFillEllipse, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Filled Ellipse"),
        Glyph::FillEllipse },
    { TDrawingTool::dtEllipse, QT_TRANSLATE_NOOP("orv::TfmGraphicsResource", "Ellipse"), Glyph::Ellipse },
};

QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void SetSwatch(QFrame* swatch, TColor c)
{
    // name() gives the colour as #rrggbb text for the style sheet.
    swatch->setStyleSheet(QString("background-color: %1; border: 1px solid black;").arg(ToQColor(c).name()));
}

// Keeps the pixels at the top left; new area is white.
TBitmap Resized(const TBitmap& source, int width, int height)
{
    // Negative sizes are clamped to 0. Indexed bitmaps get the source palette so the copied pixels
    // keep their colours. Growing a 100x50 image to 120x50 adds a 20-pixel white strip on the
    // right, and shrinking cuts off the pixels past the new edge.
    TBitmap out(std::max(width, 0), std::max(height, 0), source.Format());
    if (IsIndexed(source.Format()))
        out.SetPalette(source.Palette());
    TCanvas canvas(out);
    canvas.Brush.Color = clWhite;
    canvas.FillRect({0, 0, out.Width(), out.Height()});
    canvas.Draw(0, 0, source);
    return out;
}

} // namespace

int PixelFormatIndex(PixelFormat format)
{
    // A format that is not in kFormats falls back to index 3, the 24-bit entry.
    for (int i = 0; i < 5; ++i)
        if (kFormats[i] == format)
            return i;
    return 3;
}

TfmGraphicsResource::TfmGraphicsResource(const TBitmap& source, IClipboard* clipboard, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Edit Image"));
    resize(747, 578);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    QMenu* mnuImage = menuBar->addMenu(tr("&Image"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter, 1);

    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* properties = new QFrame(left);
    properties->setFixedHeight(136);
    auto* form = new QFormLayout(properties);
    WidthEdit = new QSpinBox(properties);
    HeightEdit = new QSpinBox(properties);
    for (QSpinBox* box : {WidthEdit, HeightEdit})
        box->setRange(1, 32767);
    PixelFormatBox = new QComboBox(properties);
    PixelFormatBox->addItems({ tr("1 Bit"), tr("4 Bit"), tr("8 Bit"), tr("24 Bit"), tr("32 Bit") });
    form->addRow(tr("Width"), WidthEdit);
    form->addRow(tr("Height"), HeightEdit);
    form->addRow(tr("Pixel Format"), PixelFormatBox);
    leftLayout->addWidget(properties);
    auto* sbThumbnail = new QScrollArea(left);
    Image1 = new ImageView;
    sbThumbnail->setWidget(Image1);
    leftLayout->addWidget(sbThumbnail, 1);
    left->resize(185, left->height());

    auto* centre = new QScrollArea(splitter);
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(8, 8, 8, 8);
    // The holder takes exactly its layout's size hint, so the scroll area scrolls the editor
    // instead of squeezing it.
    holderLayout->setSizeConstraint(QLayout::SetFixedSize);
    BitmapEditor1 = new TBitmapEditorWidget(clipboard, holder);
    holderLayout->addWidget(BitmapEditor1);
    centre->setWidget(holder);
    splitter->addWidget(left);
    splitter->addWidget(centre);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({185, 470});

    // The tab widget must exist before the two palettes are created, because each of them adds its
    // own tab to it.
    SizingPageControl1 = new QTabWidget(splitter);
    pnlGraphics = CreateToolPalette();
    pnlColours = CreateColourPalette();
    splitter->addWidget(SizingPageControl1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addStretch(1);
    Button1 = new QPushButton(tr("Apply"), this);
    Button2 = new QPushButton(tr("Close"), this);
    bar->addWidget(Button1);
    bar->addWidget(Button2);
    layout->addLayout(bar);

    TBitmapEditor& editor = BitmapEditor1->Editor;
    // Each menu command is wrapped so that an Error thrown by the editor is shown in a message box
    // instead of leaving the slot. The editor is referred to by reference and lives in the
    // dialog's own widget.
    auto addCommand = [&](const QString& text, auto slot) {
        // Editor errors (an empty clipboard) reach the user; nothing changes.
        connect(mnuImage->addAction(text), &QAction::triggered, this, [this, slot] {
            try {
                slot();
            } catch (const Error& e) {
                QMessageBox::critical(this, windowTitle(), QString::fromStdString(e.what()));
            }
        });
    };
    addCommand(tr("&Cut"), [&editor] { editor.CutSelection(); });
    addCommand(tr("&Copy"), [&editor] { editor.CopySelection(); });
    addCommand(tr("&Paste"), [&editor] { editor.PasteSelection(); });
    addCommand(tr("&Select All"), [&editor] { editor.SelectAll(); });
    mnuImage->addSeparator();
    QMenu* palettes = mnuImage->addMenu(tr("Tool Palettes"));
    actImageColorsPalette = palettes->addAction(tr("&Colors Palette"));
    actImageToolsPalette = palettes->addAction(tr("&Drawing Tools Palette"));
    for (QAction* a : {actImageColorsPalette, actImageToolsPalette}) {
        a->setCheckable(true);
        // Both entries start checked, to match the two tabs the palettes added.
        a->setChecked(true);
    }
    connect(actImageColorsPalette, &QAction::toggled, this, [this](bool on) { ShowPalette(pnlColours, on); });
    connect(actImageToolsPalette, &QAction::toggled, this, [this](bool on) { ShowPalette(pnlGraphics, on); });

    editor.SetTransparentColor(RGB(255, 230, 255));
    // The thumbnail follows the working bitmap both during a change and at its end.
    editor.OnChange = [this] { ShowThumbnail(); };
    editor.OnEndChange = [this] { ShowThumbnail(); };
    // The form mirrors the editor here: the checked tool button and both swatches are read back
    // from the editor's tool, pen and brush.
    editor.OnDrawToolChange = [this] {
        TBitmapEditor& e = BitmapEditor1->Editor;
        if (QAbstractButton* b = ToolButtons->button(int(e.DrawingTool())))
            b->setChecked(true);
        SetSwatch(shpFore, e.DrawPen.Color);
        SetSwatch(shpBack, e.DrawBrush.Color);
    };
    // Tags 0, 1 and 2 pick the branch in PropertyChanged. editingFinished and activated are not
    // emitted by setValue or setCurrentIndex, so the set-up below resizes nothing.
    connect(WidthEdit, &QSpinBox::editingFinished, this, [this] { PropertyChanged(0); });
    connect(HeightEdit, &QSpinBox::editingFinished, this, [this] { PropertyChanged(1); });
    connect(PixelFormatBox, &QComboBox::activated, this, [this] { PropertyChanged(2); });
    connect(Button1, &QPushButton::clicked, this, &TfmGraphicsResource::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // A cancelled colour dialog gives an invalid QColor, which becomes nullopt.
    ColorDialog1 = [this](TColor current) -> std::optional<TColor> {
        QColor c = QColorDialog::getColor(ToQColor(current), this);
        if (!c.isValid())
            return std::nullopt;
        return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
    };

    // Opening: the editor starts on a copy of the capture at magnification 2.
    editor.SetPicture(source);
    editor.ZoomOut();
    // image1_ is the form's copy of the working bitmap. Property changes are made on it and then
    // handed back to the editor with SetPicture.
    image1_ = editor.WorkBitmap;
    ShowThumbnail();
    WidthEdit->setValue(image1_.Width());
    HeightEdit->setValue(image1_.Height());
    PixelFormatBox->setCurrentIndex(PixelFormatIndex(image1_.Format()));

    // Each run starts red on black with the pencil: red shows on light
    // screenshots and dark ones alike.
    SetColours(clRed, clBlack);
    editor.SetDrawingTool(TDrawingTool::dtPencil);
    ToolButtons->button(int(TDrawingTool::dtPencil))->setChecked(true);
    // For an indexed image this overrides the red and black just set: the foreground becomes the
    // last palette entry and the background entry 0. For other formats red and black are set
    // again.
    UpdatePalette(true);
}

TfmGraphicsResource::~TfmGraphicsResource() = default;

// The result is the editor's picture, not the form's copy in image1_.
const TBitmap& TfmGraphicsResource::Result() const { return BitmapEditor1->Editor.Picture(); }

QWidget* TfmGraphicsResource::CreateToolPalette()
{
    auto* panel = new QWidget;
    panel->setWindowTitle(tr("Drawing Tools"));
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(0);
    ToolButtons = new QButtonGroup(panel);
    ToolButtons->setExclusive(true);
    int i = 0;
    for (const ToolButtonSpec& entry : kToolButtons) {
        auto* b = new QToolButton(panel);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setToolTip(tr(entry.hint));
        b->setStatusTip(tr(entry.hint));
        b->setAccessibleName(tr(entry.hint));
        b->setAccessibleDescription(tr("Drawing tool"));
        b->setFixedSize(23, 26);
        b->setIcon(GlyphIcon(entry.icon));
        b->setIconSize(QSize(18, 18));
        ToolButtons->addButton(b, int(entry.tool));
        // Buttons are placed three to a row: button 7 goes to row 2, column 1.
        grid->addWidget(b, i / 3, i % 3);
        ++i;
    }
    // With 16 buttons, i ends at 16, so row 6 takes the stretch and keeps the buttons packed at
    // the top.
    grid->setRowStretch(i / 3 + 1, 1);
    connect(ToolButtons, &QButtonGroup::idClicked, this,
            [this](int id) { BitmapEditor1->Editor.SetDrawingTool(TDrawingTool(id)); });
    SizingPageControl1->addTab(panel, panel->windowTitle());
    return panel;
}

QWidget* TfmGraphicsResource::CreateColourPalette()
{
    auto* panel = new QWidget;
    panel->setWindowTitle(tr("Colors"));
    auto* v = new QVBoxLayout(panel);
    auto* squares = new QWidget(panel);
    squares->setFixedSize(40, 34);
    shpBack = new QFrame(squares);
    shpBack->setGeometry(14, 12, 22, 22);
    shpFore = new QFrame(squares);
    // The foreground square is created after the background square, so it sits on top and overlaps
    // the background square's top-left corner.
    shpFore->setGeometry(2, 2, 22, 22);
    shpFore->setAccessibleName(tr("Foreground colour"));
    shpBack->setAccessibleName(tr("Background colour"));
    v->addWidget(squares);
    auto* row = new QHBoxLayout;
    ColorSelector1 = new TColorSelector(panel);
    // The fixed size sets Layout's cells. With 4 columns and 16 entries, each cell is 15x57
    // pixels.
    ColorSelector1->setFixedSize(60, 230);
    ColorSelector1->setAccessibleName(tr("Colour palette"));
    ColorSelector1->setAccessibleDescription(
        tr("Left click picks the foreground colour, right click the background colour"));
    TrackBar1 = new QSlider(Qt::Vertical, panel);
    // The range matches SetLuminescence's 0..240, so the conversion below never throws.
    TrackBar1->setRange(0, 240);
    TrackBar1->setValue(120);
    TrackBar1->setAccessibleName(tr("Brightness"));
    TrackBar1->setTickPosition(QSlider::NoTicks);
    row->addWidget(ColorSelector1);
    row->addWidget(TrackBar1);
    v->addLayout(row);
    v->addWidget(new QLabel(tr("Line width:"), panel));
    TrackBar2 = new QSlider(Qt::Horizontal, panel);
    TrackBar2->setRange(1, 25);
    TrackBar2->setValue(1);
    TrackBar2->setAccessibleName(tr("Line width"));
    v->addWidget(TrackBar2);
    chkArrows = new QCheckBox(tr("Draw arrows"), panel);
    v->addWidget(chkArrows);
    v->addStretch(1);

    // Any pick sets both colours at once, since the selector keeps both of them.
    ColorSelector1->OnColorSelect = [this] { SetColours(ColorSelector1->ForegroundColor, ColorSelector1->BackgroundColor); };
    ColorSelector1->OnDblClick = [this] { ColorSelector1DblClick(); };
    // The top of the bar is brightest.
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) { ColorSelector1->SetLuminescence(240 - v); });
    // The slider's 1..25 is used directly as the pen width in pixels.
    connect(TrackBar2, &QSlider::valueChanged, this, [this](int v) { BitmapEditor1->Editor.DrawPen.Width = v; });
    connect(chkArrows, &QCheckBox::toggled, this, [this](bool on) { BitmapEditor1->Editor.DrawArrows = on; });
    SizingPageControl1->addTab(panel, panel->windowTitle());
    return panel;
}

void TfmGraphicsResource::SetColours(TColor fore, TColor back)
{
    // Four places are kept in step here: the selector, the swatches, the editor's pen and the
    // editor's brush.
    ColorSelector1->ForegroundColor = fore;
    ColorSelector1->BackgroundColor = back;
    SetSwatch(shpFore, fore);
    SetSwatch(shpBack, back);
    BitmapEditor1->Editor.DrawPen.Color = fore;
    BitmapEditor1->Editor.DrawBrush.Color = back;
}

void TfmGraphicsResource::ShowPalette(QWidget* panel, bool visible)
{
    int index = SizingPageControl1->indexOf(panel);
    // indexOf gives -1 for a removed tab. A re-added tab goes to the end, so the order of the tabs
    // can change.
    if (visible && index < 0)
        SizingPageControl1->addTab(panel, panel->windowTitle());
    else if (!visible && index >= 0)
        SizingPageControl1->removeTab(index);
    // With no palette left the page control collapses.
    SizingPageControl1->setVisible(SizingPageControl1->count() > 0);
    if (SizingPageControl1->count() > 0)
        SizingPageControl1->setMinimumWidth(paletteWidth_ + 8);
}

void TfmGraphicsResource::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show measures the palettes; at that point both are still tabs and have been
    // laid out.
    if (shown_)
        return;
    shown_ = true;
    paletteWidth_ = std::max(pnlGraphics->sizeHint().width(), pnlColours->sizeHint().width());
    SizingPageControl1->setMinimumWidth(paletteWidth_ + 8);
}

void TfmGraphicsResource::ShowThumbnail()
{
    // The thumbnail copies WorkBitmap and shows it at 1:1, sizing the view to the bitmap.
    image1_ = BitmapEditor1->Editor.WorkBitmap;
    Image1->SetImage(ImageFromBitmap(image1_));
    Image1->resize(image1_.Width(), image1_.Height());
}

void TfmGraphicsResource::UpdatePalette(bool reset)
{
    PixelFormat format = image1_.Format();
    TColor fore = clRed, back = clBlack;
    // For an indexed image, the selector shows the palette; otherwise, an empty palette makes it
    // show the spectrum.
    if (IsIndexed(format)) {
        const std::vector<RGBQuad>& palette = image1_.Palette();
        ColorSelector1->SetPalette(palette);
        fore = ColorSelector1->EntryColor(ColorSelector1->ColorCount() - 1);
        back = ColorSelector1->EntryColor(0);
    } else {
        ColorSelector1->SetPalette({});
    }
    TBitmapEditor& editor = BitmapEditor1->Editor;
    // The editor gets the selector's palette, which is empty for formats that are not indexed.
    editor.ImagePalette = ColorSelector1->Palette();
    editor.ImagePixelFormat = format;
    // The brightness slider shows only for the spectrum, where ColorCount is -1.
    TrackBar1->setVisible(ColorSelector1->ColorCount() < 0);
    if (ColorSelector1->ColorCount() >= 0)
        ColorSelector1->SetColumnCount(ColorSelector1->ColorCount() <= 16 ? 4 : 8);
    if (reset)
        SetColours(fore, back);
}

void TfmGraphicsResource::PropertyChanged(int tag)
{
    bool changed = false;
    // Only the dimension that the tag names is changed. An unchanged value leaves changed false
    // and does nothing.
    if (tag == 0 && WidthEdit->value() != image1_.Width()) {
        image1_ = Resized(image1_, WidthEdit->value(), image1_.Height());
        changed = true;
    } else if (tag == 1 && HeightEdit->value() != image1_.Height()) {
        image1_ = Resized(image1_, image1_.Width(), HeightEdit->value());
        changed = true;
    } else if (tag == 2) {
        // The clamp covers a currentIndex of -1.
        PixelFormat format = kFormats[std::clamp(PixelFormatBox->currentIndex(), 0, 4)];
        if (format != image1_.Format()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            struct Restore {
                ~Restore() { QApplication::restoreOverrideCursor(); }
            } restore;
            if (IsIndexed(format))
                image1_ = ReduceColors(image1_, 1 << BitsPerPixel(format));
            else
                image1_.SetPixelFormat(format);
            changed = true;
        }
        // This runs on every activation, even when the same format is chosen again, so the colours
        // are reset to the palette defaults each time.
        UpdatePalette(true);
    }
    if (changed) {
        // The editor takes the new image, and ShowThumbnail then reads WorkBitmap back into
        // image1_.
        BitmapEditor1->Editor.SetPicture(image1_);
        ShowThumbnail();
    }
}

void TfmGraphicsResource::ColorSelector1DblClick()
{
    TBitmapEditor& editor = BitmapEditor1->Editor;
    // The dialog opens on the current pen colour.
    std::optional<TColor> chosen = ColorDialog1(editor.DrawPen.Color);
    if (!chosen)
        return;
    // With a selected palette entry this replaces that entry; otherwise it only stores the colour
    // as lastColor_.
    ColorSelector1->SetSelectedColor(*chosen);
    // With a palette every pixel of the edited entry takes the new colour.
    if (IsIndexed(image1_.Format()) && ColorSelector1->ColorCount() > 0) {
        std::vector<RGBQuad> palette = ColorSelector1->Palette();
        // Resizing to the image's palette size keeps the bitmap's entry count when the palette is
        // given back.
        palette.resize(image1_.Palette().size());
        image1_.SetPalette(palette);
    }
    editor.SetPicture(image1_);
    ShowThumbnail();
    // The pen takes the edited palette entry, or the chosen colour when no entry is selected,
    // since SelectedColor then returns lastColor_.
    editor.DrawPen.Color = ColorSelector1->SelectedColor();
    SetSwatch(shpFore, editor.DrawPen.Color);
    // The editor widget is repainted, since its pixels may have changed with the palette.
    BitmapEditor1->update();
}

void TfmGraphicsResource::Button1Click()
{
    // The flag is set before accept() closes the dialog.
    applied_ = true;
    accept();
}

} // namespace orv
