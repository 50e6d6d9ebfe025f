// SPDX-License-Identifier: MIT
#include "editing/BitmapEditor.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "services/Services.h"

#include <algorithm>

namespace orv {

namespace {

// Tool values 1..12 (pencil through ellipse) and the brush mark a stroke to commit on MouseUp; the
// selection, magnifier, dropper and none tools do not.
bool ChangesStroke(TDrawingTool tool)
{
    int t = int(tool);
    return (t >= 1 && t <= 12) || tool == TDrawingTool::dtBrush;
}

// The pixels in the format and palette the image is kept in.
TBitmap Converted(const TBitmap& source, PixelFormat format, const std::vector<RGBQuad>& palette)
{
    // Copies colour values pixel by pixel into the target format. A palette is set only for an
    // indexed format that has a non-empty palette.
    TBitmap out(source.Width(), source.Height(), format);
    if (IsIndexed(format) && !palette.empty())
        out.SetPalette(palette);
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x)
            out.SetPixel(x, y, source.Pixel(x, y));
    return out;
}

} // namespace

// Starts with the dtNone tool's implementation, so toolImpl_ is set from the start, and builds the
// first working bitmap.
TBitmapEditor::TBitmapEditor(IClipboard* clipboard)
    : clipboard_(clipboard), toolImpl_(ToolSpec(TDrawingTool::dtNone).factory())
{
    PictureChanged();
}

TBitmapEditor::~TBitmapEditor() = default;

void TBitmapEditor::SetPicture(const TBitmap& picture)
{
    picture_ = picture;
    PictureChanged();
}

void TBitmapEditor::PictureChanged()
{
    // Any uncommitted drawing in WorkBitmap is replaced; with no picture, the tools get a 32x32
    // white sheet.
    if (!picture_.Empty()) {
        WorkBitmap = picture_;
    } else {
        WorkBitmap = TBitmap(32, 32);
        TCanvas canvas(WorkBitmap);
        canvas.Brush.Color = clWhite;
        canvas.FillRect({0, 0, 32, 32});
    }
    // All sides at -1 means no selection.
    SetSelectionRect(-1, -1, -1, -1);
    Invalidate();
}

void TBitmapEditor::Invalidate()
{
    if (OnInvalidate)
        OnInvalidate();
}

void TBitmapEditor::SetTransparentColor(TColor color)
{
    // Setting a new colour goes through PictureChanged, so it resets the working bitmap and clears
    // the selection.
    if (color == transparentColor_)
        return;
    transparentColor_ = color;
    PictureChanged();
}

void TBitmapEditor::SetMagnification(int value)
{
    if (value == magnification_)
        return;
    magnification_ = value;
    Invalidate();
}

void TBitmapEditor::SetGridLines(int value)
{
    if (value == gridLines_)
        return;
    gridLines_ = value;
    Invalidate();
}

TSize TBitmapEditor::ClientSize() const
{
    TSize size{WorkBitmap.Width(), WorkBitmap.Height()};
    if (WorkBitmap.Empty())
        size = {picture_.Width(), picture_.Height()};
    if (size.cx == 0 || size.cy == 0)
        size = {32, 32};
    // For example, a 100x50 picture at magnification 4 gives 400x200; an empty one counts as
    // 32x32.
    return {size.cx * magnification_, size.cy * magnification_};
}

void TBitmapEditor::SetDrawingTool(TDrawingTool tool)
{
    if (tool == tool_)
        return;
    // The tool being replaced is kept so that tools can read it back through PreviousTool.
    previousTool_ = tool_;
    tool_ = tool;
    toolImpl_ = ToolSpec(tool).factory();
    if (HasSelection())
        SetSelectionRect(-1, -1, -1, -1);
    Invalidate();
}

void TBitmapEditor::SetSelectionRect(int left, int top, int right, int bottom)
{
    bool had = HasSelection();
    auto keep = [](int& side, int value) {
        if (value != -2)
            side = value;
    };
    keep(selection_.Left, left);
    keep(selection_.Top, top);
    keep(selection_.Right, right);
    keep(selection_.Bottom, bottom);
    // Repaints only when a selection existed before or exists now, but the change handler runs on
    // every call.
    if (had || HasSelection())
        Invalidate();
    if (OnSelectionRectChange)
        OnSelectionRectChange();
}

TSelectionRect TBitmapEditor::NormalizedSelection() const
{
    const TSelectionRect& s = selection_;
    if (!HasSelection())
        return s;
    // For example, a drag from (10,8) back to (3,2) gives Left 3, Top 2, Right 10, Bottom 8.
    return {std::min(s.Left, s.Right), std::min(s.Top, s.Bottom), std::max(s.Left, s.Right),
            std::max(s.Top, s.Bottom)};
}

void TBitmapEditor::SelectAll() { SetSelectionRect(0, 0, WorkBitmap.Width() - 1, WorkBitmap.Height() - 1); }

void TBitmapEditor::ZoomIn()
{
    // The steps go 1, 2, 4, 6 and on by twos; at 32 or more, zooming in does nothing.
    if (magnification_ == 1)
        SetMagnification(2);
    else if (magnification_ < 32)
        SetMagnification(magnification_ + 2);
}

void TBitmapEditor::ZoomOut()
{
    // Mirrors ZoomIn: from 2 it goes to 1, otherwise down by two, and at 1 it stops.
    if (magnification_ == 2)
        SetMagnification(1);
    else if (magnification_ > 1)
        SetMagnification(magnification_ - 2);
}

void TBitmapEditor::DoChange()
{
    Invalidate();
    if (OnChange)
        OnChange();
}

void TBitmapEditor::EndChange()
{
    picture_ = WorkBitmap;
    if (OnEndChange)
        OnEndChange();
}

void TBitmapEditor::MouseDown(TMouseButton button, TPoint pixel)
{
    strokeChanged_ = ChangesStroke(tool_);
    // A snapshot from before the press, which tools read through BaseBitmap.
    baseBitmap_ = WorkBitmap;
    // The dropper switches tools from inside its handler; keep it alive.
    std::shared_ptr<IDrawingTool> tool = toolImpl_;
    if (button == TMouseButton::Left) {
        drawing_ = true;
        StartPoint = pixel;
    }
    // A middle press still resets strokeChanged_ and the snapshot, but no tool sees it.
    if (button != TMouseButton::Middle)
        tool->onMouseDown(*this, pixel, button);
}

void TBitmapEditor::MouseMove(TPoint pixel, bool inside)
{
    // Tools whose cursor is None are treated as selecting.
    bool selecting = Cursor() == TEditorCursor::None;
    if (!inside && selecting) {
        // Dragged out of view: the far corner stops at the image's edge.
        pixel.X = std::min(pixel.X, WorkBitmap.Width() - 1);
        pixel.Y = std::min(pixel.Y, WorkBitmap.Height() - 1);
        SetSelectionRect(-2, -2, pixel.X, pixel.Y);
        return;
    }
    // Tools see moves only while the left button is held and the pointer has left StartPoint.
    // Selecting tools just repaint; the others report a change.
    if (pixel != StartPoint && drawing_) {
        std::shared_ptr<IDrawingTool> tool = toolImpl_;
        tool->onMouseMove(*this, pixel);
        if (selecting)
            Invalidate();
        else
            DoChange();
    }
    if (selecting)
        Invalidate();
}

void TBitmapEditor::MouseUp(TMouseButton button, TPoint pixel)
{
    if (button == TMouseButton::Left) {
        drawing_ = false;
        // The right button never reaches onMouseUp, but a stroke started with it is still
        // committed below.
        toolImpl_->onMouseUp(*this, pixel);
    }
    // Commits at most once per press, and only for tools that ChangesStroke accepts.
    if (strokeChanged_) {
        strokeChanged_ = false;
        EndChange();
    }
}

void TBitmapEditor::CopySelection()
{
    if (!HasSelection())
        return;
    if (!clipboard_)
        throw Error(_("The clipboard is not available"));
    TSelectionRect s = NormalizedSelection();
    // The corners are inclusive, so a selection from 3 to 10 gives a part 8 pixels wide.
    TBitmap part(s.Right - s.Left + 1, s.Bottom - s.Top + 1);
    TCanvas(part).CopyRect({0, 0, part.Width(), part.Height()}, WorkBitmap, {s.Left, s.Top, s.Right + 1, s.Bottom + 1});
    // The clipboard gets the part in the image's pixel format and palette, not in the working
    // bitmap's own format.
    clipboard_->SetImage(Converted(part, ImagePixelFormat, ImagePalette));
}

void TBitmapEditor::ClearSelection()
{
    if (HasSelection()) {
        TSelectionRect s = NormalizedSelection();
        TCanvas canvas(WorkBitmap);
        // The cleared area takes the transparent colour. DoChange below runs even with no
        // selection; nothing is committed here.
        canvas.Brush.Color = transparentColor_;
        canvas.FillRect({s.Left, s.Top, s.Right + 1, s.Bottom + 1});
    }
    DoChange();
}

void TBitmapEditor::CutSelection()
{
    // If there is no clipboard, Copy throws before anything is cleared. With no selection, nothing
    // is copied or cleared, but the commit still happens.
    CopySelection();
    ClearSelection();
    EndChange();
}

void TBitmapEditor::PasteSelection()
{
    if (!clipboard_)
        throw Error(_("The clipboard is not available"));
    if (!clipboard_->HasImage())
        throw Error(_("The clipboard holds no image"));
    TBitmap pasted = Converted(clipboard_->GetImage(), ImagePixelFormat, ImagePalette);
    // With no selection, the pasted image is not drawn, but the change and commit still run. With
    // a selection, the image is stretched to fill it.
    if (HasSelection()) {
        TSelectionRect s = NormalizedSelection();
        TCanvas(WorkBitmap).StretchDraw({s.Left, s.Top, s.Right + 1, s.Bottom + 1}, pasted);
    }
    DoChange();
    EndChange();
}

} // namespace orv
