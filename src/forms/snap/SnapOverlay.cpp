// SPDX-License-Identifier: MIT
#include "forms/snap/SnapOverlay.h"

#include "forms/capture/CaptureOverlays.h"
#include "forms/snap/WindowUnder.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace orv {

namespace {

// Used in Press to compare a press with object handles, selection handles and hit tests. Each axis
// is checked separately.
constexpr int kSlop = 4;        // how near a click must be to a line or handle, device pixels
constexpr int kHandleSize = 7;  // device pixels
// A press and release less than 3 device pixels apart on both axes counts as a click in Release.
constexpr int kClickDistance = 3;

QColor ToQColor(TColor c, int alpha = 255) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c), alpha); }

// A 32-bit copy whose fourth byte is opaque, as QImage::Format_RGB32 wants.
TBitmap Opaque32(const TBitmap& b)
{
    // The conversion runs only when the bitmap is not already 32-bit. The OR sets the top byte of
    // every pixel, so 0x00336699 becomes 0xFF336699.
    TBitmap out = b.Format() == PixelFormat::pf32bit ? b : b.Converted(PixelFormat::pf32bit);
    for (int y = 0; y < out.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out.Scanline(y));
        for (int x = 0; x < out.Width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return out;
}

// A QImage over the bitmap's own rows: painting on it paints the bitmap.
QImage Wrap(TBitmap& b)
{
    // QImage does not copy or own these rows. The bitmap must stay alive and keep its buffer for
    // as long as the image is used. Stride is passed so that padded rows line up.
    return QImage(b.Bits(), b.Width(), b.Height(), qsizetype(b.Stride()), QImage::Format_RGB32);
}

struct ToolInfo {
    SnapTool tool;
    const char* name;
    Qt::Key key;
};
// The order here is the tool-button order. Each key serves as both the button's label and, with no
// modifier, its shortcut in keyPressEvent.
constexpr ToolInfo kTools[] = {
    { SnapTool::Select, QT_TRANSLATE_NOOP("orv::TSnapForm", "Adjust selection"), Qt::Key_S },
    { SnapTool::Pen, QT_TRANSLATE_NOOP("orv::TSnapForm", "Pen"), Qt::Key_P },
    { SnapTool::Line, QT_TRANSLATE_NOOP("orv::TSnapForm", "Line"), Qt::Key_L },
    { SnapTool::Arrow, QT_TRANSLATE_NOOP("orv::TSnapForm", "Arrow"), Qt::Key_A },
    { SnapTool::Rect, QT_TRANSLATE_NOOP("orv::TSnapForm", "Rectangle"), Qt::Key_R },
    { SnapTool::Ellipse, QT_TRANSLATE_NOOP("orv::TSnapForm", "Ellipse"), Qt::Key_E },
    { SnapTool::Highlighter, QT_TRANSLATE_NOOP("orv::TSnapForm", "Highlighter"), Qt::Key_H },
    { SnapTool::Text, QT_TRANSLATE_NOOP("orv::TSnapForm", "Text"), Qt::Key_T },
    { SnapTool::Marker, QT_TRANSLATE_NOOP("orv::TSnapForm", "Numbered marker"), Qt::Key_N },
    { SnapTool::Pixelate, QT_TRANSLATE_NOOP("orv::TSnapForm", "Pixelate"), Qt::Key_X },
    { SnapTool::Blur, QT_TRANSLATE_NOOP("orv::TSnapForm", "Blur"), Qt::Key_B },
};

// The delivery keys. A new delivery (copying recognised text, say) is one
// more line here and one more SnapAction.
struct DeliveryKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    SnapAction action;
};
// keyPressEvent compares only Shift, Ctrl and Alt exactly, after dropping KeypadModifier from the
// entry. As a result, keypad Enter matches with no modifier, and Ctrl+S and Ctrl+Shift+S stay
// distinct.
const DeliveryKey kDeliveryKeys[] = {
    {Qt::Key_Return, Qt::NoModifier, SnapAction::Accept},
    {Qt::Key_Enter, Qt::KeypadModifier, SnapAction::Accept},
    {Qt::Key_C, Qt::ControlModifier, SnapAction::Clipboard},
    {Qt::Key_S, Qt::ControlModifier, SnapAction::Save},
    {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, SnapAction::SaveAs},
    {Qt::Key_P, Qt::ControlModifier, SnapAction::Pin},
    {Qt::Key_O, Qt::ControlModifier, SnapAction::Open},
    {Qt::Key_T, Qt::ControlModifier, SnapAction::CopyText},
    {Qt::Key_Escape, Qt::NoModifier, SnapAction::Cancel},
};

struct ActionInfo {
    SnapAction action;
    const char* label;
    const char* name;
};
// The order here is the delivery-button order. An entry gets a button only if Allowed passes.
// Accept has no entry, so only the selection-only bar shows it.
constexpr ActionInfo kActions[] = {
    { SnapAction::Clipboard, QT_TRANSLATE_NOOP("orv::TSnapForm", "Copy"),
        QT_TRANSLATE_NOOP("orv::TSnapForm", "Copy to the clipboard (Enter, Ctrl+C)") },
    { SnapAction::Save, QT_TRANSLATE_NOOP("orv::TSnapForm", "Save"),
        QT_TRANSLATE_NOOP("orv::TSnapForm", "Save with the automatic name (Ctrl+S)") },
    { SnapAction::SaveAs, QT_TRANSLATE_NOOP("orv::TSnapForm", "Save As"),
        QT_TRANSLATE_NOOP("orv::TSnapForm", "Save as (Ctrl+Shift+S)") },
    { SnapAction::Pin, QT_TRANSLATE_NOOP("orv::TSnapForm", "Pin"),
        QT_TRANSLATE_NOOP("orv::TSnapForm", "Pin to the screen (Ctrl+P)") },
    { SnapAction::Open, QT_TRANSLATE_NOOP("orv::TSnapForm", "Open"),
        QT_TRANSLATE_NOOP("orv::TSnapForm", "Open as a capture window (Ctrl+O)") },
    { SnapAction::CopyText, QT_TRANSLATE_NOOP("orv::TSnapForm", "Text"),
        QT_TRANSLATE_NOOP("orv::TSnapForm", "Copy the text in the selection (Ctrl+T)") },
    { SnapAction::Cancel, QT_TRANSLATE_NOOP("orv::TSnapForm", "Close"),
        QT_TRANSLATE_NOOP("orv::TSnapForm", "Close without delivering (Esc)") },
};

// A width's position plus one is its digit key: 1 picks 3, 2 picks 6 and 3 picks 10.
constexpr int kWidths[] = {3, 6, 10};
constexpr TColor kColors[] = {RGB(255, 0, 0),   RGB(255, 160, 0), RGB(255, 230, 0), RGB(0, 190, 0),
                              RGB(0, 120, 255), RGB(160, 0, 255), RGB(0, 0, 0),     RGB(255, 255, 255)};

} // namespace

// Pixelate and blur are skipped because they are baked into pixels by RefreshBackground and
// FilteredArea. save/restore keeps one annotation's pen, brush and font from reaching the next.
void PaintAnnotation(QPainter& p, const Annotation& a)
{
    if (a.IsPixelFilter() || a.points.empty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = ToQColor(a.color);
    QPen pen(color, a.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    auto pt = [](TPoint t) { return QPointF(t.X, t.Y); };
    switch (a.kind) {
    case SnapTool::Pen:
    case SnapTool::Highlighter: {
        // For width 3 the highlighter pen is 4*3+8 = 20 pixels wide, at alpha 96.
        if (a.kind == SnapTool::Highlighter) {
            // Translucent and wide, square-ended like a marker pen; one path so
            // its own crossings do not darken.
            pen = QPen(ToQColor(a.color, 96), 4 * a.width + 8, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        }
        p.setPen(pen);
        QPainterPath path(pt(a.points[0]));
        for (size_t i = 1; i < a.points.size(); ++i)
            path.lineTo(pt(a.points[i]));
        // A single point would make an empty path, so it is drawn as a dot made round by the cap.
        if (a.points.size() == 1)
            p.drawPoint(pt(a.points[0]));
        else
            p.drawPath(path);
        break;
    }
    case SnapTool::Line:
    case SnapTool::Arrow: {
        // A line or arrow with fewer than two points draws nothing.
        if (a.points.size() < 2)
            break;
        const QPointF from = pt(a.points[0]), to = pt(a.points[1]);
        p.setPen(pen);
        if (a.kind == SnapTool::Line) {
            p.drawLine(from, to);
            break;
        }
        const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
        // For width 3 the head is 20 long, with wings 0.45 rad either side of the reversed
        // direction. The shaft stops 12 pixels before the tip.
        const double head = 4.0 * a.width + 8;
        const QPointF left = to - QPointF(std::cos(angle - 0.45), std::sin(angle - 0.45)) * head;
        const QPointF right = to - QPointF(std::cos(angle + 0.45), std::sin(angle + 0.45)) * head;
        // The shaft stops inside the head so that its round end does not poke out.
        const QPointF shaftEnd = to - QPointF(std::cos(angle), std::sin(angle)) * head * 0.6;
        p.drawLine(from, shaftEnd);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const QPointF tri[] = {to, left, right};
        p.drawPolygon(tri, 3);
        break;
    }
    case SnapTool::Rect:
    case SnapTool::Ellipse: {
        const TRect r = a.Box();
        // Square caps and miter joins keep the corners of rectangles sharp.
        p.setPen(QPen(color, a.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        const QRectF q(r.Left, r.Top, r.Width(), r.Height());
        if (a.kind == SnapTool::Rect)
            p.drawRect(q);
        else
            p.drawEllipse(q);
        break;
    }
    case SnapTool::Text: {
        QFont font = QApplication::font();
        // The first point is the top-left of the text. Each line's baseline sits one ascent lower,
        // and each '\n' moves down one line spacing.
        font.setPixelSize(TextLineHeight(a));
        font.setBold(true);
        p.setFont(font);
        p.setPen(color);
        const QFontMetrics m(font);
        int y = a.points[0].Y + m.ascent();
        for (const QString& line : QString::fromStdString(a.text).split('\n')) {
            p.drawText(QPoint(a.points[0].X, y), line);
            y += m.lineSpacing();
        }
        break;
    }
    case SnapTool::Marker: {
        const TRect r = a.Box();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(r.Left, r.Top, r.Width(), r.Height()));
        QFont font = QApplication::font();
        // The digit is 3/5 of the marker's height, so a 30-pixel marker gets an 18-pixel number.
        font.setPixelSize(r.Height() * 3 / 5);
        font.setBold(true);
        p.setFont(font);
        // White on light colours would vanish.
        p.setPen(color.lightness() > 170 ? Qt::black : Qt::white);
        p.drawText(QRectF(r.Left, r.Top, r.Width(), r.Height()), Qt::AlignCenter, QString::number(a.number));
        break;
    }
    default: break;
    }
    p.restore();
}

// Builds the delivered image. FilteredArea supplies the selection's pixels with filters applied,
// then the other annotations are painted on top. The translate maps screen device coordinates onto
// the selection's origin. The inner scope ends the painter before the wrapped bitmap is converted
// to 24-bit.
TBitmap FlattenSnap(const TBitmap& frozen, const TRect& selection, const std::vector<Annotation>& objects)
{
    TBitmap out = FilteredArea(frozen, selection, objects);
    {
        QImage image = Wrap(out);
        QPainter p(&image);
        p.translate(-selection.Left, -selection.Top);
        for (const Annotation& a : objects)
            PaintAnnotation(p, a);
    }
    return out.Converted(PixelFormat::pf24bit);
}

// frozen_ is grabbed before the overlay covers the screen, so the overlay is not in the capture.
// background_ is the copy that receives filters. backgroundImage_ wraps it, so filter updates show
// without rebuilding the QImage.
TSnapForm::TSnapForm(IScreen& screen, std::vector<SnapAction> allowed, QWidget* parent)
    : QDialog(parent), screen_(screen), allowed_(std::move(allowed))
{
    setWindowTitle(tr("Snap and Annotate"));
    const TSize size = screen.ScreenSize();
    // Opaque32 makes the rows fit the Format_RGB32 that Wrap uses.
    frozen_ = Opaque32(GrabScreen(screen, {0, 0, size.cx, size.cy}));
    background_ = frozen_;
    backgroundImage_ = Wrap(background_);
    monitors_ = screen.Monitors();
    CoverScreen(*this, frozen_);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    BuildToolBar();
    readout_ = new QLabel(this);
    readout_->setStyleSheet("QLabel { background: rgba(0, 0, 0, 170); color: white; padding: 2px 5px; }");
    readout_->hide();
}

// This delegates to the full constructor with an empty list, so only Accept and Cancel pass
// Allowed. It then deletes the annotation bar. The button lists and colorButton_ pointed into that
// bar, so they are cleared, and SetColor then skips the icon.
TSnapForm::TSnapForm(IScreen& screen, const SelectionOnly& mode, QWidget* parent) : TSnapForm(screen, std::vector<SnapAction>{}, parent)
{
    setWindowTitle(mode.caption);
    // With selectionOnly_ set, keyPressEvent hands every non-arrow key to QDialog before reaching
    // the colour, tool and width keys.
    selectionOnly_ = true;
    // The annotation bar goes with its buttons.
    delete toolBar_;
    toolButtons_.clear();
    widthButtons_.clear();
    colorButton_ = nullptr;
    BuildSelectionBar(mode.accept);
}

TSnapForm::~TSnapForm() = default;

void TSnapForm::BuildSelectionBar(const QString& accept)
{
    toolBar_ = new QWidget(this);
    toolBar_->setObjectName("SnapToolBar");
    toolBar_->setAutoFillBackground(true);
    toolBar_->setCursor(Qt::ArrowCursor);
    toolBar_->setStyleSheet("#SnapToolBar { background: palette(window); border: 1px solid palette(mid); }");
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, toolBar_);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(1);
    // The first button's label comes from the caller, with " (Enter)" added in the tooltip.
    // NoFocus keeps keyboard focus on the overlay, so its shortcuts keep working.
    for (auto [action, label, name] : {std::tuple{SnapAction::Accept, accept, accept + " (Enter)"},
                                       std::tuple{SnapAction::Cancel, QString("Cancel"), QString("Cancel (Esc)")}}) {
        auto* b = new QToolButton(toolBar_);
        b->setText(label);
        b->setToolTip(name);
        b->setAccessibleName(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, action] { Deliver(action); });
    }
    toolBar_->adjustSize();
    // The bar stays hidden until PlaceToolBar finds a non-empty selection.
    toolBar_->hide();
}

bool TSnapForm::Allowed(SnapAction a) const
{
    // Cancel and Accept pass no matter what the list holds. Other actions pass only if they are
    // listed, and a duplicate entry changes nothing.
    return a == SnapAction::Cancel || a == SnapAction::Accept || std::find(allowed_.begin(), allowed_.end(), a) != allowed_.end();
}

void TSnapForm::BuildToolBar()
{
    toolBar_ = new QWidget(this);
    toolBar_->setObjectName("SnapToolBar");
    toolBar_->setAutoFillBackground(true);
    toolBar_->setCursor(Qt::ArrowCursor);
    toolBar_->setStyleSheet("#SnapToolBar { background: palette(window); border: 1px solid palette(mid); }");
    // Tools and deliveries are two halves of one row, stacked where the row is
    // wider than the monitor (a small screen, a large scale).
    auto* halves = new QBoxLayout(QBoxLayout::LeftToRight, toolBar_);
    halves->setContentsMargins(3, 3, 3, 3);
    halves->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    halves->addLayout(row);
    // The helper adds to whatever `row` points at when it is called. `row` is replaced further
    // down for the delivery half.
    auto button = [&](const QString& text, const QString& name) {
        auto* b = new QToolButton(toolBar_);
        b->setText(text);
        b->setToolTip(name);
        b->setAccessibleName(name);
        b->setAccessibleDescription(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    for (const ToolInfo& t : kTools) {
        const QString key = QKeySequence(t.key).toString();
        QToolButton* b = button(key, QString("%1 (%2)").arg(tr(t.name), key));
        b->setAccessibleName(tr(t.name));
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, tool = t.tool] { SetTool(tool); });
        toolButtons_.push_back({t.tool, b});
    }
    row->addSpacing(6);
    colorButton_ = button("", tr("Colour (C)"));
    colorButton_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(colorButton_);
    for (TColor c : kColors) {
        QPixmap swatch(16, 16);
        swatch.fill(ToQColor(c));
        menu->addAction(QIcon(swatch), QColor(ToQColor(c)).name(), this, [this, c] { SetColor(c); });
    }
    menu->addAction(tr("Other..."), this, [this] {
        // A cancelled dialog returns an invalid colour, and the current colour is kept.
        QColor chosen = QColorDialog::getColor(ToQColor(color_), this, tr("Colour"));
        if (chosen.isValid())
            SetColor(RGB(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())));
    });
    colorButton_->setMenu(menu);
    for (const int& w : kWidths) {
        // `w` refers into kWidths, so the pointer difference gives index 0 to 2, and the key
        // number is 1 to 3.
        const int key = int(&w - kWidths) + 1;
        QToolButton* b = button(QString("%1px").arg(w), tr("Width %1 pixels (%2)").arg(w).arg(key));
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, w] { SetWidth(w); });
        widthButtons_.push_back({w, b});
    }
    row->addStretch();
    row = new QHBoxLayout;
    row->setSpacing(1);
    halves->addLayout(row);
    QToolButton* undo = button(tr("Undo"), tr("Undo (Ctrl+Z)"));
    // FinishTyping closes an open text step before undo, so the text box ends up as its own step.
    connect(undo, &QToolButton::clicked, this, [this] {
        FinishTyping();
        model_.Undo();
        Changed();
    });
    QToolButton* redo = button(tr("Redo"), tr("Redo (Ctrl+Shift+Z)"));
    connect(redo, &QToolButton::clicked, this, [this] {
        FinishTyping();
        model_.Redo();
        Changed();
    });
    row->addSpacing(6);
    for (const ActionInfo& a : kActions) {
        if (!Allowed(a.action))
            continue;
        QToolButton* b = button(tr(a.label), tr(a.name));
        connect(b, &QToolButton::clicked, this, [this, action = a.action] { Deliver(action); });
    }
    row->addStretch();
    // These calls sync the checked buttons and the colour icon with the starting colour, width and
    // Select tool.
    SetColor(color_);
    SetWidth(width_);
    SetTool(SnapTool::Select);
    toolBar_->adjustSize();
    toolBar_->hide();
}

void TSnapForm::SetTool(SnapTool tool)
{
    // Switching tools ends any text being typed.
    FinishTyping();
    tool_ = tool;
    for (auto& [t, b] : toolButtons_)
        b->setChecked(t == tool);
    setCursor(tool == SnapTool::Text ? Qt::IBeamCursor : Qt::CrossCursor);
}

void TSnapForm::SetColor(TColor c)
{
    color_ = c;
    QPixmap swatch(18, 18);
    swatch.fill(ToQColor(c));
    if (colorButton_)
        colorButton_->setIcon(QIcon(swatch));
    // A colour chosen with an object selected recolours it, as one step.
    const int sel = model_.Selected();
    // The colour is applied only when it differs, so re-picking the same colour makes no empty
    // undo step.
    if (sel >= 0 && model_.Objects()[size_t(sel)].color != c) {
        model_.Begin();
        model_.SetColor(sel, c);
        model_.End();
        Changed();
    }
}

void TSnapForm::SetWidth(int w)
{
    width_ = w;
    for (auto& [width, b] : widthButtons_)
        b->setChecked(width == w);
}

// The preset selection is a single undo step.
void TSnapForm::SetInitialSelection(const TRect& r)
{
    model_.Begin();
    model_.SetSelection(r);
    model_.End();
    Changed();
}

// exec blocks until Deliver calls accept or reject. result_ is then moved out to the caller.
SnapResult TSnapForm::Run()
{
    show();
    raise();
    activateWindow();
    exec();
    return std::move(result_);
}

// Activating and focusing the overlay lets keys reach keyPressEvent without a click first.
void TSnapForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    activateWindow();
    setFocus();
}

void TSnapForm::Deliver(SnapAction action)
{
    // Finishing typing first puts the text into Objects before the image is flattened.
    FinishTyping();
    if (!Allowed(action))
        return;
    const TRect sel = model_.Selection();
    if (action != SnapAction::Cancel) {
        // With no selection, any action but Cancel is ignored and the overlay stays open.
        if (sel.Width() <= 0 || sel.Height() <= 0)
            return; // nothing to deliver yet
        result_.image = FlattenSnap(frozen_, sel, model_.Objects());
        result_.selection = sel;
    }
    result_.action = action;
    if (action == SnapAction::Cancel)
        reject();
    else
        accept();
}

// The background is updated first because paintEvent draws it. PlaceToolBar follows the
// selection's new place.
void TSnapForm::Changed()
{
    RefreshBackground();
    PlaceToolBar();
    update();
}

// Pixelate and blur are recomputed from the frozen screen only when one of
// them changed.
void TSnapForm::RefreshBackground()
{
    std::vector<Annotation> filters;
    for (const Annotation& a : model_.Objects())
        if (a.IsPixelFilter())
            filters.push_back(a);
    // The list is compared with the one last drawn, so moves, pen strokes and other non-filter
    // changes skip the pixel work.
    if (filters == filtersShown_)
        return;
    // Copies frozen pixels back over each area, clipped to the screen at 4 bytes per pixel. Old
    // areas and new areas are both restored, then every filter is reapplied over clean pixels. For
    // example, a blur moved from x 10..50 to 30..70 restores both ranges, then blurs only 30..70.
    auto restore = [&](const std::vector<Annotation>& list) {
        for (const Annotation& a : list) {
            TRect r = a.Box();
            r = {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, frozen_.Width()),
                 std::min(r.Bottom, frozen_.Height())};
            for (int y = r.Top; y < r.Bottom; ++y)
                if (r.Right > r.Left)
                    std::memcpy(background_.Scanline(y) + 4 * r.Left, frozen_.Scanline(y) + 4 * r.Left,
                                size_t(r.Width()) * 4);
        }
    };
    restore(filtersShown_);
    restore(filters);
    // Any pixel filter that is not Pixelate is treated as Blur.
    for (const Annotation& a : filters) {
        if (a.kind == SnapTool::Pixelate)
            PixelateInto(background_, {0, 0}, frozen_, a.Box(), kPixelateBlock);
        else
            BlurInto(background_, {0, 0}, frozen_, a.Box(), kBlurRadius);
    }
    filtersShown_ = std::move(filters);
}

void TSnapForm::PlaceToolBar()
{
    const TRect sel = model_.Selection();
    // During a new-selection drag the bar and readout are hidden, so they do not chase the
    // pointer.
    if (sel.Width() <= 0 || sel.Height() <= 0 || drag_ == Drag::NewSelection) {
        toolBar_->hide();
        readout_->hide();
        return;
    }
    const double ratio = devicePixelRatioF();
    // The selection is in device pixels and widgets are placed in logical ones. At ratio 1.5, a
    // left edge of 300 becomes 200.
    const QRectF s(sel.Left / ratio, sel.Top / ratio, sel.Width() / ratio, sel.Height() / ratio);
    // Within the monitor that holds most of the selection, else the overlay.
    QRectF room = rect();
    if (!monitors_.empty()) {
        const TRect m = monitors_[MonitorAt(monitors_, {(sel.Left + sel.Right) / 2, (sel.Top + sel.Bottom) / 2})].rect;
        room = QRectF(m.Left / ratio, m.Top / ratio, m.Width() / ratio, m.Height() / ratio);
    }
    auto* halves = static_cast<QBoxLayout*>(toolBar_->layout());
    // Horizontal is tried first. If it is wider than the room the halves are stacked, and the
    // stacked layout stays even if it is still too wide.
    for (auto direction : {QBoxLayout::LeftToRight, QBoxLayout::TopToBottom}) {
        halves->setDirection(direction);
        halves->activate();
        toolBar_->adjustSize();
        if (toolBar_->width() <= room.width())
            break;
    }
    const QSizeF t = toolBar_->size();
    const double gap = 6;
    // The max keeps the clamp range valid when the bar is larger than the room, pinning the bar to
    // the room's left or top.
    auto clampX = [&](double x) { return std::clamp(x, room.left(), std::max(room.left(), room.right() - t.width())); };
    auto clampY = [&](double y) { return std::clamp(y, room.top(), std::max(room.top(), room.bottom() - t.height())); };
    QPointF at;
    // Places are tried in this order: below, right-aligned; above; to the right; to the left; and
    // finally inside the selection.
    if (s.bottom() + gap + t.height() <= room.bottom())
        at = {clampX(s.right() - t.width()), s.bottom() + gap};
    else if (s.top() - gap - t.height() >= room.top())
        at = {clampX(s.right() - t.width()), s.top() - gap - t.height()};
    else if (s.right() + gap + t.width() <= room.right())
        at = {s.right() + gap, clampY(s.bottom() - t.height())};
    else if (s.left() - gap - t.width() >= room.left())
        at = {s.left() - gap - t.width(), clampY(s.bottom() - t.height())};
    else // no room beside it: inside, along the bottom edge
        at = {clampX(s.right() - t.width() - gap), clampY(s.bottom() - t.height() - gap)};
    toolBar_->move(at.toPoint());
    toolBar_->show();
    toolBar_->raise();

    // The readout gives size and origin in device pixels. It sits just above the selection, or
    // just inside its top when the monitor edge is too close.
    readout_->setText(QString("%1 x %2   %3, %4").arg(sel.Width()).arg(sel.Height()).arg(sel.Left).arg(sel.Top));
    readout_->adjustSize();
    QPointF r(s.left(), s.top() - readout_->height() - 4);
    if (r.y() < room.top())
        r.setY(s.top() + 4);
    readout_->move(QPoint(int(std::max(r.x(), room.left())), int(r.y())));
    readout_->show();
    readout_->raise();
}

void TSnapForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double ratio = devicePixelRatioF();
    // Drawing in device pixels lines the screen image and annotations up with frozen_ one to one.
    p.scale(1 / ratio, 1 / ratio); // device pixels from here on
    p.drawImage(QPoint(0, 0), backgroundImage_);
    // While a new selection is being dragged, the dragged rectangle is shown instead of the
    // model's selection.
    const TRect sel = drag_ == Drag::NewSelection ? dragRect_ : model_.Selection();
    const QRect s(sel.Left, sel.Top, sel.Width(), sel.Height());
    // Dim what lies outside the selection.
    const QRegion outside = QRegion(0, 0, frozen_.Width(), frozen_.Height()).subtracted(QRegion(s));
    p.save();
    p.setClipRegion(outside);
    p.fillRect(QRect(0, 0, frozen_.Width(), frozen_.Height()), QColor(0, 0, 0, 110));
    p.restore();
    // The magnifier appears while there is no selection or while one is being drawn or resized.
    const bool selecting = s.isEmpty() || drag_ == Drag::NewSelection || drag_ == Drag::SelectionHandle;
    if (!s.isEmpty()) {
        p.save();
        // Clipping annotations to the selection matches what FlattenSnap delivers.
        p.setClipRect(s);
        for (const Annotation& a : model_.Objects())
            PaintAnnotation(p, a);
        p.restore();
        // The frame lies just outside the selection, so it never hides a pixel of it.
        p.setPen(QPen(QColor(0, 160, 255), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(s.adjusted(-1, -1, 0, 0));
        auto handles = [&](const std::vector<std::pair<Handle, TPoint>>& list, QColor fill) {
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(fill);
            for (const auto& [h, at] : list)
                p.drawRect(at.X - kHandleSize / 2, at.Y - kHandleSize / 2, kHandleSize, kHandleSize);
        };
        // The selection's own handles show only with the Select tool.
        if (tool_ == SnapTool::Select && drag_ != Drag::NewSelection)
            handles(RectHandles(sel), QColor(0, 160, 255));
        if (model_.Selected() >= 0) {
            const TRect b = model_.Objects()[size_t(model_.Selected())].Box();
            p.setPen(QPen(QColor(0, 160, 255), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(b.Left - 3, b.Top - 3, b.Width() + 6, b.Height() + 6));
            handles(model_.Handles(model_.Selected()), Qt::black);
        }
    }
    if (selecting) {
        // The magnifier follows the pointer while the selection is made.
        if (pointerSeen_) {
            // A 64x64 patch around the pointer is drawn into a 128 box, which is 2x. The box sits
            // 24 pixels down and right, and flips to the other side near the right or bottom edge.
            const int zoom = 128;
            QPoint at(pointer_.X + 24, pointer_.Y + 24);
            if (at.x() + zoom > frozen_.Width())
                at.setX(pointer_.X - 24 - zoom);
            if (at.y() + zoom > frozen_.Height())
                at.setY(pointer_.Y - 24 - zoom);
            const QRect box(at, QSize(zoom, zoom));
            p.drawImage(box, backgroundImage_, QRect(pointer_.X - 32, pointer_.Y - 32, 64, 64));
            p.setPen(QPen(Qt::red, 2));
            p.drawRect(box);
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(box.center() + QPoint(-15, 0), box.center() + QPoint(14, 0));
            p.drawLine(box.center() + QPoint(0, -15), box.center() + QPoint(0, 14));
        }
    }
}

TRect TSnapForm::WindowAt(TPoint p)
{
    // The overlay's own window is passed in so that it is not picked. The found rectangle is
    // clipped to the captured screen.
    const TRect found = WindowUnder(screen_, uintptr_t(winId()), p);
    const TRect all{0, 0, frozen_.Width(), frozen_.Height()};
    return {std::max(found.Left, all.Left), std::max(found.Top, all.Top), std::min(found.Right, all.Right),
            std::min(found.Bottom, all.Bottom)};
}

// Decides what a press starts, in priority order: a handle of the selected object; a new selection
// if none exists; a selection handle with the Select tool; an object hit; then moving or
// reselecting, or drawing inside the selection. Begin opens a step here, and Release, FinishTyping
// or mouseReleaseEvent closes it.
void TSnapForm::Press(TPoint p)
{
    FinishTyping();
    dragStart_ = pointer_ = p;
    const TRect sel = model_.Selection();
    const bool haveSelection = sel.Width() > 0 && sel.Height() > 0;
    model_.Begin();
    const int selected = model_.Selected();
    if (haveSelection && selected >= 0) {
        for (const auto& [h, at] : model_.Handles(selected))
            if (std::abs(p.X - at.X) <= kSlop && std::abs(p.Y - at.Y) <= kSlop) {
                drag_ = Drag::ObjectHandle;
                dragHandle_ = h;
                dragObject_ = selected;
                return;
            }
    }
    if (!haveSelection) {
        drag_ = Drag::NewSelection;
        dragRect_ = {p.X, p.Y, p.X, p.Y};
        return;
    }
    if (tool_ == SnapTool::Select) {
        if (auto h = RectHandleAt(sel, p, kSlop)) {
            drag_ = Drag::SelectionHandle;
            dragHandle_ = *h;
            dragRect_ = sel;
            return;
        }
    }
    const int hit = model_.HitTest(p, kSlop);
    // With a drawing tool, pixelate and blur areas are drawn over, not picked.
    if (hit >= 0 && (tool_ == SnapTool::Select || !model_.Objects()[size_t(hit)].IsPixelFilter())) {
        model_.Select(hit);
        drag_ = Drag::MoveObject;
        dragObject_ = hit;
        return;
    }
    model_.Select(-1);
    const bool inside = p.X >= sel.Left && p.X < sel.Right && p.Y >= sel.Top && p.Y < sel.Bottom;
    if (tool_ == SnapTool::Select) {
        // With the Select tool, a press inside drags the selection and a press outside starts a
        // new one.
        drag_ = inside ? Drag::MoveSelection : Drag::NewSelection;
        dragRect_ = inside ? sel : TRect{p.X, p.Y, p.X, p.Y};
        return;
    }
    // With a drawing tool, a press outside the selection draws nothing.
    if (!inside) {
        drag_ = Drag::None;
        return;
    }
    Annotation a;
    a.kind = tool_;
    a.color = color_;
    a.width = width_;
    a.points = {p};
    // Lines, arrows, boxes and filter areas get a start point and an end point that moves. Pen and
    // highlighter grow by Extend. Text and markers stay as one point.
    if (tool_ != SnapTool::Pen && tool_ != SnapTool::Highlighter && tool_ != SnapTool::Text &&
        tool_ != SnapTool::Marker)
        a.points.push_back(p);
    dragObject_ = model_.Add(a);
    // The text step stays open until FinishTyping. Release sees typing_ and skips End.
    if (tool_ == SnapTool::Text) {
        typing_ = dragObject_;
        drag_ = Drag::None;
        return; // the step ends when typing does
    }
    // A marker is placed at once, and the rest of the drag moves it.
    drag_ = tool_ == SnapTool::Marker ? Drag::MoveObject : Drag::Draw;
}

void TSnapForm::MoveTo(TPoint p, bool held)
{
    const TPoint last = pointer_;
    pointer_ = p;
    pointerSeen_ = true;
    // Hovering changes no model state. It repaints only for the magnifier, which needs no
    // selection.
    if (!held || drag_ == Drag::None) {
        if (model_.Selection().Width() <= 0)
            update(); // the magnifier
        return;
    }
    switch (drag_) {
    case Drag::NewSelection: dragRect_ = NormalizedSelection(dragStart_, p); break;
    case Drag::MoveSelection: {
        TRect r = dragRect_;
        // The offset is measured from the press and clamped, so the selection stays on screen.
        // With Left 10, a drag of -50 becomes -10.
        const int dx = std::clamp(p.X - dragStart_.X, -r.Left, frozen_.Width() - r.Right);
        const int dy = std::clamp(p.Y - dragStart_.Y, -r.Top, frozen_.Height() - r.Bottom);
        model_.SetSelection({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
        break;
    }
    case Drag::SelectionHandle: model_.SetSelection(DragRectHandle(dragRect_, dragHandle_, p)); break;
    // Objects move by the change since the last event, unlike the selection, which uses the total
    // offset from the press.
    case Drag::MoveObject: model_.Move(dragObject_, p.X - last.X, p.Y - last.Y); break;
    case Drag::ObjectHandle: model_.DragHandle(dragObject_, dragHandle_, p); break;
    case Drag::Draw: model_.Extend(dragObject_, p); break;
    case Drag::None: break;
    }
    Changed();
}

void TSnapForm::Release(TPoint p)
{
    // The release point is applied first, so the final position counts.
    MoveTo(p, true);
    const bool click = std::abs(p.X - dragStart_.X) < kClickDistance && std::abs(p.Y - dragStart_.Y) < kClickDistance;
    if (drag_ == Drag::NewSelection) {
        // A click without a drag takes the window under the pointer.
        const TRect r = click ? WindowAt(p) : dragRect_;
        if (r.Width() > 0 && r.Height() > 0)
            model_.SetSelection(r);
    } else if (drag_ == Drag::Draw && click && dragObject_ >= 0) {
        // A click with a shape tool draws nothing.
        model_.Select(dragObject_);
        model_.DeleteSelected();
    }
    drag_ = Drag::None;
    // This closes the step Press opened, unless a text box is still being typed into.
    if (typing_ < 0)
        model_.End();
    Changed();
}

void TSnapForm::FinishTyping()
{
    if (typing_ < 0)
        return;
    const int index = typing_;
    // typing_ is cleared first, so the nested calls see no text being typed.
    typing_ = -1;
    // An empty text box leaves nothing behind.
    if (model_.Objects()[size_t(index)].text.empty()) {
        model_.Select(index);
        model_.DeleteSelected();
    }
    // This closes the step opened by the Press that created the text box.
    model_.End();
    update();
}

bool TSnapForm::TypeText(QKeyEvent* e)
{
    if (typing_ < 0)
        return false;
    std::string text = model_.Objects()[size_t(typing_)].text;
    // Esc, or Enter without Shift, ends the text. Shift+Enter adds a new line.
    if (e->key() == Qt::Key_Escape || ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                                       !(e->modifiers() & Qt::ShiftModifier))) {
        FinishTyping();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        text += '\n';
    } else if (e->key() == Qt::Key_Backspace) {
        // Whole characters: UTF-8 continuation bytes go with their lead byte.
        while (!text.empty() && (uint8_t(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty())
            text.pop_back();
    } else if (!e->text().isEmpty() && e->text()[0].isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
        text += e->text().toStdString();
    } else {
        return false;
    }
    model_.SetText(typing_, text);
    update();
    return true;
}

void TSnapForm::keyPressEvent(QKeyEvent* e)
{
    // While typing, letters go into the text instead of switching tools.
    if (TypeText(e))
        return;
    // Only Shift, Ctrl and Alt are compared. The keypad bit is dropped, so keypad and main keys
    // behave alike.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const DeliveryKey& k : kDeliveryKeys)
        if (e->key() == k.key && (mods == (k.modifiers & ~Qt::KeypadModifier))) {
            Deliver(k.action);
            return;
        }
    const bool arrow = e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Up ||
                       e->key() == Qt::Key_Down;
    // Without annotations only the arrows are left to handle.
    if (selectionOnly_ && !arrow) {
        QDialog::keyPressEvent(e);
        return;
    }
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_Z) {
        model_.Undo();
        Changed();
        return;
    }
    if ((mods == (Qt::ControlModifier | Qt::ShiftModifier) && e->key() == Qt::Key_Z) ||
        (mods == Qt::ControlModifier && e->key() == Qt::Key_Y)) {
        model_.Redo();
        Changed();
        return;
    }
    if (mods == Qt::NoModifier && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace)) {
        model_.Begin();
        model_.DeleteSelected();
        model_.End();
        Changed();
        return;
    }
    if (mods == Qt::NoModifier)
        for (const ToolInfo& t : kTools)
            if (e->key() == t.key) {
                SetTool(t.tool);
                update();
                return;
            }
    // The colour and the widths from the keyboard too: C opens the colours,
    // 1 to 3 pick a width.
    if (mods == Qt::NoModifier && e->key() == Qt::Key_C && colorButton_->isVisible()) {
        colorButton_->showMenu();
        return;
    }
    // Keys 1 to 3 pick kWidths[0] to kWidths[2].
    if (mods == Qt::NoModifier && e->key() >= Qt::Key_1 && e->key() < Qt::Key_1 + int(std::size(kWidths))) {
        SetWidth(kWidths[e->key() - Qt::Key_1]);
        return;
    }
    const int dx = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
    const int dy = e->key() == Qt::Key_Up ? -1 : e->key() == Qt::Key_Down ? 1 : 0;
    const TRect sel = model_.Selection();
    // Arrows act only with no modifier or with Shift alone. With Shift, a selection 10..110 wide
    // pressed Left gets Right 109. Right never goes below Left + 1 and never beyond the screen.
    if ((dx || dy) && sel.Width() > 0 && sel.Height() > 0 && (mods & ~Qt::ShiftModifier) == Qt::NoModifier) {
        TRect r = sel;
        if (mods & Qt::ShiftModifier) {
            // Shift moves the right and bottom edges: resize, never below one pixel.
            r.Right = std::clamp(r.Right + dx, r.Left + 1, frozen_.Width());
            r.Bottom = std::clamp(r.Bottom + dy, r.Top + 1, frozen_.Height());
        } else {
            // A plain arrow moves the selection by one pixel, clamped so it stays on the screen.
            const int mx = std::clamp(dx, -r.Left, frozen_.Width() - r.Right);
            const int my = std::clamp(dy, -r.Top, frozen_.Height() - r.Bottom);
            r = {r.Left + mx, r.Top + my, r.Right + mx, r.Bottom + my};
        }
        model_.Begin();
        model_.SetSelection(r);
        model_.End();
        Changed();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TSnapForm::mousePressEvent(QMouseEvent* e)
{
    // Positions reach Press, MoveTo and Release in device pixels, the same units as frozen_.
    if (e->button() == Qt::LeftButton)
        Press(DevicePos(*this, *e));
}

void TSnapForm::mouseMoveEvent(QMouseEvent* e) { MoveTo(DevicePos(*this, *e), e->buttons() & Qt::LeftButton); }

void TSnapForm::mouseReleaseEvent(QMouseEvent* e)
{
    // A release that ends a drag goes through Release. Otherwise End closes the step Press opened
    // when it started no drag, unless typing keeps that step open.
    if (e->button() == Qt::LeftButton && drag_ != Drag::None)
        Release(DevicePos(*this, *e));
    else if (e->button() == Qt::LeftButton && typing_ < 0)
        model_.End();
}

} // namespace orv
