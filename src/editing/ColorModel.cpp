// SPDX-License-Identifier: MIT
#include "editing/ColorModel.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace orv {

namespace {

// Hue is on a 0..240 circle. The channel ramps from m1 to m2 over 0..40, holds m2 up to 120, ramps
// back over 120..160, and is m1 after that. The +20 rounds each division by 40.
int HueToChannel(int m1, int m2, int h)
{
    while (h > 240)
        h -= 240;
    while (h < 0)
        h += 240;
    if (h < 40)
        return m1 + ((m2 - m1) * h + 20) / 40;
    if (h < 120)
        return m2;
    if (h < 160)
        return m1 + ((m2 - m1) * (160 - h) + 20) / 40;
    return m1;
}

// A set of colours with its widest channel, measured once.
struct Box {
    std::vector<std::array<uint8_t, 3>> colours;
    int channel = 0, range = -1;
    // The widest channel is the one with the largest max - min; a tie keeps the lower channel
    // index, and an empty set leaves range at -1.
    explicit Box(std::vector<std::array<uint8_t, 3>> c) : colours(std::move(c))
    {
        for (int k = 0; k < 3 && !colours.empty(); ++k) {
            auto [lo, hi] = std::minmax_element(colours.begin(), colours.end(),
                                                [k](const auto& a, const auto& b) { return a[size_t(k)] < b[size_t(k)]; });
            int r = (*hi)[size_t(k)] - (*lo)[size_t(k)];
            if (r > range) {
                range = r;
                channel = k;
            }
        }
    }
};

} // namespace

TColor HlsToRgb(int h, int l, int s)
{
    if (s == 0) {
        // Hue, lightness and saturation all run 0..240; a grey with l = 120 gives 120 * 255 / 240
        // = 127.
        auto v = uint8_t(l * 255 / 240);
        return RGB(v, v, v);
    }
    // For example, l = 120 and s = 240 give m2 = 240 and m1 = 0. With h = 0, red gets hue 80 and
    // 255, green hue 0 and 0, blue hue 160 and 0: RGB(255,0,0).
    int m2 = l <= 120 ? (l * (240 + s) + 120) / 240 : l + s - (l * s + 120) / 240;
    int m1 = 2 * l - m2;
    auto channel = [&](int hue) { return uint8_t(std::clamp((HueToChannel(m1, m2, hue) * 255 + 120) / 240, 0, 255)); };
    return RGB(channel(h + 80), channel(h), channel(h - 80));
}

TBitmap Spectrum(int width, int height, int luminance)
{
    TBitmap b(std::max(width, 1), std::max(height, 1));
    for (int r = 0; r < b.Height(); ++r)
        for (int c = 0; c < b.Width(); ++c)
            b.SetPixel(c, r, HlsToRgb(c * 240 / b.Width(), luminance, (b.Height() - r) * 240 / b.Height()));
    return b;
}

TBitmap ReduceColors(const TBitmap& source, int colours)
{
    // The format is picked from the requested count: up to 2 colours gives 1 bit, up to 16 gives 4
    // bits, and anything more gives 8 bits.
    PixelFormat format = colours <= 2 ? PixelFormat::pf1bit : colours <= 16 ? PixelFormat::pf4bit : PixelFormat::pf8bit;
    int w = source.Width(), h = source.Height();
    // Median cut over the distinct colours.
    std::vector<std::array<uint8_t, 3>> all;
    all.reserve(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TColor c = source.Pixel(x, y);
            all.push_back({GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    // Duplicates are removed, so each distinct colour counts once when the boxes are split; an
    // empty image gives no boxes.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    std::vector<Box> boxes;
    if (!all.empty())
        boxes.emplace_back(std::move(all));
    // Each round splits the box with the widest channel among those with more than one colour. It
    // stops early when there are fewer distinct colours than requested.
    while (int(boxes.size()) < colours) {
        int pick = -1, widest = 0;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].colours.size() > 1 && boxes[i].range > widest) {
                widest = boxes[i].range;
                pick = int(i);
            }
        if (pick < 0)
            break;
        std::vector<std::array<uint8_t, 3>> lower = std::move(boxes[size_t(pick)].colours);
        size_t c = size_t(boxes[size_t(pick)].channel);
        auto mid = lower.begin() + std::ptrdiff_t(lower.size() / 2);
        // Partitions around the median of the widest channel: the lower half gets size / 2 colours
        // and the upper the rest, so 5 colours split 2 and 3.
        std::nth_element(lower.begin(), mid, lower.end(), [c](const auto& a, const auto& b) { return a[c] < b[c]; });
        std::vector<std::array<uint8_t, 3>> upper(mid, lower.end());
        lower.erase(mid, lower.end());
        // The lower half is rebuilt as a Box so that its widest channel is measured again.
        boxes[size_t(pick)] = Box(std::move(lower));
        boxes.emplace_back(std::move(upper));
    }
    // The palette holds every entry of the format (2, 16 or 256); the entries no box fills stay
    // zero.
    std::vector<RGBQuad> palette(size_t(1) << BitsPerPixel(format));
    for (size_t i = 0; i < boxes.size(); ++i) {
        std::array<long, 3> sum{};
        for (const auto& col : boxes[i].colours)
            for (size_t k = 0; k < 3; ++k)
                sum[k] += col[k];
        long n = long(boxes[i].colours.size());
        // Each entry is its box's mean colour, stored in blue, green, red order.
        palette[i] = {uint8_t(sum[2] / n), uint8_t(sum[1] / n), uint8_t(sum[0] / n), 0};
    }
    // At least one entry is always searched below.
    size_t used = std::max<size_t>(boxes.size(), 1);

    TBitmap out(w, h, format);
    out.SetPalette(palette);
    // Floyd-Steinberg: 7/16 right, 3/16 down-left, 5/16 down, 1/16 down-right.
    std::vector<std::array<int, 3>> err(size_t(w + 2) * 2);
    auto row = [&](int which) { return err.data() + size_t(which) * size_t(w + 2) + 1; };
    for (int y = 0; y < h; ++y) {
        auto* cur = row(y % 2);
        auto* next = row((y + 1) % 2);
        // The next row, margins included, is cleared before it collects error; cur holds what the
        // previous row and the left neighbour have already passed on.
        std::fill(next - 1, next + w + 1, std::array<int, 3>{});
        for (int x = 0; x < w; ++x) {
            TColor c = source.Pixel(x, y);
            // The error is stored in sixteenths: the weights 7, 3, 5 and 1 add up to 16, and the
            // division happens here.
            int want[3] = {std::clamp(GetRValue(c) + cur[x][0] / 16, 0, 255),
                           std::clamp(GetGValue(c) + cur[x][1] / 16, 0, 255),
                           std::clamp(GetBValue(c) + cur[x][2] / 16, 0, 255)};
            size_t best = 0;
            int bestDist = 1 << 30;
            // The nearest palette entry by squared RGB distance is chosen; a tie keeps the earlier
            // entry.
            for (size_t i = 0; i < used; ++i) {
                int dr = want[0] - palette[i].red, dg = want[1] - palette[i].green, db = want[2] - palette[i].blue;
                int d = dr * dr + dg * dg + db * db;
                if (d < bestDist) {
                    bestDist = d;
                    best = i;
                }
            }
            // The palette index is written as it is, without any conversion back to a colour.
            out.SetRawPixel(x, y, uint32_t(best));
            int e[3] = {want[0] - palette[best].red, want[1] - palette[best].green, want[2] - palette[best].blue};
            for (size_t k = 0; k < 3; ++k) {
                cur[x + 1][k] += e[k] * 7;
                next[x - 1][k] += e[k] * 3;
                next[x][k] += e[k] * 5;
                next[x + 1][k] += e[k];
            }
        }
    }
    return out;
}

} // namespace orv
