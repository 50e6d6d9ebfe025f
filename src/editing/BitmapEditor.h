// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/Canvas.h"

#include <functional>
#include <memory>
#include <vector>

namespace orv {

class IClipboard;

// Stored as tool-button tags; never renumber.
enum class TDrawingTool {
    dtNone = 0,
    dtPencil = 1,
    dtLine = 2,
    dtFrameRect = 3,
    dtFillRect = 4,
    dtRect = 5,
    dtFloodFill = 6,
    dtFrameRoundRect = 7,
    dtFillRoundRect = 8,
    dtRoundRect = 9,
    dtFrameEllipse = 10,
    dtFillEllipse = 11,
    dtEllipse = 12,
    dtMagnifier = 13,
    dtBrush = 14,
    dtSelectRect = 15,
    dtSelectArea = 16,
    dtDropper = 17,
};

// What the control shows over the image; the widget maps these to cursors.
enum class TEditorCursor { Arrow, Pencil, Cross, PotOPaint, Magnifier, DotCross, None, Dropper };

enum class TMouseButton { Left, Right, Middle };

// Image pixels, right and bottom inclusive; no selection while either is -1.
struct TSelectionRect {
    int Left = 0, Top = 0, Right = -1, Bottom = -1;
};

class TBitmapEditor;

// One drawing tool. Points are image pixels, already divided by the
// magnification; the editor does the bookkeeping common to all tools.
class IDrawingTool {
public:
    virtual ~IDrawingTool() = default;
    virtual void onMouseDown(TBitmapEditor& editor, TPoint p, TMouseButton button) = 0;
    // Only while the left button is held and the pixel left StartPoint.
    virtual void onMouseMove(TBitmapEditor& editor, TPoint p) = 0;
    virtual void onMouseUp(TBitmapEditor&, TPoint) {}
};

struct DrawingToolSpec {
    TDrawingTool tool;
    std::unique_ptr<IDrawingTool> (*factory)();
    TEditorCursor cursor;
};
// Every tool in value order.
const std::vector<DrawingToolSpec>& DrawingToolTable();
const DrawingToolSpec& ToolSpec(TDrawingTool tool);

// The drawing editor without its window: the picture, the working copy all
// tools draw into, the tools, the selection and the clipboard commands.
// The widget that shows it translates the mouse and repaints on OnInvalidate.
class TBitmapEditor {
public:
    explicit TBitmapEditor(IClipboard* clipboard = nullptr);
    ~TBitmapEditor();

    // Empty while there is no graphic.
    const TBitmap& Picture() const { return picture_; }
    void SetPicture(const TBitmap& picture);
    TBitmap WorkBitmap;

    TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor color);
    int Magnification() const { return magnification_; }
    void SetMagnification(int value);
    int GridLines() const { return gridLines_; }
    void SetGridLines(int value);
    TDrawingTool DrawingTool() const { return tool_; }
    void SetDrawingTool(TDrawingTool tool);
    TEditorCursor Cursor() const { return ToolSpec(tool_).cursor; }

    TPen DrawPen;
    TBrush DrawBrush;
    bool DrawArrows = false;
    std::vector<RGBQuad> ImagePalette;
    PixelFormat ImagePixelFormat = PixelFormat::pf24bit;

    const TSelectionRect& SelectionRect() const { return selection_; }
    bool HasSelection() const { return selection_.Right != -1 && selection_.Bottom != -1; }
    // -2 keeps a side as it is.
    void SetSelectionRect(int left, int top, int right, int bottom);
    // The selection with its corners in order: a drag up or left works like
    // the same drag down and right.
    TSelectionRect NormalizedSelection() const;
    void SelectAll();

    void ZoomIn();
    void ZoomOut();
    // Client size at the current magnification.
    TSize ClientSize() const;

    void MouseDown(TMouseButton button, TPoint pixel);
    // `inside`: the pointer is over the visible part of the control.
    void MouseMove(TPoint pixel, bool inside);
    void MouseUp(TMouseButton button, TPoint pixel);
    bool Drawing() const { return drawing_; }

    void CopySelection();
    void ClearSelection();
    void CutSelection();
    void PasteSelection();

    // Called by the tools.
    TPoint StartPoint;
    const TBitmap& BaseBitmap() const { return baseBitmap_; }
    TDrawingTool PreviousTool() const { return previousTool_; }
    void DoChange();
    // Commits the working bitmap to the picture.
    void EndChange();

    std::function<void()> OnChange;
    std::function<void()> OnEndChange;
    std::function<void()> OnDrawToolChange;
    std::function<void()> OnSelectionRectChange;
    // Repaint; the size may have changed too.
    std::function<void()> OnInvalidate;
    // The dropper is done: the control gives up its mouse grab.
    std::function<void()> OnReleaseMouse;

private:
    void PictureChanged();
    void Invalidate();

    IClipboard* clipboard_;
    TBitmap picture_;
    TBitmap baseBitmap_;
    TColor transparentColor_ = RGB(0, 128, 128);
    int magnification_ = 4;
    int gridLines_ = 4;
    TDrawingTool tool_ = TDrawingTool::dtNone;
    TDrawingTool previousTool_ = TDrawingTool::dtNone;
    std::shared_ptr<IDrawingTool> toolImpl_;
    TSelectionRect selection_;
    bool drawing_ = false;
    bool strokeChanged_ = false;
};

// The arrow head's barb ends for a line from `start` to the tip `tip` drawn
// with a pen `penWidth` wide.
std::pair<TPoint, TPoint> ArrowBarbs(TPoint start, TPoint tip, int penWidth);

} // namespace orv
