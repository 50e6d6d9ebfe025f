// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "image/Canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// What the snap overlay's pointer does. Select adjusts the selection and
// picks objects; the others draw a new object.
enum class SnapTool { Select, Pen, Line, Arrow, Rect, Ellipse, Highlighter, Text, Marker, Pixelate, Blur };

// One mark on the picture, in screen device pixels. Pen and highlighter keep
// their path; line and arrow their two ends; rectangle, ellipse, pixelate and
// blur two corners; text its top-left corner; a marker its centre.
struct Annotation {
    SnapTool kind = SnapTool::Rect;
    std::vector<TPoint> points;
    TColor color = clRed;
    int width = 3;
    std::string text;
    int number = 0; // a marker's
    bool operator==(const Annotation&) const = default;

    // Pixelate and blur change pixels under them instead of drawing.
    bool IsPixelFilter() const { return kind == SnapTool::Pixelate || kind == SnapTool::Blur; }
    // The rectangle of the two corners (or of the path), normalized.
    TRect Box() const;
};

// A text's font height in device pixels: it grows with the width chosen.
inline int TextLineHeight(const Annotation& a) { return 4 * a.width + 10; }

// The eight handles of a rectangle, corners and edge middles, and the two of a
// line.
enum class Handle { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, Start, End };

// Where each handle of `r` sits.
std::vector<std::pair<Handle, TPoint>> RectHandles(const TRect& r);
// `r` with the edges that `h` holds moved to `to` (normalized afterwards).
TRect DragRectHandle(const TRect& r, Handle h, TPoint to);
// The handle within `slop` pixels of `p`, if any.
std::optional<Handle> RectHandleAt(const TRect& r, TPoint p, int slop);

// The overlay's document: the selected area of the frozen screen and the
// objects drawn on it, with undo and redo of every step. Steps are bracketed
// by Begin/End so that a whole drag is one step.
class AnnotationModel {
public:
    const TRect& Selection() const { return state_.selection; }
    const std::vector<Annotation>& Objects() const { return state_.objects; }
    int Selected() const { return state_.selected; }
    int NextNumber() const { return state_.nextNumber; }

    // Opens a step; changes until End make one undo step (none when nothing
    // changed). Begin without End is closed by the next Begin.
    void Begin();
    void End();

    void SetSelection(const TRect& r);
    // Adds an object on top and selects it; a marker takes the next number.
    int Add(Annotation a);
    void Select(int index); // -1: none
    void Move(int index, int dx, int dy);
    // Moves one handle of an object (rectangles: the eight; lines: Start, End).
    void DragHandle(int index, Handle h, TPoint to);
    void SetText(int index, std::string text);
    void SetColor(int index, TColor color);
    // Deletes the selected object; false when none is selected.
    bool DeleteSelected();
    // Replaces the path of a pen or highlighter, or the second point of the others.
    void Extend(int index, TPoint p);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    void Undo();
    void Redo();

    // The topmost object at `p` (lines and outlines within `slop` pixels,
    // filled objects inside), or -1.
    int HitTest(TPoint p, int slop) const;
    // The handles the object offers: none for paths, text and markers.
    std::vector<std::pair<Handle, TPoint>> Handles(int index) const;

private:
    struct State {
        TRect selection;
        std::vector<Annotation> objects;
        int selected = -1;
        int nextNumber = 1;
        bool operator==(const State&) const = default;
    };
    State state_;
    std::optional<State> open_;
    std::vector<State> undo_, redo_;
};

// The picture of `area` (screen device pixels) out of the frozen screen, with
// every pixelate and blur object applied from the frozen pixels; 32 bits per
// pixel. The other objects are drawn over it by the overlay.
TBitmap FilteredArea(const TBitmap& frozen, const TRect& area, const std::vector<Annotation>& objects);
// The filters one at a time: the pixels of `box` (screen pixels, cut to the
// screen) of `frozen` written into `target`, whose top-left is screen point `origin`.
void PixelateInto(TBitmap& target, TPoint origin, const TBitmap& frozen, const TRect& box, int block);
void BlurInto(TBitmap& target, TPoint origin, const TBitmap& frozen, const TRect& box, int radius);

// Block size of pixelate and radius of blur, in device pixels.
constexpr int kPixelateBlock = 12;
constexpr int kBlurRadius = 8;

} // namespace orv
