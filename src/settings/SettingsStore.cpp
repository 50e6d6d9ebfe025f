// SPDX-License-Identifier: MIT
#include "settings/SettingsStore.h"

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

namespace fs = std::filesystem;

namespace orv {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Values are one line each; backslash escapes keep line breaks in them.
std::string Escape(const std::string& s)
{
    std::string out;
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
    if (b != e && *b == '+')
        ++b;
    auto [end, ec] = std::from_chars(b, e, value);
    return ec == std::errc() && end == e && b != e;
}

} // namespace

std::string DefaultSettingsPath()
{
    if (const char* p = std::getenv("ORVANDEL_CONFIG"); p && *p)
        return p;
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
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        if (!canCreate || !fs::create_directories(dir, ec))
            return false;
    }
    if (fs::exists(file, ec)) {
        if (access(path_.c_str(), R_OK | W_OK) != 0 || !Load())
            return false;
    } else if (access(dir.c_str(), W_OK) != 0) {
        return false;
    }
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
    preamble_.clear();
    sections_.clear();
    std::string text(bytes.begin(), bytes.end());
    if (text.starts_with("\xEF\xBB\xBF")) // a UTF-8 byte-order mark, as some editors write
        text.erase(0, 3);
    std::istringstream in(text);
    std::string line;
    bool damaged = false;
    Section* current = nullptr;
    auto keep = [&](const std::string& verbatim) {
        if (current)
            current->values.push_back({"", "", verbatim});
        else
            preamble_.push_back(verbatim);
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line[0] == ';' || line[0] == '#') {
            keep(line);
            continue;
        }
        if (line[0] == '[') {
            if (line.back() != ']') {
                damaged = true;
                sections_.push_back({"", line, {}});
                current = &sections_.back();
                continue;
            }
            std::string key = line.substr(1, line.size() - 2);
            auto same = std::find_if(sections_.begin(), sections_.end(),
                                     [&](const Section& s) { return s.header.empty() && EqualNoCase(s.key, key); });
            if (same == sections_.end()) {
                sections_.push_back({key, "", {}});
                current = &sections_.back();
            } else {
                current = &*same;
            }
            continue;
        }
        size_t eq = line.find('=');
        if (!current || !current->header.empty() || eq == std::string::npos || eq == 0) {
            damaged = true;
            keep(line);
            continue;
        }
        std::string name = line.substr(0, eq);
        std::string type;
        if (size_t colon = name.find(':'); colon != std::string::npos) {
            type = name.substr(colon + 1);
            name.resize(colon);
        }
        Value value{name, type, Unescape(line.substr(eq + 1))};
        auto twin = std::find_if(current->values.begin(), current->values.end(),
                                 [&](const Value& v) { return !v.name.empty() && EqualNoCase(v.name, name); });
        if (twin == current->values.end())
            current->values.push_back(std::move(value));
        else
            *twin = std::move(value);
    }
    // Several stores open the same file during one run; one report is enough.
    static std::mutex reportedMutex;
    static std::set<std::string> reported;
    std::lock_guard lock(reportedMutex);
    if (damaged && reported.insert(path_).second)
        std::cerr << "orvandel: the settings file \"" << path_
                  << "\" is damaged; unreadable lines were skipped and take their defaults\n";
    return true;
}

std::string SettingsStore::FullKey(const std::string& section) const
{
    return section.empty() ? key_ : key_ + "\\" + section;
}

const SettingsStore::Value* SettingsStore::Find(const std::string& section, const std::string& name) const
{
    std::string key = FullKey(section);
    for (const Section& s : sections_)
        if (s.header.empty() && EqualNoCase(s.key, key))
            for (const Value& v : s.values)
                if (!v.name.empty() && EqualNoCase(v.name, name))
                    return &v;
    return nullptr;
}

SettingsStore::Value& SettingsStore::Slot(const std::string& section, const std::string& name)
{
    if (!open_)
        throw Error("The settings key is not open");
    std::string key = FullKey(section);
    auto sec = std::find_if(sections_.begin(), sections_.end(),
                            [&](const Section& s) { return s.header.empty() && EqualNoCase(s.key, key); });
    if (sec == sections_.end()) {
        sections_.push_back({key, "", {}});
        sec = sections_.end() - 1;
    }
    for (Value& v : sec->values)
        if (!v.name.empty() && EqualNoCase(v.name, name))
            return v;
    sec->values.push_back({name, "", ""});
    return sec->values.back();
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
    if (!v->type.empty())
        throw Error("Invalid data type for '" + name + "'");
    return v->data;
}

int SettingsStore::ReadInteger(const std::string& section, const std::string& name, int def)
{
    int value;
    return ParseInt(ReadString(section, name, ""), value) ? value : def;
}

bool SettingsStore::ReadBool(const std::string& section, const std::string& name, bool def)
{
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

void SettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    Value& v = Slot(section, name);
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
    if (!open_ || !dirty_)
        return true;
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
