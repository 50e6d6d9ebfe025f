// SPDX-License-Identifier: MIT
#include "annotate/Annotations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orv {

namespace {

// Orders the corners whatever the drag direction: (10,50) and (30,5) give {10,5,30,50}.
TRect Normalized(TPoint a, TPoint b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Edges count as inside, and the rectangle is grown by slop on every side.
bool Inside(const TRect& r, TPoint p, int slop)
{
    return p.X >= r.Left - slop && p.X <= r.Right + slop && p.Y >= r.Top - slop && p.Y <= r.Bottom + slop;
}

// Projects p onto the segment and clamps t to [0,1], so points past an end are measured to that
// end; a=(0,0), b=(10,0), p=(15,3) gives t=1.5, clamped to 1, distance hypot(5,3)≈5.83. A
// zero-length segment gives plain point distance.
double SegmentDistance(TPoint p, TPoint a, TPoint b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

bool IsRectShape(SnapTool k)
{
    return k == SnapTool::Rect || k == SnapTool::Ellipse || k == SnapTool::Pixelate || k == SnapTool::Blur;
}

// A marker's circle grows with the width so that thick markers stay legible.
int MarkerRadius(const Annotation& a) { return 10 + 2 * a.width; }

TRect Intersect(const TRect& a, const TRect& b)
{
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    // An empty overlap collapses to zero width or height instead of going negative, so loops over
    // it run zero times.
    if (r.Right < r.Left)
        r.Right = r.Left;
    if (r.Bottom < r.Top)
        r.Bottom = r.Top;
    return r;
}

// Rows are read as 32-bit pixels, so these need pf32bit bitmaps.
uint32_t* Row32(TBitmap& b, int y) { return reinterpret_cast<uint32_t*>(b.Scanline(y)); }
const uint32_t* Row32(const TBitmap& b, int y) { return reinterpret_cast<const uint32_t*>(b.Scanline(y)); }

} // namespace

TRect Annotation::Box() const
{
    if (points.empty())
        return {};
    if (kind == SnapTool::Marker) {
        const int r = MarkerRadius(*this);
        // A square of side 2r around the first point; width 3 gives r = 16.
        return {points[0].X - r, points[0].Y - r, points[0].X + r, points[0].Y + r};
    }
    if (kind == SnapTool::Text) {
        // An estimate for hit testing; the overlay measures the real text.
        size_t lines = 1, longest = 0, run = 0;
        for (char c : text) {
            if (c == '\n') {
                ++lines;
                run = 0;
            } else {
                longest = std::max(longest, ++run);
            }
        }
        const int h = TextLineHeight(*this);
        return {points[0].X, points[0].Y, points[0].X + int(std::max<size_t>(longest, 1)) * h * 3 / 5,
                points[0].Y + int(lines) * h};
    }
    // Other kinds take the bounding box of all their points.
    TRect r = Normalized(points[0], points[0]);
    for (TPoint p : points)
        r = {std::min(r.Left, p.X), std::min(r.Top, p.Y), std::max(r.Right, p.X), std::max(r.Bottom, p.Y)};
    return r;
}

std::vector<std::pair<Handle, TPoint>> RectHandles(const TRect& r)
{
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    // Listed clockwise from the top left; RectHandleAt returns the first match, so where handles
    // overlap on a small rectangle the earlier one wins.
    return {{Handle::TopLeft, {r.Left, r.Top}},         {Handle::Top, {cx, r.Top}},
            {Handle::TopRight, {r.Right, r.Top}},       {Handle::Right, {r.Right, cy}},
            {Handle::BottomRight, {r.Right, r.Bottom}}, {Handle::Bottom, {cx, r.Bottom}},
            {Handle::BottomLeft, {r.Left, r.Bottom}},   {Handle::Left, {r.Left, cy}}};
}

TRect DragRectHandle(const TRect& r, Handle h, TPoint to)
{
    // Only the edges the handle touches move; normalising afterwards means dragging past the
    // opposite edge flips the rectangle instead of inverting it.
    TRect n = r;
    if (h == Handle::TopLeft || h == Handle::Left || h == Handle::BottomLeft)
        n.Left = to.X;
    if (h == Handle::TopRight || h == Handle::Right || h == Handle::BottomRight)
        n.Right = to.X;
    if (h == Handle::TopLeft || h == Handle::Top || h == Handle::TopRight)
        n.Top = to.Y;
    if (h == Handle::BottomLeft || h == Handle::Bottom || h == Handle::BottomRight)
        n.Bottom = to.Y;
    return Normalized({n.Left, n.Top}, {n.Right, n.Bottom});
}

std::optional<Handle> RectHandleAt(const TRect& r, TPoint p, int slop)
{
    // Each handle is hit within a square reaching slop pixels either way.
    for (auto [h, at] : RectHandles(r))
        if (std::abs(p.X - at.X) <= slop && std::abs(p.Y - at.Y) <= slop)
            return h;
    return std::nullopt;
}

void AnnotationModel::Begin()
{
    // An open step is closed first; Begin snapshots the state and End records that snapshot as one
    // undo step only if the state changed in between.
    End();
    open_ = state_;
}

void AnnotationModel::End()
{
    if (!open_)
        return;
    if (!(*open_ == state_)) {
        undo_.push_back(std::move(*open_));
        // Any new change drops the redo history.
        redo_.clear();
    }
    open_.reset();
}

void AnnotationModel::SetSelection(const TRect& r) { state_.selection = r; }

int AnnotationModel::Add(Annotation a)
{
    // nextNumber lives in the state, so undo also rolls back marker numbering; deleting a marker
    // does not lower it.
    if (a.kind == SnapTool::Marker)
        a.number = state_.nextNumber++;
    state_.objects.push_back(std::move(a));
    state_.selected = int(state_.objects.size()) - 1;
    return state_.selected;
}

void AnnotationModel::Select(int index)
{
    // An index out of range clears the selection to -1.
    state_.selected = index >= 0 && index < int(state_.objects.size()) ? index : -1;
}

void AnnotationModel::Move(int index, int dx, int dy)
{
    // at() throws std::out_of_range for a bad index, as in the other editing methods.
    for (TPoint& p : state_.objects.at(size_t(index)).points) {
        p.X += dx;
        p.Y += dy;
    }
}

void AnnotationModel::DragHandle(int index, Handle h, TPoint to)
{
    Annotation& a = state_.objects.at(size_t(index));
    if (a.points.size() < 2)
        return;
    if (h == Handle::Start || h == Handle::End) {
        // Start and End move a line's or arrow's end points directly.
        a.points[h == Handle::Start ? 0 : 1] = to;
        return;
    }
    const TRect r = DragRectHandle(a.Box(), h, to);
    // Box handles store the shape as the two normalised corners of the dragged box.
    a.points = {{r.Left, r.Top}, {r.Right, r.Bottom}};
}

void AnnotationModel::SetText(int index, std::string text) { state_.objects.at(size_t(index)).text = std::move(text); }

void AnnotationModel::SetColor(int index, TColor color) { state_.objects.at(size_t(index)).color = color; }

bool AnnotationModel::DeleteSelected()
{
    if (state_.selected < 0)
        return false;
    state_.objects.erase(state_.objects.begin() + state_.selected);
    state_.selected = -1;
    return true;
}

void AnnotationModel::Extend(int index, TPoint p)
{
    Annotation& a = state_.objects.at(size_t(index));
    // Strokes append points, skipping an exact repeat of the last; two-point shapes move their
    // end; a one-point shape gains its end, except text and markers, which keep one point.
    if (a.kind == SnapTool::Pen || a.kind == SnapTool::Highlighter) {
        if (a.points.empty() || !(a.points.back() == p))
            a.points.push_back(p);
    } else if (a.points.size() >= 2) {
        a.points[1] = p;
    } else if (a.kind != SnapTool::Text && a.kind != SnapTool::Marker) {
        a.points.push_back(p);
    }
}

void AnnotationModel::Undo()
{
    // Closing the open step first makes a gesture in progress its own undo step before the state
    // is swapped onto the redo stack.
    End();
    if (undo_.empty())
        return;
    redo_.push_back(std::move(state_));
    state_ = std::move(undo_.back());
    undo_.pop_back();
}

void AnnotationModel::Redo()
{
    End();
    if (redo_.empty())
        return;
    undo_.push_back(std::move(state_));
    state_ = std::move(redo_.back());
    redo_.pop_back();
}

int AnnotationModel::HitTest(TPoint p, int slop) const
{
    // Searched back to front, so the topmost (last added) object wins.
    for (int i = int(state_.objects.size()) - 1; i >= 0; --i) {
        const Annotation& a = state_.objects[size_t(i)];
        // Reach adds half the stroke width so thick strokes are as easy to hit as they look.
        const int reach = slop + a.width / 2;
        const TRect box = a.Box();
        if (!Inside(box, p, reach))
            continue;
        switch (a.kind) {
        case SnapTool::Pen:
        case SnapTool::Highlighter:
        case SnapTool::Line:
        case SnapTool::Arrow:
            for (size_t k = 0; k + 1 < a.points.size(); ++k)
                if (SegmentDistance(p, a.points[k], a.points[k + 1]) <= reach)
                    return i;
            // A single-point stroke is hit by distance to that point.
            if (a.points.size() == 1 && SegmentDistance(p, a.points[0], a.points[0]) <= reach)
                return i;
            break;
        case SnapTool::Rect:
            // The outline only: what lies inside stays clickable.
            if (!Inside({box.Left + reach, box.Top + reach, box.Right - reach, box.Bottom - reach}, p, 0))
                return i;
            break;
        case SnapTool::Ellipse: {
            const double rx = std::max(1.0, box.Width() / 2.0), ry = std::max(1.0, box.Height() / 2.0);
            const double cx = box.Left + rx, cy = box.Top + ry;
            // Distance to the outline, measured along the ray from the centre.
            const double nx = (p.X - cx) / rx, ny = (p.Y - cy) / ry;
            const double d = std::hypot(nx, ny);
            if (std::abs(d - 1) * std::min(rx, ry) <= reach)
                return i;
            break;
        }
        default: return i; // filled: text, markers, pixelate, blur
        }
    }
    return -1;
}

std::vector<std::pair<Handle, TPoint>> AnnotationModel::Handles(int index) const
{
    if (index < 0 || index >= int(state_.objects.size()))
        return {};
    const Annotation& a = state_.objects[size_t(index)];
    // Lines and arrows with two points get end-point handles, box shapes get eight, the rest none.
    if ((a.kind == SnapTool::Line || a.kind == SnapTool::Arrow) && a.points.size() >= 2)
        return {{Handle::Start, a.points[0]}, {Handle::End, a.points[1]}};
    if (IsRectShape(a.kind))
        return RectHandles(a.Box());
    return {};
}

void PixelateInto(TBitmap& target, TPoint origin, const TBitmap& frozen, const TRect& box, int block)
{
    // The target covers origin up to origin plus its size in frozen coordinates.
    const TRect targetRect{origin.X, origin.Y, origin.X + target.Width(), origin.Y + target.Height()};
    const TRect r = Intersect(Intersect(box, {0, 0, frozen.Width(), frozen.Height()}), targetRect);
    // Blocks start at the box's corner, so each one is one colour wherever the box is cut.
    for (int by = box.Top; by < r.Bottom; by += block) {
        const int y0 = std::max(by, r.Top), y1 = std::min(by + block, r.Bottom);
        if (y1 <= y0)
            continue;
        for (int bx = box.Left; bx < r.Right; bx += block) {
            const int x0 = std::max(bx, r.Left), x1 = std::min(bx + block, r.Right);
            if (x1 <= x0)
                continue;
            // The block's mean over the pixels of the whole block that lie on the screen.
            const TRect whole = Intersect({bx, by, bx + block, by + block},
                                          Intersect(box, {0, 0, frozen.Width(), frozen.Height()}));
            uint64_t sum[3] = {};
            for (int y = whole.Top; y < whole.Bottom; ++y)
                for (int x = whole.Left; x < whole.Right; ++x) {
                    const uint32_t v = Row32(frozen, y)[x];
                    sum[0] += v & 0xFF;
                    sum[1] += (v >> 8) & 0xFF;
                    sum[2] += (v >> 16) & 0xFF;
                }
            // n is at least 1 because the visible span x0..x1, y0..y1 lies inside whole; adding
            // n/2 rounds each mean to nearest.
            const uint64_t n = uint64_t(whole.Width()) * uint64_t(whole.Height());
            const uint32_t mean = uint32_t((sum[0] + n / 2) / n) | uint32_t((sum[1] + n / 2) / n) << 8 |
                                  uint32_t((sum[2] + n / 2) / n) << 16 | 0xFF000000u;
            for (int y = y0; y < y1; ++y)
                std::fill_n(Row32(target, y - origin.Y) + (x0 - origin.X), x1 - x0, mean);
        }
    }
}

void BlurInto(TBitmap& target, TPoint origin, const TBitmap& frozen, const TRect& box, int radius)
{
    const TRect targetRect{origin.X, origin.Y, origin.X + target.Width(), origin.Y + target.Height()};
    const TRect src = Intersect(box, {0, 0, frozen.Width(), frozen.Height()});
    const TRect r = Intersect(src, targetRect);
    // Nothing visible: return before allocating the planes.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    // Three box passes each way come close to a Gaussian; the box's own pixels
    // only, edges repeated, so nothing from outside it leaks in.
    const int w = src.Width(), h = src.Height();
    std::vector<float> planes[3];
    for (auto& p : planes)
        p.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = Row32(frozen, src.Top + y)[src.Left + x];
            for (int c = 0; c < 3; ++c)
                planes[c][size_t(y) * w + x] = float((v >> (8 * c)) & 0xFF);
        }
    std::vector<float> line(size_t(std::max(w, h)));
    // Sliding-window mean over one line: count pixels a step of stride apart, lines of them
    // lineStride apart; the line is copied out first because base is overwritten as it goes.
    auto boxPass = [&](std::vector<float>& p, int count, int stride, int lines, int lineStride) {
        for (int l = 0; l < lines; ++l) {
            float* base = p.data() + size_t(l) * lineStride;
            for (int i = 0; i < count; ++i)
                line[size_t(i)] = base[size_t(i) * stride];
            float acc = 0;
            // The first window sums indices -radius..radius clamped, so radius 2 gives line[0]
            // three times plus line[1] and line[2].
            for (int k = -radius; k <= radius; ++k)
                acc += line[size_t(std::clamp(k, 0, count - 1))];
            for (int i = 0; i < count; ++i) {
                base[size_t(i) * stride] = acc / float(2 * radius + 1);
                // Slides to the next i by adding index i+radius+1 and dropping i-radius, both
                // clamped to the line.
                acc += line[size_t(std::min(i + radius + 1, count - 1))] - line[size_t(std::max(i - radius, 0))];
            }
        }
    };
    for (auto& p : planes)
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(p, w, 1, h, w);
            boxPass(p, h, w, w, 1);
        }
    for (int y = r.Top; y < r.Bottom; ++y) {
        uint32_t* out = Row32(target, y - origin.Y);
        for (int x = r.Left; x < r.Right; ++x) {
            const size_t i = size_t(y - src.Top) * w + size_t(x - src.Left);
            uint32_t v = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                v |= uint32_t(std::clamp(int(std::lround(planes[c][i])), 0, 255)) << (8 * c);
            out[x - origin.X] = v;
        }
    }
}

TBitmap FilteredArea(const TBitmap& frozen, const TRect& area, const std::vector<Annotation>& objects)
{
    TBitmap out(area.Width(), area.Height(), PixelFormat::pf32bit);
    // Only the part of the area that lies on the frame is copied.
    const TRect r = Intersect(area, {0, 0, frozen.Width(), frozen.Height()});
    for (int y = r.Top; y < r.Bottom; ++y)
        std::memcpy(Row32(out, y - area.Top) + (r.Left - area.Left), Row32(frozen, y) + r.Left,
                    size_t(r.Width()) * 4);
    // Each filter reads the frozen frame, not out, so overlapping filters do not compound; a later
    // one overwrites an earlier one where they meet, and other kinds are not drawn here.
    for (const Annotation& a : objects) {
        if (a.kind == SnapTool::Pixelate)
            PixelateInto(out, {area.Left, area.Top}, frozen, a.Box(), kPixelateBlock);
        else if (a.kind == SnapTool::Blur)
            BlurInto(out, {area.Left, area.Top}, frozen, a.Box(), kBlurRadius);
    }
    return out;
}

} // namespace orv
