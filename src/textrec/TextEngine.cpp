// SPDX-License-Identifier: MIT
#include "textrec/TextEngine.h"
#include "base/Messages.h"

#include "base/ProgramModule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <thread>
#include <utility>

namespace orv {

namespace {

// The locale's two-letter language to the engine's name for it.
const std::pair<const char*, const char*> kLocaleLanguages[] = {
    {"af", "afr"}, {"ar", "ara"}, {"bg", "bul"}, {"ca", "cat"}, {"cs", "ces"}, {"da", "dan"}, {"de", "deu"},
    {"el", "ell"}, {"en", "eng"}, {"es", "spa"}, {"et", "est"}, {"eu", "eus"}, {"fa", "fas"}, {"fi", "fin"},
    {"fr", "fra"}, {"ga", "gle"}, {"gl", "glg"}, {"he", "heb"}, {"hi", "hin"}, {"hr", "hrv"}, {"hu", "hun"},
    {"id", "ind"}, {"is", "isl"}, {"it", "ita"}, {"ja", "jpn"}, {"ko", "kor"}, {"lt", "lit"}, {"lv", "lav"},
    {"nb", "nor"}, {"nl", "nld"}, {"nn", "nor"}, {"no", "nor"}, {"pl", "pol"}, {"pt", "por"}, {"ro", "ron"},
    {"ru", "rus"}, {"sk", "slk"}, {"sl", "slv"}, {"sr", "srp"}, {"sv", "swe"}, {"th", "tha"}, {"tr", "tur"},
    {"uk", "ukr"}, {"vi", "vie"},
};

// A language name becomes part of a file name in the data folder.
bool WellFormedLanguage(const std::string& name)
{
    // Only ASCII letters, digits and underscores, up to 32 characters, so no separator or dot can
    // reach a file name: "chi_sim" passes and "../x" fails.
    return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool HasLanguageData(const std::filesystem::path& folder)
{
    std::error_code ec;
    // Either the English file or any well-formed language file marks a folder as holding data.
    return std::filesystem::exists(folder / "eng.traineddata", ec) || !InstalledTextLanguages(folder).empty();
}

} // namespace

std::string TessdataFolder()
{
    // A non-empty TESSDATA_PREFIX is used even if it holds no data. Otherwise the first listed
    // folder with data wins, and an empty string means none was found.
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix)
        return prefix;
    for (const char* folder : {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata",
                               "/usr/share/tessdata", "/usr/local/share/tessdata"})
        if (HasLanguageData(folder))
            return folder;
    return {};
}

std::vector<std::string> InstalledTextLanguages(const std::string& folder)
{
    std::vector<std::string> languages;
    std::error_code ec;
    if (folder.empty())
        return languages;
    // With the error_code, an unreadable folder yields no entries. "osd" is excluded because it is
    // not a language.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& p = entry.path();
        const std::string name = p.stem().string();
        if (p.extension() == ".traineddata" && name != "osd" && WellFormedLanguage(name))
            languages.push_back(name);
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::string EnvironmentLocale()
{
    // The first non-empty one of LC_ALL, LC_MESSAGES and LANG wins.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

std::string DefaultTextLanguages(const std::string& locale, const std::vector<std::string>& installed)
{
    // The code is the part before the first "_", "." or "@": "de_DE.UTF-8" gives "de" and so
    // "deu", which becomes "deu+eng" when installed and "eng" when not.
    const std::string code = locale.substr(0, locale.find_first_of("_.@"));
    std::string language;
    for (const auto& [iso, name] : kLocaleLanguages)
        if (code == iso)
            language = name;
    // Chinese comes in two scripts: Taiwan and Hong Kong write the traditional one.
    if (code == "zh")
        language = locale.starts_with("zh_TW") || locale.starts_with("zh_HK") ? "chi_tra" : "chi_sim";
    const bool installedToo = std::find(installed.begin(), installed.end(), language) != installed.end();
    if (language.empty() || language == "eng" || !installedToo)
        return "eng";
    return language + "+eng";
}

std::string TextLanguagePackage(const std::string& language)
{
    std::string package = "tesseract-ocr-";
    for (char c : language)
        package += c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return package;
}

std::vector<std::string> CheckTextLanguages(const std::string& languages, const std::vector<std::string>& installed)
{
    std::vector<std::string> names, missing;
    // The loop runs up to and including size, so an empty list or a trailing "+" yields an empty
    // name, which is refused. For "deu+eng" it reads deu, then eng, and stops when from reaches 8.
    for (size_t from = 0; from <= languages.size();) {
        const size_t plus = std::min(languages.find('+', from), languages.size());
        const std::string name = languages.substr(from, plus - from);
        if (!WellFormedLanguage(name))
            throw Error(Compose(_("\"%1\" is no list of languages (such as eng or deu+eng)"), { languages }));
        names.push_back(name);
        if (std::find(installed.begin(), installed.end(), name) == installed.end())
            missing.push_back(name);
        from = plus + 1;
    }
    // All missing languages are reported together, with the packages that supply them.
    if (!missing.empty()) {
        std::string what = "The text recognition data for ";
        std::string packages;
        for (size_t i = 0; i < missing.size(); ++i) {
            what += (i ? ", " : "") + missing[i];
            packages += (i ? " " : "") + TextLanguagePackage(missing[i]);
        }
        throw MissingLanguageError(what + " is not installed (install " + packages + ")");
    }
    return names;
}

std::unique_ptr<ITextEngine> OpenTextEngine(const std::string& languages)
{
    const std::string folder = TessdataFolder();
    if (folder.empty())
        throw MissingLanguageError("No text recognition data is installed (install tesseract-ocr-eng)");
    CheckTextLanguages(languages, InstalledTextLanguages(folder));
    // The engine's OpenMP threads wait by spinning: on a busy desktop they
    // made a recognition three times slower than one thread. Read once, when
    // the OpenMP library loads with the module; a user's own setting wins.
    setenv("OMP_THREAD_LIMIT", "1", 0);
    auto open = ProgramModuleFunction<TextEngineEntry>(kTextModuleFile, kTextEngineEntry);
    char why[512] = "";
    // On failure, the module writes its reason into `why`.
    std::unique_ptr<ITextEngine> engine(open(folder.c_str(), languages.c_str(), why, sizeof why));
    if (!engine)
        throw Error(why);
    return engine;
}

void TextRecognizer::SetLanguages(const std::string& languages)
{
    if (languages == languages_)
        return;
    languages_ = languages;
    // Dropping both engines makes the next recognition load the new languages.
    engine_.reset();
    second_.reset();
}

std::string TextRecognizer::EngineLanguages() const
{
    // An empty setting means the locale's default, worked out again on each call.
    return languages_.empty() ? DefaultTextLanguages(EnvironmentLocale(), InstalledTextLanguages(TessdataFolder()))
                              : languages_;
}

void TextRecognizer::Load()
{
    if (!engine_)
        engine_ = OpenTextEngine(EngineLanguages());
}

std::string TextRecognizer::Recognise(const TBitmap& image, std::optional<PageMode> mode, const PrepOptions& options)
{
    if (image.Empty())
        throw NoTextError("The picture is empty");
    PreparedImage prepared = Prepare(image, options);
    if (prepared.blank)
        throw NoTextError("No text was found in the picture");
    Load();
    // A scale of 2.5 gives 240 dpi.
    const int dpi = int(std::lround(96 * prepared.scale));
    // The engine finds lines and blocks itself: choosing a line or a block
    // by the selection's shape read no better here, and lines a little slower.
    const PageMode chosen = mode.value_or(PageMode::Auto);
    // The engine works on one processor: a large picture goes to two engines
    // in two halves, cut between rows of text (the second engine is loaded
    // beside the first on its first use and kept too).
    const int split = chosen == PageMode::Auto && std::thread::hardware_concurrency() >= 2
                          ? SplitRow(prepared.image, kSplitRows)
                          : 0;
    std::string text;
    if (split) {
        std::string lower;
        std::exception_ptr failed;
        std::thread helper([&] {
            try {
                if (!second_)
                    second_ = OpenTextEngine(EngineLanguages());
                lower = second_->Recognise(Pad(CropRows(prepared.image, split, prepared.image.height), 10),
                                           chosen, dpi);
            } catch (...) {
                failed = std::current_exception();
            }
        });
        try {
            text = engine_->Recognise(Pad(CropRows(prepared.image, 0, split), 10), chosen, dpi);
        } catch (...) {
            // The helper thread is joined before rethrowing; destroying a joinable std::thread
            // would terminate the program.
            helper.join();
            throw;
        }
        helper.join();
        if (failed)
            std::rethrow_exception(failed);
        // Each half is tidied before joining, so the cut never leaves trailing spaces or extra
        // blank lines.
        text = TidyText(text) + "\n" + TidyText(lower);
    } else {
        text = engine_->Recognise(prepared.image, chosen, dpi);
    }
    text = TidyText(text);
    if (text.empty())
        throw NoTextError("No legible text was found in the picture");
    return text;
}

std::string JoinLines(const std::vector<TextLine>& lines)
{
    std::vector<int> heights;
    for (const TextLine& l : lines)
        heights.push_back(l.bottom - l.top);
    if (heights.empty())
        return {};
    // nth_element finds the median line height, at least 1, so uneven lines do not skew the
    // paragraph test.
    std::nth_element(heights.begin(), heights.begin() + ptrdiff_t(heights.size() / 2), heights.end());
    const int height = std::max(1, heights[heights.size() / 2]);
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i].text;
        line.erase(line.find_last_not_of(" \t\r\n\f") + 1);
        if (line.empty())
            continue;
        if (!text.empty()) {
            const int gap = lines[i].top - lines[i - 1].bottom;
            // A blank line goes in when the gap exceeds three quarters of the median height, or
            // when a line starts no lower than the line before it in the list. A median of 20
            // gives a threshold of 15, so a gap of 16 starts a paragraph.
            text += gap > height * 3 / 4 || lines[i].bottom <= lines[i - 1].top ? "\n\n" : "\n";
        }
        text += line;
    }
    return text;
}

// Trailing blanks are trimmed from each line, and runs of empty lines become a single empty line;
// leading and trailing ones go. "a  \n\n\n b\n" gives "a\n\n b", with leading spaces kept.
std::string TidyText(const std::string& text)
{
    std::string out;
    size_t blanks = 0;
    for (size_t from = 0; from < text.size();) {
        const size_t end = std::min(text.find('\n', from), text.size());
        std::string line = text.substr(from, end - from);
        from = end + 1;
        line.erase(line.find_last_not_of(" \t\r\f") + 1);
        if (line.empty()) {
            ++blanks;
            continue;
        }
        if (!out.empty())
            out += blanks ? "\n\n" : "\n";
        out += line;
        blanks = 0;
    }
    return out;
}

// Text without a newline is returned whole.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

} // namespace orv
