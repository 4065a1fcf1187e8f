#pragma once
// Checks that a movement seats the pairs soundly: every number in range, no
// pair plays itself or sits at two tables in one round, no board set is at more
// than two tables in one round (two tables share a set by passing its boards;
// all the tables of a round may play one set together), no pair plays a set
// twice or meets another pair twice, and nobody sits out who is not declared as
// the missing pair.

#include "movements/movement_card.h"
#include "platform/result.h"

#include <string>
#include <vector>

namespace dormica::movements {

struct ValidationOptions {
    // Barometer: every table plays the round's set at the same time.
    bool barometer = false;
    // The only two tables that may share a set (share-and-relay); 0 = any two.
    int sharedTableA = 0;
    int sharedTableB = 0;
    // A complete Howell: every pair meets every other pair exactly once.
    bool completeHowell = false;
};

// Every fault found, in table, round and pair order; empty when the movement is sound.
std::vector<std::string> validateMovement(const MovementCard& card, const ValidationOptions& options = {});

// Only the range checks: header values and every pair and set of the grid.
// Refused with the first fault. Run before anything indexes by them.
Result<void> checkRanges(const MovementCard& card);

} // namespace dormica::movements
