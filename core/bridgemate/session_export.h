#pragma once
// Export of one session into the table terminals' control database: the file's
// name, its tables filled from the event, a later rewrite of the movement from a
// given round, and the codes sent to the control software through the Tables
// table.
//
// Component k of the event is section k throughout. Every table writer runs in
// one transaction; the rewrite of RoundData and Tables from a round is a single
// transaction, so the terminals never see half a movement.

#include "platform/control_database.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "players/player_record.h"
#include "shell/event_record.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dormica::bridgemate {

// Codes of the Tables table's UpdateFromRound column.
inline constexpr int kInitialSetUp = 0;
inline constexpr int kReloadSettings = 997;
inline constexpr int kResetTerminals = 998;

// What an export reads: the current event (the control record of a combined
// event, for the descriptions) and its components in order.
struct ExportSource {
    const shell::EventRecord* event = nullptr;
    std::vector<const shell::EventRecord*> sections;
};

// What an export needs of the program around it.
struct ExportEnvironment {
    platform::SettingsStore* settings = nullptr;
    shell::UserInteraction* ui = nullptr;
    std::filesystem::path logFile;        // the day's table-terminal log; empty = none
    std::filesystem::path dealsFolder;
    std::filesystem::path backupsFolder;
    std::string computerName;
    std::string pin;                      // the installation's PIN
    std::vector<players::PlayerRecord> players;  // the player database's records
    // Whether the control software runs (BCSRunning).
    std::function<bool()> controlRunning = [] { return false; };

    void log(std::string_view text) const;
};

// "Event12-S2-Jan05-2024.bws": the record number, "-S" + session for a combined-
// session event (session > 0), the date of EventDate. A date that is not a
// valid dd/mm/yyyy is the error "Pls set valid event date on Event Details screen".
Result<std::string> databaseFileName(const shell::EventRecord& event, int session);

// The letters of the sections: the trimmed section names (upper case) when
// useNames and every name is one of "A".."Z", "AA".."ZZ", "AAA".."ZZZ"; else
// "A", "B", "C", ... in order.
std::vector<std::string> sectionLetters(const std::vector<const shell::EventRecord*>& sections, bool useNames);

// BMCreateDatabase: a new file with the eleven tables.
Result<std::unique_ptr<platform::ControlDatabase>> createControlDatabase(const std::filesystem::path& file);
// Opens an existing control database; a file that is not one is refused and left
// as it is.
Result<std::unique_ptr<platform::ControlDatabase>> openControlDatabase(const std::filesystem::path& file,
                                                                      platform::DbOpenMode mode);

// BMAddNewRecords. A new database gets every table; an update rewrites RoundData
// and Tables from `fromRound` (one transaction). Returns nothing on success.
Result<void> addNewRecords(platform::ControlDatabase& db, const ExportSource& source, const ExportEnvironment& env,
                           bool update, int fromRound);

// Sets UpdateFromRound on every table (997 reload the settings, 998 reset).
Result<void> sendTablesCode(platform::ControlDatabase& db, int code);

// BMTidyDB: closes every control database this program has open. Called after
// any database error and when the program ends.
void tidyDatabases();

// What "Create Database" did.
struct CreateOutcome {
    std::filesystem::path path;
    bool resumed = false;     // the scorer chose to resume the existing file
    std::filesystem::path backup;  // the copy of a replaced file
};

// The "Create Database" action for the open event: checks, the file's name, the
// question when it exists (resume or start again), the replacement through a
// temporary file and a rename, and the tables. A combined-session event needs a
// session (1..48). Refuses to replace a file while the control software runs or
// while another program holds it; a file that is not a control database is
// refused and left as it is.
// `file`, when given, replaces the folder and name the database would get.
Result<CreateOutcome> createSessionDatabase(shell::EventStore& store, int session, const std::filesystem::path& folder,
                                            const ExportEnvironment& env, const std::filesystem::path& file = {});

// "Update Movement": rewrites the movement from round `fromRound` of an existing
// database (only while the control software runs, after the scorer confirms),
// first copying the file to the backups folder. Sets BMUpdateFromRound of the
// event and saves it.
Result<void> updateSessionMovement(shell::EventStore& store, int session, const std::filesystem::path& file,
                                   int fromRound, const ExportEnvironment& env);

// The sections of the open event (narrowed to `session` for a combined-session
// event) as an ExportSource. The store's session is narrowed; call
// store.restoreSession() when done.
Result<ExportSource> sessionSource(shell::EventStore& store, int session);

} // namespace dormica::bridgemate
