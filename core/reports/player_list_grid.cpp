/*
 * Builds the player list grid: first a heading row whose optional column groups follow the
 * PlayerListColumns flags, then one row per live player in the order given. Each data row appends
 * its groups in the same order and under the same flags as the headings, so every cell stays under
 * its heading. Text fields are trimmed of spaces before they are shown.
 */
#include "reports/player_list_grid.h"

#include "players/player_maintenance.h"
#include "players/player_names.h"
#include "shell/text_format.h"

namespace dormica::reports {

GridReport playerListGrid(const std::vector<players::PlayerRecord>& list, masterpoints::Organisation org,
                          const PlayerListColumns& c, const std::string& date)
{
    const auto t = [](const std::string& s) { return shell::trimSpaces(s); };
    // The membership-number heading is the organisation's code followed by "No".
    std::vector<std::string> headings = {"PID", "FIRSTNAME", "SURNAME", "TAG", masterpoints::organisationCode(org) + "No", "M"};
    if (c.rank)
        headings.insert(headings.end(), {"RANK", "STRL", "GRADE", "HCP"});
    if (c.houseTel)
        headings.insert(headings.end(), {"HOUSEID", "P/C", "County", "TEL(Home)", "TEL(Mob)"});
    if (c.email)
        headings.insert(headings.end(), {"EMAIL", "EMAIL LIST"});
    if (c.partner)
        headings.push_back("PARTNER");
    if (c.notes)
        headings.push_back("NOTES");
    GridReport g;
    g.title = "Player List at " + date;
    g.heading = g.title;
    g.reportName = "Player List";
    g.columns = static_cast<int>(headings.size());
    // Every column is left-aligned except the first, the PID.
    g.leftAligned.assign(headings.size(), true);
    g.leftAligned[0] = false;
    g.rows.push_back(std::move(headings));
    static const char* const emailLists[] = {"If Played", "None", "All"};
    for (const auto& r : list) {
        // Players that are not live are always left out; with membersOnly set, players whose
        // clubMember is exactly 'N' are left out as well.
        if (!r.live() || (c.membersOnly && r.clubMember == 'N'))
            continue;
        // The cells must be added in the same order as the headings above; a group added to one
        // and not the other shifts every later column.
        std::vector<std::string> row = {std::to_string(r.pid), t(r.firstName), t(r.surname), t(r.tag), t(r.nboNo),
                                        std::string(1, r.isClubMember() ? 'Y' : 'N')};
        if (c.rank)
            row.insert(row.end(), {masterpoints::masterPointLevel(org, r.mpRank), std::string(1, r.stratShown()),
                                   players::gradeBand(r.grade), players::handicapText(r.handicap)});
        if (c.houseTel)
            row.insert(row.end(), {t(r.house), t(r.postCode), players::countyName(t(r.county)), t(r.telH), t(r.telM)});
        if (c.email)
            row.insert(row.end(), {t(r.email), r.emailResults <= 2 ? emailLists[r.emailResults] : ""});
        if (c.partner)
            row.push_back(t(r.partner));
        if (c.notes)
            row.push_back(t(r.notes));
        g.rows.push_back(std::move(row));
    }
    return g;
}

} // namespace dormica::reports
