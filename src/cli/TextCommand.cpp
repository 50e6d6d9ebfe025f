// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "base/Messages.h"
#include "cli/TextOptions.h"
#include "formats/Picture.h"
#include "textrec/TextEngine.h"

#include <cstdio>

namespace orv {

// For any other argument it returns false and leaves i alone; for a match it moves i onto the
// value.
bool TextOptions::TakeOption(const std::vector<std::string>& args, size_t& i)
{
    const std::string& a = args[i];
    if (a != "--lang" && a != "--psm")
        return false;
    if (i + 1 == args.size())
        throw UsageError(Compose(_("%1 needs a value"), { a }));
    const std::string& value = args[++i];
    if (a == "--lang") {
        // Only letters, digits, '_' and '+' are allowed, with '+' only between names: "deu+eng"
        // passes, while "", "+eng", "eng+" and "deu++eng" are refused.
        if (value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_+") !=
                std::string::npos ||
            value.empty() || value.front() == '+' || value.back() == '+' || value.find("++") != std::string::npos)
            throw UsageError(Compose(_("--lang needs languages such as eng or deu+eng, not \"%1\""), { value }));
        languages = value;
    } else if (value == "auto") {
        mode = PageMode::Auto;
    } else if (value == "block") {
        mode = PageMode::Block;
    } else if (value == "line") {
        mode = PageMode::Line;
    } else {
        throw UsageError(Compose(_("--psm is auto, block or line, not \"%1\""), { value }));
    }
    return true;
}

std::string TextOptions::Recognise(const TBitmap& image) const
{
    // A recognizer is built for each call, from the current languages.
    TextRecognizer recognizer(languages);
    return recognizer.Recognise(image, mode);
}

int TextErrorStatus(const char* verb, const std::exception& e)
{
    std::fprintf(stderr, "orvandel %s: %s\n", verb, e.what());
    // The test uses the exception's dynamic type, so any MissingLanguageError, even one passed as
    // a plain std::exception, gets the usage status.
    return dynamic_cast<const MissingLanguageError*>(&e) ? kExitUsage : kExitFailed;
}

int TextCommand(const std::vector<std::string>& args)
{
    TextOptions text;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only "--" names count as unknown options, so "-" and "-x" are both taken as file names.
        if (text.TakeOption(args, i)) {
        } else if (a.starts_with("--")) {
            throw UsageError(Compose(_("unknown option %1"), { a }));
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1)
        throw UsageError(_("needs one picture (- reads standard input)"));
    // This is outside the try, so load errors propagate to the caller rather than going through
    // TextErrorStatus.
    const TBitmap image = LoadPicture(files[0]);
    try {
        const std::string recognised = text.Recognise(image);
        std::fputs((recognised + "\n").c_str(), stdout);
    } catch (const Error& e) {
        return TextErrorStatus("text", e);
    }
    // A failed final flush, such as a full disk, turns into a failure status even though the text
    // was written.
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

} // namespace orv
