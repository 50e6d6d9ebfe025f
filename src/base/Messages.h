// SPDX-License-Identifier: MIT
#pragma once
// Texts in the user's language for the Qt-free core and the command line:
// glibc's gettext, so a verb loads no library more for it. The windows
// translate with Qt's own catalogue and call InitMessages too, for the
// core's messages they show.
#include <initializer_list>
#include <string>
#include <string_view>

namespace orv {

inline constexpr const char* kMessageDomain = "orvandel";

// The message languages the environment asks for, as a LANGUAGE list
// ("de_DE:de"): LANGUAGE, else LC_ALL, LC_MESSAGES, LANG. Empty for the C
// and POSIX locales and for English.
std::string RequestedLanguages();

// Starts translating into the requested languages; `english` keeps the
// program's own texts (the setting that forces English). Returns the
// language list in use (empty for English).
std::string InitMessages(bool english);

// The translation of `text`, or `text` itself.
const char* Translate(const char* text) __attribute__((format_arg(1)));

// `pattern` with %1, %2... replaced by `args`: the order of the words is
// the translation's to choose.
std::string Compose(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace orv

// The markers xgettext looks for: _() translates, N_() only marks a text
// translated where it is used.
#define _(text) ::orv::Translate(text)
#define N_(text) text
