#pragma once
// "Print Player Database": the live players as a grid report, the columns
// chosen by the screen's boxes.

#include "masterpoints/mp_ranks.h"
#include "players/player_record.h"
#include "reports/table_cards.h"

#include <string>
#include <vector>

namespace dormica::reports {

struct PlayerListColumns {
    bool rank = false;        // "+Rank": RANK, STRL, GRADE, HCP
    bool houseTel = false;    // "+House/Tel": HOUSEID, P/C, County, TEL(Home), TEL(Mob)
    bool email = false;       // "+Email": EMAIL, EMAIL LIST
    bool partner = false;     // "+Partner"
    bool notes = false;       // "+Notes"
    bool membersOnly = false; // "-NonMembers"
};

// "Player List at " + date; the players in the order given.
GridReport playerListGrid(const std::vector<players::PlayerRecord>& players, masterpoints::Organisation org,
                          const PlayerListColumns& columns, const std::string& date);

} // namespace dormica::reports
