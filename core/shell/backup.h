#pragma once
// The data backup: a new dated folder under Backups/ with the events file, the
// player database, the day's table-terminal log and the user movement library
// with its descriptions. Leaving the main menu makes
// one when the last is more than 31 days old.

#include "platform/result.h"
#include "platform/settings_store.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"

#include <filesystem>

namespace dormica::shell {

// Makes backups folder + "Backup" + yyyy-mm-dd + "-hhmmss" and copies into it each
// file that exists. Returns the folder made.
Result<std::filesystem::path> backupData(const ShellState& state);

// The date of the last automatic backup (stored as yyyy-mm-dd; dd/mm/yyyy is also
// read); today - 32 days when there is none, so the first exit always backs up.
Date lastBackupDate(const platform::SettingsStore& settings, const Date& today);

// The exit rule: back up when more than 31 days have passed, and store today's
// date only when the backup succeeded. Returns true when a backup was made.
bool exitBackup(const ShellState& state, platform::SettingsStore& settings, UserInteraction& ui, const Date& today);

} // namespace dormica::shell
