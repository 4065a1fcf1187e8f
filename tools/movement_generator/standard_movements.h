#pragma once
// The movements of the standard library, built from known constructions:
//
// Complete Howell, N tables (2N pairs, M = 2N - 1 rounds and sets), built
// cyclically from a starter and an adder (the Room-square construction): pair
// 2N stays at table 1 and meets pair r in round r; table i + 1 seats
// r + a(i) against r + b(i) (mod M), where the pairs {a(i), b(i)} have every
// difference once, so every two pairs meet exactly once; table i + 1 plays set
// r + s(i), the offsets chosen so that every pair plays every set once and no
// set is at two tables at once. No such Howell exists for 2 and 3 tables (there
// is no Room square of side 3 or 5): their Howells share sets (sharedSetHowell),
// and are appended after every other block.
// Seating: the stationary pair sits NS in odd rounds, and at table i + 1 the
// pair r + a(i) sits NS when i is odd; every pair then sits NS in N - 1 or N of
// its rounds.
//
// Three-quarter Howell: the first round(3/4 x (2N - 1)) rounds of the complete one,
// with more boards a round.
//
// Scrambled Mitchell, odd tables: a standard Mitchell (NS stay, EW up one table,
// boards down one) with the arrows switched at table t in round r when
// (t + r - 2) mod T < T / 2, so every pair sits NS in about half its rounds and
// one ranking compares all pairs.

#include "movements/movement_card.h"
#include "movements/movement_validator.h"

#include <optional>
#include <string>
#include <vector>

namespace dormica::tools {

std::optional<movements::MovementCard> completeHowell(int tables);
movements::MovementCard threeQuarterHowell(const movements::MovementCard& complete);
movements::MovementCard scrambledMitchell(int tables);
std::optional<movements::MovementCard> sharedSetHowell(int tables);

struct StandardEntry {
    std::string title;        // "[code] description"
    std::string description;  // the description section's text
    movements::MovementCard card;
    movements::ValidationOptions checks;
};

// Every movement of the standard library, in file order.
std::vector<StandardEntry> standardMovements();

// The library file and the description file, Windows-1252 with CR LF.
std::string libraryText(const std::vector<StandardEntry>& entries);
std::string manualText(const std::vector<StandardEntry>& entries);

} // namespace dormica::tools
