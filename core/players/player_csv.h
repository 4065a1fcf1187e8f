#pragma once
// The player database as a CSV file: the export every spreadsheet reads, and
// the import of a club's own list (first line the header tags), appending to
// the database or replacing it.
//
// Both sides follow RFC 4180: a field that holds a comma, a double quote or a
// line end is quoted with its quotes doubled, so an export reads back as it
// was written. No player field keeps a line end: one read inside quotes
// becomes a space.

#include "masterpoints/mp_ranks.h"
#include "players/player_database.h"
#include "shell/user_interaction.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::players {

// The rows of a CSV text. A double quote opens a quoted field only as the
// field's first character; NULs are dropped; empty lines are skipped.
std::vector<std::vector<std::string>> csvRows(std::string_view text);

// A field as the player lists write it: always quoted, inner quotes doubled,
// NULs dropped and line ends made blanks.
std::string csvQuoted(std::string_view text);

// "ZRA,FIRSTNAME,SURNAME,...,PID" and one line per live record, every value
// quoted, lines ending CR LF. The rank is written as the organisation's code.
std::string playersCsv(const std::vector<PlayerRecord>& records, masterpoints::Organisation org);

struct PlayerImportOptions {
    bool replace = false;                // replace the database (after a dated copy) rather than append
    std::filesystem::path backupsFolder;  // where the replaced database is kept
    masterpoints::Organisation org = masterpoints::Organisation::ZRA;
};

struct PlayerImportResult {
    int added = 0;
    std::vector<std::string> log;         // the lines of "Import.txt": name, then the warning from column 32
    std::filesystem::path backup;         // the copy of the replaced database
};

// Copies the database file, when there is one, to "Members" + yyyy-mm-dd-hhmm +
// ".dat" in the backups folder; the copy's path.
Result<std::filesystem::path> keepPlayerDatabaseCopy(const PlayerDatabase& database,
                                                    const std::filesystem::path& backupsFolder);

// Reads the whole file, checks the header and every line, then writes all the
// new players at once: nothing is written when the file is refused, and a
// replaced database is kept first as "Members" + yyyy-mm-dd-hhmm + ".dat" in the
// backups folder. A line without a first name or surname asks whether to skip
// it (No stops the import and nothing is written).
Result<PlayerImportResult> importPlayersCsv(PlayerDatabase& database, std::string_view bytes,
                                            const PlayerImportOptions& options, shell::UserInteraction& ui);

} // namespace dormica::players
