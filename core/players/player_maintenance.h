#pragma once
// The "Player Database" screen's actions: the player list, the details of one
// player saved, deleted or given another PID, the whole file renumbered in
// surname order, another database file taken into use, and the members and
// non-members who played in an event.
//
// Each action is one call that checks, asks what has to be asked through
// shell::UserInteraction, writes, and says what it did; the screen only
// gathers what was typed. Renumbering never touches the events: an event
// stores a player as a name or a membership number, never as a PID, so every
// stored entry resolves to the same player before and after.

#include "masterpoints/mp_ranks.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "players/name_resolver.h"
#include "players/player_database.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::players {

// Files holding more records than this open the list on "A" rather than "All".
inline constexpr std::size_t kListAllLimit = 40000;

enum class PlayerColumn { Pid, Forename, Surname, Tag, Number, ClubMember };

// The live players whose trimmed surname begins with `letter` (any case), or
// all of them for "All", in the column's order; "Surname" sorts by surname then
// first name. Equal keys keep file order.
Result<std::vector<PlayerRecord>> listPlayers(const PlayerDatabase& db, std::string_view letter, PlayerColumn column,
                                              bool ascending);
// "A" when the file holds more than kListAllLimit records, else "All".
std::string firstListLetter(const PlayerDatabase& db);

// The details grid as the scorer typed it (Windows-1252).
struct PlayerDetails {
    std::string playerId;  // "Player ID": empty until a player is chosen or "New Player"
    bool clubMember = false;
    std::string tag, firstName, surname, number, county, house, postCode, telH, telM, email, partner, notes;
    std::string handicap = "0";
    int mpRank = 0;
    char strat = 'A';
    int grade = 0;         // index 0..16 of the NGR list
    int emailResults = 0;  // 0 "Only if Player", 1 "Never", 2 "Always"
};
// The grid of a stored player: the county by its name, a strat outside A..D as
// "A", list values outside their lists as the first entry.
PlayerDetails detailsOf(const PlayerRecord& record);
// "Handicap": the shortest text that reads back as the same number.
std::string handicapText(float handicap);

// "Save Player". `askFirst`: the button's own "Save ... Details ?" question
// (not asked when the list's "Save the changes for ...?" was answered already).
// The PID saved, or nullopt when nothing was saved (the reason has been told).
std::optional<std::int32_t> savePlayerDetails(PlayerDatabase& db, const PlayerDetails& details,
                                              std::string_view organisationCode, bool askFirst,
                                              shell::UserInteraction& ui);

// "New Player": a free PID, or nullopt after "Player Database Full: = 350000".
std::optional<std::int32_t> newPlayerId(PlayerDatabase& db, shell::UserInteraction& ui);

// "Delete Player" after "Delete <name> from the Player's Database?". True when deleted.
bool deletePlayer(PlayerDatabase& db, std::int32_t pid, shell::UserInteraction& ui);

// "Change PID": the question the input box shows, then the answer applied: the
// player copied to the new number (after a warning when that number is live)
// and the old slot freed. The new PID, or nullopt when nothing changed.
std::string changePidQuestion(std::int32_t pid);
std::optional<std::int32_t> changePid(PlayerDatabase& db, std::int32_t pid, std::string_view answer,
                                      shell::UserInteraction& ui);

// "Assign PIDs on Surname": after the question, a dated copy in the backups
// folder, then the live players written as records 1, 2, ... in surname then
// first-name order (players of the same name keep their order, so a name shared
// by two players still finds the first). The copy's path, or nullopt.
std::optional<std::filesystem::path> assignPidsOnSurname(PlayerDatabase& db,
                                                         const std::filesystem::path& backupsFolder,
                                                         shell::UserInteraction& ui);

// A file another database may be taken from: a whole number of 297-byte
// records, every live record carrying its own record number as PID. Free slots
// are not checked (their contents mean nothing).
Result<void> checkMembersFile(const std::filesystem::path& file);
// "Change Database", once the scorer has answered kChangeDatabaseQuestion and
// chosen the file: the check, then the setting MembersFile of the
// installation. True when `file` is now the database.
bool changeDatabase(const std::filesystem::path& file, platform::SettingsStore& settings, const std::string& dataGroup,
                    shell::UserInteraction& ui);
inline constexpr const char* kChangeDatabaseQuestion =
    "Please confirm the change of Player Database. It should be a DAT type file.\r\n"
    "Be careful since you may corrupt an unsuitable file.";

// The players of an event: those found with a membership number ("Member" +
// "No") and the others ("NonMember"), one line per stored entry.
struct EventMembers {
    struct Member {
        std::string name, number;
    };
    std::vector<Member> members;
    std::vector<std::string> nonMembers;
};
// Loads event `slot` into the store (it becomes the current event) and sorts
// its players.
Result<EventMembers> eventMembers(shell::EventStore& store, int slot, NameResolver& resolver);

} // namespace dormica::players
