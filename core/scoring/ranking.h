#pragma once
// Session totals and ranking: the per-line results of the board scorer turned
// into a total, a possible score, a percentage and a rank for every pair of the
// event, for one session or across the sessions of a multi-session event.
//
// Every per-pair array is indexed by overall pair number 1..pairs. Within
// one session the pairs of the components are numbered on in Components order;
// in a multi-session event the pairs of session 1 are the entrants and later
// session pairs reach them through the pair map. Nothing here is stored: a
// caller computes the totals again whenever it needs them.

#include "platform/result.h"
#include "scoring/event_view.h"
#include "shell/checked_vector.h"
#include "shell/pair_map.h"

#include <functional>
#include <string>
#include <vector>

namespace dormica::scoring {

// One value per pair, indexed 1..pairs.
template <typename T>
using PairArray = shell::CheckedVector<T>;
// [pair][pair], both 1..pairs.
template <typename T>
using PairTable = shell::CheckedVector<shell::CheckedVector<T>>;

struct Totals {
    int pairs = 0;
    Method method = Method::Pairs;
    PairArray<double> total;     // PairTotal, 2 places, after factoring, sit-outs and adjustments
    PairArray<double> totalRaw;  // PairTotalRaw, before factoring
    PairArray<double> top;       // PairTop
    PairArray<double> percent;   // PairPercent
    PairArray<int> boards;       // PairBoards
    PairArray<int> wins, draws;  // IMP methods
    PairArray<double> adjust, carry, sitOut;
    PairArray<std::string> category;
    PairArray<bool> missing;     // PairStatus 99: not ranked
    bool adjustExists = false, carryExists = false;
    int maxBoardsPlayed = 0;
    // [opponent][pair]: met on at least one board; the pair's total against the opponent.
    PairTable<char> playedAgainst;
    PairTable<double> scoreAgainst;
    // [pair][session 1..48]: each session's total, 2 places (multi-session events;
    // a single session has the one column).
    shell::CheckedVector<shell::CheckedVector<double>> sessionScore;
    // Lines with a result but a pair number outside the section: left out.
    int unassignedLines = 0;
    // Artificial lines as the totals counted them: an average plus or minus
    // moved to the pair's own standing. Score cards print these points.
    struct CountedLine {
        int session = 0, slot = 0, board = 0, line = 0;
        double ns = 0, ew = 0;
    };
    std::vector<CountedLine> artificialLines;
    const CountedLine* artificialLine(int slot, int board, int line) const;

    bool met(int opponent, int pair) const;
    double against(int opponent, int pair) const;
};

struct Ranking {
    int low = 1, high = 0;
    std::vector<double> rankScore;    // [pair] the value ranked on
    std::vector<int> rankTied;        // [pair] rank; 0 = not ranked
    std::vector<double> rankPercent;  // [pair] aggregate only
    std::vector<int> compRanked;      // [position] pair
    std::vector<int> equalCompRank;   // [position] size of the tie group starting there
};

struct TotalsRequest {
    int lowSession = 0;   // 0: every session
    int highSession = 0;
    bool excludeAdjust = false;
};

// GetTotals for the store's current event. A multi-session event narrowed to one
// session is scored over its full component list; the narrowing is left as it was.
Result<Totals> getTotals(const shell::EventStore& store, const TotalsRequest& request = {});

// GetTotals for a view and pair map already built (a section scored alone, tests).
Totals getTotals(const EventView& view, const shell::PairMap& map, const TotalsRequest& request = {});

// A player's handicap, looked up by the caller (0 when not found).
using HandicapOf = std::function<double(int pair)>;

// GetRanks over the pairs low..high. Pairs outside `inField` (when given) rank
// below the field with -30000, as a two-winner event ranks NS and EW apart.
Ranking getRanks(const Totals& totals, int low, int high, const std::function<bool(int)>& inField = {},
                 const HandicapOf& handicap = {});

// The rank shown: "3" or "3=" for a shared rank.
std::string placeText(const Ranking& ranking, int pair);

// Traveller lines expected and received over every board of every component.
struct Received {
    int expected = 0;
    int received = 0;
};
Received setReceivedScores(const EventView& view);
// The last session in which play has started.
int lastSessionStarted(const EventView& view);

} // namespace dormica::scoring
