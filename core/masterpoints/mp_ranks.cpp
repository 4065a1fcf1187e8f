/*
 * Builds the eleven rank-name tables on first use and answers every rank question from them: names
 * by index, the ZRA/WBU numeric codes and their reverse, and each organisation's defaults and list
 * file name. ready() fills the shared Tables once through std::call_once, and every function that
 * reads a name table reaches it through ready(), so any of them may run first. ZRA and WBU share
 * one table and one code scheme, kZraCodes, whose 49 entries line up index by index with the ZRA
 * table. Out-of-range indexes and unknown codes fall back to "Unranked", "0", 0 or empty text
 * rather than reading past a table.
 */
#include "masterpoints/mp_ranks.h"

#include <array>
#include <mutex>

namespace dormica::masterpoints {

namespace {

// One vector of rank names per organisation, indexed by the rank index stored in player records;
// zraPrinted starts as a copy of zra and only has entries replaced, so the two always have the
// same length.
struct Tables {
    std::vector<std::string> zra, sbu, acbl, cbf, fsb, fvb, pbf, saf, abf, cbai;
    std::vector<std::string> zraPrinted;  // the ZRA names as reports print them
};

// A function-local static, so the storage exists before any use whatever the static initialisation
// order; it stays empty until fill() runs.
Tables& tables()
{
    static Tables t;
    return t;
}

// Guards fill() so the tables are built exactly once, even when several threads reach ready()
// together.
std::once_flag g_once;

// Makes the numbered ranks of one group: starred("Master", 1, 5) gives "1* Master" through "5*
// Master"; a from greater than to gives an empty list.
std::vector<std::string> starred(const std::string& suffix, int from, int to, const char* star = "* ")
{
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n)
        out.push_back(std::to_string(n) + star + suffix);
    return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

void fill()
{
    Tables& t = tables();

    // The ZRA list texts (also WBU).
    t.zra = {"Unranked",     "Local Master",  "Club Master", "Area Master",
             "District Master", "County Master", "Master",      "Advanced Master"};
    // These become indexes 8..12; the counts appended here fix every later index, and kZraCodes,
    // zraPrinted and the bands in mplIndex all depend on them.
    append(t.zra, starred("Master", 1, 5, "* "));
    t.zra.push_back("Tournament Master");
    append(t.zra, starred("Tournament Master", 1, 4, "* "));
    // Index 18, the last Tournament Master rank; mplIndex sends codes 9901..9995 here.
    t.zra.push_back("5+* Tournament Master");
    t.zra.push_back("Premier Master");
    append(t.zra, starred("Premier Master", 1, 5, "* "));
    t.zra.push_back("Premier Tourn Master");
    append(t.zra, starred("Premier Tourn Master", 1, 4, "* "));
    t.zra.push_back("5+* Premier Tourn Master");
    t.zra.push_back("Regional Master");
    append(t.zra, starred("Regional Master", 1, 4, "* "));
    t.zra.push_back("5+* Regional Master");
    t.zra.push_back("Premier Regional Master");
    append(t.zra, starred("Premier Regional Master", 1, 4, "* "));
    t.zra.push_back("5+* Premier Regional Master");
    // Indexes 43..48, so the ZRA table ends with 49 entries, one for each entry of kZraCodes.
    for (const char* s : {"National Master", "Premier National Master", "Life Master", "Premier Life Master",
                          "Grand Master", "Premier Grand Master"})
        t.zra.push_back(s);

    // The printed names: full group names and "5*+" for the top starred ranks.
    t.zraPrinted = t.zra;
    // Indexes 26..29 are the 1* to 4* Premier Tourn Master ranks; i - 25 turns index 26 into "1*".
    for (int i = 26; i <= 29; ++i)
        t.zraPrinted[static_cast<std::size_t>(i)] = std::to_string(i - 25) + "* Premier Tournament Master";
    // Indexes 18, 24, 30, 36 and 42 are the five-plus rank of each starred group and 25 the
    // unstarred Premier Tourn Master; they hold only while the append order above is kept.
    t.zraPrinted[18] = "5*+ Tournament Master";
    t.zraPrinted[24] = "5*+ Premier Master";
    t.zraPrinted[25] = "Premier Tournament Master";
    t.zraPrinted[30] = "5*+ Premier Tournament Master";
    t.zraPrinted[36] = "5*+ Regional Master";
    t.zraPrinted[42] = "5*+ Premier Regional Master";

    t.sbu = {"Unranked", "Novice", "Club Master", "Local Master", "District Master", "Master"};
    append(t.sbu, starred("Master", 1, 5));
    t.sbu.push_back("Senior Master");
    append(t.sbu, starred("Senior Master", 1, 5));
    for (const char* s : {"Scottish Master", "National Master", "Life Master", "Senior Life Master", "Grand Master"})
        t.sbu.push_back(s);

    t.acbl = {"Rookie",           "Junior Master",      "Club Master",        "Sectional Master",
              "Regional Master",  "NABC Master",        "Life Master",        "Bronze Life Master",
              "Silver Life Master", "Gold Life Master", "Diamond Life Master", "Emerald Life Master",
              "Platinum Life Master", "Grand Life Master"};
    t.cbf = {"Unranked",  "Club Master", "Town Master", "District Master", "Master",
             "Advanced Master", "1* Master", "2* Master", "3* Master", "Tournament Master",
             "Regional Master", "Premier Regional Master", "National Master", "Life Master", "Grand Master"};
    t.fsb = {"Unranked", "Expert Regional", "Expert National", "Maitre National"};
    t.fvb = {"Unranked", "A", "B", "C", "Superior", "Maestro", "Gran Maestro"};
    t.pbf = {"Unranked", "3C", "3D", "3H", "3S", "2C", "2D", "2H", "2S", "1C", "1D", "1H", "1S"};
    t.saf = {"Unranked",        "Club Master", "Local Master",         "Master",
             "Regional Master", "National Master", "Life Master",      "National Life Master",
             "Premier Life Master", "Gold Life Master", "Grandmaster"};
    t.abf = {"Graduate",   "Club",     "Local",       "* Local",     "** Local",    "Regional",   "* Regional",
             "State",      "* State",  "National",    "* National",  "** National", "Life",       "Bronze Life",
             "Silver Life", "Gold Life", "Grand",     "Silver Grand", "Gold Grand", "Emerald Grand", "Diamond Grand"};
    t.cbai = {"Novice 'N2'",       "Novice 'N1'",       "Intermediate 'B2'", "Intermdiate 'B1'",
              "Intermediate 'A2'", "Intermediate 'A1'", "Area Master",       "Regional Master",
              "National Master",   "Life Master",       "Grand Master"};
}

// Every reader of the tables calls this first; after the first call it only returns the filled
// tables.
const Tables& ready()
{
    std::call_once(g_once, fill);
    return tables();
}

// WBU uses the ZRA table and codes, so every ZRA branch below serves WBU too.
bool usesZraCodes(Organisation org) { return org == Organisation::ZRA || org == Organisation::WBU; }

// ZRA rank codes by index (0..48).
constexpr std::array<int, 49> kZraCodes = {
    18000, 17500, 17000, 16500, 16000, 15000, 14000, 13000,  // 0..7
    11999, 11998, 11997, 11996, 11995,                       // 8..12
    11000, 9999,  9998,  9997,  9996,  9995,                 // 13..18
    9500,  9399,  9398,  9397,  9396,  9395,                 // 19..24
    9300,  9199,  9198,  9197,  9196,  9195,                 // 25..30
    9000,  7999,  7998,  7997,  7996,  7995,                 // 31..36
    7000,  5999,  5998,  5997,  5996,  5995,                 // 37..42
    5000,  4000,  3000,  2000,  1000,  500};                 // 43..48

// Bounds-checked read used for every name look-up: a negative index, or one at or past the end,
// gives "Unranked".
std::string at(const std::vector<std::string>& table, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return "Unranked";
    return table[static_cast<std::size_t>(index)];
}

} // namespace

// Exact, case-sensitive match of the whole text with no trimming, so " ZRA" or "zra" also fall
// back to ZRA.
Organisation organisationFromCode(std::string_view nbo)
{
    static const std::array<std::pair<const char*, Organisation>, 11> codes = {{
        {"ZRA", Organisation::ZRA}, {"WBU", Organisation::WBU}, {"SBU", Organisation::SBU},
        {"ACBL", Organisation::ACBL}, {"CBF", Organisation::CBF}, {"FSB", Organisation::FSB},
        {"FVB", Organisation::FVB}, {"PBF", Organisation::PBF}, {"SAF", Organisation::SAF},
        {"ABF", Organisation::ABF}, {"CBAI", Organisation::CBAI},
    }};
    for (const auto& [code, org] : codes)
        if (nbo == code)
            return org;
    return Organisation::ZRA;
}

const std::vector<std::string>& organisationCodes()
{
    // Kept in the enum's order, because organisationCode indexes this list by the enum value.
    static const std::vector<std::string> codes = {"ZRA", "WBU", "SBU", "ACBL", "CBF", "FSB",
                                                   "FVB", "PBF", "SAF", "ABF",  "CBAI"};
    return codes;
}

std::string organisationCode(Organisation org)
{
    // Relies on organisationCodes() following the enum order: Organisation::ACBL, value 3, gives
    // "ACBL".
    return organisationCodes()[static_cast<std::size_t>(org)];
}

// Forces the one-time fill; later calls do nothing more, because std::call_once has already run.
void initialiseMPRanks() { ready(); }

const std::vector<std::string>& rankTable(Organisation org)
{
    const Tables& t = ready();
    switch (org) {
    case Organisation::ZRA:
    case Organisation::WBU: return t.zra;
    case Organisation::SBU: return t.sbu;
    case Organisation::ACBL: return t.acbl;
    case Organisation::CBF: return t.cbf;
    case Organisation::FSB: return t.fsb;
    case Organisation::FVB: return t.fvb;
    case Organisation::PBF: return t.pbf;
    case Organisation::SAF: return t.saf;
    case Organisation::ABF: return t.abf;
    case Organisation::CBAI: return t.cbai;
    }
    // Reached only for a value outside the enumerators, such as one cast from a stored number; it
    // answers with the ZRA table.
    return t.zra;
}

// Names for printing, which differ from rankTable in a few places: ZRA/WBU read the printed copy,
// and CBF, CBAI and SAF replace single indexes with other texts before falling back to their
// table.
std::string masterPointLevel(Organisation org, int index)
{
    const Tables& t = ready();
    switch (org) {
    case Organisation::ZRA:
    case Organisation::WBU: return at(t.zraPrinted, index);
    case Organisation::CBF:
        if (index == 1)
            return "Club";
        if (index == 9)
            return "Tornament Master";
        return at(t.cbf, index);
    case Organisation::CBAI: return index == 7 ? "Regional Life Master" : at(t.cbai, index);
    case Organisation::SAF: return index == 10 ? "GrandMaster" : at(t.saf, index);
    // rankTable calls ready() again, which after the first fill costs only the once-flag check.
    default: return at(rankTable(org), index);
    }
}

std::string mpCode(Organisation org, int index)
{
    if (usesZraCodes(org)) {
        if (index < 0 || index >= static_cast<int>(kZraCodes.size()))
            return "0";
        return std::to_string(kZraCodes[static_cast<std::size_t>(index)]);
    }
    // Other organisations store the index itself as the code; a negative index or one of 500 or
    // more gives empty text, not "0".
    if (index >= 0 && index < 500)
        return std::to_string(index);
    return {};
}

int mplIndex(Organisation org, long long code)
{
    // Codes of other organisations are plain indexes: code 5 in the 14-entry ACBL table gives 5,
    // and code 14 or -1 gives 0.
    if (!usesZraCodes(org)) {
        const auto size = static_cast<long long>(rankTable(org).size());
        return code >= 0 && code < size ? static_cast<int>(code) : 0;
    }
    // Linear search of the 49 codes; an exact hit is taken before the bands below.
    for (std::size_t i = 0; i < kZraCodes.size(); ++i)
        if (kZraCodes[i] == code)
            return static_cast<int>(i);
    // A list may carry any star count above five; the whole band is the top rank.
    struct Band {
        long long low, high;
        int index;
    };
    // Each band covers the codes of five or more stars: 9950 matches no exact code, lies in
    // 9901..9995 and becomes index 18. The 1* to 4* codes of each group, such as 9999..9996, were
    // already matched exactly above.
    static constexpr std::array<Band, 5> bands = {
        {{9901, 9995, 18}, {9301, 9395, 24}, {9101, 9195, 30}, {7901, 7995, 36}, {5901, 5995, 42}}};
    for (const auto& b : bands)
        if (code >= b.low && code <= b.high)
            return b.index;
    return 0;
}

std::string mpLevel(Organisation org, long long code)
{
    // Only ZRA/WBU codes have names here, and the texts come from this function's own tables, not
    // from the rank tables.
    if (!usesZraCodes(org))
        return {};
    struct Exact {
        long long code;
        const char* name;
    };
    static constexpr std::array<Exact, 19> exact = {{
        {500, "Premier Grand Master"},   {1000, "Grand Master"},        {2000, "Premier Life Master"},
        {3000, "Life Master"},           {4000, "Premier National Master"}, {5000, "National Master"},
        {7000, "Premier Regional"},      {9000, "Regional Master"},     {9300, "Premier Tournament Master"},
        {9500, "Premier Master"},        {11000, "Tournament Master"},  {13000, "Advanced Master"},
        {14000, "Master"},               {15000, "County Master"},      {16000, "District Master"},
        {16500, "Area Master"},          {17000, "Club Master"},        {17500, "Local Master"},
        {18000, "Unranked"},
    }};
    for (const auto& e : exact)
        if (e.code == code)
            return e.name;
    struct Band {
        long long low, high, base;
        const char* suffix;
    };
    // A band names any star count by subtracting the code from its base: code 9997 gives 10000 -
    // 9997 = 3, so "3 * Tournament Master", and 11995 gives "5 * Master".
    static constexpr std::array<Band, 6> bands = {{
        {5901, 5999, 6000, " * Premier Regional Master"},
        {7901, 7999, 8000, " * Regional Master"},
        {9100, 9199, 9200, " * Premier Tournament Master"},
        {9301, 9399, 9400, " * Premier Master"},
        {9901, 9999, 10000, " * Tournament Master"},
        {11995, 11999, 12000, " * Master"},
    }};
    for (const auto& b : bands)
        if (code >= b.low && code <= b.high)
            return std::to_string(b.base - code) + b.suffix;
    // A code in no exact entry and no band, such as 12500, has no name.
    return {};
}

StratDefaults stratDefaults(Organisation org)
{
    // Only ZRA and WBU have defaults; every other organisation gets b, c and d of 0.
    if (usesZraCodes(org))
        return {48, 31, 13};
    return {};
}

std::string nationalListFileName(Organisation org)
{
    switch (org) {
    case Organisation::ZRA: return "ZRAMembersList.csv";
    case Organisation::WBU: return "WBUMembersList.csv";
    case Organisation::SBU: return "SBUMembersList.csv";
    case Organisation::CBF: return "CBFMembersList.csv";
    case Organisation::FSB: return "FSB-Mitglieder.csv";
    // The other six organisations have no list file.
    default: return {};
    }
}

} // namespace dormica::masterpoints
