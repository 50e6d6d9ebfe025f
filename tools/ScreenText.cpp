// SPDX-License-Identifier: MIT
#include "ScreenText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace orv {

namespace {

// Single-line texts; ScreenTextSet cycles through them by its running pick counter, and
// ScreenTextWindow repeats them to fill a window.
const char* const kLines[] = {
    "The file could not be saved because the disk is full.",
    "Connection timed out after 30 seconds (error 110)",
    "Settings saved to /home/anna/.config/editor/app.ini",
    "Click OK to continue, or Cancel to quit the installer.",
    "Version 2.4.1 was released on 12 March 2024.",
    "Quick brown foxes jump over 17 lazy dogs!",
    "Downloading updates: 42 of 318 packages (13%)",
    "Invalid value for field \"Port\": expected 1-65535",
    "Your password must contain at least 8 characters.",
    "Search results for: window manager keyboard shortcuts",
};

// Multi-line blocks, split on '\n' by LinesOf, so each line is drawn under the one before.
const char* const kDialogs[] = {
    "Unable to open the document\nThe file \"report-2024.pdf\" is damaged\nor was written by a newer version.\n"
    "Do you want to try to repair it?",
    "Save changes to \"notes.txt\" before closing?\nIf you don't save, your changes will be lost.\n"
    "Close without Saving    Cancel    Save",
    "Network settings\nAddress: 192.168.1.24\nGateway: 192.168.1.1\nDNS servers: 9.9.9.9, 1.1.1.1",
    "Printer \"Office-Laser\" is out of paper.\nLoad paper in tray 2 and press Resume.\n"
    "Jobs waiting: 3",
    "Storage almost full\nOnly 1.2 GB of 256 GB is free on this disk.\nEmpty the trash or remove old files.",
    "Update available\nVersion 5.1 brings faster start-up,\na new dark theme and 14 bug fixes.\n"
    "Remind me later    Install now",
};

// Only the family whose name contains "Mono" gets these, one per loop step of ScreenTextSet.
const char* const kTerminals[] = {
    "$ ls -l /var/log\ntotal 2048\n-rw-r--r-- 1 root root   1432 Mar 12 09:14 syslog\n"
    "-rw-r----- 1 root adm   88211 Mar 12 09:15 auth.log\ndrwxr-xr-x 2 root root   4096 Mar 11 22:00 apt",
    "$ git status\nOn branch main\nChanges not staged for commit:\n  modified:   src/main.cpp\n"
    "  modified:   README.md",
    "$ make -j2\ncc -O2 -c parser.c -o parser.o\nparser.c:118:9: error: 'count' undeclared\n"
    "make: *** [Makefile:12: parser.o] Error 1",
    "$ df -h /\nFilesystem      Size  Used Avail Use% Mounted on\n/dev/sda2        94G   61G   29G  68% /",
    "$ ping -c 2 example.org\n64 bytes from 93.184.216.34: icmp_seq=1 ttl=56 time=11.2 ms\n"
    "64 bytes from 93.184.216.34: icmp_seq=2 ttl=56 time=10.9 ms",
};

// The name goes into each sample's file name, so the three coloured pairs all appear as "colour"
// there.
struct Scheme {
    const char* name;
    QColor text, background;
};

// Black on white, white on dark grey, and coloured on coloured.
const Scheme kSchemes[] = {
    {"light", QColor(0, 0, 0), QColor(255, 255, 255)},
    {"dark", QColor(255, 255, 255), QColor(48, 48, 48)},
    {"colour", QColor(20, 50, 140), QColor(255, 236, 179)},
    {"colour", QColor(255, 255, 255), QColor(0, 105, 180)},
    {"colour", QColor(120, 20, 20), QColor(214, 234, 214)},
};

// Sizes in points at 96 dpi; RenderScreenText turns them into pixels, and ScreenTextSet puts the
// integer part into the name.
const double kPoints[] = {8, 9, 10, 11, 12, 14};
const char* const kFamilies[] = {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif"};

// A trailing newline or empty text yields an extra empty line, which still adds one line spacing
// to the picture's height.
QStringList LinesOf(const std::string& text) { return QString::fromStdString(text).split('\n'); }

// The coverage of the text, white on black, `stretch` times as wide.
QImage Coverage(const QStringList& lines, const QFont& font, int width, int height, int margin, int stretch)
{
    // Each mask pixel is a coverage sample: with stretch 3 the mask has three columns per output
    // pixel, one per colour channel.
    QImage mask(width * stretch, height, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Scaling only x lets text be drawn at output coordinates while landing three times as wide in
    // the mask.
    painter.scale(stretch, 1);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font);
    // Baselines sit at margin + ascent + i line spacings, which matches the height
    // RenderScreenText computes for the picture.
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(margin, margin + metrics.ascent() + i * metrics.lineSpacing(), lines[i]);
    return mask;
}

} // namespace

QImage RenderScreenText(const std::string& text, const ScreenTextStyle& style)
{
    QFont font(style.family);
    // Points become pixels at 96 dpi, rounded: 10 pt gives 13.33, so 13 px; 8 pt gives 10.67, so
    // 11 px.
    font.setPixelSize(int(std::lround(style.points * 96 / 72)));
    font.setHintingPreference(QFont::PreferFullHinting);
    const QFontMetrics metrics(font);
    const QStringList lines = LinesOf(text);
    int textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    // The widest line decides the width, with the margin on both sides; narrower lines leave
    // background to their right.
    const int width = textWidth + 2 * style.margin;
    const int height = int(lines.size()) * metrics.lineSpacing() + 2 * style.margin;
    const bool subpixel = style.rendering == TextRendering::Subpixel;
    // Sub-pixel text: each colour of a pixel covers its own third, smoothed
    // by FreeType's default LCD filter.
    const QImage mask = Coverage(lines, font, width, height, style.margin, subpixel ? 3 : 1);
    QImage out(width, height, QImage::Format_RGB888);
    // The weights add up to 256, so five fully covered samples give 256 × 255, which the division
    // below maps to exactly 1.0.
    const std::array<int, 5> filter{8, 77, 86, 77, 8};
    for (int y = 0; y < height; ++y) {
        // The mask is white on black, so all channels are equal and red alone gives the coverage.
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        uchar* o = out.scanLine(y);
        for (int x = 0; x < width; ++x) {
            std::array<double, 3> cover{};
            for (int c = 0; c < 3; ++c) {
                if (!subpixel) {
                    cover[size_t(c)] = qRed(m[x]) / 255.0;
                    continue;
                }
                int sum = 0;
                for (int k = -2; k <= 2; ++k) {
                    // Channel c of pixel x is centred on mask column 3x + c; clamping repeats the
                    // edge column, e.g. x = 0, c = 0, k = −2 reads column 0.
                    const int sx = std::clamp(3 * x + c + k, 0, 3 * width - 1);
                    sum += filter[size_t(k + 2)] * qRed(m[sx]);
                }
                cover[size_t(c)] = sum / (256.0 * 255.0);
            }
            const int text[3] = {style.text.red(), style.text.green(), style.text.blue()};
            const int ground[3] = {style.background.red(), style.background.green(), style.background.blue()};
            // Each channel blends from background to text by its own coverage, e.g. the dark
            // scheme at cover 0.5 gives 48 + 207 × 0.5 = 151.5, stored as 152.
            for (int c = 0; c < 3; ++c)
                o[3 * x + c] = uchar(std::lround(ground[c] + (text[c] - ground[c]) * std::min(1.0, cover[size_t(c)])));
        }
    }
    return out;
}

// The loops run 3 fonts × 6 sizes × 3 schemes × 2 renderings = 108 steps, each adding a line and a
// dialog, plus a terminal in the 36 Mono steps: 252 samples.
std::vector<ScreenTextSample> ScreenTextSet()
{
    std::vector<ScreenTextSample> set;
    int n = 0;
    auto add = [&](const char* kind, const char* text, const char* family, double points, const Scheme& scheme,
                   TextRendering rendering) {
        ScreenTextStyle style{family, points, scheme.text, scheme.background, rendering};
        // The counter n at the end makes each name distinct even when font, size, scheme and
        // rendering repeat.
        std::string name = std::string(kind) + "-" + QString(family).remove(' ').toLower().toStdString() + "-" +
                           std::to_string(int(points)) + "-" + scheme.name + "-" +
                           (rendering == TextRendering::Subpixel ? "lcd" : "aa") + "-" + std::to_string(n++);
        set.push_back({name, text, RenderScreenText(text, style)});
    };
    // One counter drives the line, dialog, terminal and coloured-pair choices, so they advance
    // together rather than in nested cycles.
    size_t pick = 0;
    for (const char* family : kFamilies)
        for (double points : kPoints)
            for (int s = 0; s < 3; ++s)
                for (TextRendering r : {TextRendering::Antialiased, TextRendering::Subpixel}) {
                    // The coloured scheme takes turns among its pairs.
                    const Scheme& scheme = kSchemes[s < 2 ? size_t(s) : 2 + pick % 3];
                    add("line", kLines[pick % std::size(kLines)], family, points, scheme, r);
                    add("dialog", kDialogs[pick % std::size(kDialogs)], family, points, scheme, r);
                    // Terminals write in a fixed-width font.
                    if (QString(family).contains("Mono"))
                        add("terminal", kTerminals[pick % std::size(kTerminals)], family, points, scheme, r);
                    ++pick;
                }
    return set;
}

// Renders the whole set and keeps only its 108 single-line samples, so even a small count costs
// the full set.
std::vector<ScreenTextSample> ScreenTextLines(int count)
{
    std::vector<ScreenTextSample> all;
    for (ScreenTextSample& s : ScreenTextSet())
        if (s.name.starts_with("line-"))
            all.push_back(std::move(s));
    // Spread over fonts, sizes and schemes.
    std::vector<ScreenTextSample> lines;
    // Picks evenly spaced indexes i × 108 / count, e.g. count 4 gives 0, 27, 54 and 81; a count of
    // 0 returns nothing.
    for (size_t i = 0; i < size_t(count) && i < all.size(); ++i)
        lines.push_back(all[i * all.size() / size_t(count)]);
    return lines;
}

ScreenTextSample ScreenTextWindow()
{
    std::string text;
    // Thirty lines cycle through the ten single lines three times, joined with newlines and with
    // none before the first.
    for (size_t i = 0; i < 30; ++i)
        text += std::string(i ? "\n" : "") + kLines[i % std::size(kLines)];
    ScreenTextStyle style{"DejaVu Sans", 10, Qt::black, Qt::white, TextRendering::Antialiased, 8};
    const QImage body = RenderScreenText(text, style);
    QImage window(800, 600, QImage::Format_RGB888);
    window.fill(Qt::white);
    // The body is drawn at the top left of a white 800 × 600 picture, and any part beyond it is
    // cut off.
    QPainter(&window).drawImage(0, 0, body);
    return {"window-800x600", text, window};
}

} // namespace orv
