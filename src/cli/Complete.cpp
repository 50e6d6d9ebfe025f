// SPDX-License-Identifier: MIT
// The shells' completions ask the program itself (`orvandel --complete`), so
// that a verb or option added to a usage line can be completed at once.
#include "cli/Cli.h"

#include "editing/EffectTable.h"
#include "formats/FormatTable.h"
#include "formats/QtFormatList.h"
#include "textrec/TextEngine.h"

#include <algorithm>
#include <cstdio>

namespace orv {

namespace {

bool IsOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

std::vector<std::string> Split(const std::string& text, const char* separators)
{
    std::vector<std::string> parts;
    for (size_t from = 0; from <= text.size();) {
        const size_t end = std::min(text.find_first_of(separators, from), text.size());
        if (end > from)
            parts.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return parts;
}

// A verb's usage line read as options (each with its value's placeholder,
// empty when it takes none) and positional arguments, in order.
struct VerbGrammar {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> positionals;

    const std::string* ValueOf(const std::string& option) const
    {
        for (const auto& [name, value] : options)
            if (name == option)
                return value.empty() ? nullptr : &value;
        return nullptr;
    }
};

VerbGrammar ReadUsage(const char* usage)
{
    VerbGrammar grammar;
    // Brackets and parentheses group; "|" and "..." separate alternatives.
    const std::vector<std::string> tokens = Split(usage, " []()");
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t == "|" || t == "...")
            continue;
        if (IsOption(t)) {
            const bool valued = i + 1 < tokens.size() && !IsOption(tokens[i + 1]) && tokens[i + 1] != "|" &&
                                tokens[i + 1] != "...";
            const bool known = std::any_of(grammar.options.begin(), grammar.options.end(),
                                           [&t](const auto& option) { return option.first == t; });
            if (!known)
                grammar.options.emplace_back(t, valued ? tokens[i + 1] : "");
            i += valued;
        } else if (std::find(grammar.positionals.begin(), grammar.positionals.end(), t) ==
                   grammar.positionals.end()) {
            // The second form of `effect` repeats NAME, IN and OUT.
            grammar.positionals.push_back(t);
        }
    }
    return grammar;
}

std::string PictureExtensions(bool reading)
{
    std::string list = ":files";
    for (const PictureFormat& f : BuiltinPictureFormats())
        if (reading ? bool(f.read) : bool(f.write))
            list += " " + f.extension;
    if (reading)
        for (const QtFormat& f : kQtFormats)
            list += std::string(" ") + f.extension;
    return list;
}

// The words for a placeholder. Lines starting with ':' ask the shell for
// what it knows better: ":files EXT..." (none: any file) and ":monitors".
std::vector<std::string> WordsFor(const std::string& option, const std::string& placeholder)
{
    if (option == "--monitor")
        return {":monitors"};
    if (option == "--format") {
        std::vector<std::string> formats;
        for (const PictureFormat& f : BuiltinPictureFormats())
            if (f.write)
                formats.push_back(f.extension);
        return formats;
    }
    if (option == "--lang")
        return InstalledTextLanguages(TessdataFolder());
    if (placeholder == "NAME") {
        std::vector<std::string> names;
        for (const EffectSpec& e : EffectTable())
            names.push_back(e.cliName);
        return names;
    }
    // FILE.wav, OUT.avi, FILE.{mp4,webm,mkv,gif}
    const size_t dot = placeholder.find('.');
    if (dot != std::string::npos && placeholder.compare(0, dot, "IMAGE") != 0) {
        std::string list = ":files";
        for (const std::string& extension : Split(placeholder.substr(dot + 1), "{,}"))
            list += " " + extension;
        return {list};
    }
    if (placeholder == "IN" || placeholder == "IMAGE...")
        return {PictureExtensions(true)};
    if (placeholder == "OUT" || placeholder == "FILE")
        return {PictureExtensions(false)};
    if (placeholder.find('|') != std::string::npos) {
        // Upper-case parts (FOURCC) stand for free text.
        std::vector<std::string> choices;
        for (const std::string& choice : Split(placeholder, "|"))
            if (choice.find_first_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
                choices.push_back(choice);
        return choices;
    }
    return {}; // a number or a rectangle
}

std::vector<std::string> Complete(const std::vector<std::string>& words, size_t current)
{
    if (current == 0) {
        std::vector<std::string> verbs = {"--help", "--version", "--new-instance"};
        for (const CliCommand& c : CliCommands())
            verbs.push_back(c.verb);
        return verbs;
    }
    const CliCommand* command = nullptr;
    for (const CliCommand& c : CliCommands())
        if (!words.empty() && words[0] == c.verb)
            command = &c;
    if (!command)
        return {}; // no verb, or the windowed program's own words
    const VerbGrammar grammar = ReadUsage(command->usage);
    const std::string& word = current < words.size() ? words[current] : std::string();

    // The value of the option before, when it takes one.
    if (current >= 2 && IsOption(words[current - 1])) {
        if (const std::string* value = grammar.ValueOf(words[current - 1]))
            return WordsFor(words[current - 1], *value);
    }
    std::vector<std::string> options;
    for (const auto& option : grammar.options)
        options.push_back(option.first);
    options.push_back("--sync");
    if (!word.empty() && word[0] == '-')
        return options; // "-" alone could be standard input, but asks for the options

    // Count the positional arguments before this one.
    size_t position = 0;
    for (size_t i = 1; i < current; ++i) {
        if (IsOption(words[i]))
            i += grammar.ValueOf(words[i]) != nullptr;
        else
            ++position;
    }
    if (!grammar.positionals.empty()) {
        const std::string& last = grammar.positionals.back();
        const bool repeats = last.size() > 3 && last.compare(last.size() - 3, 3, "...") == 0;
        if (position < grammar.positionals.size() || repeats) {
            const std::string& placeholder = grammar.positionals[std::min(position, grammar.positionals.size() - 1)];
            // An amount may stand where a file does; the file is offered.
            return WordsFor("", placeholder == "AMOUNT" ? "IN" : placeholder);
        }
    }
    // Nothing positional is due: the options.
    return options;
}

} // namespace

// orvandel --complete INDEX WORD...: the words after "orvandel", the one at
// INDEX (counted from 0, the verb) being completed. Prints every candidate,
// one a line, unfiltered: the shell filters them by what is typed.
int CompleteCommand(const std::vector<std::string>& args)
{
    size_t current = 0;
    try {
        current = args.empty() ? 0 : ParseIntArg(args[0], "the index", 0, 1000);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\n", "orvandel --complete", e.what());
        return kExitUsage;
    }
    std::vector<std::string> words(args.empty() ? args.begin() : args.begin() + 1, args.end());
    if (words.size() <= current)
        words.resize(current + 1); // the word being completed is empty
    for (const std::string& candidate : Complete(words, current))
        std::printf("%s\n", candidate.c_str());
    return kExitOk;
}

} // namespace orv
