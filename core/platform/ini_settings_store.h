#pragma once
// Settings kept as one INI file per group in a config folder:
//   KX.ini, RWT.ini, RFCM.ini, and data-<folder name>-<hash>.ini for the group
//   named by a data folder's path (the path itself is kept inside the file).
// Every change rewrites the group's file atomically. Files are created readable
// by their owner only, since the results-site password is among the values.
//
// Values escape backslash, CR and LF as \\, \r and \n; section names and keys
// escape "]", "=" and ";" the same way (\x5D, \x3D, \x3B). Any other backslash
// is an ordinary character (sibling programs write plain Windows paths).
//
// A file is outside input: a user edits it and sibling programs write it. A line
// that cannot be read (a section header without "]", a line without "=", a value
// before any section, and every line under an unreadable header) gives no value,
// so the default applies; it is reported through readProblems() and written back
// unchanged, in its place, when the group is saved, since another program may own it.

#include "platform/result.h"
#include "platform/settings_store.h"

#include <filesystem>
#include <vector>

namespace dormica::platform {

class IniSettingsStore : public MemorySettingsStore {
public:
    explicit IniSettingsStore(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return m_folder; }
    // The file that holds a group.
    std::filesystem::path fileFor(std::string_view group) const;
    // How the last save went.
    const Result<void>& lastSave() const { return m_lastSave; }
    // One message per file read so far that held unreadable lines, naming the file
    // and the first such line; each is returned once.
    std::vector<std::string> takeReadProblems() override;

protected:
    void load(std::string_view group) const override;
    void changed(std::string_view group) override;

private:
    std::filesystem::path m_folder;
    mutable std::map<std::string, bool> m_loaded;
    // Unreadable lines of a group as read: before the first section, inside a
    // section (by folded name), and blocks under an unreadable header.
    struct KeptLines {
        std::vector<std::string> top;
        std::map<std::string, std::vector<std::string>> inSection;
        std::vector<std::string> blocks;
    };
    mutable std::map<std::string, KeptLines> m_kept;
    mutable std::vector<std::string> m_readProblems;
    Result<void> m_lastSave;
};

// The file-name stem of a data folder's group: sanitised path plus a short hash.
std::string dataGroupFileStem(std::string_view dataFolderPath);

} // namespace dormica::platform
