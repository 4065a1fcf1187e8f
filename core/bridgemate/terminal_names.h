#pragma once
// "Write Names to BCS": the names of the pairs seated in round 1 sent to the
// terminals through the PlayerNumbers table, so that the tables show them.

#include "platform/control_database.h"
#include "platform/result.h"
#include "players/name_resolver.h"
#include "players/player_csv.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::bridgemate {

// After "Send preset or corrected Player Names to BCS?" (No by default), the
// PlayerNumbers table is emptied and refilled in one transaction: one row per
// section, table and seat N, S, E, W, Number the stored entry of the pair seated
// there in round 1 when it is a membership number (else empty), Name the
// player's name cut to 18 (both empty where nobody sits), Round 0,
// Processed and Updated true. Returns the rows written; 0 when the scorer said No.
// With no pair seated in round 1 nothing is changed and the error is "Warning -
// No names sent as Initial Round Lineup has not yet been defined".
Result<int> writeNamesToTerminals(platform::ControlDatabase& db, shell::EventStore& store, int session,
                                  players::NameResolver& resolver, shell::UserInteraction& ui);

// "Copy BCS Player Names Table to Scorer Database": the scoring database's
// PlayerNames (number and name) as a "ZRA,Firstname,Surname" list, added to the
// player database after a dated copy of it is kept; the name is split at its
// first blank. Numbers already in the database are left as they are (logged).
Result<players::PlayerImportResult> copyTerminalNamesToPlayerDatabase(platform::ControlDatabase& db,
                                                                     players::PlayerDatabase& players,
                                                                     const std::filesystem::path& backupsFolder,
                                                                     masterpoints::Organisation org,
                                                                     shell::UserInteraction& ui);

// One row of the PlayerNumbers table as the player-numbers tab shows it.
struct PlayerNumberRow {
    std::int64_t section = 0, table = 0, round = 0;
    std::string direction, number, name;  // Windows-1252
};
// Every row, by section, table and seat.
Result<std::vector<PlayerNumberRow>> readPlayerNumberRows(platform::ControlDatabase& db);

// What decodes a typed number at the tables ("BM2NameSource" 0..3): "Scorer
// Database", code + " Database", "Preset by Scorer", "Scorer and " + code + "
// Databases"; empty for any other value.
std::string nameSourceText(std::string_view storedIndex, std::string_view organisationCode);

} // namespace dormica::bridgemate
