/*
 * Builds the results exports' view of an event from core's scoring. eventResults takes the totals
 * for the requested session, maps each overall pair to its section seat, then ranks field by field
 * and fills each pair's record from totals, awards and prize arrays indexed by overall pair.
 * playedLines scores each board once and walks every section that plays it. The small helpers
 * format numbers and file stems and set done marks.
 */
#include "publish/event_results.h"

#include "reports/ranks_report.h"
#include "scoring/board_scorer.h"
#include "scoring/bridge_score.h"
#include "scoring/prizes.h"
#include "scoring/score_tables.h"
#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace dormica::publish {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

} // namespace

std::string datedStem(const shell::EventRecord& e, int eventNumber)
{
    static const char* months[] = {"", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int d = 0, m = 0, y = 0;
    // An unreadable date, or a month or day out of range, makes day, month and year all 0, so the
    // stem reads "KX00-0-" then the event number; day 3 of month 12 with event 5 gives "KXDec03-",
    // the year, then "-5".
    if (std::sscanf(e.eventDate.trimmed().c_str(), "%d/%d/%d", &d, &m, &y) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        d = m = y = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "KX%s%02d-%d-%d", months[m], d, y, eventNumber);
    return buf;
}

Result<void> markEvent(shell::EventStore& store, int slot, std::int16_t shell::EventRecord::*mark)
{
    return store.commit(slot, [&store, slot, mark](shell::EventRecord& r) -> Result<void> {
        r.*mark = -1;
        // A combination's control record lists its components from index 1; at most 72 are read,
        // and only slots 1 to 400 other than the control itself are marked, through the same store
        // inside the one commit.
        if (r.isControl())
            for (int c = 1; c <= std::min<int>(r.numComponents, 72); ++c) {
                const int comp = r.components[c];
                if (comp >= 1 && comp <= 400 && comp != slot)
                    store.record(comp).*mark = -1;
            }
        return {};
    });
}

bool twoWinners(const shell::EventRecord& e)
{
    return e.isMitchell() || (e.kind() == shell::EventKind::MergedSections && e.twoWinners != 0);
}

int tricksTaken(const shell::TravellerLine& tl)
{
    // Contract codes 0 and 1, and scores outside -7600..7999, count as no tricks.
    if (tl.contract <= 1 || tl.score < -7600 || tl.score > 7999)
        return 0;
    const std::string& contract = scoring::contractText(tl.contract);
    if (contract.empty() || contract[0] < '1' || contract[0] > '7')
        return 0;
    const std::string& result = scoring::resultText(tl.result);
    int made = 0;
    // An empty or "=" result means made exactly; otherwise atoi reads the signed over- or
    // undertricks, so level 4 with "-1" gives 4 + 6 - 1 = 9.
    if (!result.empty() && result != "=")
        made = std::atoi(result.c_str());
    return contract[0] - '0' + 6 + made;
}

std::string fixedDecimal(double value, int places)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, shell::roundDecimals(value, places));
    std::string s = buf;
    // A value that rounds to zero keeps no minus sign: -0.001 at two places prints "-0.00" and
    // leaves as "0.00".
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-')
        s.erase(0, 1);
    return s;
}

std::string shortDecimal(double value)
{
    std::string s = fixedDecimal(value, 2);
    // Trailing zeros go first and the point stops them, so 60.00 becomes "60." and then "60",
    // while 12.50 becomes "12.5".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::vector<PlayedLine> playedLines(const reports::ReportEvent& ev, int session,
                                    const std::vector<reports::ReportSection>& sections)
{
    std::vector<PlayedLine> out;
    scoring::BoardScorer scorer(ev.view(), ev.scoringSession(session));
    for (int b = 1; b <= shell::kMaxBoards; ++b) {
        // Board b is scored across every section at once; each section then reads its own lines
        // from that one result.
        const scoring::BoardResult result = scorer.setMatchPoints(b);
        for (std::size_t si = 0; si < sections.size(); ++si) {
            const auto& sec = sections[si];
            const auto& r = *sec.rec;
            if (b < r.lowBoard || b > r.highBoard)
                continue;
            const auto* lines = result.linesOf(sec.slot);
            // The stored play count is clamped to 0..kMaxLines before lines are read.
            const int count = std::clamp<int>(r.boardPlays[b], 0, shell::kMaxLines);
            for (int l = 1; l <= count; ++l) {
                const auto& tl = r.line(b, l);
                if (tl.score == scoring::kNoResult)
                    continue;
                PlayedLine p;
                p.sectionIndex = static_cast<int>(si);
                p.board = b;
                p.line = l;
                p.tl = tl;
                p.top = result.top;
                // Without a result for this section the line's points stay 0.
                if (lines) {
                    p.ns = lines->lines[at(l)].ns;
                    p.ew = lines->lines[at(l)].ew;
                }
                auto label = [&](int pair) {
                    // Pair numbers outside the section print as "0"; a combination prints the
                    // overall pair number instead of the section's own label.
                    if (pair < 1 || pair > r.numPairs)
                        return std::string("0");
                    const int o = ev.combination() ? ev.overallPair(sec, pair) : shell::pairLabelOf(r, pair);
                    return std::to_string(o);
                };
                p.nsLabel = label(tl.nsPair);
                p.ewLabel = label(tl.ewPair);
                out.push_back(std::move(p));
            }
        }
    }
    return out;
}

Result<SessionResults> eventResults(const shell::EventStore& store, const reports::ReportEvent& ev,
                                    const ResultsRequest& request, shell::UserInteraction& ui)
{
    SessionResults out;
    out.session = request.session;
    scoring::TotalsRequest tr;
    tr.excludeAdjust = request.excludeAdjust;
    // Only one session of a multi-session event narrows the totals; otherwise they cover every
    // session.
    if (ev.multiSession() && request.session > 0)
        tr.lowSession = tr.highSession = request.session;
    const scoring::Totals totals = scoring::getTotals(ev.view(), ev.map(), tr);
    // Session 0 of a multi-session event lists session 1's sections; an ordinary event uses 0.
    const int listSession = ev.multiSession() ? std::max(request.session, 1) : 0;
    out.sections = ev.sections(listSession);

    // Where each overall pair sits: its section and pair there.
    std::map<int, std::pair<int, int>> seat;
    // emplace keeps the first seat found if two section pairs give the same overall number;
    // overall numbers outside the totals get no seat.
    for (std::size_t si = 0; si < out.sections.size(); ++si) {
        const auto& sec = out.sections[si];
        for (int p = 1; p <= std::min<int>(sec.rec->numPairs, shell::kMaxPairs); ++p) {
            const int o = ev.overallPair(sec, p);
            if (o >= 1 && o <= totals.pairs)
                seat.emplace(o, std::make_pair(static_cast<int>(si), p));
        }
    }
    const auto& event = ev.event();
    // Awards are worked only when asked and the event's scale is not "No"; the field facts are
    // read once for every field.
    const bool awards = request.masterpoints && event.mpScale.trimmed() != "No";
    const auto facts = awards ? masterpoints::fieldFacts(store, totals.pairs) : masterpoints::FieldFacts{};
    for (const auto& field : reports::rankingFields(ev, request.session, totals.pairs)) {
        const scoring::Ranking ranks = scoring::getRanks(totals, 1, totals.pairs, field.inField);
        masterpoints::Awards won;
        if (awards)
            won = masterpoints::getMasterpoints(event, facts, totals, 1, totals.pairs,
                                                field.group == 3 ? 0 : field.group, ui);
        std::vector<char> prizeCodes;
        if (request.prizes) {
            // The prize rules index categories by pair from an unused entry 0, as the ranking does.
            std::vector<std::string> categories(1);
            categories.insert(categories.end(), totals.category.begin(), totals.category.end());
            scoring::PrizeRanking pr{ranks.rankTied, ranks.compRanked, ranks.equalCompRank, std::move(categories),
                                     ranks.rankScore};
            auto prizes = scoring::setPrizes(event, pr);
            // A prize error is shown as a warning and the codes returned are still used.
            if (prizes.error)
                ui.warn(prizes.error->message);
            prizeCodes = std::move(prizes.codes);
        }
        // Position 0 of compRanked is unused; a pair out of range, outside this field, marked
        // missing or without a seat is skipped and so never listed.
        for (std::size_t pos = 1; pos < ranks.compRanked.size(); ++pos) {
            const int o = ranks.compRanked[pos];
            if (o < 1 || o > totals.pairs || (field.inField && !field.inField(o)) || totals.missing[at(o)])
                continue;
            const auto it = seat.find(o);
            if (it == seat.end())
                continue;
            PairResult r;
            r.overall = o;
            r.sectionIndex = it->second.first;
            r.pair = it->second.second;
            const auto& sec = out.sections[at(r.sectionIndex)];
            r.label = std::to_string(ev.combination() ? o : shell::pairLabelOf(*sec.rec, r.pair));
            r.group = field.group;
            r.place = scoring::placeText(ranks, o);
            r.rank = ranks.rankTied[at(o)];
            r.total = totals.total[at(o)];
            r.top = totals.top[at(o)];
            r.percent = totals.percent[at(o)];
            r.adjust = totals.adjust[at(o)];
            r.carry = totals.carry[at(o)];
            r.boards = totals.boards[at(o)];
            r.category = totals.category[at(o)];
            // Award arrays are read only when long enough for this pair; each stratified array is
            // checked on its own.
            if (awards && at(o) < won.green.size()) {
                r.green = won.green[at(o)];
                r.local = won.local[at(o)];
                r.gold = won.gold[at(o)];
                for (std::size_t k = 0; k < 4; ++k)
                    if (at(o) < won.stratLocal[k].size())
                        r.stratLocal[k] = won.stratLocal[k][at(o)];
            }
            if (at(o) < prizeCodes.size())
                r.prize = prizeCodes[at(o)];
            for (int i = 0; i < 2; ++i) {
                r.names[at(i)] = reports::playerName(sec, r.pair, i + 1);
                r.numbers[at(i)] = reports::memberNumber(sec, r.pair, i + 1);
                r.players[at(i)] = reports::playerFacts(sec, r.pair, i + 1);
            }
            out.pairs.push_back(std::move(r));
        }
    }
    return out;
}

} // namespace dormica::publish
