#pragma once
// The Mitchell movements the program generates itself, and the working
// movement the movement screen builds before it is stored in an event.

#include "movements/movement_card.h"
#include "platform/result.h"

#include <string>
#include <vector>

namespace dormica::movements {

enum class MitchellKind : int {
    None = 0,        // a library movement
    Standard = 1,    // "M14", odd tables
    Skip = 2,        // "M16", even tables: EW skip a table after half the rounds
    ShareRelay = 3,  // "M15", even tables: one set on a relay stand, two tables share
    Hesitation = 4,  // "M46" / "M54": one EW pair pivots to NS at the hesitation table
};

// The generated lines offered for a number of tables, in list order:
// odd tables Standard, Hesitation; even tables Skip, ShareRelay, Hesitation.
std::vector<MitchellKind> generatedKinds(int tables);
std::string kindCode(MitchellKind kind, int tables);
std::string kindDescription(MitchellKind kind);

struct MitchellDefaults {
    int boards = 0;
    int rounds = 0;
    int relay = 0;  // relay table for ShareRelay and Hesitation, else 0
};

// Default boards and rounds for a generated line. A Skip Mitchell plays at most
// Tables - 1 rounds (one more would bring every EW pair back to the NS pair of
// round 1), and a 30-table hesitation Mitchell defaults to 31 boards.
MitchellDefaults mitchellDefaults(MitchellKind kind, int tables);

// The choices of the movement screen.
struct MovementOptions {
    int tables = 0;
    int boards = 0;
    int rounds = 0;
    int firstBoard = 1;
    int relay = 0;             // relay table (ShareRelay, Hesitation)
    int missingPosition = 0;   // position in the missing-pair list, 0 = "None"
    bool barometer = false;
    bool oneWinner = false;
    bool omitRound1 = false;
    int arrowSwitch = 0;       // position in the arrow-switch list, 0 = "None"
    std::string ewNumber = "0";  // the EW number box
};

// The arrow-switch list, position 0..10.
const std::vector<std::string>& arrowSwitchTexts();

// The movement built on the screen, ready to be stored.
struct WorkingMovement {
    MovementCard card;          // type, tables, boards, boardsPerSet, rounds and the grid
    MitchellKind kind = MitchellKind::None;
    int lowBoard = 1;
    int missingIndex = 0;       // pair index left out, 0 = none
    int ewNumber = 0;
    int ewAdd = 0;
    int relay = 0;
    int shareTable = 0;         // tables shareTable and the next one share a set; 0 = none
    int hesitationTable = 0;
    int skipRound = 0;
    int highBoard() const { return lowBoard + card.boards - 1; }
};

// Whole-number value of the EW number box: the error when it is not a number
// ("NonNumeric EW Add On value") or outside 0..999.
Result<int> parseEwNumber(const std::string& text);

// Builds a generated Mitchell with its checks, in order; the first failure is
// the error and nothing is built.
Result<WorkingMovement> createMoveCards(MitchellKind kind, const MovementOptions& options);

// Exchanges NS and EW at every table but `exceptTable` in the rounds the
// arrow-switch position names (last k rounds for 1..7, first k for 8..10).
void applyArrowSwitch(MovementCard& card, int position, int exceptTable);

// Every round r takes round r + 1; the card loses its last round.
void omitFirstRound(MovementCard& card);

// Blanks the missing pair out of the card (rounds 1..Rounds, tables 1..Tables).
void setMissingPair(WorkingMovement& work);

} // namespace dormica::movements
