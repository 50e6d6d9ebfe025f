// SPDX-License-Identifier: MIT
// The recognition's accuracy and time on rendered screen text.
//   orv_text_accuracy make DIR                 writes the set: NAME.png with NAME.txt beside it
//   orv_text_accuracy score DIR EXT            character error rate of the texts DIR/NAME.EXT
//   orv_text_accuracy run DIR [--without STEP]... [--target N] [--lang L]
//                                              recognises the set in process (texts to NAME.orv)
//   orv_text_accuracy time DIR [--without STEP]... [--target N] [--lang L]
//                                              first load, and a warm 800 x 600 window
// STEP is scale, invert or pad.
#include "ScreenText.h"

#include "formats/Picture.h"
#include "textrec/TextEngine.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Lines trimmed, runs of blanks made one, empty lines dropped: layout is not
// what is scored.
std::u32string Normalised(const std::string& text)
{
    // simplified() trims each line and turns inner runs of whitespace into one space, and lines
    // left empty are dropped, so "  a   b \n\n c" becomes "a b\nc".
    QStringList lines;
    for (QString line : QString::fromStdString(text).split('\n')) {
        line = line.simplified();
        if (!line.isEmpty())
            lines.push_back(line);
    }
    // UTF-32 makes the edit distance count characters rather than UTF-8 bytes.
    return lines.join('\n').toStdU32String();
}

// Levenshtein distance kept in one row: before row j is overwritten it holds the cost for the
// first i-1 characters of a against the first j of b, and diagonal carries the old row[j-1]; "cat"
// against "cut" gives 1.
size_t EditDistance(const std::u32string& a, const std::u32string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            // The three terms are deletion, insertion, and substitution or match.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

std::string ReadText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing output scores every truth
    // character as an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

void WriteText(const QString& path, const std::string& text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.data(), qint64(text.size()));
}

QStringList SetNames(const QString& dir)
{
    QStringList names;
    // Sorted by name with ".png" cut off; pictures starting with "window-" are left out because
    // only Time reads them.
    for (const QString& png : QDir(dir).entryList({"*.png"}, QDir::Files, QDir::Name))
        if (!png.startsWith("window-"))
            names.push_back(png.chopped(4));
    return names;
}

// Errors and characters per kind (line, dialog, terminal) and per scheme, and overall.
struct Score {
    // Maps a group key to its summed edit errors and summed truth characters.
    std::map<std::string, std::pair<size_t, size_t>> parts;
    void Add(const QString& name, const std::string& truth, const std::string& found)
    {
        const std::u32string t = Normalised(truth), f = Normalised(found);
        const size_t errors = EditDistance(t, f);
        // Names must have at least four dash-separated fields: 0 kind, 1 font, 2 size, 3 scheme.
        const QStringList fields = name.split('-');
        for (const std::string& key : {std::string("all"), "kind " + fields[0].toStdString(),
                                       "scheme " + fields[3].toStdString(), "font " + fields[1].toStdString(),
                                       "size " + fields[2].toStdString()}) {
            parts[key].first += errors;
            // The count is of the normalised truth, so the rate is errors per reference character
            // and can exceed 100 %.
            parts[key].second += t.size();
        }
    }
    void Print() const
    {
        // std::map prints the keys sorted, so "all" comes first; the max with 1 keeps an empty
        // truth from dividing by zero.
        for (const auto& [key, value] : parts)
            std::printf("%-22s CER %6.2f %%  (%zu of %zu)\n", key.c_str(),
                        100.0 * double(value.first) / double(std::max<size_t>(1, value.second)), value.first,
                        value.second);
    }
};

int Make(const QString& dir)
{
    QDir().mkpath(dir);
    std::vector<orv::ScreenTextSample> set = orv::ScreenTextSet();
    // The window picture is written with the set, and SetNames later skips it by its "window-"
    // prefix.
    set.push_back(orv::ScreenTextWindow());
    for (const orv::ScreenTextSample& s : set) {
        const QString base = dir + "/" + QString::fromStdString(s.name);
        s.image.save(base + ".png");
        // The trailing newline is removed again by Normalised when scoring.
        WriteText(base + ".txt", s.text + "\n");
    }
    std::printf("%zu pictures in %s\n", set.size(), qPrintable(dir));
    return 0;
}

int ScoreTexts(const QString& dir, const QString& ext)
{
    Score score;
    for (const QString& name : SetNames(dir))
        score.Add(name, ReadText(dir + "/" + name + ".txt"), ReadText(dir + "/" + name + "." + ext));
    score.Print();
    return 0;
}

int Run(const QString& dir, const orv::PrepOptions& options, const std::string& languages)
{
    orv::TextRecognizer recognizer(languages);
    recognizer.Load();
    Score score;
    const auto start = Clock::now();
    for (const QString& name : SetNames(dir)) {
        const QString base = dir + "/" + name;
        std::string found;
        try {
            // NoTextError leaves found empty, which scores as every truth character missed.
            found = recognizer.Recognise(orv::LoadPicture((base + ".png").toStdString()), {}, options);
        } catch (const orv::NoTextError&) {
        }
        // The .orv files let "score DIR orv" recompute the figures later without recognising
        // again.
        WriteText(base + ".orv", found + "\n");
        score.Add(name, ReadText(base + ".txt"), found);
    }
    score.Print();
    // Engine loading happens before start, so this covers reading pictures, recognising and
    // writing texts.
    std::printf("%.1f s for the set\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

int Time(const QString& dir, const orv::PrepOptions& options, const std::string& languages)
{
    const orv::TBitmap window = orv::LoadPicture((dir + "/window-800x600.png").toStdString());
    orv::TextRecognizer recognizer(languages);
    // The first Load is timed on its own, apart from the warm runs that follow.
    auto start = Clock::now();
    recognizer.Load();
    const double load = std::chrono::duration<double>(Clock::now() - start).count();
    // Processor time too: on a shared machine the wall clock measures the neighbours.
    std::vector<double> times, cpu;
    std::string text;
    // Five warm runs; once sorted, index 2 is the median, 0 the minimum and 4 the maximum.
    for (int i = 0; i < 5; ++i) {
        start = Clock::now();
        // std::clock measures processor time used by the process, not elapsed time.
        const std::clock_t cpuStart = std::clock();
        text = recognizer.Recognise(window, {}, options);
        cpu.push_back(double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    // The error rate uses only the last run's text; all five runs see the same window.
    std::printf("engine load %.0f ms; 800 x 600 window warm: median %.0f ms (min %.0f, max %.0f), "
                "processor time median %.0f ms (min %.0f); CER %.2f %%\n",
                load * 1000, times[2] * 1000, times[0] * 1000, times[4] * 1000, cpu[2] * 1000, cpu[0] * 1000,
                100.0 * double(EditDistance(Normalised(ReadText(dir + "/window-800x600.txt")), Normalised(text))) /
                    double(Normalised(ReadText(dir + "/window-800x600.txt")).size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the GUI application start with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // make ignores extra arguments; score needs exactly three.
    if (args.size() >= 2 && args[0] == "make")
        return Make(args[1]);
    if (args.size() == 3 && args[0] == "score")
        return ScoreTexts(args[1], args[2]);
    if (args.size() >= 2 && (args[0] == "run" || args[0] == "time")) {
        orv::PrepOptions options;
        std::string languages = "eng";
        // Options are read in pairs from index 2 and unknown ones are skipped, so "run d --without
        // pad --target 20" turns padding off and sets the target to 20, and a lone trailing
        // argument is ignored.
        for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
            const QString& value = args[i + 1];
            if (args[i] == "--target")
                options.targetLineHeight = value.toInt();
            else if (args[i] == "--lang")
                languages = value.toStdString();
            else if (args[i] == "--without" && value == "scale")
                options.scale = false;
            else if (args[i] == "--without" && value == "invert")
                options.invert = false;
            else if (args[i] == "--without" && value == "pad")
                options.pad = false;
        }
        return args[0] == "run" ? Run(args[1], options, languages) : Time(args[1], options, languages);
    }
    std::fputs("usage: orv_text_accuracy make DIR | score DIR EXT | run DIR [--without STEP]... [--target N] "
               "[--lang L] | time DIR [--lang L]\n",
               stderr);
    return 2;
}
