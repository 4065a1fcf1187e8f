#pragma once
// The Butler datum: an average score of the board that every result is compared
// with. Formed from the board's frequency table, with a share of the best and
// worst results left out so that one wild result does not move it far.

#include "scoring/board_result.h"

#include <span>

namespace dormica::scoring {

// FormDatum on the frequency entries of one group (Score and Freq columns).
// butlerDrops: 0 drops one eighth of the (factored) results at each end, 1 drops
// none, k >= 2 drops k - 1 at each end. Returns the NS datum: the mean, not
// rounded first, rounded to the nearest multiple of 10 with exact fives away
// from zero (4.667 gives 0, 5 gives 10, -125 gives -130). The EW datum is its
// negative.
int formDatum(std::span<const FreqEntry> entries, int butlerDrops);

// Half to even, the rule the datum's mean and running totals use.
long long roundHalfEven(double x);

} // namespace dormica::scoring
