/*
 * Builds the ranks report. writeRanks writes the page or text heading, gets totals for the whole
 * event or for each component section, and passes them to printRanks. printRanks adds a session
 * heading and an event line, then writes one overall list, or a North/South and an East/West list
 * when ranksByDirection holds. printList picks the list's pairs and ranks them within that field,
 * works out masterpoint awards and prize codes, then builds columns whose cell lambdas read
 * totals, ranks and awards by overall pair number. Those lambdas hold references to printList's
 * locals, so the columns are used only inside it.
 */
#include "reports/ranks_report.h"

#include "masterpoints/mp_awards.h"
#include "scoring/prizes.h"
#include "shell/event_codes.h"
#include "shell/text_format.h"
#include "shell/user_interaction.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace dormica::reports {

namespace {

using scoring::Method;

// One line of a list: overall indexes every totals, ranks and awards vector, and sec points into
// the section vector printList was given, which must outlive the row.
struct Row {
    int overall = 0;
    const ReportSection* sec = nullptr;
    int pair = 0;  // within the section
};

// A list column: its heading, its alignment and the lambda that makes each row's cell. The names
// column is wrapped in text, and noHead cells are written only outside HTML.
struct Column {
    std::string head;
    bool left = false;
    bool names = false;
    bool noHead = false;  // a text and CSV separator cell without a heading
    std::function<std::string(const Row&)> cell;
};

// Turns an int index into a vector subscript.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Rounds through roundDecimals before printing, so 12.34 becomes "12.3".
std::string oneDecimal(double x)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", shell::roundDecimals(x, 1));
    return buf;
}

// A Mitchell pair is named by section, line and label joined by a dash; any other pair by section
// and pair number. Trimming drops the leading space when the section name is empty, so pair 5
// prints as "5".
std::string sectionId(const ReportSection& sec, int pair)
{
    const auto& r = *sec.rec;
    std::string id;
    if (r.isMitchell())
        id = sec.name + " " + std::string(shell::pairLineOf(r, pair)) + "-" + std::to_string(shell::pairLabelOf(r, pair));
    else
        id = sec.name + " " + std::to_string(pair);
    return shell::trimSpaces(id);
}

// The pair a pair meets in round k of its section's movement; 0 when it sits out.
int opponentInRound(const shell::EventRecord& r, int pair, int round)
{
    if (round < 1 || round > shell::kMaxRounds)
        return 0;
    for (int t = 1; t <= std::clamp<int>(r.numTables, 0, shell::kMaxTables); ++t) {
        const int ns = r.movement.at(t, round, 1), ew = r.movement.at(t, round, 2);
        if (ns == pair)
            return ew;
        if (ew == pair)
            return ns;
    }
    return 0;
}

// Where each entrant sat in one session of a multi-session event: its section
// and pair there, found through the pair map.
struct SessionSeats {
    // The session's sections, kept so a seat's section position can be looked up again.
    std::vector<ReportSection> sections;
    // Indexed by overall pair from 1, with entry 0 unused; an entrant with no seat in the session
    // keeps (-1, 0).
    std::vector<std::pair<int, int>> seat;  // [overall] -> (section position, pair); (-1, 0) none
    // The most rounds of any section in the session, giving the number of round columns for it.
    int rounds = 0;
};

// Overall numbers outside 1..pairs are ignored; if two section pairs map to the same overall
// number, the later section's seat wins.
SessionSeats seatsOf(const ReportEvent& ev, int session, int pairs)
{
    SessionSeats s;
    s.sections = ev.sections(session);
    s.seat.assign(at(pairs) + 1, {-1, 0});
    for (std::size_t i = 0; i < s.sections.size(); ++i) {
        const auto& sec = s.sections[i];
        s.rounds = std::max<int>(s.rounds, sec.rec->numRounds);
        for (int p = 1; p <= std::clamp<int>(sec.rec->numPairs, 0, shell::kMaxPairs); ++p) {
            const int ov = ev.overallPair(sec, p);
            if (ov >= 1 && ov <= pairs)
                s.seat[at(ov)] = {static_cast<int>(i), p};
        }
    }
    return s;
}

// Holds references only, so it must not outlive printList's caller's totals, options and notes.
struct ListContext {
    const ReportEvent& ev;
    const scoring::Totals& t;
    const RanksOptions& o;
    int session;  // 0 all sessions of a multi-session event
    ReportNotes& notes;
};

// Every IMP and Butler heading is nine characters wide, the same as "    Total"; any other method
// gets an empty heading.
std::string methodText(Method m)
{
    switch (m) {
    case Method::CrossImpsN:
        return "    XImpN";
    case Method::CrossImpsC:
        return "    XImpC";
    case Method::CrossImpsQ:
        return "    XImpQ";
    case Method::ButlerF:
    case Method::ButlerN:
        return "  ButlerN";
    default:
        return "";
    }
}

// Matchpoints give Total, C/F and a second Total when there is carry-forward, otherwise one Total,
// then Max and %Score. Aggregate gives Agg, then C/F and Total when there is carry-forward, then
// Agg%. The other methods build on cols.back(), so each later assignment fills whichever column is
// last at that moment.
void addMethodColumns(std::vector<Column>& cols, const ListContext& c, const scoring::Ranking& rk)
{
    const auto& t = c.t;
    const Method m = t.method;
    auto total = [&t](const Row& r) { return t.total[at(r.overall)]; };
    auto carry = [&t](const Row& r) {
        const double v = t.carry[at(r.overall)];
        return v == 0 ? std::string(7, ' ') : rj(plain2(v), 7);
    };
    auto inc = [&t](const Row& r) { return t.total[at(r.overall)] + t.carry[at(r.overall)]; };
    if (scoring::isMatchpoints(m)) {
        // With carry-forward the first Total leaves it out and the second Total includes it.
        if (t.carryExists) {
            cols.push_back({"    Total", false, false, false, [=](const Row& r) { return " " + rj(fixed2(total(r)), 8); }});
            cols.push_back({"    C/F", false, false, false, carry});
        }
        cols.push_back({"    Total", false, false, false, [=](const Row& r) { return " " + rj(fixed2(inc(r)), 8); }});
        cols.push_back({"   Max", false, false, false,
                        [&t](const Row& r) { return " " + rj(plain2(t.top[at(r.overall)]), 5); }});
        cols.push_back({" %Score", false, false, false,
                        [&t](const Row& r) { return " " + rj(fixed2(t.percent[at(r.overall)]), 6); }});
        return;
    }
    if (m == Method::Aggregate) {
        // Without carry-forward the Agg column prints plain2 of total plus carry; with it, fixed2
        // of the total alone.
        cols.push_back({"      Agg", false, false, false, [=](const Row& r) {
                            return " " + rj(t.carryExists ? fixed2(total(r)) : plain2(inc(r)), 8);
                        }});
        if (t.carryExists) {
            cols.push_back({"    C/F", false, false, false, carry});
            cols.push_back({"    Total", false, false, false, [=](const Row& r) { return " " + rj(plain2(inc(r)), 8); }});
        }
        cols.push_back({"  Agg%", false, false, false,
                        [&rk](const Row& r) { return rj(fixed2(rk.rankPercent[at(r.overall)]), 6); }});
        return;
    }
    cols.push_back({methodText(m), false, false, false, {}});
    // For CrossImpsC with carry-forward the columns end as XImpC (the raw total), XImpCF (total),
    // C/F and Total (total plus carry); without carry-forward they end as XImpC (raw) and XImpCF
    // (total plus carry).
    if (m == Method::CrossImpsC || m == Method::CrossImpsQ || m == Method::ButlerF) {
        // The unfactored score first, then the factored one.
        cols.back().cell = [&t](const Row& r) { return " " + rj(fixed2(t.totalRaw[at(r.overall)]), 8); };
        cols.push_back({m == Method::CrossImpsC ? "   XImpCF" : m == Method::CrossImpsQ ? "   XImpQF" : "  ButlerF",
                        false, false, false, {}});
    }
    if (t.carryExists) {
        cols.back().cell = [=](const Row& r) { return " " + rj(fixed2(total(r)), 8); };
        cols.push_back({"    C/F", false, false, false, carry});
        cols.push_back({"    Total", false, false, false, {}});
    }
    cols.back().cell = [=](const Row& r) { return " " + rj(fixed2(inc(r)), 8); };
}

// What the award routines say while the list is written goes with the report's
// warnings, each once.
class NotesInteraction : public shell::UserInteraction {
public:
    // Lets the award routines run without a dialog: each question takes its default button, and
    // every message is added to the report's warnings.
    explicit NotesInteraction(ReportNotes& notes) : m_notes(notes) {}
    shell::Answer ask(const shell::Question& q) override { return q.defaultButton; }
    void inform(std::string_view t) override { add(t); }
    void warn(std::string_view t) override { add(t); }
    void error(std::string_view t) override { add(t); }

private:
    void add(std::string_view t)
    {
        // A linear search drops a message already listed, so a warning repeated pair after pair
        // appears once.
        if (std::find(m_notes.warnings.begin(), m_notes.warnings.end(), t) == m_notes.warnings.end())
            m_notes.warnings.emplace_back(t);
    }
    ReportNotes& m_notes;
};

// The award columns: green points, local or blue points, the per-strat awards
// and strat ranks. A column is there only when some pair of the list has a
// value above 0 in it.
void addAwardColumns(std::vector<Column>& cols, const ReportEvent& ev, const masterpoints::Awards& a,
                     const std::vector<Row>& selected, const RanksOptions& o)
{
    const auto& e = ev.event();
    const bool strats = e.stratified != 0 && o.stratDetail;
    // When the event is blue-pointed the local columns are headed BPs, and each stored value is
    // divided by 100 before printing, so 150 shows as 1.5 with two decimals.
    const bool blue = e.bluePointed != 0;
    auto anyAbove0 = [&selected](const auto& values) {
        return std::any_of(selected.begin(), selected.end(), [&values](const Row& r) {
            // An overall number beyond the vector counts as no award.
            return at(r.overall) < values.size() && values[at(r.overall)] > 0;
        });
    };
    auto green = [&cols, &anyAbove0](const std::string& head, const std::vector<float>& v) {
        if (!anyAbove0(v))
            return;
        cols.push_back({head, false, false, false, [&v](const Row& r) {
                            const double x = at(r.overall) < v.size() ? v[at(r.overall)] : 0;
                            return x > 0 ? " " + rj(fixed2(x), 5) : std::string(6, ' ');
                        }});
    };
    auto local = [&cols, &anyAbove0, blue](const std::string& head, const std::vector<std::int16_t>& v) {
        if (!anyAbove0(v))
            return;
        cols.push_back({head, false, false, false, [&v, blue](const Row& r) {
                            const int x = at(r.overall) < v.size() ? v[at(r.overall)] : 0;
                            if (x <= 0)
                                return std::string(5, ' ');
                            return " " + rj(blue ? fixed2(x / 100.0) : std::to_string(x), 4);
                        }});
    };
    const std::string scale = e.mpScale.trimmed();
    // An Australian event on scale B4 or B5 heads the green column "Red" instead of "GPs".
    const bool red = e.country.trimmed() == "Australia" && (scale == "B4" || scale == "B5");
    green(red ? "   Red" : "   GPs", a.green);
    if (strats)
        for (int s = 0; s < 4; ++s)
            green(std::string("   GP") + static_cast<char>('A' + s), a.stratGreen[at(s)]);
    local(blue ? "  BPs" : "  LPs", a.local);
    if (strats)
        for (int s = 0; s < 4; ++s)
            local(std::string(blue ? "  BP" : "  LP") + static_cast<char>('A' + s), a.stratLocal[at(s)]);
}

// The masterpoint facts of the entrants of a report event.
masterpoints::FieldFacts factsOf(const ReportEvent& ev, int pairs)
{
    std::vector<masterpoints::FieldSection> entrants;
    for (const auto& sec : ev.sections(ev.multiSession() ? 1 : 0))
        entrants.push_back({sec.rec, [&ev, sec](int p) { return ev.overallPair(sec, p); }});
    std::vector<std::vector<const shell::EventRecord*>> sessions;
    for (int s : ev.sessions()) {
        auto& recs = sessions.emplace_back();
        for (const auto& sec : ev.sections(ev.multiSession() ? s : 0))
            recs.push_back(sec.rec);
    }
    // Outside a combination the event record alone supplies the boards in play.
    if (!ev.combination())
        sessions = {{&ev.event()}};
    return masterpoints::fieldFacts(entrants, masterpoints::boardsInPlay(sessions), pairs);
}

// group 1 is North/South, 2 is East/West and 3 is the whole field. Pairs come from the sections
// given, limited to o.section when it is above 0, and each overall number is listed once, from the
// first section that holds it.
void printList(ReportWriter& w, const ListContext& c, const std::vector<ReportSection>& secs, int group)
{
    const auto& t = c.t;
    const auto& o = c.o;
    const Method m = t.method;
    const bool imp = scoring::isImpMethod(m);

    // Select the list's pairs.
    std::vector<Row> selected;
    std::vector<bool> inList(at(t.pairs) + 1, false);
    for (const auto& sec : secs) {
        if (o.section > 0 && sec.index != o.section)
            continue;
        const auto& r = *sec.rec;
        for (int p = 1; p <= std::clamp<int>(r.numPairs, 0, shell::kMaxPairs); ++p) {
            if (!inRankingGroup(sec, p, group))
                continue;
            const int ov = c.ev.overallPair(sec, p);
            if (ov < 1 || ov > t.pairs || inList[at(ov)])
                continue;
            if (!shell::trimSpaces(o.filter).empty()) {
                // The filter is matched letter by letter: filter "ab" keeps a pair whose category
                // is "B" and drops one whose category is "C" or empty.
                const std::string cat = shell::upperAscii(shell::trimSpaces(t.category[at(ov)]));
                const std::string filter = shell::upperAscii(o.filter);
                if (cat.empty() || std::none_of(cat.begin(), cat.end(), [&](char ch) {
                        return filter.find(ch) != std::string::npos;
                    }))
                    continue;
            }
            inList[at(ov)] = true;
            selected.push_back({ov, &sec, p});
        }
    }
    const auto inField = [&inList](int p) { return p >= 1 && p < static_cast<int>(inList.size()) && inList[at(p)]; };
    // Ranks are worked out only among the selected pairs, so each list ranks from 1.
    const scoring::Ranking rk = scoring::getRanks(t, 1, t.pairs, inField);

    // Awards for the list's field; not for one session of a multi-session event.
    std::optional<masterpoints::Awards> awards;
    // Awards need the masterpoints option and a scale other than "No", and are never given for one
    // session of a multi-session event; the overall list passes group 0 to the award routine.
    if (o.masterPoints && c.ev.event().mpScale.trimmed() != "No" && !(c.ev.multiSession() && c.session != 0)) {
        NotesInteraction ui(c.notes);
        const auto facts = factsOf(c.ev, t.pairs);
        awards = masterpoints::getMasterpoints(c.ev.event(), facts, t, 1, t.pairs, group == 3 ? 0 : group, ui);
    }
    std::vector<Column> awardCols;
    if (awards)
        addAwardColumns(awardCols, c.ev, *awards, selected, o);

    std::vector<char> prizeCodes;
    if (o.prizes) {
        // The prize rules index categories by pair from an unused entry 0, as the ranking does.
        std::vector<std::string> categories(1);
        // Entry 0 is a placeholder, so the categories line up with overall pair numbers.
        categories.insert(categories.end(), t.category.begin(), t.category.end());
        scoring::PrizeRanking pr{rk.rankTied, rk.compRanked, rk.equalCompRank, std::move(categories), rk.rankScore};
        auto result = scoring::setPrizes(c.ev.event(), pr);
        // A prize error goes to the warnings, and whatever codes were returned are still printed.
        if (result.error)
            c.notes.warnings.push_back(result.error->message);
        prizeCodes = std::move(result.codes);
    }

    // Columns. The per-session totals and seats live as long as the columns
    // that read them.
    std::vector<Column> cols;
    // The round columns capture these vectors by reference with an index, and both are filled
    // before any such column is made.
    std::vector<scoring::Totals> sessionTotals;
    std::vector<SessionSeats> sessionSeats;
    cols.push_back({"Rank", false, false, false, [&rk](const Row& r) {
                        // A rank shared with another pair prints with "=", so a tie for 4th shows
                        // "  4=".
                        const std::string place = scoring::placeText(rk, r.overall);
                        const bool shared = !place.empty() && place.back() == '=';
                        return rj(std::to_string(rk.rankTied[at(r.overall)]), 3) + (shared ? "=" : " ");
                    }});
    if (o.incSection) {
        // The width is at least 7 and grows to the longest section id; the heading is padded by
        // the extra, so an id of 9 characters gets "   Section".
        std::size_t width = 7;
        for (const auto& r : selected)
            width = std::max(width, sectionId(*r.sec, r.pair).size());
        const int W = static_cast<int>(width);
        cols.push_back({std::string(width - 7, ' ') + " Section", true, false, false,
                        [W, &w](const Row& r) { return " " + lj(w.typed(sectionId(*r.sec, r.pair)), W); }});
    } else {
        cols.push_back({" Pair", false, false, false, [](const Row& r) {
                            return " " + rj(std::to_string(shell::pairLabelOf(*r.sec->rec, r.pair)), 3) + " ";
                        }});
    }
    // The category column appears only when some listed pair has a category.
    if (std::any_of(selected.begin(), selected.end(),
                    [&t](const Row& r) { return !shell::trimSpaces(t.category[at(r.overall)]).empty(); }))
        cols.push_back({" Caty", false, false, false, [&t, &w](const Row& r) {
                            return " " + lj(w.typed(shell::trimSpaces(t.category[at(r.overall)])), 4);
                        }});
    if (c.ev.event().stratified != 0)
        cols.push_back({" St", false, false, false,
                        [&w](const Row& r) { return " " + w.typed(r.sec->rec->stratLevel[r.pair].raw()) + " "; }});
    if (awards && c.ev.event().stratified != 0 && o.stratDetail && !awardCols.empty())
        for (int s = 1; s <= 3; ++s) {
            const auto& ranks = awards->stratRank[at(s)];
            if (std::none_of(selected.begin(), selected.end(),
                             [&ranks](const Row& r) { return at(r.overall) < ranks.size() && ranks[at(r.overall)] > 0; }))
                continue;
            cols.push_back({std::string("  ") + static_cast<char>('A' + s), false, false, false, [&ranks](const Row& r) {
                                const int k = at(r.overall) < ranks.size() ? ranks[at(r.overall)] : 0;
                                return k > 0 ? rj(std::to_string(k), 3) : std::string(3, ' ');
                            }});
        }
    const std::string label = group == 1 ? "NORTH/SOUTH" : group == 2 ? "EAST/WEST" : "OVERALL";
    const bool firstNames = o.firstNames;
    // The heading is padded so it spans 44 characters, the width of a name cell: 29 minus 7 spaces
    // for "OVERALL", plus 15 for " Names [" and " RANKS]".
    cols.push_back({std::string(29 - label.size(), ' ') + " Names [" + label + " RANKS]", true, true, false,
                    [firstNames, &w](const Row& r) {
                        std::string a = playerName(*r.sec, r.pair, 1), b = playerName(*r.sec, r.pair, 2);
                        if (firstNames) {
                            a = firstName(a);
                            b = firstName(b);
                        }
                        return w.typed(a + " & " + b);
                    }});
    // Per-session totals appear only in the all-sessions list of a multi-session event; Butler and
    // Aggregate scores print with plain2, the others with two decimals, each cell 8 wide.
    if (o.sessionTotals && c.ev.multiSession() && c.session == 0)
        for (int s : c.ev.sessions()) {
            const bool whole = m == Method::ButlerF || m == Method::Aggregate || m == Method::ButlerN;
            cols.push_back({rj("  Sess" + std::to_string(s), 8), false, false, false, [&t, s, whole](const Row& r) {
                                const double v = t.sessionScore[at(r.overall)][at(s)];
                                return whole ? "  " + rj(plain2(v), 6) : " " + rj(fixed2(v), 7);
                            }});
        }
    if (t.adjustExists)
        cols.push_back({"    Adj", false, false, false, [&t](const Row& r) {
                            const double v = t.adjust[at(r.overall)];
                            return v == 0 ? std::string(7, ' ') : rj(plain2(v), 7);
                        }});
    cols.push_back({" Bds", false, false, false,
                    [&t](const Row& r) { return " " + rj(std::to_string(t.boards[at(r.overall)]), 3); }});
    addMethodColumns(cols, c, rk);
    // Pair scores take precedence over round scores: there is one column per listed pair, in
    // selection order, and "--" where the two pairs did not meet.
    if (imp && o.pairMatchScores) {
        for (const auto& opp : selected) {
            const int ov = opp.overall;
            cols.push_back({rj(std::to_string(shell::pairLabelOf(*opp.sec->rec, opp.pair)) + " P", 6), false, false,
                            false, [&t, ov](const Row& r) {
                                return t.met(ov, r.overall) ? rj(oneDecimal(t.against(ov, r.overall)), 6)
                                                            : std::string("    --");
                            }});
        }
    } else if (imp && o.roundMatchScores && c.ev.multiSession() && c.session == 0) {
        // All sessions: every round of every session, each scored in its own
        // session, where the entrant sat then.
        for (int s : c.ev.sessions()) {
            // Each session is totalled on its own, so a round score is the one earned in that
            // session; round headings restart at "1 R" for every session.
            scoring::TotalsRequest one;
            one.excludeAdjust = o.excAdjust;
            one.lowSession = one.highSession = s;
            sessionTotals.push_back(scoring::getTotals(c.ev.view(), c.ev.map(), one));
            sessionSeats.push_back(seatsOf(c.ev, s, t.pairs));
        }
        for (std::size_t i = 0; i < sessionSeats.size(); ++i)
            for (int k = 1; k <= sessionSeats[i].rounds; ++k)
                cols.push_back({rj(std::to_string(k) + " R", 6), false, false, false,
                                [&c, &sessionTotals, &sessionSeats, i, k](const Row& r) {
                                    const auto& seats = sessionSeats[i];
                                    const auto& ts = sessionTotals[i];
                                    const auto [pos, pair] = seats.seat[at(r.overall)];
                                    // The cell shows "--" when the entrant had no seat that
                                    // session, sat the round out, or met no pair the totals know.
                                    if (pos < 0)
                                        return std::string("    --");
                                    const auto& sec = seats.sections[at(pos)];
                                    const int q = opponentInRound(*sec.rec, pair, k);
                                    const int ov = q > 0 ? c.ev.overallPair(sec, q) : 0;
                                    if (ov < 1 || ov > ts.pairs || !ts.met(ov, r.overall))
                                        return std::string("    --");
                                    return rj(oneDecimal(ts.against(ov, r.overall)), 6);
                                }});
    } else if (imp && o.roundMatchScores) {
        // One column for each round up to the most rounds of any listed pair's section.
        int rounds = 0;
        for (const auto& r : selected)
            rounds = std::max<int>(rounds, r.sec->rec->numRounds);
        for (int k = 1; k <= rounds; ++k)
            cols.push_back({rj(std::to_string(k) + " R", 6), false, false, false, [&c, &t, k](const Row& r) {
                                const int q = opponentInRound(*r.sec->rec, r.pair, k);
                                const int ov = q > 0 ? c.ev.overallPair(*r.sec, q) : 0;
                                if (ov < 1 || ov > t.pairs || !t.met(ov, r.overall))
                                    return std::string("    --");
                                return rj(oneDecimal(t.against(ov, r.overall)), 6);
                            }});
    }
    if (imp && o.winDraw) {
        cols.push_back({" Win", false, false, false,
                        [&t](const Row& r) { return " " + rj(std::to_string(t.wins[at(r.overall)]), 3); }});
        cols.push_back({" Drw", false, false, false,
                        [&t](const Row& r) { return " " + rj(std::to_string(t.draws[at(r.overall)]), 3); }});
    }
    // The award columns follow the score columns and come before prizes.
    cols.insert(cols.end(), awardCols.begin(), awardCols.end());
    if (o.prizes)
        cols.push_back({" Prize", false, false, false, [&prizeCodes](const Row& r) {
                            const char code = at(r.overall) < prizeCodes.size() ? prizeCodes[at(r.overall)] : ' ';
                            // Codes '1' to '3' print with a Q, for example "    2Q"; any other
                            // code is right-aligned, with a zero code shown as a blank.
                            if (code >= '1' && code <= '3')
                                return rj(std::string(1, code) + "Q", 6);
                            return std::string(5, ' ') + std::string(1, code ? code : ' ');
                        }});
    if (o.nboNumbers) {
        // Member numbers come from the player database; blank for a player not found there.
        auto number = [](int player) {
            return [player](const Row& r) { return rj(memberNumber(*r.sec, r.pair, player), 6); };
        };
        // The two separator cells sit before and between the member numbers in text and CSV; HTML
        // leaves them out.
        cols.push_back({"", false, false, true, [](const Row&) { return std::string(" "); }});
        cols.push_back({"  MemNo", false, false, false, number(1)});
        cols.push_back({"", false, false, true, [](const Row&) { return std::string("/"); }});
        cols.push_back({"  MemNo", false, false, false, number(2)});
    }

    // Heading.
    w.startTable(true);
    w.startHeadingRow();
    // In text a separator adds 1 to the width. namesEnd records the heading width at the end of
    // the names column, for example 4 for Rank plus 5 for Pair plus 44 for the names gives 53.
    std::size_t namesEnd = 0, width = 0;
    for (const auto& col : cols) {
        if (col.noHead) {
            if (!w.html())
                width += 1;
            continue;
        }
        // Headings are centred but for the names heading; the section
        // identifier's cells are left-aligned, its heading is not.
        if (col.names)
            w.putHeadLeft(col.head);
        else
            w.putHead(col.head);
        width += col.head.size();
        if (col.names)
            namesEnd = width;
    }
    w.endHeadingRow();

    // Rows in rank order, or in pair order.
    std::vector<Row> rows;
    if (o.pairOrder) {
        rows = selected;
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.overall < b.overall; });
    } else {
        // Position 0 of compRanked is skipped, and pairs ranked but not selected are dropped; each
        // lookup is a linear search.
        for (std::size_t pos = 1; pos < rk.compRanked.size(); ++pos) {
            const int p = rk.compRanked[pos];
            auto it = std::find_if(selected.begin(), selected.end(), [p](const Row& r) { return r.overall == p; });
            if (it != selected.end())
                rows.push_back(*it);
        }
    }
    for (const auto& row : rows) {
        w.startDataRow();
        for (const auto& col : cols) {
            if (col.noHead) {
                if (!w.html())
                    w.putCell(col.cell(row));
                continue;
            }
            const std::string v = col.cell(row);
            if (col.names) {
                // A text name longer than 43 characters is written in full and the line is ended;
                // the rest of the row then starts on a new line indented by namesEnd spaces.
                if (w.text() && v.size() > 43) {
                    w.raw(" " + v);
                    w.endLine();
                    w.raw(std::string(namesEnd, ' '));
                } else {
                    w.putCellLeft(" " + lj(v, 43));
                }
            } else if (col.left) {
                w.putCellLeft(v);
            } else {
                w.putCell(v);
            }
        }
        w.endRow();
    }
    w.endTable();
    // The ranking list closes its CSV table with the "=" line too, as in text.
    if (w.csv())
        w.line(std::string(w.headingLength(), '='));
}

void infoText(ReportWriter& w, const ReportEvent& ev, const RanksOptions& o)
{
    const auto& e = ev.event();
    const int tables = e.numTables;
    // With a phantom pair the table count is one fewer plus a half, so 8 tables print as "7" with
    // a half sign; the HTML text uses &frac12 instead.
    const bool half = e.phantomPair != 0 && tables > 0;
    std::string plain = half ? std::to_string(tables - 1) + "\xBD" : std::to_string(tables);
    std::string html = half ? std::to_string(tables - 1) + "&frac12" : std::to_string(tables);
    // The board count is inclusive, so boards 1 to 24 give 24.
    std::string rest = " Table " + std::to_string(e.highBoard - e.lowBoard + 1) + " Board ";
    switch (e.kind()) {
    case shell::EventKind::Howell:
        rest += "Howell Movement  ";
        break;
    case shell::EventKind::TwoWinnerMitchell:
        rest += "Mitchell Movement  ";
        break;
    case shell::EventKind::OneWinnerMitchell:
        rest += "Switched Mitchell Movement  ";
        break;
    default:
        break;
    }
    rest += "\n";
    if (!e.director.trimmed().empty())
        rest += "Director: " + e.director.trimmed();
    if (!e.scorer.trimmed().empty())
        rest += "  Scorer: " + e.scorer.trimmed();
    const std::string note = shell::trimSpaces(o.note);
    if (!note.empty())
        rest += "  Note: " + note;
    const auto rec = scoring::setReceivedScores(ev.view());
    rest += "   Received " + std::to_string(rec.received) + " of " + std::to_string(rec.expected) + " scores.";
    // Only the shared text after the table count is HTML-escaped, which leaves the &frac12 entity
    // intact.
    w.putH4(Markup{html + escapeHtml(rest)}, plain + rest);
    w.endLine();
}

void printRanks(ReportWriter& w, const ReportEvent& ev, const scoring::Totals& t, const RanksOptions& o, int session,
                int section, ReportNotes& notes)
{
    // The event line is left out for a combination.
    if (o.header) {
        const std::string h = sessionHeading(ev, session, section);
        if (w.html()) {
            w.putH2(h);
            w.endLine();
        } else {
            w.typedLine(h);
        }
        if (!ev.combination())
            infoText(w, ev, o);
    }
    // The section argument replaces the option's, and session 0 makes a multi-session event list
    // its sections of session 1.
    RanksOptions local = o;
    local.section = section;
    ListContext c{ev, t, local, session, notes};
    const auto secs = ev.sections(ev.multiSession() ? std::max(session, 1) : 0);
    if (ranksByDirection(ev)) {
        printList(w, c, secs, 1);
        // The soft break between the two direction lists is written only for line printing.
        if (o.linePrint)
            w.putSoftBreak();
        printList(w, c, secs, 2);
    } else {
        printList(w, c, secs, 3);
    }
}

} // namespace

// Direction lists are used for a two-winner Mitchell that is not a combination, for any Aggregate
// scoring, and for a combination flagged as two-winner.
bool ranksByDirection(const ReportEvent& ev)
{
    const auto& e = ev.event();
    if (!ev.combination() && e.kind() == shell::EventKind::TwoWinnerMitchell)
        return true;
    return ev.view().method() == Method::Aggregate || (ev.combination() && e.twoWinners != 0);
}

bool inRankingGroup(const ReportSection& sec, int pair, int group)
{
    const auto& r = *sec.rec;
    // Outside 1..kMaxPairs, or absent, a pair is in no group. Pairs up to numTables are
    // North/South, so with 10 tables pair 10 is group 1 and pair 11 is group 2.
    if (pair < 1 || pair > shell::kMaxPairs || r.pairAbsent(pair))
        return false;
    return group == 3 || (group == 1) == (pair <= r.numTables);
}

std::vector<int> rankingGroups(const ReportEvent& ev)
{
    return ranksByDirection(ev) ? std::vector<int>{1, 2} : std::vector<int>{3};
}

std::function<bool(int)> rankingField(const ReportEvent& ev, const std::vector<ReportSection>& secs, int group,
                                      int pairs)
{
    // The flags are shared, so copies of the returned function keep them alive; a negative pair
    // count leaves only entry 0 and an empty field.
    auto field = std::make_shared<std::vector<bool>>(at(std::max(pairs, 0)) + 1, false);
    for (const auto& sec : secs)
        for (int p = 1; p <= std::clamp<int>(sec.rec->numPairs, 0, shell::kMaxPairs); ++p) {
            const int ov = ev.overallPair(sec, p);
            if (ov >= 1 && ov <= pairs && inRankingGroup(sec, p, group))
                (*field)[at(ov)] = true;
        }
    return [field](int p) { return p >= 1 && p < static_cast<int>(field->size()) && (*field)[at(p)]; };
}

std::vector<RankingField> rankingFields(const ReportEvent& ev, int session, int pairs)
{
    const auto secs = ev.sections(ev.multiSession() ? std::max(session, 1) : 0);
    std::vector<RankingField> out;
    for (int group : rankingGroups(ev))
        out.push_back({group, rankingField(ev, secs, group, pairs)});
    return out;
}

// For an Australian event, the first two characters of the abf code at eventCodeIndex replace the
// scale when the index is in range. Scale B4, unstratified and not blue, gives "Ranks +
// Masterpoints(B4)".
std::string masterpointsCaption(const shell::EventRecord& e)
{
    std::string code = e.mpScale.trimmed();
    if (e.country.trimmed() == "Australia") {
        const auto codes = shell::initialiseEventCodes();
        if (e.eventCodeIndex < codes.abf.size())
            code = shell::trimSpaces(codes.abf[e.eventCodeIndex].code).substr(0, 2);
    }
    return "Ranks + Masterpoints(" + code + (e.stratified != 0 ? "-St" : "") + (e.bluePointed != 0 ? "-Blue" : "") +
           ")";
}

std::vector<EntrantLabel> entrantLabels(const ReportEvent& ev, int pairs)
{
    // Indexed by overall pair with entry 0 unused; a later section holding the same overall number
    // overwrites the earlier one.
    std::vector<EntrantLabel> out(at(std::max(pairs, 0)) + 1);
    for (const auto& sec : ev.sections(ev.multiSession() ? 1 : 0)) {
        const auto& r = *sec.rec;
        for (int p = 1; p <= std::clamp<int>(r.numPairs, 0, shell::kMaxPairs); ++p) {
            const int ov = ev.overallPair(sec, p);
            if (ov < 1 || ov > pairs)
                continue;
            auto& e = out[at(ov)];
            e.slot = sec.slot;
            e.pair = p;
            e.ns = p <= r.numTables;
            e.label = shell::pairLabelOf(r, p);
            // The section name is prefixed only for a merged event, so label 7 of section B reads
            // "B7".
            e.text = (ev.merged() ? sec.name : std::string()) + std::to_string(e.label);
        }
    }
    return out;
}

void writeRanks(ReportWriter& w, const ReportEvent& ev, const RanksOptions& o, ReportNotes& notes)
{
    if (w.html()) {
        w.printHtmlHeader("Ranks", o.htmRefresh, ev.chinese());
        if (o.header) {
            w.putH2(ev.title());
            w.endLine();
        }
        if (o.clubPrint) {
            w.line("<h2><b><a name=Ranks>Ranks</a>&nbsp;&nbsp;&nbsp;&nbsp;</b></h2>");
            if (o.clubMatchpoints)
                w.line("<a href='#Matchpoints'>Matchpoints</a>&nbsp;&nbsp;&nbsp;&nbsp;");
            if (o.clubTravellers)
                w.line("<a href='#Travellers'>Travellers</a>&nbsp;&nbsp;&nbsp;&nbsp;");
            w.line("<a href='#ScoreCards'>ScoreCards</a>");
            w.line("<br>");
        } else if (o.header) {
            w.putH2("Ranks");
            w.endLine();
        }
    } else if (o.header) {
        w.typedLine(shell::trimSpaces(ev.title()));
    }
    // The warning goes out here, and printList then leaves out the award columns for this scale.
    if (o.masterPoints && ev.event().mpScale.trimmed() == "No")
        notes.warnings.push_back("Warning - No Masterpoint Scale specified");

    scoring::TotalsRequest request;
    request.excludeAdjust = o.excAdjust;
    if (!ev.inSection()) {
        // For a multi-session event o.session picks both the sessions totalled and the session
        // passed on, where 0 means all of them.
        int session = 1;
        if (ev.multiSession()) {
            session = o.session;
            request.lowSession = request.highSession = o.session;
        }
        const scoring::Totals t = scoring::getTotals(ev.view(), ev.map(), request);
        printRanks(w, ev, t, o, session, o.section, notes);
    } else {
        // Each component section ranked by itself; nothing of the open event changes.
        for (int s : ev.sessions()) {
            if (ev.multiSession() && o.session != 0 && s != o.session)
                continue;
            for (const auto& sec : ev.sections(ev.multiSession() ? s : 0)) {
                if (o.section > 0 && sec.index != o.section)
                    continue;
                // Each component becomes its own report event, with session totals turned off and
                // section 0, since that event holds the one section.
                const ReportEvent part = ev.component(sec);
                const scoring::Totals t = scoring::getTotals(part.view(), part.map(), request);
                RanksOptions one = o;
                one.sessionTotals = false;
                printRanks(w, part, t, one, sec.session, 0, notes);
            }
        }
    }
    if (o.header)
        w.putFooter();
    // A club print ends only with a page break when line printing, so the later club sections
    // follow on the same page; other HTML reports are closed.
    if (o.clubPrint) {
        if (o.linePrint)
            w.putPageBreak();
    } else if (w.html()) {
        w.putHtmlEnd();
    }
}

std::string reportRanks(const ReportEvent& ev, const RanksOptions& o, Mode mode, const HtmlStyle& style,
                        const Stamp& stamp, ReportNotes& notes)
{
    ReportWriter w(mode, style, stamp);
    writeRanks(w, ev, o, notes);
    return w.take();
}

std::string scoreEntryRanks(const ReportEvent& ev, const Stamp& stamp, ReportNotes& notes)
{
    // Default options, with the event's note added, give the plain text list shown during score
    // entry.
    RanksOptions o;
    o.note = ev.event().note.trimmed();
    return reportRanks(ev, o, Mode::Text, {}, stamp, notes);
}

} // namespace dormica::reports
