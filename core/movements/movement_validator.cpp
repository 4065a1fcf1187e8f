#include "movements/movement_validator.h"

#include <map>
#include <utility>

namespace dormica::movements {

namespace {

std::string num(int v) { return std::to_string(v); }

bool sharedPair(const ValidationOptions& o, int a, int b)
{
    if (o.sharedTableA == 0)
        return true;
    return (a == o.sharedTableA && b == o.sharedTableB) || (a == o.sharedTableB && b == o.sharedTableA);
}

int setTables(const MovementCard& card, int round, int set)
{
    int n = 0;
    for (int t = 1; t <= card.tables; ++t)
        n += card.set(t, round) == set;
    return n;
}

// Whether table t may play a set that the tables `before` already play this
// round. Two tables share a set by passing its boards between them, as a relay
// Mitchell's share tables do (when the movement names its pair of share tables,
// only they may). A set at three or more tables is sound only when every table
// of the round plays it: a round played like a barometer, which a complete
// Howell for three tables needs once (every pair plays every set, so the five
// sets cannot all stay apart).
bool sharedSet(const ValidationOptions& o, const std::vector<int>& before, int t, int tablesPlaying, int tablesWithSets)
{
    if (before.empty())
        return true;
    if (before.size() == 1)
        return tablesPlaying != 2 || sharedPair(o, before.front(), t);
    return tablesPlaying == tablesWithSets;
}

std::string tableList(const std::vector<int>& tables)
{
    std::string out;
    for (std::size_t i = 0; i < tables.size(); ++i)
        out += (i == 0 ? "" : i + 1 == tables.size() ? " and " : ", ") + num(tables[i]);
    return out;
}

} // namespace

Result<void> checkRanges(const MovementCard& card)
{
    if (card.type < 0 || card.type > 3)
        return makeError("Type " + num(card.type) + " is not 0 to 3");
    if (card.tables < 1 || card.tables > shell::kMaxTables)
        return makeError("Tables " + num(card.tables) + " is not 1 to 30");
    if (card.rounds < 1 || card.rounds > shell::kMaxRounds)
        return makeError("Rounds " + num(card.rounds) + " is not 1 to 30");
    if (card.boardsPerSet < 1)
        return makeError("BoardsPerSet " + num(card.boardsPerSet) + " is below 1");
    if (card.boards < 1 || card.boards > kMaxBoardNumber)
        return makeError("Boards " + num(card.boards) + " is not 1 to 60");
    if (card.boards % card.boardsPerSet != 0)
        return makeError("Boards " + num(card.boards) + " is not a multiple of BoardsPerSet " + num(card.boardsPerSet));
    if (card.missingPair < 0 || card.missingPair > card.pairs())
        return makeError("MissingPair " + num(card.missingPair) + " is not 0 to " + num(card.pairs()));
    for (int t = 1; t <= card.tables; ++t)
        for (int r = 1; r <= card.rounds; ++r) {
            for (int k = 1; k <= 2; ++k)
                if (card.grid.at(t, r, k) > card.pairs())
                    return makeError("Table " + num(t) + " round " + num(r) + ": pair " + num(card.grid.at(t, r, k)) +
                                     " is above " + num(card.pairs()));
            if (card.set(t, r) > card.sets())
                return makeError("Table " + num(t) + " round " + num(r) + ": set " + num(card.set(t, r)) +
                                 " is above " + num(card.sets()));
        }
    return {};
}

std::vector<std::string> validateMovement(const MovementCard& card, const ValidationOptions& options)
{
    std::vector<std::string> faults;
    if (auto range = checkRanges(card); !range) {
        faults.push_back(range.error().message);
        return faults;
    }
    // An individual movement seats players, not pairs; its seating rules differ.
    if (card.type == static_cast<int>(MovementType::Individual))
        return faults;

    const int pairs = card.pairs();
    std::vector<int> roundsPlayed(pairs + 1, 0);
    // (pair, set) -> first round; (low pair, high pair) -> first round.
    std::map<std::pair<int, int>, int> setPlayed, met;

    for (int r = 1; r <= card.rounds; ++r) {
        std::vector<int> seatedAt(pairs + 1, 0);
        // The tables at which each set is played this round, in table order.
        std::vector<std::vector<int>> setAt(static_cast<std::size_t>(card.sets()) + 1);
        int tablesWithSets = 0;
        for (int t = 1; t <= card.tables; ++t)
            tablesWithSets += card.set(t, r) != 0;
        for (int t = 1; t <= card.tables; ++t) {
            const int ns = card.ns(t, r), ew = card.ew(t, r), set = card.set(t, r);
            const std::string where = "Round " + num(r) + " table " + num(t) + ": ";
            if (ns != 0 && ns == ew) {
                faults.push_back(where + "pair " + num(ns) + " plays itself");
                continue;
            }
            for (int p : {ns, ew}) {
                if (p == 0)
                    continue;
                if (seatedAt[p] != 0)
                    faults.push_back(where + "pair " + num(p) + " also sits at table " + num(seatedAt[p]));
                else
                    seatedAt[p] = t;
                ++roundsPlayed[p];
            }
            if ((ns == 0) != (ew == 0) && card.missingPair == 0)
                faults.push_back(where + "pair " + num(ns + ew) +
                                 " has no opponents but the movement declares no missing pair");
            if (set != 0 && !options.barometer) {
                auto& at = setAt[static_cast<std::size_t>(set)];
                if (!sharedSet(options, at, t, setTables(card, r, set), tablesWithSets))
                    faults.push_back(where + "set " + num(set) + " is also at table" + (at.size() > 1 ? "s " : " ") +
                                     tableList(at));
                at.push_back(t);
            }
            if (ns == 0 || ew == 0)
                continue;
            if (set != 0)
                for (int p : {ns, ew}) {
                    auto [it, fresh] = setPlayed.emplace(std::make_pair(p, set), r);
                    if (!fresh)
                        faults.push_back(where + "pair " + num(p) + " plays set " + num(set) + " again (round " +
                                         num(it->second) + ")");
                }
            auto [it, fresh] = met.emplace(std::minmax(ns, ew), r);
            if (!fresh)
                faults.push_back(where + "pairs " + num(std::min(ns, ew)) + " and " + num(std::max(ns, ew)) +
                                 " meet again (round " + num(it->second) + ")");
        }
    }
    for (int p = 1; p <= pairs; ++p)
        if (roundsPlayed[p] == 0 && p != card.missingPair)
            faults.push_back("Pair " + num(p) + " never plays but is not the missing pair");
    if (options.completeHowell)
        for (int p = 1; p <= pairs; ++p)
            for (int q = p + 1; q <= pairs; ++q)
                if (!met.contains({p, q}))
                    faults.push_back("Pairs " + num(p) + " and " + num(q) + " never meet");
    return faults;
}

std::string typeLetter(int type)
{
    switch (type) {
    case 0: return "H";
    case 1: return "M";
    case 2: return "S";
    case 3: return "I";
    default: return "?";
    }
}

} // namespace dormica::movements
