#pragma once
// The movement editor's working card: the details checked and locked, each
// table's card read back from the grid with its checks, entry aids, the board
// checks before a new movement is added to the user library, and a plain
// Mitchell generated as a starting point.

#include "movements/movement_library.h"
#include "platform/result.h"
#include "shell/user_interaction.h"

#include <string>
#include <string_view>
#include <vector>

namespace dormica::movements {

inline constexpr int kEditorMaxBoardsInSet = 24;
inline constexpr int kEditorMaxMissing = 20;

// The details of the editor's first page.
struct EditorDetails {
    int type = 0;          // 0 Howell, 1 two-winner Mitchell, 2 one-winner (switched) Mitchell
    int tables = 0;        // 2..30, 0 = not chosen
    int sets = 0;          // 1..60
    int boardsPerSet = 0;  // 1..24
    int rounds = 0;        // 1..30
    int missing = 0;       // 0 = none, else 1..20 as chosen
    bool missingEW = false;
};

// SetupMoveCard: the details checked and taken into the card; the card's seats
// are kept. Refused with the editor's message.
Result<void> setupMoveCard(const EditorDetails& details, MovementCard& card);

// How a set shows in the card's set column: its board range ("4-6"), or with
// "Sets" ticked "Set B" (fewer than 27 sets) or "Set 27".
std::string setDisplay(int set, int boardsPerSet, int sets, bool setsTicked);
// The set a displayed text names; 0 for none.
int setIndex(std::string_view text, int boardsPerSet);

// One round of a table's card as the grid shows it.
struct CardRow {
    std::string ns, ew, set;
};
// DisplayMoveCard: table t's rounds, a Type 1 EW pair shown without the tables
// added, an empty seat as an empty cell.
std::vector<CardRow> cardRows(const MovementCard& card, int table, bool setsTicked);
// StoreMoveCard: the grid's rounds read back into table t, round by round; the
// first fault stops, the rounds before it stay stored.
Result<void> storeMoveCard(MovementCard& card, int table, const std::vector<CardRow>& rows);

// The entry aids of round 1's NS and EW cells.
enum class EntryAid { None, Up, Down, Copy };
// The largest number a round-1 seat takes: Tables for a two-winner Mitchell,
// else 2 x Tables.
int entryLimit(const MovementCard& card);
// Round 1's value checked ("Invalid Entry - must be between 1 and L") and the
// values of rounds 2..Rounds the aid gives.
Result<std::vector<std::string>> autoFill(std::string_view first, EntryAid aid, int limit, int rounds);
// Rounds 2..Rounds of the set column after round 1's set: the following sets,
// the last followed by set 1.
std::vector<std::string> followingSets(int firstSet, int boardsPerSet, int sets, int rounds, bool setsTicked);

// SetScoreArray and CheckBoard on the first board of every set, then the
// seating checks every library movement passes. Refused with the first fault
// ("Duplicated Pair Number 3 NS on Board 1").
Result<void> checkNewMovement(const MovementCard& card);

// "Generate Mitchell": a plain Mitchell of set numbers 1..Tables (a skip or a
// share-and-relay Mitchell for even tables), then SetupMoveCard.
Result<MovementCard> generateEditorMitchell(const EditorDetails& details, bool skip);

// The details and name "Edit Movement" takes from a library block.
EditorDetails detailsOf(const MovementCard& card);
std::string editorName(const MovementCard& card);

// The user library and its description file.
struct UserLibraryFiles {
    fs::path library;
    fs::path manual;
};

// "Add New User Movement": the name, the board checks and the seating rules,
// "Confirm you want to add this Movement?", the block appended (the file
// replaced whole, its previous contents kept as ".bak"), and, when a user
// movement was retrieved for editing (`retrieved`, its position, 0 = none),
// the question whether to delete it. True when the movement was added.
bool addEditedMovement(const UserLibraryFiles& files, std::string_view name, const MovementCard& card,
                       std::string_view description, int retrieved, std::string_view retrievedDescription,
                       shell::UserInteraction& ui);

// "Delete  Movement": only a user movement, after "Confirm you want to delete
// this Movement?". True when deleted.
bool deleteUserMovement(const UserLibraryFiles& files, bool userLine, int position, shell::UserInteraction& ui);

} // namespace dormica::movements
