// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace orv {

// One byte of brightness per pixel, rows packed.
struct GreyImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    GreyImage() = default;
    GreyImage(int w, int h, uint8_t fill = 255) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    uint8_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// How the engine cuts the picture up: as it finds it, one block of text, one line.
enum class PageMode { Auto, Block, Line };

// The preparation steps, each of which can be left out (the benchmark
// measures them one by one).
struct PrepOptions {
    bool scale = true;
    bool invert = true;
    bool pad = true;
    // The height of a line of text (ascender to descender) the engine reads best, in pixels.
    int targetLineHeight = 40;
};

// What the text in a picture measures, dark text on a light ground.
struct TextMetrics {
    int lines = 0;      // rows of text, told apart by blank rows
    int lineHeight = 0; // the median height of those rows
};

struct PreparedImage {
    GreyImage image;
    double scale = 1;
    bool inverted = false;
    bool blank = false; // nothing but background: no engine needed
};

// Rec. 601 luma, from any pixel format.
GreyImage ToGrey(const TBitmap& image);
// Whether the most common brightness (the background of screen text) is dark.
bool DarkBackground(const GreyImage& image);
void Invert(GreyImage& image);
TextMetrics MeasureText(const GreyImage& image);
// The rows of text, top and bottom (exclusive), told apart by blank rows.
std::vector<std::pair<int, int>> TextRows(const GreyImage& image);
// A row in the gap between two rows of text that cuts the picture into halves
// of about as many rows each; none (0) with fewer than `minRows` rows.
int SplitRow(const GreyImage& image, int minRows);
// Rows top to bottom (exclusive) of a picture.
GreyImage CropRows(const GreyImage& image, int top, int bottom);
// The factor that brings a line height to the target; text is only ever enlarged, at most 8 times.
double ScaleFor(int lineHeight, int targetLineHeight);
// Bicubic (Catmull-Rom) resampling by `factor`.
GreyImage Scale(const GreyImage& image, double factor);
// A border of background around the text: the engine misses letters that touch the edge.
GreyImage Pad(const GreyImage& image, int border);

PreparedImage Prepare(const TBitmap& image, const PrepOptions& options = {});

} // namespace orv
