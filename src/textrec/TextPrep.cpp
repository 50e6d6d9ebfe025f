// SPDX-License-Identifier: MIT
#include "textrec/TextPrep.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv {

namespace {

// The most common brightness, by 16 levels and then to the level within.
uint8_t BackgroundLevel(const GreyImage& image)
{
    // Counts every level, then sums the counts into 16 bins of 16 levels each. The fullest bin
    // wins first and then its fullest level, so a ground spread over neighbouring levels by noise
    // or shading still outweighs one sharp peak elsewhere. On a tie, max_element keeps the first,
    // darker, bin or level.
    std::array<size_t, 256> counts{};
    for (uint8_t v : image.pixels)
        ++counts[v];
    std::array<size_t, 16> bins{};
    for (int v = 0; v < 256; ++v)
        bins[size_t(v / 16)] += counts[size_t(v)];
    const size_t bin = size_t(std::max_element(bins.begin(), bins.end()) - bins.begin());
    auto first = counts.begin() + ptrdiff_t(bin * 16);
    return uint8_t(std::max_element(first, first + 16) - counts.begin());
}

// Differences smaller than this are noise or shading, not text.
constexpr int kMinContrast = 24;

// The Catmull-Rom kernel gives weight 1 at distance 0 and 0 at distances 1 and 2. Between 1 and 2
// it dips slightly below zero, and beyond 2 it gives nothing.
float CatmullRom(float x)
{
    x = std::fabs(x);
    if (x < 1)
        return 1.5f * x * x * x - 2.5f * x * x + 1;
    if (x < 2)
        return -0.5f * x * x * x + 2.5f * x * x - 4 * x + 2;
    return 0;
}

// One pass of the separable resampling: along rows when `horizontal`.
GreyImage ScalePass(const GreyImage& in, int outW, int outH, bool horizontal)
{
    GreyImage out(outW, outH);
    const int inLen = horizontal ? in.width : in.height;
    const int outLen = horizontal ? outW : outH;
    const float ratio = float(inLen) / float(outLen);
    // Four taps per output position, the same for every row (or column).
    struct Taps {
        int first;
        std::array<float, 4> w;
    };
    std::vector<Taps> taps(static_cast<size_t>(outLen));
    for (int o = 0; o < outLen; ++o) {
        // Maps the output pixel's centre into input coordinates. Enlarging by 2 (ratio 0.5), o = 3
        // gives centre 1.25, so the taps fall on inputs 0 to 3 at distances 1.25, 0.25, -0.75 and
        // -1.75.
        const float centre = (float(o) + 0.5f) * ratio - 0.5f;
        const int first = int(std::floor(centre)) - 1;
        Taps& t = taps[size_t(o)];
        t.first = first;
        float sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += t.w[size_t(k)] = CatmullRom(centre - float(first + k));
        // Dividing by the sum makes the four weights add to 1, so an even ground keeps its level
        // whatever the fraction.
        for (float& w : t.w)
            w /= sum;
    }
    const int lines = horizontal ? outH : outW;
    for (int l = 0; l < lines; ++l)
        for (int o = 0; o < outLen; ++o) {
            const Taps& t = taps[size_t(o)];
            // The sum is rounded and clamped to 0..255 when stored, since the negative lobes can
            // overshoot beside sharp edges.
            float v = 0;
            for (int k = 0; k < 4; ++k) {
                // Taps past either end repeat the edge pixel.
                const int i = std::clamp(t.first + k, 0, inLen - 1);
                v += t.w[size_t(k)] * float(horizontal ? in.At(i, l) : in.At(l, i));
            }
            (horizontal ? out.At(o, l) : out.At(l, o)) = uint8_t(std::clamp(std::lround(v), 0L, 255L));
        }
    return out;
}

} // namespace

GreyImage ToGrey(const TBitmap& image)
{
    // Other formats are converted to 24 bits first. For 24-bit input, rgb stays empty and src
    // refers to the picture itself, so nothing is copied.
    const TBitmap rgb = image.Format() == PixelFormat::pf24bit ? TBitmap() : image.Converted(PixelFormat::pf24bit);
    const TBitmap& src = image.Format() == PixelFormat::pf24bit ? image : rgb;
    GreyImage grey(src.Width(), src.Height());
    for (int y = 0; y < src.Height(); ++y) {
        const uint8_t* p = src.Scanline(y);
        // Three bytes per pixel. The weights 29, 150 and 77 add to 256, so the shift by 8 divides
        // by the total and the 128 rounds to nearest.
        for (int x = 0; x < src.Width(); ++x, p += 3)
            grey.At(x, y) = uint8_t((p[0] * 29 + p[1] * 150 + p[2] * 77 + 128) >> 8);
    }
    return grey;
}

// An empty picture counts as light.
bool DarkBackground(const GreyImage& image) { return !image.pixels.empty() && BackgroundLevel(image) < 128; }

void Invert(GreyImage& image)
{
    for (uint8_t& v : image.pixels)
        v = uint8_t(255 - v);
}

std::vector<std::pair<int, int>> TextRows(const GreyImage& image)
{
    std::vector<std::pair<int, int>> rows;
    if (image.pixels.empty())
        return rows;
    // Ink is whatever is darker than the ground, so a light-on-dark picture must be inverted
    // before it comes here.
    const int background = BackgroundLevel(image);
    const int darkest = *std::min_element(image.pixels.begin(), image.pixels.end());
    if (background - darkest < kMinContrast)
        return rows;
    // Halfway between the ground and the darkest pixel: a ground of 240 and a darkest pixel of 40
    // give 140, and a row with any pixel below that is ink.
    const int threshold = (background + darkest) / 2;
    int run = 0;
    // Running to y == height, one past the last row, closes a run that reaches the bottom edge.
    for (int y = 0; y <= image.height; ++y) {
        bool ink = false;
        for (int x = 0; y < image.height && x < image.width && !ink; ++x)
            ink = image.At(x, y) < threshold;
        if (ink) {
            ++run;
        } else if (run) {
            // A row or two of ink is a rule or a speck, not text.
            if (run >= 3)
                rows.emplace_back(y - run, y);
            run = 0;
        }
    }
    return rows;
}

TextMetrics MeasureText(const GreyImage& image)
{
    TextMetrics m;
    const std::vector<std::pair<int, int>> rows = TextRows(image);
    if (rows.empty())
        return m;
    std::vector<int> heights;
    for (auto [top, bottom] : rows)
        heights.push_back(bottom - top);
    m.lines = int(heights.size());
    // nth_element puts the middle height in place without a full sort. With an even count it takes
    // the upper middle: heights 10, 12, 14 and 30 give 14.
    std::nth_element(heights.begin(), heights.begin() + ptrdiff_t(heights.size() / 2), heights.end());
    m.lineHeight = heights[heights.size() / 2];
    return m;
}

int SplitRow(const GreyImage& image, int minRows)
{
    const std::vector<std::pair<int, int>> rows = TextRows(image);
    // Fewer than two rows leave no gap to cut in.
    if (int(rows.size()) < std::max(2, minRows))
        return 0;
    const size_t half = rows.size() / 2;
    // The middle of the gap between the last row of the top half and the first of the bottom half:
    // with 8 rows, between rows[3] and rows[4].
    return (rows[half - 1].second + rows[half].first) / 2;
}

GreyImage CropRows(const GreyImage& image, int top, int bottom)
{
    // Both ends are clamped into the picture and bottom is kept no less than top, so a reversed or
    // out-of-range request gives an empty picture rather than a negative size.
    top = std::clamp(top, 0, image.height);
    bottom = std::clamp(bottom, top, image.height);
    GreyImage out(image.width, bottom - top);
    std::copy(image.pixels.begin() + ptrdiff_t(size_t(top) * size_t(image.width)),
              image.pixels.begin() + ptrdiff_t(size_t(bottom) * size_t(image.width)), out.pixels.begin());
    return out;
}

double ScaleFor(int lineHeight, int targetLineHeight)
{
    // No measured text (0), or text already as large as the target, leaves the picture alone. A
    // height of 16 with target 40 gives 2.5; a height of 4 would give 10, held at 8.
    if (lineHeight <= 0 || lineHeight >= targetLineHeight)
        return 1;
    return std::min(8.0, double(targetLineHeight) / double(lineHeight));
}

GreyImage Scale(const GreyImage& image, double factor)
{
    if (factor == 1 || image.pixels.empty())
        return image;
    const int w = std::max(1, int(std::lround(image.width * factor)));
    const int h = std::max(1, int(std::lround(image.height * factor)));
    // Scales along rows first at the original height, then along columns; the two one-dimensional
    // passes together make the bicubic result.
    return ScalePass(ScalePass(image, w, image.height, true), w, h, false);
}

GreyImage Pad(const GreyImage& image, int border)
{
    // The border takes the picture's own ground level, so no edge appears where the padding
    // begins; an empty picture gets white.
    GreyImage out(image.width + 2 * border, image.height + 2 * border,
                  image.pixels.empty() ? 255 : BackgroundLevel(image));
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.pixels[size_t(y) * size_t(image.width)], image.width, &out.At(border, y + border));
    return out;
}

PreparedImage Prepare(const TBitmap& image, const PrepOptions& options)
{
    PreparedImage p;
    p.image = ToGrey(image);
    // Measured as dark text on light, whether the engine gets it inverted or not.
    GreyImage normal = p.image;
    if (DarkBackground(normal))
        Invert(normal);
    // The engine gets the inverted copy only with options.invert; otherwise normal serves just for
    // measuring.
    if (options.invert && DarkBackground(p.image)) {
        p.image = std::move(normal);
        p.inverted = true;
    }
    // Measured before scaling, so the line height is in original pixels and ScaleFor turns it into
    // the enlargement.
    const TextMetrics metrics = MeasureText(p.inverted ? p.image : normal);
    p.blank = metrics.lines == 0;
    if (options.scale) {
        p.scale = ScaleFor(metrics.lineHeight, options.targetLineHeight);
        p.image = Scale(p.image, p.scale);
    }
    // The border is half the target line height but at least 10 pixels: 20 with the default 40. It
    // is added after scaling, so it is not enlarged.
    if (options.pad)
        p.image = Pad(p.image, std::max(10, options.targetLineHeight / 2));
    return p;
}

} // namespace orv
