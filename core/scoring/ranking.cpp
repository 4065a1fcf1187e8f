/*
 * Computes an event's per-pair totals and rankings. For each session, sessionTotals scores every
 * board through BoardScorer and gathers per session pair the score, top, boards played, sit-out
 * datums, a head-to-head table and deferred artificial scores. getTotals then maps session pairs
 * to overall pairs through the PairMap and sums the sessions. It then runs factorTotals, setArrays
 * and getPercents in that order, so factoring sees neither adjustments nor carry-forwards.
 * getRanks orders the pairs from the finished percents, and the remaining functions report places,
 * received results and the last session under way.
 */
#include "scoring/ranking.h"

#include "scoring/board_scorer.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace dormica::scoring {

namespace {

using shell::roundAboutPivot;
using shell::roundDecimals;

// Two-decimal rounding, used for stored totals and for judging head-to-head wins.
double round2(double v) { return roundDecimals(v, 2); }

// The totals of one session (or of every section of a single-session event),
// indexed by session pair number.
struct SessionTotals {
    // Pairs are numbered across the session's sections in component order, so the arrays run
    // 1..pairs.
    int pairs = 0;
    PairArray<double> total, top, sitOut;
    PairArray<int> boards, wins, draws;
    PairTable<char> played;
    // against[opponent][pair] holds what pair scored versus opponent; the pair's final session
    // total is summed from it.
    PairTable<double> against;  // [opponent][pair]
    int unassigned = 0;
    std::vector<Totals::CountedLine> artificial;
};

struct SectionRef {
    const shell::EventRecord* record;
    int slot;
    int offset;  // session pairs before this section
};

int sectionPairs(const shell::EventRecord& r) { return std::clamp<int>(r.numPairs, 0, shell::kMaxPairs); }

// GetTotalMPs for one session.
SessionTotals sessionTotals(const EventView& view, int session, const std::vector<SectionRef>& sections)
{
    const Method method = view.method();
    SessionTotals t;
    for (const auto& s : sections)
        t.pairs += sectionPairs(*s.record);
    t.total.assign(t.pairs, 0);
    t.top.assign(t.pairs, 0);
    t.sitOut.assign(t.pairs, 0);
    t.boards.assign(t.pairs, 0);
    t.wins.assign(t.pairs, 0);
    t.draws.assign(t.pairs, 0);
    t.played = shell::squareTable<char>(t.pairs, 0);
    t.against = shell::squareTable<double>(t.pairs, 0);

    // The boards scored run from 1 to the highest HighBoard among the sections; a value outside
    // 1..kMaxBoards falls back to every board.
    int lastBoard = 0;
    for (const auto& s : sections)
        lastBoard = std::max<int>(lastBoard, s.record->highBoard);
    if (lastBoard < 1 || lastBoard > shell::kMaxBoards)
        lastBoard = shell::kMaxBoards;

    // An artificial line waiting to be settled: t and u are the NS and EW session pairs, followed
    // by their scores, the board top, the two percentage codes taken from the line's score, and
    // where the line sits for the report.
    struct Artificial {
        int t, u;
        double ns, ew;
        int top;
        int aa, bb;
        int slot, board, line;
    };
    std::vector<Artificial> artificial;

    // In a multi-session event the scorer is given the session to score; otherwise 0 covers every
    // component.
    BoardScorer scorer(view, view.multiSession() ? session : 0);
    for (int b = 1; b <= lastBoard; ++b) {
        const BoardResult board = scorer.setMatchPoints(b);
        for (const auto& sec : sections) {
            const auto* lines = board.linesOf(sec.slot);
            const auto& rec = *sec.record;
            const int secPairs = sectionPairs(rec);
            PairArray<char> playedBoard(secPairs, 0);
            if (lines) {
                for (int l = 1; l <= shell::kMaxLines; ++l) {
                    const LineResult& lr = lines->lines[static_cast<std::size_t>(l)];
                    // Lines without a result take no part, not even as a played board.
                    if (lr.kind == ScoreKind::NoResult || lr.kind == ScoreKind::Unknown)
                        continue;
                    const auto& tl = rec.line(b, l);
                    // Pair numbers outside the section leave the line uncredited.
                    if (tl.nsPair < 1 || tl.nsPair > secPairs || tl.ewPair < 1 || tl.ewPair > secPairs) {
                        ++t.unassigned;  // a result nobody can be credited with
                        continue;
                    }
                    // The pairs are marked as having played even when the line does not count, so
                    // they get no sit-out datum below.
                    playedBoard[tl.nsPair] = playedBoard[tl.ewPair] = 1;
                    if (!lr.counts)
                        continue;
                    // Section pair numbers become session pair numbers by adding the section's
                    // offset.
                    const int tp = sec.offset + tl.nsPair, up = sec.offset + tl.ewPair;
                    t.played[up][tp] = 1;
                    t.played[tp][up] = 1;
                    // Artificial scores wait until every board is in, because their limit depends
                    // on the pair's standing over every board it played.
                    if (lr.kind == ScoreKind::Artificial) {
                        artificial.push_back({tp, up, lr.ns, lr.ew, board.top, artificialNS(tl.score),
                                              artificialEW(tl.score), sec.slot, b, l});
                        continue;
                    }
                    // These running totals feed only the standing computed below; the final loop
                    // rebuilds total from against.
                    t.total[tp] += lr.ns;
                    t.total[up] += lr.ew;
                    t.top[tp] += board.top;
                    t.top[up] += board.top;
                    t.against[up][tp] += lr.ns;
                    t.against[tp][up] += lr.ew;
                    ++t.boards[tp];
                    ++t.boards[up];
                }
            }
            if (method == Method::Aggregate) {
                // A pair that did not play the board gets the datum: NS pairs plus, EW minus.
                for (int p = 1; p <= secPairs; ++p)
                    if (!playedBoard[p] && !rec.pairAbsent(p))
                        t.sitOut[sec.offset + p] += p <= rec.numTables ? board.datumNS : -board.datumNS;
            }
        }
    }

    // Artificial scores: an average plus never below, an average minus never above,
    // the pair's own standing on the boards it played. The standing is taken once,
    // before any artificial line, so the order of those lines does not matter.
    PairArray<double> own(t.pairs, 0);
    // For matchpoints the standing is a fraction of the tops, so 130 of 200 gives 0.65; for other
    // methods it is the average per board.
    PairArray<char> hasOwn(t.pairs, 0);
    for (int p = 1; p <= t.pairs; ++p) {
        if (isMatchpoints(method) ? t.top[p] > 0 : t.boards[p] > 0) {
            hasOwn[p] = 1;
            own[p] = isMatchpoints(method) ? t.total[p] / t.top[p] : t.total[p] / t.boards[p];
        }
    }
    auto adjusted = [&](int pair, double value, int percent, int top) {
        // A percentage from 41 to 59 counts as average and keeps its given value, and so does a
        // pair with no board of its own.
        if (!hasOwn[pair] || (percent <= 59 && percent >= 41))
            return value;
        double mine;
        // The standing is put back on the scale of the artificial score: matchpoints on this
        // board's top, a whole number for aggregate, or four decimals for other methods.
        if (isMatchpoints(method))
            mine = roundAboutPivot(own[pair] * top, top / 2.0);
        else if (method == Method::Aggregate)
            mine = std::round(own[pair]);
        else
            mine = roundDecimals(own[pair], 4);
        // Over 59 takes the larger of the given value and the pair's own standing, under 41 the
        // smaller.
        return percent > 59 ? std::max(value, mine) : std::min(value, mine);
    };
    for (const auto& a : artificial) {
        const double ns = adjusted(a.t, a.ns, a.aa, a.top);
        const double ew = adjusted(a.u, a.ew, a.bb, a.top);
        t.artificial.push_back({session, a.slot, a.board, a.line, ns, ew});
        // An artificial score enters top, boards and the head-to-head table, and reaches total
        // only through the rebuild below.
        t.top[a.t] += a.top;
        t.top[a.u] += a.top;
        t.against[a.u][a.t] += ns;
        t.against[a.t][a.u] += ew;
        ++t.boards[a.t];
        ++t.boards[a.u];
    }

    // IMP methods: wins and draws per opponent, then the match caps.
    const auto& ev = view.event();
    // Total is rebuilt as the sum over the opponents met, so the final session total is made of
    // the capped head-to-head values, artificial scores included.
    for (int k = 1; k <= t.pairs; ++k) {
        double sum = 0;
        for (int l = 1; l <= t.pairs; ++l) {
            if (!t.played[l][k])
                continue;
            double& v = t.against[l][k];
            if (isImpMethod(method)) {
                // Wins and draws are judged on the uncapped value rounded to two decimals, before
                // the caps change it.
                const double r = round2(v);
                if (r > 0)
                    ++t.wins[k];
                else if (r == 0)
                    ++t.draws[k];
                // Caps are written back into against, so the head-to-head table passed on holds
                // capped values; a cap of 0 is skipped.
                if (ev.maxCap != 0 && v > ev.maxCap)
                    v = ev.maxCap;
                if (ev.minCap != 0 && v < ev.minCap)
                    v = ev.minCap;
            }
            sum += v;
        }
        t.total[k] = round2(sum);
    }
    return t;
}

// Collects one session's sections, or every component when the event is not multi-session, with
// cumulative offsets: sections of 10 and 12 pairs put the second section's pair 3 at session pair
// 13.
std::vector<SectionRef> sectionsOf(const EventView& view, int session)
{
    std::vector<SectionRef> out;
    int offset = 0;
    for (const auto& c : view.components()) {
        if (view.multiSession() && c.session != session)
            continue;
        out.push_back({c.record, c.slot, offset});
        offset += sectionPairs(*c.record);
    }
    return out;
}

void factorTotals(Totals& t)
{
    t.maxBoardsPlayed = 0;
    for (int p = 1; p <= t.pairs; ++p)
        t.maxBoardsPlayed = std::max(t.maxBoardsPlayed, t.boards[p]);
    // totalRaw keeps the total as it was before factoring.
    t.totalRaw = t.total;
    // For these methods, a pair that played fewer boards than the most played has its total scaled
    // up: 20 over 24 boards with a maximum of 27 gives 22.5. Pairs that played no board are left
    // alone.
    if (t.method == Method::CrossImpsC || t.method == Method::CrossImpsQ || t.method == Method::ButlerF) {
        bool same = true;
        for (int p = 1; p <= t.pairs; ++p) {
            const int b = t.boards[p];
            if (b > 0 && b != t.maxBoardsPlayed)
                same = false;
        }
        // When every pair that played did so on the same number of boards, nothing is scaled.
        if (!same)
            for (int p = 1; p <= t.pairs; ++p)
                if (t.boards[p] > 0)
                    t.total[p] = round2(t.total[p] * t.maxBoardsPlayed / t.boards[p]);
    }
    // Aggregate totals take in the sit-out datums only here, after the factoring step.
    if (t.method == Method::Aggregate)
        for (int p = 1; p <= t.pairs; ++p)
            t.total[p] += t.sitOut[p];
}

void getPercents(Totals& t)
{
    for (int p = 1; p <= t.pairs; ++p) {
        // Methods other than matchpoints put total plus carry-forward in the percent column.
        if (!isMatchpoints(t.method)) {
            t.percent[p] = t.total[p] + t.carry[p];
        } else if (t.top[p] > 0) {
            t.percent[p] = (t.total[p] + t.carry[p]) / t.top[p] * 100.0;
        } else {
            // A matchpoint pair with no tops shows its raw sum, and its top is set to 100.
            t.percent[p] = t.total[p] + t.carry[p];
            t.top[p] = 100;
        }
    }
}

// The overall pair of a section's pair in a session: through the pair map for a
// linked multi-session event, else its session pair number.
int overallOf(const EventView& view, const shell::PairMap& map, int session, int sessionPair)
{
    if (!view.multiSession())
        return sessionPair;
    return map.overallPairOf(session, sessionPair);
}

void setArrays(Totals& t, const EventView& view, const shell::PairMap& map, const std::vector<int>& sessions,
               bool excludeAdjust)
{
    // Carry-forwards and categories come from the first session only: session 1 of a multi-session
    // event, else session 0.
    const int first = view.multiSession() ? 1 : 0;
    for (int s : sessions)
        for (const auto& sec : sectionsOf(view, s))
            for (int p = 1; p <= sectionPairs(*sec.record); ++p) {
                const int o = overallOf(view, map, s, sec.offset + p);
                if (o < 1 || o > t.pairs)
                    continue;
                // Adjustments are summed over every requested session through the pair map;
                // excludeAdjust leaves them out.
                if (!excludeAdjust && sec.record->adjust[p] != 0) {
                    t.adjust[o] += sec.record->adjust[p];
                    t.adjustExists = true;
                }
            }
    for (const auto& sec : sectionsOf(view, first))
        for (int p = 1; p <= sectionPairs(*sec.record); ++p) {
            const int o = sec.offset + p;
            if (o > t.pairs)
                continue;
            // A carry-forward below 0 (a deficit brought from an IMP or Butler
            // session, or typed on the properties screen) counts as entered.
            if (sec.record->carry[p] != 0) {
                t.carry[o] += sec.record->carry[p];
                t.carryExists = true;
            }
            t.category[o] = sec.record->category[p].raw();
        }
    // Absence is read from the requested session when there is just one, else from the first
    // session.
    const int missingSession = sessions.size() == 1 ? sessions.front() : first;
    for (const auto& sec : sectionsOf(view, missingSession))
        for (int p = 1; p <= sectionPairs(*sec.record); ++p)
            if (sec.record->pairAbsent(p)) {
                const int o = overallOf(view, map, missingSession, sec.offset + p);
                if (o >= 1 && o <= t.pairs)
                    t.missing[o] = true;
            }
    // Adjustments are added after factorTotals has run, so they are not scaled.
    if (t.adjustExists)
        for (int p = 1; p <= t.pairs; ++p)
            t.total[p] += t.adjust[p];
}

} // namespace

bool Totals::met(int opponent, int pair) const
{
    // A pair number out of range counts as not having met.
    if (opponent < 1 || opponent > pairs || pair < 1 || pair > pairs)
        return false;
    return playedAgainst[opponent][pair] != 0;
}

const Totals::CountedLine* Totals::artificialLine(int slot, int board, int line) const
{
    for (const auto& a : artificialLines)
        if (a.slot == slot && a.board == board && a.line == line)
            return &a;
    return nullptr;
}

double Totals::against(int opponent, int pair) const
{
    // Out-of-range pairs give 0.
    if (opponent < 1 || opponent > pairs || pair < 1 || pair > pairs)
        return 0;
    return scoreAgainst[opponent][pair];
}

Totals getTotals(const EventView& view, const shell::PairMap& map, const TotalsRequest& request)
{
    Totals t;
    t.method = view.method();
    std::vector<int> sessions;
    if (view.multiSession()) {
        const int high = std::clamp<int>(view.event().highSessNo, 1, shell::kMaxSessions);
        // lowSession 0 asks for every session up to highSessNo; otherwise the range is clamped
        // into 1..highSessNo, with the high end at least the low end.
        const int lo = request.lowSession == 0 ? 1 : std::clamp(request.lowSession, 1, high);
        const int hi = request.lowSession == 0 ? high : std::clamp(request.highSession, lo, high);
        for (int s = lo; s <= hi; ++s)
            sessions.push_back(s);
        // Overall pairs come from the pair map in a multi-session event; otherwise they are the
        // pairs of the sections, counted once.
        t.pairs = std::clamp<int>(map.numPairs, 0, shell::kMaxOverallPairs);
    } else {
        sessions.push_back(0);
        for (const auto& sec : sectionsOf(view, 0))
            t.pairs += sectionPairs(*sec.record);
        t.pairs = std::min(t.pairs, shell::kMaxOverallPairs);
    }
    const int n = t.pairs;
    t.total.assign(n, 0);
    t.top.assign(n, 0);
    t.percent.assign(n, 0);
    t.boards.assign(n, 0);
    t.wins.assign(n, 0);
    t.draws.assign(n, 0);
    t.adjust.assign(n, 0);
    t.carry.assign(n, 0);
    t.sitOut.assign(n, 0);
    t.category.assign(n, "    ");
    t.missing.assign(n, false);
    t.playedAgainst = shell::squareTable<char>(n, 0);
    t.scoreAgainst = shell::squareTable<double>(n, 0);
    // One score column per session is needed only in a multi-session event.
    const int sessionColumns = view.multiSession() ? shell::kMaxSessions : 1;
    t.sessionScore.assign(n, shell::CheckedVector<double>(sessionColumns, 0));

    for (int s : sessions) {
        const auto sections = sectionsOf(view, s);
        const SessionTotals st = sessionTotals(view, s, sections);
        t.unassignedLines += st.unassigned;
        t.artificialLines.insert(t.artificialLines.end(), st.artificial.begin(), st.artificial.end());
        for (int j = 1; j <= st.pairs; ++j) {
            // Each session pair is credited to its overall pair; one that no link reaches drops
            // out.
            const int d = overallOf(view, map, s, j);
            if (d < 1 || d > t.pairs)
                continue;  // a session pair that no link reaches
            t.total[d] += st.total[j];
            // Multi-session tops are rounded to whole numbers as they are summed.
            t.top[d] = view.multiSession() ? std::round(t.top[d] + st.top[j]) : t.top[d] + st.top[j];
            if (view.multiSession())
                t.sessionScore[d][s] = round2(st.total[j]);
            t.boards[d] += st.boards[j];
            t.wins[d] += st.wins[j];
            t.draws[d] += st.draws[j];
            t.sitOut[d] += st.sitOut[j];
            for (int k = 1; k <= st.pairs; ++k) {
                if (!st.played[k][j])
                    continue;
                const int e = overallOf(view, map, s, k);
                if (e < 1 || e > t.pairs)
                    continue;
                t.playedAgainst[e][d] = 1;
                // The tie-break keeps the last session in which the two met.
                t.scoreAgainst[e][d] = st.against[k][j];
            }
        }
    }
    // Totals are rounded to two decimals before factoring, so totalRaw and the scaling start from
    // those values.
    for (int p = 1; p <= t.pairs; ++p)
        t.total[p] = round2(t.total[p]);
    // The order matters: factoring first, then adjustments in setArrays, then carry-forwards in
    // getPercents.
    factorTotals(t);
    setArrays(t, view, map, sessions, request.excludeAdjust);
    getPercents(t);
    return t;
}

Result<Totals> getTotals(const shell::EventStore& store, const TotalsRequest& request)
{
    if (store.current() < 1)
        return makeError("No event is open");
    // Score over the full component list even when one session has been chosen.
    shell::EventRecord event = store.record(store.current());
    if (event.isMultiSession() && !store.sessionComponents().empty()) {
        int i = 0;
        // The store's session component list replaces the record's, packed from entry 1, and the
        // remaining entries are zeroed.
        for (int c : store.sessionComponents())
            if (i < shell::kMaxComponents)
                event.components[++i] = static_cast<std::int16_t>(c);
        for (int k = i + 1; k <= shell::kMaxComponents; ++k)
            event.components[k] = 0;
        event.numComponents = static_cast<std::uint8_t>(i);
    }
    auto view = EventView::open(event, [&store](int slot) -> const shell::EventRecord* {
        // Slots outside 1..kMaxEvents give nullptr, which open reports as a missing record.
        if (slot < 1 || slot > shell::kMaxEvents)
            return nullptr;
        return &store.record(slot);
    });
    if (!view)
        return view.error();
    const shell::PairMap map = shell::buildPairMap(store);
    return getTotals(*view, map, request);
}

Ranking getRanks(const Totals& t, int low, int high, const std::function<bool(int)>& inField,
                 const HandicapOf& handicap)
{
    Ranking r;
    // Only pairs low..high are ranked, and their positions run 1..count.
    low = std::max(low, 1);
    high = std::min(high, t.pairs);
    r.low = low;
    r.high = high;
    const auto n = static_cast<std::size_t>(t.pairs) + 1;
    r.rankScore.assign(n, 0);
    r.rankTied.assign(n, 0);
    r.rankPercent.assign(n, 0);
    const int count = std::max(high - low + 1, 0);
    r.compRanked.assign(static_cast<std::size_t>(count) + 1, 0);
    r.equalCompRank.assign(static_cast<std::size_t>(count) + 1, 0);
    if (count == 0)
        return r;

    std::vector<double> sorted;
    for (int j = low; j <= high; ++j) {
        const auto i = static_cast<std::size_t>(j);
        // Missing pairs sort below everyone at -32000 and out-of-field pairs at -30000; a handicap
        // is added to the percent.
        if (t.missing[j])
            r.rankScore[i] = -32000;
        else if (inField && !inField(j))
            r.rankScore[i] = -30000;
        else
            r.rankScore[i] = t.percent[j] + (handicap ? handicap(j) : 0.0);
        sorted.push_back(r.rankScore[i]);
    }
    // Descending, so position 1 holds the best score.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (int j = low; j <= high; ++j) {
        const auto i = static_cast<std::size_t>(j);
        // Missing pairs get rank 0 and no position.
        if (t.missing[j])
            continue;
        // Scores are compared at four decimals, and a pair's rank is the first position holding
        // its score, so 60, 55, 55, 50 give ranks 1, 2, 2, 4.
        const double mine = roundDecimals(r.rankScore[i], 4);
        int k = 1;
        while (k <= count && roundDecimals(sorted[static_cast<std::size_t>(k - 1)], 4) != mine)
            ++k;
        if (k > count)
            continue;
        const auto ki = static_cast<std::size_t>(k);
        // Tied pairs fill consecutive positions from the group's first, in pair order;
        // equalCompRank counts the group at its first position, so the example above sets
        // equalCompRank[2] to 2.
        const int slot = k + r.equalCompRank[ki];
        if (slot <= count)
            r.compRanked[static_cast<std::size_t>(slot)] = j;
        r.rankTied[i] = k;
        ++r.equalCompRank[ki];
    }
    // Two pairs tied: the one that did better against the other is listed first.
    for (int k = 1; k < count; ++k) {
        if (r.equalCompRank[static_cast<std::size_t>(k)] != 2)
            continue;
        int& a = r.compRanked[static_cast<std::size_t>(k)];
        int& b = r.compRanked[static_cast<std::size_t>(k) + 1];
        // against(b, a) is a's score against b, so b moves first when a scored less in their
        // meeting; ties of three or more keep pair order.
        if (t.met(b, a) && t.against(b, a) < t.against(a, b))
            std::swap(a, b);
    }
    if (t.method == Method::Aggregate) {
        int m = 0;
        for (int j = low; j <= high; ++j)
            if (r.rankScore[static_cast<std::size_t>(j)] > -30000)
                ++m;
        for (int j = low; j <= high; ++j) {
            const auto i = static_cast<std::size_t>(j);
            if (r.rankTied[i] == 0 || m == 0 || r.rankScore[i] <= -30000)
                continue;
            const int shared = r.equalCompRank[static_cast<std::size_t>(r.rankTied[i])];
            // With m = 10 pairs in the field, a pair alone in first gets (10 - 1) / 10 = 90, and
            // two pairs tied for second get (10 - 2.5) / 10 = 75.
            r.rankPercent[i] = round2((m - (r.rankTied[i] + (shared - 1) / 2.0)) / m * 100.0);
        }
    }
    return r;
}

std::string placeText(const Ranking& r, int pair)
{
    if (pair < 1 || pair >= static_cast<int>(r.rankTied.size()))
        return {};
    const int rank = r.rankTied[static_cast<std::size_t>(pair)];
    if (rank == 0)
        return {};
    // A shared rank reads like "3=".
    const bool shared = r.equalCompRank[static_cast<std::size_t>(rank)] > 1;
    return std::to_string(rank) + (shared ? "=" : "");
}

Received setReceivedScores(const EventView& view)
{
    Received out;
    for (const auto& c : view.components())
        for (int b = 1; b <= shell::kMaxBoards; ++b) {
            // expected counts each board's plays; received counts those of its first plays lines
            // that hold a result.
            const int plays = std::clamp<int>(c.record->boardPlays[b], 0, shell::kMaxLines);
            out.expected += plays;
            for (int l = 1; l <= plays; ++l)
                if (holdsResult(c.record->line(b, l).score))
                    ++out.received;
        }
    return out;
}

int lastSessionStarted(const EventView& view)
{
    int last = 0;
    for (int s : view.sessions()) {
        // A view that is not multi-session has only session 0 and reports 1.
        if (s == 0)
            return 1;
        bool started = false;
        for (const auto& c : view.components()) {
            if (c.session != s)
                continue;
            for (int b = 1; b <= shell::kMaxBoards && !started; ++b)
                for (int l = 1; l <= shell::kMaxLines && !started; ++l) {
                    const auto& tl = c.record->line(b, l);
                    // A session counts as started once any of its lines has both pairs and a
                    // result.
                    started = tl.nsPair != 0 && tl.ewPair != 0 && holdsResult(tl.score);
                }
        }
        // Sessions are taken in increasing order and the count stops at the first one not started,
        // so a started session after a gap is not reached; the result is 0 when the first has not
        // started.
        if (!started)
            break;
        last = s;
    }
    return last;
}

} // namespace dormica::scoring
