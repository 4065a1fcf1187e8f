#pragma once
// From a chosen list line to a movement stored in the event: reading a library
// block with the screen's options, building the travellers, the confirmation
// summary, the masterpoint notices, and storing it all into the event record.

#include "movements/mitchell_generator.h"
#include "movements/movement_library.h"
#include "shell/event_record.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <array>
#include <string>

namespace dormica::movements {

// Reads a library block for the screen: one winner with arrow switches, omitted
// first round, barometer, chosen boards and rounds, the missing pair. Stops at
// the first failure to read; the three size checks then each overwrite the
// message of an earlier one, as clubs are used to.
Result<WorkingMovement> readMoveCards(const LibraryBlock& block, const MovementOptions& options);

// "Please set valid Number of Boards " and every multiple of `sets` from 10 to 60,
// each followed by a space.
std::string validBoardsMessage(int sets);

// The traveller lines a movement gives: for every board its NS and EW pairs.
struct TravellerPlan {
    struct Seat {
        std::uint8_t ns = 0, ew = 0;
    };
    std::array<std::array<Seat, shell::kMaxLines + 1>, shell::kMaxBoards + 1> lines{};  // [board][line], 1-based
    std::array<int, shell::kMaxBoards + 1> count{};
};

// Fails with "Too many entries on board " + b, or when a set would put a board
// outside LowBoard..HighBoard.
Result<TravellerPlan> setScoreArray(const WorkingMovement& work);

// The summary the scorer confirms; lines joined by CR LF.
struct SummaryInput {
    const WorkingMovement* work = nullptr;
    const MovementOptions* options = nullptr;
    std::string missingText;  // the missing-pair list text, "" = none chosen
    bool hadMovement = false;
    bool retain = false;
};
std::string movementSummary(const SummaryInput& in);

// England from 2016: fewer than 70 % of the boards in play are played by each pair.
bool failsSeventyPercentRule(std::string_view country, std::string_view eventDate, int boards, int rounds,
                             int boardsPerSet);
// The minimum-boards notice, or "" when every pair plays enough boards.
std::string minimumBoardsNotice(std::string_view country, int rounds, int boardsPerSet, bool missingPair);

struct StoreChoice {
    int movementIndex = 0;
    int arrowSwitch = 0;
    bool omitRound1 = false;
    bool barometer = false;
    bool retain = false;
};

// Stores the movement and its travellers into the record. Pair data entered
// against EW indexes of a Mitchell follows the pair when the number of tables
// changes; weighted-score sets of replaced lines are freed.
void storeMovement(shell::EventRecord& record, const WorkingMovement& work, const TravellerPlan& plan,
                   const StoreChoice& choice);

// True when the record holds names, adjustments or results that a new movement
// may disturb.
bool hasPairDataOrResults(const shell::EventRecord& record);

// The OK button after the card is built: the 70 % question, the minimum-boards
// notice, the confirmation, then (when the event had a movement and the change
// would drop names, adjustments or results) one more question, No by default;
// then the store. False when the scorer declined.
bool confirmAndStore(shell::EventRecord& record, const WorkingMovement& work, const MovementOptions& options,
                     const StoreChoice& choice, std::string_view missingText, shell::UserInteraction& ui);

// The OK button as one action: confirmAndStore on event `slot`, then the event
// saved. False when the scorer declined, and then nothing changes.
Result<bool> chooseMovement(shell::EventStore& store, int slot, const WorkingMovement& work,
                            const MovementOptions& options, const StoreChoice& choice, std::string_view missingText,
                            shell::UserInteraction& ui);

} // namespace dormica::movements
