#pragma once
// Settings kept as one INI file per group in a config folder:
//   KX.ini, RWT.ini, RFCM.ini, and data-<folder name>-<hash>.ini for the group
//   named by a data folder's path (the path itself is kept inside the file).
// Every change rewrites the group's file atomically. Files are created readable
// by their owner only, since the results-site password is among the values.
//
// Values escape backslash, CR and LF as \\, \r and \n; section names and keys
// escape "]", "=" and ";" the same way (\x5D, \x3D, \x3B).

#include "platform/settings_store.h"

#include <filesystem>

namespace dormica::platform {

class IniSettingsStore : public MemorySettingsStore {
public:
    explicit IniSettingsStore(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return m_folder; }
    // The file that holds a group.
    std::filesystem::path fileFor(std::string_view group) const;
    // The last error met while saving, empty when all went well.
    const std::string& lastError() const { return m_lastError; }

protected:
    void load(std::string_view group) const override;
    void changed(std::string_view group) override;

private:
    std::filesystem::path m_folder;
    mutable std::map<std::string, bool> m_loaded;
    std::string m_lastError;
};

// The file-name stem of a data folder's group: sanitised path plus a short hash.
std::string dataGroupFileStem(std::string_view dataFolderPath);

} // namespace dormica::platform
