// SPDX-License-Identifier: MIT
#include "settings/SettingsStore.h"
#include "base/Messages.h"

#include "base/ByteSink.h"
#include "base/Error.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace orv {

namespace {

// Keys and names match without regard to case, as registry names do.
std::string Folded(std::string s)
{
    // Each byte is lowered through unsigned char, because std::tolower on a negative char is
    // undefined.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Values are one line each; backslash escapes keep line breaks in them.
std::string Escape(const std::string& s)
{
    std::string out;
    // Only backslash, '\n' and '\r' are escaped: a value of "C:\x", a line break and "y" becomes
    // the single line C:\\x\ny.
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash before any other character yields that character, so "\q" reads as "q"; a
        // backslash at the very end is kept as it stands.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Decimal integer text as the registry class accepts it: optional sign,
// digits, nothing else; a value beyond 32 bits is not an integer.
bool ParseInt(const std::string& text, int& value)
{
    const char* b = text.data();
    const char* e = b + text.size();
    // The '+' is skipped here because std::from_chars does not accept it as a sign.
    if (b != e && *b == '+')
        ++b;
    auto [end, ec] = std::from_chars(b, e, value);
    // The text counts only when from_chars used every remaining character and at least one was
    // there: "12" gives 12, while "12a", "", "+" and a number beyond int's range all fail.
    return ec == std::errc() && end == e && b != e;
}

} // namespace

std::string DefaultSettingsPath()
{
    // When set and not empty, this variable names the file itself and overrides every other place.
    if (const char* p = std::getenv("ORVANDEL_CONFIG"); p && *p)
        return p;
    // With XDG_CONFIG_HOME=/cfg the path is /cfg/Orvandel/Orvandel.ini, with only HOME=/home/u it
    // is /home/u/.config/Orvandel/Orvandel.ini, and with neither it is ./Orvandel/Orvandel.ini.
    fs::path base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = fs::path(h) / ".config";
    else
        base = ".";
    return (base / "Orvandel" / "Orvandel.ini").string();
}

SettingsStore::SettingsStore(std::string filePath) : path_(std::move(filePath)) {}

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::OpenKey(const std::string& keyPath, bool canCreate)
{
    fs::path file(path_);
    // A bare file name has an empty parent, so the current directory stands in as the folder to
    // check.
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        if (!canCreate || !fs::create_directories(dir, ec))
            return false;
    }
    if (fs::exists(file, ec)) {
        // An existing file must be readable, writable and parsed, since Close writes it back; a
        // missing file needs only a writable folder to be created in.
        if (access(path_.c_str(), R_OK | W_OK) != 0 || !Load())
            return false;
    } else if (access(dir.c_str(), W_OK) != 0) {
        return false;
    }
    // key_ prefixes every section name passed to the read and write calls, through FullKey.
    key_ = keyPath;
    open_ = true;
    // The key exists from now on; it reaches the file with the first write.
    return true;
}

bool SettingsStore::Load()
{
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path_);
    } catch (const Error&) {
        return false;
    }
    // Everything held is replaced, so a second OpenKey drops changes not yet written.
    preamble_.clear();
    sections_.clear();
    sectionIndex_.clear();
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) // a UTF-8 byte-order mark, as some editors write
        text.remove_prefix(3);
    bool damaged = false;
    Section* current = nullptr; // into sections_: set again after every section added
    // Comment and unreadable lines become nameless values of the current section, or preamble
    // lines before any section, so Serialize writes them back in place.
    auto keep = [&](std::string_view verbatim) {
        if (current)
            current->values.push_back({"", "", std::string(verbatim)});
        else
            preamble_.emplace_back(verbatim);
    };
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The last line may lack '\n'; dropping a trailing '\r' makes CRLF files read the same.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Blank lines are not kept; Serialize writes one before each section.
        if (line.empty())
            continue;
        if (line[0] == ';' || line[0] == '#') {
            keep(line);
            continue;
        }
        if (line[0] == '[') {
            // A header missing its ']' becomes a section with no index entry, so it is never
            // found, and the lines under it are kept verbatim rather than joining the previous
            // section.
            if (line.back() != ']') {
                damaged = true;
                sections_.push_back({"", std::string(line), {}, {}});
                current = &sections_.back();
                continue;
            }
            // Matching the key without regard to case sends a repeated header back to its first
            // section, merging the two.
            current = &SectionOf(std::string(line.substr(1, line.size() - 2)));
            continue;
        }
        size_t eq = line.find('=');
        // A value needs a readable section, an '=' and a non-empty name; "=x", "text" or a line
        // before any header is kept verbatim and marks the file damaged.
        if (!current || !current->header.empty() || eq == std::string::npos || eq == 0) {
            damaged = true;
            keep(line);
            continue;
        }
        std::string name(line.substr(0, eq));
        std::string type;
        // The type follows the first colon of the name: "HotKey:dword=0000807b" gives name HotKey,
        // type dword and data 0000807b.
        if (size_t colon = name.find(':'); colon != std::string::npos) {
            type = name.substr(colon + 1);
            name.resize(colon);
        }
        Value& slot = ValueOf(*current, name);
        // A repeated name overwrites its earlier value in the first position.
        slot = {name, type, Unescape(std::string(line.substr(eq + 1)))};
    }
    // Several stores open the same file during one run; one report is enough.
    static std::mutex reportedMutex;
    // The set is shared by every store in the process; insert reports true only the first time a
    // path is added.
    static std::set<std::string> reported;
    std::lock_guard lock(reportedMutex);
    if (damaged && reported.insert(path_).second)
        std::cerr << "orvandel: the settings file \"" << path_
                  << "\" is damaged; unreadable lines were skipped and take their defaults\n";
    return true;
}

std::string SettingsStore::FullKey(const std::string& section) const
{
    // With key_ "Software\Orvandel\Orvandel", section "Input" becomes
    // "Software\Orvandel\Orvandel\Input"; an empty section means the key itself.
    return section.empty() ? key_ : key_ + "\\" + section;
}

SettingsStore::Section& SettingsStore::SectionOf(const std::string& key)
{
    // A new folded key takes the next index and is appended at that same index, keeping map and
    // vector in step; the key keeps its first spelling.
    auto [at, added] = sectionIndex_.try_emplace(Folded(key), sections_.size());
    if (added)
        sections_.push_back({key, "", {}, {}});
    return sections_[at->second];
}

SettingsStore::Value& SettingsStore::ValueOf(Section& section, const std::string& name)
{
    auto [at, added] = section.names.try_emplace(Folded(name), section.values.size());
    if (added)
        section.values.push_back({name, "", ""});
    return section.values[at->second];
}

const SettingsStore::Value* SettingsStore::Find(const std::string& section, const std::string& name) const
{
    auto sec = sectionIndex_.find(Folded(FullKey(section)));
    if (sec == sectionIndex_.end())
        return nullptr;
    const Section& s = sections_[sec->second];
    auto value = s.names.find(Folded(name));
    return value == s.names.end() ? nullptr : &s.values[value->second];
}

SettingsStore::Value& SettingsStore::Slot(const std::string& section, const std::string& name)
{
    // Writes before a successful OpenKey throw; reads need no open key.
    if (!open_)
        throw Error(_("The settings key is not open"));
    return ValueOf(SectionOf(FullKey(section)), name);
}

bool SettingsStore::ValueExists(const std::string& section, const std::string& name) const
{
    return Find(section, name) != nullptr;
}

std::string SettingsStore::ReadString(const std::string& section, const std::string& name, const std::string& def)
{
    const Value* v = Find(section, name);
    if (!v)
        return def;
    // A typed value throws rather than returning def, so ReadInteger and ReadBool on it throw too.
    if (!v->type.empty())
        throw Error(Compose(_("Invalid data type for '%1'"), { name }));
    return v->data;
}

int SettingsStore::ReadInteger(const std::string& section, const std::string& name, int def)
{
    int value;
    // Non-integer or absent text yields def; ReadBool then takes any nonzero number as true, so
    // "2" is true and "yes" gives def.
    return ParseInt(ReadString(section, name, ""), value) ? value : def;
}

bool SettingsStore::ReadBool(const std::string& section, const std::string& name, bool def)
{
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

void SettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    Value& v = Slot(section, name);
    // A plain write turns a formerly typed value back into text.
    v.type.clear();
    v.data = value;
    dirty_ = true;
}

void SettingsStore::WriteInteger(const std::string& section, const std::string& name, int value)
{
    WriteString(section, name, std::to_string(value));
}

void SettingsStore::WriteBool(const std::string& section, const std::string& name, bool value)
{
    WriteString(section, name, value ? "1" : "0");
}

void SettingsStore::WriteTypedValue(const std::string& section, const std::string& name, const std::string& type,
                                    const std::string& data)
{
    Value& v = Slot(section, name);
    v.type = type;
    v.data = data;
    dirty_ = true;
}

std::string SettingsStore::Serialize() const
{
    std::string out;
    // The heading comment is added only when the file had no preamble of its own.
    if (preamble_.empty())
        out = "; Orvandel settings. Every value is text.\n";
    for (const std::string& line : preamble_)
        out += line + "\n";
    for (const Section& s : sections_) {
        out += "\n" + (s.header.empty() ? "[" + s.key + "]" : s.header) + "\n";
        for (const Value& v : s.values)
            out += v.name.empty() ? v.data + "\n"
                                  : v.name + (v.type.empty() ? "" : ":" + v.type) + "=" + Escape(v.data) + "\n";
    }
    return out;
}

bool SettingsStore::Close()
{
    // Reading alone never rewrites the file.
    if (!open_ || !dirty_)
        return true;
    // Clearing first means the destructor's Close after a successful explicit Close writes nothing
    // more.
    dirty_ = false;
    try {
        std::string text = Serialize();
        WriteWholeFile(path_, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        return true;
    } catch (const Error& e) {
        std::cerr << "orvandel: cannot write the settings: " << e.what() << "\n";
        return false;
    }
}

} // namespace orv
