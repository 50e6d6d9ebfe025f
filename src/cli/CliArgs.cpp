// SPDX-License-Identifier: MIT
#include "cli/CliArgs.h"

#include <charconv>
#include <sstream>

namespace orv {

// Same checks as the translated version, with messages built from plain strings: the whole text
// must be a base-10 int within min..max.
int ParseIntArg(const std::string& text, const std::string& what, int min, int max)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(what + " must be a whole number, not \"" + text + "\"");
    if (value < min || value > max)
        throw UsageError(what + " must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return value;
}

std::vector<int> ParseIntList(const std::string& text, const std::string& what, size_t count)
{
    std::vector<int> values;
    std::stringstream in(text);
    std::string part;
    // getline splits at each comma; "1,,2" yields an empty piece that ParseIntArg rejects.
    while (std::getline(in, part, ','))
        values.push_back(ParseIntArg(part, what, -1000000, 1000000));
    // The count is checked only after every piece has parsed.
    if (values.size() != count)
        throw UsageError(what + " needs " + std::to_string(count) + " numbers separated by commas");
    return values;
}

} // namespace orv
