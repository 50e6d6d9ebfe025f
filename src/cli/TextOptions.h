// SPDX-License-Identifier: MIT
#pragma once

#include "image/Bitmap.h"
#include "textrec/TextPrep.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// --lang and --psm, shared by the text verb and capture --text.
struct TextOptions {
    std::string languages; // empty: the locale's language and English
    std::optional<PageMode> mode; // none: chosen by the picture's shape
    // Consumes args[i] (and its value) when it is one of those options.
    bool TakeOption(const std::vector<std::string>& args, size_t& i);
    // Throws NoTextError when nothing legible is found, MissingLanguageError
    // when a language's data is not installed.
    std::string Recognise(const TBitmap& image) const;
};

// Reports a recognition error; the exit status is 2 for a language that is
// not installed (the user has to install it), otherwise 1.
int TextErrorStatus(const char* verb, const std::exception& e);

} // namespace orv
