// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace orv {

// The program's pictures, painted at start-up as one set: the same outline,
// colours and proportions on the tool bars, the drawing tools and the window
// icon. Sharp at every size and scale, since each size is painted afresh.
enum class Glyph {
    Program,
    // Main tool bar
    Save,
    Close,
    SaveSettings,
    HotKey,
    Preview,
    Undo,
    Wizard,
    Help,
    Exit,
    // Preview window
    Accept,
    Reject,
    Fit,
    // Drawing tools
    SelectRect,
    SelectShape,
    Dropper,
    FloodFill,
    Magnifier,
    Pencil,
    Line,
    FrameRect,
    FillRect,
    Rect,
    FrameRoundRect,
    FillRoundRect,
    RoundRect,
    FrameEllipse,
    FillEllipse,
    Ellipse,
};

QIcon GlyphIcon(Glyph glyph);
// The program's icon, for every window and the tray.
inline QIcon ProgramIcon() { return GlyphIcon(Glyph::Program); }

} // namespace orv
