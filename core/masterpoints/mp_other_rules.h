#pragma once
// The masterpoint rules of the organisations that have simpler schemes of their
// own, chosen by the event's country. Each gives award lists by place, ties
// already shared; a pair receives the awards of its place (its rank), so tied
// pairs straddling the last paid place all receive the shared award.

#include "masterpoints/mp_scales.h"

#include <string>
#include <vector>

namespace dormica::masterpoints {

struct PlaceLists {
    PlaceAwards green;
    PlaceAwards local;
    double localMultiplier = 1;
    bool any = false;  // false: the rule has nothing for this field
};

// `size` is the length of the award lists (the field); `ties` the ranking's tie
// sizes by position.
// Australia: green points from the event's grade code (first two characters).
PlaceLists abfAwards(int tables, bool twoWinnerMitchell, const std::string& gradeCode, int size,
                     const std::vector<int>& ties);
// Ireland: local points; `clubFactor` outside 4..6 is taken as 5.
PlaceLists irishAwards(int tables, bool twoWinnerMitchell, int clubFactor, int size, const std::vector<int>& ties);
// South Africa: local points; the caller halves the tables of a two-winner Mitchell.
PlaceLists sabfAwards(int n, int size, const std::vector<int>& ties);
// Switzerland: local points by the number of players (even, 8..40).
PlaceLists fsbAwards(int players, int size, const std::vector<int>& ties);
// Cyprus: local points by tables and green points by the event code index.
PlaceLists cbfAwards(int tables, bool twoWinnerMitchell, int eventCodeIndex, int size, const std::vector<int>& ties);

} // namespace dormica::masterpoints
