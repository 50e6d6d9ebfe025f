// SPDX-License-Identifier: MIT
// The entry point of orvandel-text.so: the recognition engine on
// libtesseract, which costs about 100 ms of start and 50 MB, so only the
// text commands load it.
#include "textrec/TextEngine.h"
#include "base/Messages.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <cstdio>
#include <exception>
#include <memory>

namespace orv {

namespace {

class TesseractEngine : public ITextEngine {
public:
    TesseractEngine(const char* folder, const char* languages)
    {
        // Screen text is words of a user interface, names and commands as
        // often as dictionary words: the word lists are not loaded.
        std::vector<std::string> names{"load_system_dawg", "load_freq_dawg"};
        std::vector<std::string> values{"0", "0"};
        if (api_.Init(folder, languages, tesseract::OEM_DEFAULT, nullptr, 0, &names, &values, false) != 0)
            throw Error(Compose(_("The text recognition engine could not load %1 from %2"), { languages, folder }));
        // Columns of a terminal keep their spacing.
        api_.SetVariable("preserve_interword_spaces", "1");
        // Light text on dark is inverted before it comes here: no second try of every doubtful line.
        api_.SetVariable("tessedit_do_invert", "0");
    }
    ~TesseractEngine() override { api_.End(); }

    std::string Recognise(const GreyImage& image, PageMode mode, int dpi) override
    {
        api_.SetPageSegMode(mode == PageMode::Line    ? tesseract::PSM_SINGLE_LINE
                            : mode == PageMode::Block ? tesseract::PSM_SINGLE_BLOCK
                                                      : tesseract::PSM_AUTO);
        api_.SetImage(image.pixels.data(), image.width, image.height, 1, image.width);
        api_.SetSourceResolution(std::max(70, dpi));
        std::vector<TextLine> lines;
        if (api_.Recognize(nullptr) == 0) {
            std::unique_ptr<tesseract::ResultIterator> it(api_.GetIterator());
            for (bool more = it && !it->Empty(tesseract::RIL_TEXTLINE); more; more = it->Next(tesseract::RIL_TEXTLINE)) {
                std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
                int left = 0, top = 0, right = 0, bottom = 0;
                it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
                if (text)
                    lines.push_back({text.get(), top, bottom});
            }
        }
        api_.Clear();
        return JoinLines(lines);
    }

private:
    tesseract::TessBaseAPI api_;
};

} // namespace

} // namespace orv

extern "C" __attribute__((visibility("default"))) orv::ITextEngine* orv_open_text_engine(const char* folder,
                                                                                         const char* languages,
                                                                                         char* why, size_t size)
{
    // Errors go back as text: the program has its own copy of the error type.
    try {
        return new orv::TesseractEngine(folder, languages);
    } catch (const std::exception& e) {
        std::snprintf(why, size, "%s", e.what());
    }
    return nullptr;
}
