// SPDX-License-Identifier: MIT
#include "base/Messages.h"

#include "base/ProgramModule.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

// glibc's count of catalogue changes: translations looked up before are
// cached per locale, not per LANGUAGE, so a change of language bumps it.
extern "C" int _nl_msg_cat_cntr;

namespace orv {

namespace {

bool gTranslating = false;

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The catalogues: beside the program in the build tree, in the data folder
// once installed.
std::string CatalogFolder()
{
    namespace fs = std::filesystem;
    const fs::path folder = ProgramFolder();
    std::error_code ec;
    if (fs::exists(folder / "locale", ec))
        return (folder / "locale").string();
    return (folder / ORV_LOCALE_FROM_PROGRAM).lexically_normal().string();
}

} // namespace

std::string RequestedLanguages()
{
    // LANGUAGE is a list and wins, as in gettext; the rest name one locale.
    std::string list = Env("LANGUAGE");
    if (list.empty())
        for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
            if (list = Env(name); !list.empty())
                break;
    // "de_DE.UTF-8@euro" -> "de_DE"; English and C need no catalogue.
    std::string out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string one = list.substr(start, end - start);
        one = one.substr(0, one.find_first_of(".@"));
        start = end + 1;
        if (one.empty() || one == "C" || one == "POSIX")
            continue;
        if (one == "en" || one.rfind("en_", 0) == 0)
            break; // English is the program's own: nothing later is consulted
        out += (out.empty() ? "" : ":") + one;
    }
    return out;
}

std::string InitMessages(bool english)
{
    const std::string languages = english ? std::string() : RequestedLanguages();
    gTranslating = !languages.empty();
    if (!gTranslating)
        return languages;
    // gettext ignores LANGUAGE in the C locale, and a locale such as de_DE
    // may not be generated on the machine: C.UTF-8 for the messages only
    // (numbers stay as they are), and the list said outright.
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8"))
        std::setlocale(LC_MESSAGES, "");
    setenv("LANGUAGE", languages.c_str(), 1);
    bindtextdomain(kMessageDomain, CatalogFolder().c_str());
    bind_textdomain_codeset(kMessageDomain, "UTF-8");
    ++_nl_msg_cat_cntr;
    return languages;
}

const char* Translate(const char* text)
{
    return gTranslating ? dgettext(kMessageDomain, text) : text;
}

std::string Compose(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9'
            && size_t(pattern[i + 1] - '1') < args.size()) {
            out += *(args.begin() + (pattern[i + 1] - '1'));
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace orv
