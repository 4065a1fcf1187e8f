#pragma once
// The two listings of the "MP Scale" screen, as grid reports titled with the
// event's name: the awards the special scale and the local rank awards give,
// place by place, and the strat A green awards of the national scale for a
// number of full tables.

#include "masterpoints/mp_scale_checks.h"
#include "platform/result.h"
#include "reports/table_cards.h"

#include <string>

namespace dormica::reports {

// "Print Special Awards": "Place", "Green Pts", "Local Pts" for as many places
// as the longer of the two scales (local less green x 100 when "Deduct Green
// Awards" is "Y", never below 0). Refused with "No Awards have been set", or
// with the grid's own fault.
Result<GridReport> specialAwardsListing(const masterpoints::ScaleForm& form, const std::string& eventName);

// "Print ZRA Scale GP Rank Awards": strat A's GP curve over 2 x tables x
// percent / 100 places, rounded up. Refused with "Error - Number of Awards < 1".
Result<GridReport> gpRankAwardsListing(const masterpoints::ScaleForm& form, int tables, const std::string& eventName);

} // namespace dormica::reports
