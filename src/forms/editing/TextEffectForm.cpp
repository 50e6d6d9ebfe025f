// SPDX-License-Identifier: MIT
#include "forms/editing/TextEffectForm.h"

#include "qt/QtTextRenderer.h"

#include "forms/output/CaptureForm.h"
#include "forms/output/PreviewForm.h"
#include "qt/QtImage.h"
#include "base/Error.h"
#include "qt/FormPlacement.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

namespace {

// Placement subkey: the constructor restores the window's placement from it and done() saves it
// there.
const std::string kPlacementKey = SettingsKeyPath + "\\Effects";
// Only marked for translation here; the label and the line edit each pass it through tr(), so both
// start with the same text.
const char kInitialText[] = QT_TRANSLATE_NOOP("orv::TTextEffectForm", "Place Your Text Here");

// Only the red, green and blue parts of the TColor are carried over.
QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void SetSwatch(QFrame* swatch, TColor c)
{
    // The colour is shown through a style sheet using QColor::name(); for example RGB(255,0,0)
    // becomes "#ff0000".
    swatch->setStyleSheet(QString("background-color: %1; border: none;").arg(ToQColor(c).name()));
}

} // namespace

void TTextLabel::mousePressEvent(QMouseEvent* event)
{
    // Keeps the point inside the label where the press landed, so dragging keeps that point under
    // the pointer.
    grab_ = event->position().toPoint();
    event->accept();
}

void TTextLabel::mouseMoveEvent(QMouseEvent* event)
{
    // Moving the pointer with no button held does not move the label.
    if (event->buttons() == Qt::NoButton)
        return;
    // New position = pointer in parent coordinates minus the grab point: grabbed at (10,5) and now
    // at (30,25) inside the label, the label moves by (20,20).
    move(mapToParent(event->position().toPoint() - grab_));
    event->accept();
}

TTextEffectForm::TTextEffectForm(const TBitmap& source, std::string settingsPath, QWidget* parent)
    : QDialog(parent), picture_(source), settingsPath_(std::move(settingsPath))
{
    setWindowTitle(tr("Add Text"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    QFont dialogFont("Verdana");
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    resize(597, 398);
    setMinimumSize(465, 200);
    setSizeGripEnabled(true);

    // Starting font; FontSize and chkBold are set to match it below, and every later change writes
    // into font_ before FontChanged() runs.
    font_ = {"Arial", 12, clRed, fsBold};

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);

    ScrollBox = new TMyScrollBox(this);
    // A missing "BACK" resource is swallowed and the box has no background tile.
    try {
        ScrollBox->SetBackBitmap(LoadBitmapResource("BACK"));
    } catch (const Error&) {
    }
    // Picture and label share one content widget, so scrolling moves both
    // alike and their offset is the place the text goes.
    content_ = new QWidget;
    // The view is sized to the picture's pixels; FormResize() places it inside content_ later.
    view_ = new ImageView(content_);
    view_->SetImage(ImageFromBitmap(picture_));
    view_->resize(picture_.Width(), picture_.Height());
    lblText = new TTextLabel(tr(kInitialText), content_);
    lblText->setCursor(Qt::PointingHandCursor);
    lblText->setMargin(0);
    lblText->setIndent(0);
    // Starting spot of the text; view_ is still at (0,0), so this is also its offset on the
    // picture.
    lblText->move(8, 16);
    ScrollBox->setWidget(content_);
    // The scroll area fills its widget; the tiles must show around the picture.
    content_->setAutoFillBackground(false);
    top->addWidget(ScrollBox, 1);

    auto* panel3 = new QFrame(this);
    panel3->setFixedWidth(161);
    auto* side = new QVBoxLayout(panel3);
    auto* heading = new QLabel(tr("Add Text To Image"), panel3);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    side->addWidget(heading);
    side->addWidget(new QLabel(tr("Enter text:"), panel3));
    TextEdit = new QLineEdit(tr(kInitialText), panel3);
    TextEdit->setAccessibleName(tr("Enter text:"));
    side->addWidget(TextEdit);
    side->addWidget(new QLabel(tr("Font name:"), panel3));
    FontName = new QComboBox(panel3);
    FontName->setEditable(false);
    FontName->setAccessibleName(tr("Font name:"));
    FontName->addItems(QFontDatabase::families());
    // A missing font is drawn with a substitute: the box names the one used.
    int fontIndex = FontName->findText(QString::fromStdString(font_.Name));
    if (fontIndex < 0)
        fontIndex = FontName->findText(QFontInfo(QFont(QString::fromStdString(font_.Name))).family());
    FontName->setCurrentIndex(fontIndex);
    side->addWidget(FontName);
    side->addWidget(new QLabel(tr("Font size:"), panel3));
    FontSize = new QSpinBox(panel3);
    FontSize->setRange(1, 500);
    FontSize->setAccessibleName(tr("Font size:"));
    FontSize->setValue(12);
    side->addWidget(FontSize);
    side->addWidget(new QLabel(tr("Text color:"), panel3));
    TextColor = new QFrame(panel3);
    TextColor->setFixedSize(40, 20);
    TextColor->setCursor(Qt::PointingHandCursor);
    // The frame has no click signal, so the form filters its events and eventFilter opens the
    // chooser on a press.
    TextColor->installEventFilter(this);
    SetSwatch(TextColor, font_.Color);
    side->addWidget(TextColor);
    side->addWidget(new QLabel(tr("Format options:"), panel3));
    chkBold = new QCheckBox(tr("Bold"), panel3);
    chkBold->setChecked(true);
    chkItalic = new QCheckBox(tr("Italic"), panel3);
    chkUnderline = new QCheckBox(tr("Underline"), panel3);
    chkStrikeout = new QCheckBox(tr("Strikeout"), panel3);
    // All four boxes share one handler, which rebuilds the style from all of them at once.
    for (QCheckBox* box : {chkBold, chkItalic, chkUnderline, chkStrikeout}) {
        side->addWidget(box);
        connect(box, &QCheckBox::clicked, this, &TTextEffectForm::chkBoldClick);
    }
    side->addStretch(1);
    top->addWidget(panel3);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addStretch(1);
    ApplyBtn = new QPushButton(tr("Apply"), this);
    ApplyBtn->setDefault(true);
    CancelBtn = new QPushButton(tr("Cancel"), this);
    bar->addWidget(ApplyBtn);
    bar->addWidget(CancelBtn);
    layout->addLayout(bar);

    // Default chooser; an invalid QColor means the user cancelled, and nullopt leaves the colour
    // unchanged.
    ColorDialog = [this](TColor current) -> std::optional<TColor> {
        QColor c = QColorDialog::getColor(ToQColor(current), this, {}, {});
        if (!c.isValid())
            return std::nullopt;
        return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
    };

    // Only the label holds the text; Apply reads it from there.
    connect(TextEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        lblText->setText(text);
        lblText->adjustSize();
    });
    // An empty name comes when the box has no current item; skipping it keeps the last usable
    // font.
    connect(FontName, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (name.isEmpty())
            return;
        font_.Name = name.toStdString();
        FontChanged();
    });
    connect(FontSize, &QSpinBox::valueChanged, this, [this](int size) {
        font_.Size = size;
        FontChanged();
    });
    connect(ApplyBtn, &QPushButton::clicked, this, &TTextEffectForm::ApplyBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The handlers were connected after the starting values were set, so this call is what gives
    // the label its starting font and colour.
    FontChanged();
    SettingsStore store(settingsPath_);
    // Placement is restored last, once every widget it may resize exists.
    if (store.OpenKey(SettingsKeyPath, true))
        RestoreFormPlacement(*this, store, kPlacementKey);
}

TTextEffectForm::~TTextEffectForm() = default;

void TTextEffectForm::FontChanged()
{
    lblText->setFont(ToQFont(font_));
    QPalette pal = lblText->palette();
    pal.setColor(QPalette::WindowText, ToQColor(font_.Color));
    lblText->setPalette(pal);
    lblText->adjustSize();
}

// Both widgets live in content_, so their difference is the position on the picture whatever the
// scrolling or centring.
QPoint TTextEffectForm::TextOffset() const { return lblText->pos() - view_->pos(); }

void TTextEffectForm::FormResize()
{
    // The offset is read before view_ moves so the text stays over the same picture pixel.
    QPoint offset = TextOffset();
    int w = picture_.Width(), h = picture_.Height();
    // Centres the picture when the box is wider than it: a box 600 wide and a picture 400 wide
    // give left 100; a wider picture gives 0 and scrolls.
    int left = std::max((ScrollBox->width() - w) / 2, 0);
    int top = std::max((ScrollBox->height() - h) / 2, 0);
    QSize client = ScrollBox->viewport()->size();
    // content_ at least fills the viewport and covers the margin plus the picture, so scroll bars
    // appear only when the picture doesn't fit.
    content_->resize(std::max(client.width(), left + w), std::max(client.height(), top + h));
    view_->move(left, top);
    lblText->move(view_->pos() + offset);
}

void TTextEffectForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TTextEffectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormResize();
}

bool TTextEffectForm::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the swatch is consumed after the chooser runs, so it goes no further.
    if (watched == TextColor && event->type() == QEvent::MouseButtonPress) {
        TextColorMouseDown();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTextEffectForm::TextColorMouseDown()
{
    // Cancelling the chooser changes neither font_, the swatch nor the label.
    std::optional<TColor> chosen = ColorDialog(font_.Color);
    if (!chosen)
        return;
    font_.Color = *chosen;
    SetSwatch(TextColor, font_.Color);
    FontChanged();
}

void TTextEffectForm::chkBoldClick()
{
    // Sets or clears one style bit: bold and italic with italic unchecked leave only bold.
    auto set = [&](unsigned flag, bool on) { font_.Style = on ? font_.Style | flag : font_.Style & ~flag; };
    set(fsBold, chkBold->isChecked());
    set(fsItalic, chkItalic->isChecked());
    set(fsUnderline, chkUnderline->isChecked());
    set(fsStrikeOut, chkStrikeout->isChecked());
    FontChanged();
}

void TTextEffectForm::ApplyBtnClick()
{
    // Draws into picture_ itself, the copy made at construction, so Preview() returns it with the
    // text.
    TCanvas canvas(picture_);
    canvas.Font = font_;
    // A clear brush leaves the picture visible behind the glyphs instead of filling a box.
    canvas.Brush.Style = TBrushStyle::bsClear;
    // The label's offset from the view is used as the picture coordinate of the text's top-left.
    QPoint at = TextOffset();
    canvas.TextOut(at.x(), at.y(), lblText->text().toStdString());
    applied_ = true;
    accept();
}

// The placement is saved on every close, applied or cancelled.
void TTextEffectForm::done(int result)
{
    SettingsStore store(settingsPath_);
    if (store.OpenKey(SettingsKeyPath, true))
        SaveFormPlacement(*this, store, kPlacementKey);
    QDialog::done(result);
}

} // namespace orv
