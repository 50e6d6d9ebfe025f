// SPDX-License-Identifier: MIT
// Screen text rendered as a desktop renders it, with the text beside it: the
// recognition's test pictures, made by the tests and the benchmark themselves.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace orv {

enum class TextRendering { Antialiased, Subpixel };

struct ScreenTextStyle {
    QString family;
    double points = 10; // at 96 dpi
    QColor text, background;
    TextRendering rendering = TextRendering::Antialiased;
    int margin = 6;
};

// The lines of `text` drawn in the style, one under the other.
QImage RenderScreenText(const std::string& text, const ScreenTextStyle& style);

struct ScreenTextSample {
    std::string name; // a file name without extension
    std::string text;
    QImage image;
};

// The whole set: three fonts at 8 to 14 points, three colour schemes, both
// renderings; single lines, dialog-like blocks and terminal-like screens.
std::vector<ScreenTextSample> ScreenTextSet();
// A few single lines of it, for a quick check.
std::vector<ScreenTextSample> ScreenTextLines(int count);
// An 800 x 600 window full of text, for timing.
ScreenTextSample ScreenTextWindow();

} // namespace orv
