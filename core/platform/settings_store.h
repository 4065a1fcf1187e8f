#pragma once
// Per-user settings addressed by (application group, section, key). Groups are
// "KX" (this program), "RWT" (shared with sibling scoring programs), "RFCM" (the
// table-terminal control software) and the data folder's path (one installation).
// Sections and keys are matched without regard to case; values are strings.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<std::string> read(std::string_view group, std::string_view section,
                                            std::string_view key) const = 0;
    virtual void write(std::string_view group, std::string_view section, std::string_view key,
                       std::string_view value) = 0;
    virtual void removeKey(std::string_view group, std::string_view section, std::string_view key) = 0;
    virtual void removeSection(std::string_view group, std::string_view section) = 0;
    virtual void removeGroup(std::string_view group) = 0;

    std::string get(std::string_view group, std::string_view section, std::string_view key,
                    std::string_view defaultValue) const;
    // A whole number; a missing or non-numeric value gives the default.
    long long getInt(std::string_view group, std::string_view section, std::string_view key,
                     long long defaultValue) const;
    // A whole number kept within [low, high]; outside it, the default.
    int getIntInRange(std::string_view group, std::string_view section, std::string_view key, int defaultValue,
                      int low, int high) const;
    // Flags are read tolerantly: "True", "-1", "1" are true; "False", "0" false.
    bool getFlag(std::string_view group, std::string_view section, std::string_view key, bool defaultValue) const;
    void writeInt(std::string_view group, std::string_view section, std::string_view key, long long value);

    // Messages about stored settings that could not be read (their defaults apply),
    // each returned once; start-up shows them.
    virtual std::vector<std::string> takeReadProblems() { return {}; }
};

// Case-insensitive key for maps: ASCII letters folded.
std::string foldKey(std::string_view s);

// One group's contents: section -> key -> value, with the spelling first used kept.
struct SettingsGroup {
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::map<std::string, Entry> entries;  // by folded key
    };
    std::map<std::string, Section> sections;  // by folded section name
};

class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> read(std::string_view group, std::string_view section,
                                    std::string_view key) const override;
    void write(std::string_view group, std::string_view section, std::string_view key,
               std::string_view value) override;
    void removeKey(std::string_view group, std::string_view section, std::string_view key) override;
    void removeSection(std::string_view group, std::string_view section) override;
    void removeGroup(std::string_view group) override;

protected:
    SettingsGroup& groupFor(std::string_view group);
    const SettingsGroup* findGroup(std::string_view group) const;
    virtual void changed(std::string_view /*group*/) {}
    virtual void load(std::string_view /*group*/) const {}
    mutable std::map<std::string, SettingsGroup> m_groups;  // by group name as given
};

} // namespace dormica::platform
