#pragma once
// Masterpoint ranks of the national organisations. A player's rank is stored in
// the player record as an index into the rank table of the organisation named by
// the NBO setting; the English and Welsh membership lists carry it instead as a
// numeric code in which a smaller number is a higher rank.
//
// Every look-up is total: an index or code outside a table gives "Unranked" (or
// the empty text where the code has no name), never a read past the table. Indexes
// outside a table arise easily: the CSV imports store what they are given, and a
// change of organisation leaves the previous table's indexes in the records.

#include <string>
#include <string_view>
#include <vector>

namespace dormica::masterpoints {

enum class Organisation { ZRA, WBU, SBU, ACBL, CBF, FSB, FVB, PBF, SAF, ABF, CBAI };

// "ZRA", "WBU", ... ; any other text is taken as "ZRA", the default organisation.
Organisation organisationFromCode(std::string_view nbo);
std::string organisationCode(Organisation org);
// Every organisation code in the order of the organisation list.
const std::vector<std::string>& organisationCodes();

// Fills the eleven rank tables; called once at start-up, harmless to repeat.
void initialiseMPRanks();

// The rank texts offered for choice (the ZRA table for "ZRA" and "WBU").
const std::vector<std::string>& rankTable(Organisation org);

// The printed rank name of an index, "Unranked" outside the table.
std::string masterPointLevel(Organisation org, int index);

// The rank code of an index as text ("ZRA"/"WBU": "0" outside the table; other
// organisations: the index itself below 500, else empty).
std::string mpCode(Organisation org, int index);

// The rank index of a code ("ZRA"/"WBU": the inverse of mpCode with the starred
// bands mapped to the top starred rank of their group, 0 when unknown; other
// organisations: the code when it is an index of the table, else 0).
int mplIndex(Organisation org, long long code);

// The rank name of a "ZRA"/"WBU" code as the membership-list dialog shows it;
// empty for any other code or organisation.
std::string mpLevel(Organisation org, long long code);

// Defaults of the StratB, StratC, StratD settings.
struct StratDefaults {
    int b = 0, c = 0, d = 0;
};
StratDefaults stratDefaults(Organisation org);

// File name of the organisation's national membership list in the lists folder,
// or empty when the organisation has no list of its own (its members' numbers
// then resolve through the player database only).
std::string nationalListFileName(Organisation org);

} // namespace dormica::masterpoints
