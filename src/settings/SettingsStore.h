// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace orv {

// The registry key that holds every setting.
inline const std::string SettingsKeyPath = "Software\\Orvandel\\Orvandel";

// Where the store lives: $ORVANDEL_CONFIG, else
// $XDG_CONFIG_HOME/Orvandel/Orvandel.ini (XDG_CONFIG_HOME defaults to ~/.config).
std::string DefaultSettingsPath();

// A sectioned key/value store kept as an INI text file, standing in for the
// registry key. Sections are the key's subkeys; a section header holds the
// full key path ("[Software\Orvandel\Orvandel\Input]"), so placements under
// deeper keys ("...\Preview") live in the same file.
//
// Every value is text ("Name=text"). A value of another registry type is
// written "Name:type=data" (for example "HotKey:dword=0000807b"); reading it
// as text fails with an Error, as a registry read of a non-text value does.
//
// Changes are kept in memory and written when the store is closed or
// destroyed, and only when something was written: atomically, through a
// temporary file renamed over the old one. Comment lines and lines that
// cannot be read are kept as they stand; a section that appears twice is
// merged into its first appearance (the last value of a name wins).
class SettingsStore {
public:
    explicit SettingsStore(std::string filePath = DefaultSettingsPath());
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (and, with canCreate, creates) the key; false when the folder
    // cannot be created or the file cannot be read or written.
    bool OpenKey(const std::string& keyPath, bool canCreate);

    bool ReadBool(const std::string& section, const std::string& name, bool def);
    int ReadInteger(const std::string& section, const std::string& name, int def);
    std::string ReadString(const std::string& section, const std::string& name, const std::string& def);
    void WriteBool(const std::string& section, const std::string& name, bool value);
    void WriteInteger(const std::string& section, const std::string& name, int value);
    void WriteString(const std::string& section, const std::string& name, const std::string& value);
    // A value of a non-text type, as another program could leave it.
    void WriteTypedValue(const std::string& section, const std::string& name, const std::string& type,
                         const std::string& data);
    bool ValueExists(const std::string& section, const std::string& name) const;

    // Writes pending changes; false (and a line on stderr) when that fails.
    bool Close();

    const std::string& FilePath() const { return path_; }

private:
    struct Value {
        std::string name; // empty for a line kept verbatim in `data`
        std::string type; // empty for text
        std::string data;
    };
    struct Section {
        std::string key;    // full key path
        std::string header; // the verbatim line of a header that cannot be read; such a section is never found
        std::vector<Value> values;
        std::unordered_map<std::string, size_t> names; // lower-case name -> index in values
    };
    bool Load();
    std::string Serialize() const;
    std::string FullKey(const std::string& section) const;
    const Value* Find(const std::string& section, const std::string& name) const;
    Value& Slot(const std::string& section, const std::string& name);
    // The section of this key, made at the end when missing.
    Section& SectionOf(const std::string& key);
    // The value of this name in the section, made at its end when missing.
    static Value& ValueOf(Section& section, const std::string& name);

    std::string path_;
    std::string key_;
    bool open_ = false;
    bool dirty_ = false;
    std::vector<std::string> preamble_; // comment and unreadable lines before the first section
    std::vector<Section> sections_;
    // Found by a hash of the lower-case key, so a file of many sections reads in linear time.
    std::unordered_map<std::string, size_t> sectionIndex_;
};

} // namespace orv
