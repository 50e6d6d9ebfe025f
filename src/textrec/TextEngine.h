// SPDX-License-Identifier: MIT
#pragma once

#include "base/Error.h"
#include "image/Bitmap.h"
#include "textrec/TextPrep.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The recognition engine, loaded with its languages. Not for two threads at once.
class ITextEngine {
public:
    virtual ~ITextEngine() = default;
    // The text of a prepared picture, lines as the engine found them.
    virtual std::string Recognise(const GreyImage& image, PageMode mode, int dpi) = 0;
};

// A language was asked for whose data is not installed; names the package.
class MissingLanguageError : public Error {
public:
    using Error::Error;
};

// Nothing legible in the picture.
class NoTextError : public Error {
public:
    using Error::Error;
};

// The folder of the engine's language data: $TESSDATA_PREFIX, else the first of
// Debian's folders that holds any; empty when there is none.
std::string TessdataFolder();
// The languages installed there ("deu", "eng", ...; not the script detector "osd").
std::vector<std::string> InstalledTextLanguages(const std::string& folder);
// The locale's language where installed, plus English ("deu+eng"; "eng" alone for English).
std::string DefaultTextLanguages(const std::string& locale, const std::vector<std::string>& installed);
// The LC_ALL, LC_MESSAGES or LANG of the environment.
std::string EnvironmentLocale();
// The Debian package that carries a language's data ("tesseract-ocr-chi-sim").
std::string TextLanguagePackage(const std::string& language);
// Splits "deu+eng" and checks each against the installed ones. Throws
// MissingLanguageError naming the packages, or a plain Error for a malformed name.
std::vector<std::string> CheckTextLanguages(const std::string& languages, const std::vector<std::string>& installed);

// The engine from orvandel-text.so, which carries libtesseract (so that
// neither the program's start nor the other verbs pay for loading it).
std::unique_ptr<ITextEngine> OpenTextEngine(const std::string& languages);
constexpr const char* kTextModuleFile = "orvandel-text.so";
constexpr const char* kTextEngineEntry = "orv_open_text_engine";
using TextEngineEntry = ITextEngine* (*)(const char* folder, const char* languages, char* why, size_t size);

// The whole road from a picture to its text: preparation, then the engine.
// The engine is loaded on the first use and kept; a change of languages loads it again.
class TextRecognizer {
public:
    explicit TextRecognizer(std::string languages = {}) : languages_(std::move(languages)) {}
    void SetLanguages(const std::string& languages);
    const std::string& Languages() const { return languages_; }
    // Loads the engine now (it is loaded by the first Recognise otherwise).
    void Load();
    // Throws NoTextError when nothing legible was found.
    std::string Recognise(const TBitmap& image, std::optional<PageMode> mode = {}, const PrepOptions& options = {});
    // Lets tests and the benchmark hand in an engine of their own (the
    // second reads the lower half of a large picture on another thread).
    void SetEngine(std::unique_ptr<ITextEngine> engine, std::unique_ptr<ITextEngine> second = {})
    {
        engine_ = std::move(engine);
        second_ = std::move(second);
    }
    // A picture with this many rows of text or more is read in two halves at once, where two processors are.
    static constexpr int kSplitRows = 8;

private:
    std::string EngineLanguages() const;

    std::string languages_; // empty: the default
    std::unique_ptr<ITextEngine> engine_, second_;
};

// One line the engine found, with its top and bottom in the picture.
struct TextLine {
    std::string text;
    int top = 0, bottom = 0;
};
// The lines in the engine's reading order, one to a line of text: a blank line
// stands only where the picture has a gap wider than most lines are high (or
// where reading goes back up, to another column), not at every paragraph the
// engine thinks it sees.
std::string JoinLines(const std::vector<TextLine>& lines);

// The engine's text as the clipboard gets it: lines kept, trailing blanks and
// blank lines at both ends dropped, runs of blank lines made one.
std::string TidyText(const std::string& text);
// The first line of a text, for a notification.
std::string FirstLine(const std::string& text);

} // namespace orv
