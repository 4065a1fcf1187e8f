#pragma once
// The housekeeping of an installation: restoring the events file from a
// backup, compacting it into date order, emptying the working folders, choosing
// another events file, the version check and wiping the settings. Every file
// that replaces another is written beside it and renamed into place, so a kill
// at any moment leaves the old file or the new one, never a mix.

#include "platform/http_client.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "shell/event_store.h"
#include "shell/shell_state.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dormica::interchange {

// Restore Data: the chosen folder must hold "KXEvents.dat" (a real events
// file); the current files are backed up first, then the events file is
// replaced. Returns the backup folder of the old files.
Result<std::filesystem::path> restoreEvents(const shell::ShellState& state, const std::filesystem::path& folder);
inline constexpr const char* kNotABackupFolder = "Selected Backup Folder does not contain all the backup files?";

struct CompressOutcome {
    int events = 0;                   // records kept, now 1..events
    std::filesystem::path backup;     // empty when none was asked for
};
// Compress Event Data: the records in use renumbered 1, 2, ... in date order
// (ties in their old order; a date that does not read sorts first), every
// combination's Components renumbered with them. A combination listing a free
// slot is refused by name and nothing changes.
Result<CompressOutcome> compressEvents(const shell::ShellState& state, bool backupFirst);
inline constexpr const char* kEventDataEmpty = "Event Data Empty";

// The new numbers of a compaction: [old slot] = new slot (0 for a free slot),
// from the records' RecordNo and EventDate. Exposed for the tests.
std::vector<int> compressionOrder(const std::vector<shell::EventRecord>& records);

// Clear Folders: empties Backups, BridgeWebs, P2P, Databases and Reports of the
// data folder. `keep` names files left alone (a scoring database in use); while
// `databasesInUse` (the table terminals' control software runs and may be writing
// to any of them) the Databases folder is left whole. Returns the files that
// could not be removed.
std::vector<std::string> clearFolders(const shell::ShellState& state, const std::vector<std::filesystem::path>& keep,
                                      bool databasesInUse = false);
inline constexpr const char* kDatabasesLeft =
    "The Databases folder was left as it is: the table-terminal control software is running.";

// Change Events File: only an empty file, or a whole number of event records
// (at most 400) whose first record in use reads as an event, and never the
// player database.
Result<void> checkEventsFile(const std::filesystem::path& file, const shell::ShellState& state);

// Check for Updates: the version file's text (trimmed) as major.minor.revision,
// compared as major * 100000 + minor * 1000 + revision * 10. True when it is
// newer than `own`; "Unable to download Version file" when it does not read.
Result<bool> newerVersion(const std::string& fetched, const std::string& own);

// Check for Updates: the version file at `url` ("RWT"/"Internet"/"VersionURL"),
// always over HTTPS (an "http://" address is fetched as "https://"; any other
// scheme is refused). The newer version's text, or nothing when `own` is the
// latest. No reply: kNoConnectionForUpdates; a reply that is not a version:
// "Unable to download Version file".
Result<std::optional<std::string>> checkForUpdates(platform::HttpClient& http, const std::string& url,
                                                  const std::string& own, const platform::TransferOptions& options);
inline constexpr const char* kNoConnectionForUpdates = "You need an Internet Connection to check for Updates!";

// Reset Reg Defaults: every setting of the data folder's group, of "KX" and of "RWT".
void resetSettings(platform::SettingsStore& settings, const std::string& dataGroup);

} // namespace dormica::interchange
