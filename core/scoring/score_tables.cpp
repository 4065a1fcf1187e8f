/*
 * Builds, once, the tables behind board vulnerability, dealer, the contract, lead and result code
 * lists, and the sets of reachable scores, and answers the public queries from them. The Tables
 * constructor fills each text list, derives a text-to-code map from each list's positions, and
 * runs every possible contract outcome through contractScore to fill the four legal-score sets,
 * which it then sorts and de-duplicates. tables() keeps the single instance as a function-local
 * static, so the first caller (initialiseScores or any query) builds it and later callers only
 * read it. Encoders strip spaces and turn unknown text into code 0; decoders turn an out-of-range
 * code into the empty text.
 */
#include "scoring/score_tables.h"

#include "scoring/bridge_score.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace dormica::scoring {

namespace {

// Vulnerability by board position 1..16 (the standard cycle of duplicate boards).
const std::array<std::string, 17> kVulShort = {
    "", "-", "NS", "EW", "All", "NS", "EW", "All", "-", "EW", "All", "-", "NS", "All", "-", "NS", "EW"};
// Same positions as kVulShort; index 0 is never read because boardPosition only returns 1..16.
const std::array<std::string, 17> kVulLong = {
    "",         "Love All", "NS Game",  "EW Game",  "Game All", "NS Game",  "EW Game",
    "Game All", "Love All", "EW Game",  "Game All", "Love All", "NS Game",  "Game All",
    "Love All", "NS Game",  "EW Game"};

// The decoders return a reference, so the text for a bad code must outlive every caller; a
// namespace-scope constant does.
const std::string kEmpty;

// Each list is indexed by code, and each map is the inverse of its list.
struct Tables {
    std::vector<std::string> contracts, leads, results;
    std::unordered_map<std::string, int> contractCode, leadCode, resultCode;
    // Indexed by LegalSet cast to int, so the four entries follow the enum's order.
    std::array<std::vector<int>, 4> legal;  // sorted, by LegalSet

    Tables();
};

Tables::Tables()
{
    const char* denominations[] = {"C", "D", "H", "S", "NT"};
    const char* doublings[] = {"", "x", "xx"};
    // Code = 2 + 35*doubling + 5*(level-1) + denomination, giving 107 codes: 7NT is 2+0+30+4 = 36,
    // 1Cx is 37 and 7NTxx is 2+70+30+4 = 106.
    contracts = {" ", "PASS"};
    for (const char* dbl : doublings)
        for (int level = 1; level <= 7; ++level)
            for (const char* denom : denominations)
                contracts.push_back(std::to_string(level) + denom + dbl);

    // Leads keep the form that was typed: suit first, rank first, suit only,
    // and the two spellings of the ten with "T".
    const char* suits[] = {"C", "D", "H", "S"};
    // "10" is a rank here, and the "T" spellings are added separately below: 1 + 52 + 52 + 4 + 4 +
    // 4 = 117 leads.
    const char* ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    leads = {" "};
    for (const char* s : suits)
        for (const char* r : ranks)
            leads.push_back(std::string(s) + r);
    for (const char* s : suits)
        for (const char* r : ranks)
            leads.push_back(std::string(r) + s);
    for (const char* s : suits)
        leads.push_back(s);
    for (const char* s : suits)
        leads.push_back(std::string(s) + "T");
    for (const char* s : suits)
        leads.push_back(std::string("T") + s);

    // Code 0 is the blank result, 1..13 are "-1".."-13", 14 is "=" and 15..20 are "+1".."+6",
    // giving 21 codes.
    results = {""};
    for (int i = 1; i <= 13; ++i)
        results.push_back("-" + std::to_string(i));
    results.push_back("=");
    for (int i = 1; i <= 6; ++i)
        results.push_back("+" + std::to_string(i));

    // emplace leaves an existing key alone, so a repeated text would keep its first code.
    for (int i = 0; i < static_cast<int>(contracts.size()); ++i)
        contractCode.emplace(contracts[static_cast<std::size_t>(i)], i);
    for (int i = 0; i < static_cast<int>(leads.size()); ++i)
        leadCode.emplace(leads[static_cast<std::size_t>(i)], i);
    for (int i = 0; i < static_cast<int>(results.size()); ++i)
        resultCode.emplace(results[static_cast<std::size_t>(i)], i);

    // Every score the Laws' table can give, sorted into the four sets.
    legal[static_cast<int>(LegalSet::MadeNotVul)].push_back(0);  // passed out
    legal[static_cast<int>(LegalSet::MadeVul)].push_back(0);
    for (int vul = 0; vul <= 1; ++vul)
        for (int level = 1; level <= 7; ++level)
            for (int denom = 0; denom < 5; ++denom)
                for (int dbl = 0; dbl <= 2; ++dbl)
                    for (int ou = -6 - level; ou <= 7 - level; ++ou) {
                        const int s = contractScore(level, denom, dbl, ou, vul == 1);
                        // A positive score is a make; zero or negative goes to the down set of the
                        // same vulnerability.
                        const LegalSet set = s > 0 ? (vul ? LegalSet::MadeVul : LegalSet::MadeNotVul)
                                                   : (vul ? LegalSet::DownVul : LegalSet::DownNotVul);
                        // Down scores are stored as their size, so inLegalSet is asked with the
                        // absolute value.
                        legal[static_cast<int>(set)].push_back(s > 0 ? s : -s);
                    }
    // Sorting and removing repeats is what lets inLegalSet use binary_search.
    for (auto& set : legal) {
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
    }
}

const Tables& tables()
{
    // C++ builds a function-local static once, on the first call, even when several threads call
    // at the same time.
    static const Tables t;
    return t;
}

// A miss gives 0, which is also the code of the blank entry, so unknown text and blank text encode
// the same.
int lookup(const std::unordered_map<std::string, int>& map, const std::string& key)
{
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

const std::string& listText(const std::vector<std::string>& list, int code)
{
    // A negative code or one past the end gives kEmpty instead of indexing the list.
    return code >= 0 && code < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(code)] : kEmpty;
}

} // namespace

std::string withoutSpaces(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

void initialiseScores() { (void)tables(); }

int boardPosition(int board)
{
    if (board < 1)
        board = 1;
    // Board 17 gives 16 % 16 + 1 = 1 and board 32 gives 31 % 16 + 1 = 16.
    return (board - 1) % 16 + 1;
}

const std::string& vulShort(int board) { return kVulShort[static_cast<std::size_t>(boardPosition(board))]; }
const std::string& vulLong(int board) { return kVulLong[static_cast<std::size_t>(boardPosition(board))]; }

bool nsVulnerable(int board)
{
    const auto& v = vulShort(board);
    return v == "NS" || v == "All";
}

bool ewVulnerable(int board)
{
    const auto& v = vulShort(board);
    return v == "EW" || v == "All";
}

char dealer(int board)
{
    static constexpr char seats[] = {'N', 'E', 'S', 'W'};
    // Board 6 is position 6, and (6 - 1) % 4 = 1 gives 'E'.
    return seats[(boardPosition(board) - 1) % 4];
}

const std::string& contractText(int code) { return listText(tables().contracts, code); }
const std::string& leadText(int code) { return listText(tables().leads, code); }
const std::string& resultText(int code) { return listText(tables().results, code); }

int encodeContract(std::string_view text)
{
    std::string t = withoutSpaces(text);
    // Blank input is mapped to " " so it finds contract code 0 directly.
    if (t.empty())
        t = " ";
    // Inserts "T" after an "N" in the second place unless a "T" already follows: "3N" becomes
    // "3NT" and "3Nx" becomes "3NTx", while "3NT" and "PASS" are left as they are.
    if (t.size() >= 2 && t[1] == 'N' && (t.size() < 3 || t[2] != 'T'))
        t.insert(2, "T");
    return lookup(tables().contractCode, t);
}

int encodeLead(std::string_view text)
{
    std::string t = withoutSpaces(text);
    if (t.empty())
        t = " ";
    return lookup(tables().leadCode, t);
}

// Results need no blank substitution, because result code 0 is the empty text itself.
int encodeResult(std::string_view text) { return lookup(tables().resultCode, withoutSpaces(text)); }

bool inLegalSet(LegalSet set, int size)
{
    const auto& values = tables().legal[static_cast<int>(set)];
    // Relies on the constructor's sort; an unsorted set would make binary_search unreliable.
    return std::binary_search(values.begin(), values.end(), size);
}

int legalSetSize(LegalSet set) { return static_cast<int>(tables().legal[static_cast<int>(set)].size()); }

} // namespace dormica::scoring
