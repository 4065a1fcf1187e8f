/*
 * Copies the data files into a new time-stamped folder under the backups folder, and on exit
 * decides from the date stored in settings whether a backup is due. backupData picks a folder name
 * not yet in use, creates it, then copies each configured source that exists under a fixed file
 * name; it stops at the first failed copy and leaves the files already copied in place.
 * lastBackupDate reads the stored date in ISO or day-month-year form and otherwise falls back to
 * 32 days before today. exitBackup writes today's date only after a backup succeeds.
 */
#include "shell/backup.h"

#include "platform/clock.h"
#include "platform/files.h"

#include <cstdio>

namespace dormica::shell {

namespace fs = std::filesystem;

Result<fs::path> backupData(const ShellState& state)
{
    const platform::LocalTime now = platform::now();
    char stamp[48];
    // Year first, so backup folders sort by time when listed by name.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    fs::path folder = state.backupsFolder / (std::string("Backup") + stamp);
    // Two backups in one second get distinct folders.
    for (int n = 2; platform::folderExists(folder); ++n)
        folder = state.backupsFolder / (std::string("Backup") + stamp + "-" + std::to_string(n));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return makeError("Cannot create the backup folder " + folder.string() + ": " + ec.message(), ec.value());
    const std::pair<fs::path, const char*> files[] = {
        {state.eventsFile, "KXEvents.dat"},
        {state.playerDatabase, "KXMembers.dat"},
        {state.terminalLog, "BMLog.txt"},
        // The club's own movements and their descriptions.
        {state.userMovements, "KXUserMovements.txt"},
        {state.userMoveManual, "KXUserMoveManual.txt"},
    };
    for (const auto& [source, name] : files) {
        // A source that is not configured or not on disk is skipped rather than treated as an
        // error.
        if (source.empty() || !platform::fileExists(source))
            continue;
        // overwrite_existing stops an existing file in the target from making the copy fail.
        fs::copy_file(source, folder / name, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return makeError("Cannot copy " + source.string() + " to " + folder.string() + ": " + ec.message(),
                             ec.value());
    }
    return folder;
}

Date lastBackupDate(const platform::SettingsStore& settings, const Date& today)
{
    const std::string stored = settings.get(kGroupKX, "MainMenu", "BackupDate", "");
    if (auto d = parseIso(stored))
        return *d;
    if (auto d = parseDmy(stored))
        return *d;
    // 32 days is past the 31-day limit, so a missing or unreadable date makes a backup due at the
    // next exit.
    return civilFromDays(daysFromCivil(today) - 32);
}

bool exitBackup(const ShellState& state, platform::SettingsStore& settings, UserInteraction& ui, const Date& today)
{
    const long since = daysFromCivil(today) - daysFromCivil(lastBackupDate(settings, today));
    // A backup is made only when more than 31 days have passed: 32 days since the last backup
    // makes one, 31 does not.
    if (since <= 31)
        return false;
    auto made = backupData(state);
    if (!made) {
        // The date stays as it was, so the next exit tries again.
        ui.error(errorText(made.error().code, made.error().message, "BackupData", "Administration", false));
        return false;
    }
    settings.write(kGroupKX, "MainMenu", "BackupDate", formatIso(today));
    return true;
}

} // namespace dormica::shell
