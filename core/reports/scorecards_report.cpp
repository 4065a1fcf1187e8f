/*
 * Prints scorecards. Each selected pair gets a table of its boards with contract, score, datum and
 * earned points, grouped by round, in an expanded, compact 16-board grid or condensed
 * two-pairs-side-by-side layout. writeScorecards picks the sessions and sections, and for
 * multi-session events first takes each entrant's overall rank. For each section it scores every
 * board with a BoardScorer and bundles the results, totals, ranks and options into a CardContext.
 * printSectionCards filters and ranks the pairs, then printCard or printCondensed call boardData
 * per board and write everything through the ReportWriter, so the same code yields text, CSV or
 * HTML.
 */
#include "reports/scorecards_report.h"

#include "reports/travellers_report.h"
#include "scoring/board_scorer.h"
#include "scoring/bridge_score.h"
#include "scoring/score_tables.h"
#include "shell/text_format.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace dormica::reports {

namespace {

using scoring::Method;

// Converts an int for indexing. A negative value would wrap to a huge index, so callers pass board
// or pair numbers from 1.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// One pair's view of one board. score and points stay "--", and pointsValue stays empty, until a
// line holding a result is found.
struct BoardData {
    int board = 0;
    bool played = false;
    std::string score = "--", points = "--";
    std::optional<double> pointsValue;
    std::string contract, declarer, lead, dir;
    bool bothSides = false;  // the strain was declared by both sides on the board
    int opponent = 0;  // pair within the section
    int top = 0;
    int datum = 0;
};

// All members are references that are valid only during one cards() call. results is indexed by
// board minus 1.
struct CardContext {
    const ReportEvent& ev;
    const ReportSection& sec;
    const scoring::Totals& t;
    const std::vector<scoring::BoardResult>& results;
    const std::vector<int>& overallRank;  // multi-session: kept from the overall ranking
    int neubergTop;
    Method method;
    const ScorecardsOptions& o;
    // The sections whose pairs the ranking list ranks together with this one's.
    const std::vector<ReportSection>& fieldSections;
    // The chosen pair in ev's numbering: 0 every pair, -1 none of this section.
    int wanted;
};

// The ranking a section's pair is ranked in.
using RankOf = std::function<const scoring::Ranking&(int pair)>;

BoardData boardData(const CardContext& c, int pair, int b)
{
    // Scans the board's table lines (count clamped to kMaxLines) for the first one where the pair
    // sits NS or EW. Direction, opponent and datum are set even if that line has no result yet;
    // the loop then stops, leaving played false and the "--" placeholders.
    BoardData d;
    d.board = b;
    const auto& r = *c.sec.rec;
    const auto& br = c.results[at(b) - 1];
    d.top = br.top;
    // A board the pair has no result on shows the North/South datum.
    d.datum = br.datumNS;
    const int plays = std::clamp<int>(r.boardPlays[b], 0, shell::kMaxLines);
    for (int l = 1; l <= plays; ++l) {
        const auto& tl = r.line(b, l);
        const bool ns = tl.nsPair == pair, ew = tl.ewPair == pair;
        if (!ns && !ew)
            continue;
        d.dir = ns ? "NS" : "EW";
        d.opponent = ns ? tl.ewPair : tl.nsPair;
        // An EW pair shows the EW datum only when keepsEwDatums allows it; otherwise it sees the
        // NS datum.
        d.datum = (!ns && keepsEwDatums(c.ev)) ? br.datumEW : br.datumNS;
        if (tl.score == scoring::kNoResult)
            break;
        d.played = true;
        d.score = cardScore(tl.score, !ns);
        if (const auto* lines = br.linesOf(c.sec.slot)) {
            const auto& lr = lines->lines[at(l)];
            // Points come from the section's own line results when the board has them for this
            // slot. If not, points stays "--" and pointsValue stays empty.
            d.pointsValue = ns ? lr.ns : lr.ew;
            // An artificial score counts in the totals as moved to the pair's own
            // standing; the card shows what the total counted.
            if (const auto* counted = c.t.artificialLine(c.sec.slot, b, l))
                d.pointsValue = ns ? counted->ns : counted->ew;
            d.points = plain2(*d.pointsValue);
        }
        if (tl.contract > 0) {
            std::string con = scoring::contractText(tl.contract) + scoring::resultText(tl.result);
            // Spaces are removed so the contract and its result print as one token in the narrow
            // Contract column.
            con.erase(std::remove(con.begin(), con.end(), ' '), con.end());
            d.contract = con;
        }
        d.declarer = shell::trimSpaces(tl.declarer.raw());
        // Marks the declarer with '*' on the card when both sides declared the strain.
        d.bothSides = orderLines(r, b, true, false).bothSides[at(l)];
        d.lead = shell::trimSpaces(scoring::leadText(tl.lead));
        break;
    }
    return d;
}

// The number a card shows: the entrant's number across the sessions of a
// multi-session event, else the section's own (EW pairs offset in a Mitchell).
int printedNumber(const CardContext& c, int p)
{
    if (c.ev.multiSession())
        return c.ev.overallPair(c.sec, p);
    return c.sec.rec->isMitchell() ? shell::pairLabelOf(*c.sec.rec, p) : p;
}

// Where the entrant starts the next session of a multi-session event, from the
// pair map and the first round of that session's movement:
// " -> Session 2 start at B TABLE 3 EW". Empty in the last session, and for an
// entrant the links do not carry on or the movement does not seat.
std::string nextSessionStart(const CardContext& c, int ov)
{
    if (!c.ev.multiSession())
        return {};
    // The entrant is mapped through the pair map to its session pair, section ordinal and pair
    // within the section for the next session. Any value outside range gives an empty string.
    const int next = c.sec.session + 1;
    const auto secs = c.ev.sections(next);
    if (secs.empty())
        return {};
    const auto& map = c.ev.map();
    const int sessionPair = map.sessionPairOf(next, ov);
    const int ordinal = map.sectionOrdinal(sessionPair, next);
    const int pair = map.pairInSection(sessionPair, next);
    if (sessionPair < 1 || ordinal < 1 || ordinal > static_cast<int>(secs.size()) || pair < 1)
        return {};
    const auto& sec = secs[at(ordinal) - 1];
    const int tables = std::clamp<int>(sec.rec->numTables, 0, shell::kMaxTables);
    // Searches round 1 of the next session's movement. Seat k of 1 prints as NS and 2 as EW, and
    // the first matching table wins.
    for (int t = 1; t <= tables; ++t)
        for (int k = 1; k <= 2; ++k)
            if (sec.rec->movement.at(t, 1, k) == pair)
                return " -> Session " + std::to_string(next) + " start at " + shell::upperAscii(sec.name) +
                       " TABLE " + std::to_string(t) + " " + (k == 1 ? "NS" : "EW");
    return {};
}

// The rank as a number: a card shows no tie mark.
std::string rankText(const scoring::Ranking& rk, int ov)
{
    // Returns empty when the overall number is out of the ranking's range or its rank is 0, so the
    // card leaves the rank blank.
    if (ov < 1 || ov >= static_cast<int>(rk.rankTied.size()) || rk.rankTied[at(ov)] == 0)
        return {};
    return std::to_string(rk.rankTied[at(ov)]);
}

std::string methodText(Method m, int neubergTop, bool condensed)
{
    // The trailing spaces matter, because summary appends the total straight after this text. The
    // default branch covers the matchpoint methods and any other method. In full form it adds the
    // Neuberg top only when it is above 0, e.g. "Neuberg Top 12  MPs ".
    switch (m) {
    case Method::CrossImpsN:
        return "XImps ";
    case Method::CrossImpsC:
        return "XImps/Comparisons Factored ";
    case Method::CrossImpsQ:
        return "XImps/Sqr(RC/2) Factored";
    case Method::ButlerF:
        return "Butler Factored ";
    case Method::Aggregate:
        return "Aggregate ";
    case Method::ButlerN:
        return "Butler ";
    default:
        if (condensed)
            return "MPs ";
        return (neubergTop > 0 ? "Neuberg Top " + std::to_string(neubergTop) : std::string()) + "  MPs ";
    }
}

std::string capsText(const CardContext& c)
{
    const auto& e = c.ev.event();
    std::string out;
    // Caps are shown only for CrossImpsN and ButlerN. The two parts are joined with no separator:
    // "Max Cap 20Min Cap -20".
    if (c.method == Method::CrossImpsN || c.method == Method::ButlerN) {
        if (e.maxCap != 0)
            out += "Max Cap " + std::to_string(e.maxCap);
        if (e.minCap != 0)
            out += "Min Cap " + std::to_string(e.minCap);
    }
    return out;
}

std::string summary(const CardContext& c, int ov, const scoring::Ranking& rk, bool condensed)
{
    // Builds the summary line from the totals at the overall pair number. Condensed mode uses
    // shorter words and no padding, and stops before the ranks, which printCondensed prints on a
    // row of their own.
    const auto& t = c.t;
    const auto i = at(ov);
    std::string s;
    if (t.adjust[i] != 0)
        s += (condensed ? "Adj " : "Adjust ") + lj(plain2(t.adjust[i]), 4) + " ";
    s += methodText(c.method, c.neubergTop, condensed);
    s += condensed ? plain2(t.total[i]) : lj(plain2(t.total[i]), 7);
    if (t.carry[i] != 0)
        s += "  Carry " + (condensed ? plain2(t.carry[i]) : lj(plain2(t.carry[i]), 7));
    if (scoring::isMatchpoints(c.method))
        s += (condensed ? " Max " + plain2(t.top[i]) + " Score " : "  MaxMPs " + lj(plain2(t.top[i]), 7) + "Score ") +
             fixed2(t.percent[i]) + "%" + "  ";
    s += capsText(c);
    if (c.method == Method::Aggregate)
        s += "  Agg Percent " + rj(fixed2(rk.rankPercent[i]), 6) + "%";
    if (condensed)
        return s;
    s += "  Session Rank " + lj(rankText(rk, ov), 3);
    // The overall rank is added only when that pair has an entry in overallRank.
    if (c.ev.multiSession() && i < c.overallRank.size())
        s += "  Overall Rank " + lj(std::to_string(c.overallRank[i]), 3);
    return s;
}

double roundTotal(const CardContext& c, const std::vector<BoardData>& boards)
{
    // Adds up one round's points. Caps limit the total for every Butler and cross-IMPs method;
    // minCap is applied after maxCap. For example, points 3.5 and 2.25 give 5.75, which a maxCap
    // of 5 limits to 5.
    double sum = 0;
    for (const auto& d : boards) {
        // Aggregate: a board without points counts its North/South datum (Part
        // 4.4, 7c), whichever side the pair sat, or whether it played at all.
        if (c.method == Method::Aggregate)
            sum += d.pointsValue ? *d.pointsValue : c.results[at(d.board) - 1].datumNS;
        else if (d.pointsValue)
            sum += *d.pointsValue;
    }
    const auto& e = c.ev.event();
    if (scoring::isButler(c.method) || scoring::isCrossImps(c.method)) {
        if (e.maxCap != 0)
            sum = std::min<double>(sum, e.maxCap);
        if (e.minCap != 0)
            sum = std::max<double>(sum, e.minCap);
    }
    return shell::roundDecimals(sum, 2);
}

std::string percentOfTop(const BoardData& d)
{
    // Seven spaces keep the column width when there are no points or no top. Otherwise, for
    // example, 9 points with a top of 12 gives " 75.00".
    if (!d.pointsValue || d.top <= 0)
        return std::string(7, ' ');
    return " " + rj(fixed2(100.0 * *d.pointsValue / d.top), 6);
}

void printCard(ReportWriter& w, const CardContext& c, int p, const std::string& label, int first, int last,
               const scoring::Ranking& rk)
{
    const auto& r = *c.sec.rec;
    const int ov = c.ev.overallPair(c.sec, p);
    const bool expanded = c.o.expanded;
    // W is the width of the text rule. span makes each title row cover the whole table: 17 is the
    // Board label column plus 16 board columns, and 11 is the widest expanded heading row.
    const int W = expanded ? 94 : 119;
    const int span = expanded ? 11 : 17;
    const auto& st = w.style();
    const int number = printedNumber(c, p);
    // The pair title is padded to 50 characters, so the next-session text starts in the same
    // column on every card.
    const std::string title =
        lj(label + "PAIR " + std::to_string(number) + " " + shell::upperAscii(playerName(c.sec, p, 1)) + " & " +
               shell::upperAscii(playerName(c.sec, p, 2)),
           50) +
        nextSessionStart(c, ov);
    // The whole line goes through typed() because it starts with the event title users entered.
    const std::string second = w.typed(c.ev.title() + " Session " + std::to_string(c.sec.session) + "  Section " +
                                       lj(c.sec.name, 30));
    w.startTable(false);
    const std::string rule(at(W), '=');
    if (!w.html())
        w.line(rule);
    // Each of the three title lines is a single cell spanning the table, written with
    // putHeadLeftSpan so it is escaped or quoted like any other cell.
    for (const std::string& text : {title, second, summary(c, ov, rk, false)}) {
        w.startRow(st.tableColour);
        w.putHeadLeftSpan(text, span);
        w.endRow();
    }
    if (!w.html())
        w.line(rule);

    std::vector<BoardData> boards;
    for (int b = first; b <= last; ++b)
        boards.push_back(boardData(c, p, b));
    const Method m = c.method;
    if (expanded) {
        w.startRow(st.colColour);
        // putHeadNow is used so these headings are written straight into a row in every mode,
        // without the '=' frame of endHeadingRow.
        for (const char* h : {"Bd", " Vul", " Dir", " Contract", " By", " Lead", " Score"})
            w.putHeadNow(h);
        if (scoring::isCrossImps(m))
            w.putHeadNow("  XImps");
        else if (scoring::isButler(m)) {
            w.putHeadNow("  Datum");
            w.putHeadNow("   Imps");
        } else if (m == Method::Aggregate)
            w.putHeadNow("  Datum");
        else {
            w.putHeadNow(" Prcent");
            w.putHeadNow("    MPs");
        }
        w.putHeadNow("  /Round");
        w.putHeadNow("   Opps");
        w.endRow();
        const int perRound = std::max<int>(r.boardsPerSet, 1);
        for (std::size_t k = 0; k < boards.size(); ++k) {
            const auto& d = boards[k];
            w.startDataRow();
            w.putCell(rj(std::to_string(d.board), 2) + " ");
            w.putCell(lj(scoring::vulShort(d.board), 3) + " ");
            w.putCell(rj(d.dir, 3) + " ");
            w.putCell(" " + lj(" " + d.contract, 8) + " ");
            w.putCell(rj(d.declarer + (d.bothSides ? "*" : " "), 2));
            w.putCell(" " + rj(d.lead, 3));
            w.putCell(" " + rj(d.score, 5));
            if (scoring::isButler(m) || m == Method::Aggregate)
                w.putCell(" " + rj(std::to_string(d.datum), 6));
            if (scoring::isMatchpoints(m))
                w.putCell(percentOfTop(d));
            if (m != Method::Aggregate)
                w.putCell(rj(d.points, 7));
            // The round total and opponents are printed only on the row where a round starts. The
            // do/while collects the boards up to the next round start, so the first round is taken
            // whole even when printing starts mid-round.
            if (roundStarts(r, d.board, first)) {
                std::vector<BoardData> round;
                std::size_t e = k;
                do {
                    round.push_back(boards[e]);
                    ++e;
                } while (e < boards.size() && !roundStarts(r, boards[e].board, first));
                const int rows = static_cast<int>(round.size());
                (void)perRound;
                // The opponents come from the first board of the round on which the pair has a
                // line; opp stays 0 for a round it did not play.
                int opp = 0;
                for (const auto& x : round)
                    if (x.opponent != 0) {
                        opp = x.opponent;
                        break;
                    }
                const std::string a = opp ? playerName(c.sec, opp, 1) : "", b = opp ? playerName(c.sec, opp, 2) : "";
                if (w.html()) {
                    // In HTML, the round total and opponents span the round's rows. In text and
                    // CSV they appear only on the first row, so the other rows are shorter.
                    w.putCellRows(" " + rj(plain2(roundTotal(c, round)), 7), rows);
                    // A round the pair did not play has no opponents to show.
                    if (opp)
                        w.putCellLeftRows(Markup{"   " + escapeHtml(a) + "<BR>" + escapeHtml(b)}, rows);
                    else
                        w.putCellLeftRows("", rows);
                } else {
                    w.putCell(" " + rj(plain2(roundTotal(c, round)), 7));
                    // typed() is applied to the names before the spaces are added, so "   " does
                    // not hide a leading '=' from neutraliseCsv; the cell is then trimmed.
                    w.putCellLeft(opp ? "   " + w.typed(a + " & " + b) : std::string());
                }
            }
            w.endRow();
        }
    } else {
        // The compact layout prints boards in blocks of 16 columns. In text and CSV, a blank line
        // separates the blocks.
        for (std::size_t b0 = 0; b0 < boards.size(); b0 += 16) {
            const std::size_t b1 = std::min(boards.size(), b0 + 16);
            if (b0 > 0 && !w.html())
                w.endLine();
            // In HTML, a short last block is filled with one empty spanning cell, so every row has
            // the 17 columns that the title rows span. For example, 10 boards get a 6-column
            // filler.
            auto pad = [&] {
                if (w.html() && b1 - b0 < 16)
                    w.putCellSpan("", static_cast<int>(16 - (b1 - b0)));
            };
            w.startRow(st.colColour);
            w.putHeadLeftNow("Board  ");
            for (std::size_t k = b0; k < b1; ++k)
                w.putHeadNow("     " + rj(std::to_string(boards[k].board), 2));
            pad();
            w.endRow();
            // value is a callable taking a BoardData, so each row picks its own field.
            auto row = [&](const std::string& name, auto value) {
                w.startDataRow();
                w.putCellLeft(name);
                for (std::size_t k = b0; k < b1; ++k)
                    w.putCell(" " + rj(value(boards[k]), 6));
                pad();
                w.endRow();
            };
            row("Score  ", [](const BoardData& d) { return d.score; });
            if (scoring::isButler(m) || m == Method::Aggregate) {
                row("NSDatum", [&c](const BoardData& d) { return std::to_string(c.results[at(d.board) - 1].datumNS); });
                if (keepsEwDatums(c.ev))
                    row("EWDatum",
                        [&c](const BoardData& d) { return std::to_string(c.results[at(d.board) - 1].datumEW); });
            }
            if (m != Method::Aggregate)
                row(scoring::isMatchpoints(m) ? "MPs    " : scoring::isCrossImps(m) ? "XIMPs  " : "IMPs   ",
                    [](const BoardData& d) { return d.points; });
        }
    }
    // The table is closed by hand rather than with endTable, so text mode gets no '=' rule sized
    // from an old heading.
    if (w.html())
        w.line("</TABLE><HR>");
    else
        w.endLine();
}

void printCondensed(ReportWriter& w, const CardContext& c, const std::vector<int>& pairs, const std::string& label,
                    int first, int last, const RankOf& rankOf)
{
    const auto& r = *c.sec.rec;
    const auto& st = w.style();
    const Method m = c.method;
    const std::string gap(5, ' ');
    const std::string rule(45, '=');
    // Pairs are printed two at a time side by side. Each block of text is 45 characters wide,
    // followed by a 5-space gap in text mode. In HTML, each pair takes 5 columns: Bd, Opps, Score
    // and two method columns.
    for (std::size_t k = 0; k < pairs.size(); k += 2) {
        std::vector<int> two{pairs[k]};
        if (k + 1 < pairs.size())
            two.push_back(pairs[k + 1]);
        w.startTable(false);
        auto rules = [&] {
            if (w.html())
                return;
            for (std::size_t i = 0; i < two.size(); ++i)
                w.raw(rule + gap);
            w.endLine();
        };
        rules();
        auto textRow = [&](auto text, bool head) {
            w.startRow(st.tableColour);
            for (int p : two) {
                // Padding and then cutting makes each block exactly 45 characters, so the second
                // pair's column starts at the same place on every row.
                const std::string v = lj(text(p), 45).substr(0, 45);
                if (head)
                    w.putHeadLeftSpan(v, 5);
                else
                    w.putCellLeftSpan(v, 5);
                if (w.text())
                    w.raw(gap);
            }
            w.endRow();
        };
        textRow([&](int p) {
            const int number = printedNumber(c, p);
            return label + "PAIR " + std::to_string(number) + " " + shell::upperAscii(playerName(c.sec, p, 1)) + "-" +
                   shell::upperAscii(playerName(c.sec, p, 2));
        }, true);
        const auto& e = c.ev.event();
        textRow([&](int) { return w.typed(e.eventName.trimmed() + " " + e.eventDate.trimmed()); }, false);
        textRow([&](int) { return "Session " + std::to_string(c.sec.session) + "  Section " + c.sec.name; }, false);
        textRow([&](int p) { return summary(c, c.ev.overallPair(c.sec, p), rankOf(p), true); }, false);
        textRow([&](int p) {
            const int ov = c.ev.overallPair(c.sec, p);
            std::string s = "Session Rank " + lj(rankText(rankOf(p), ov), 3);
            if (c.ev.multiSession() && at(ov) < c.overallRank.size())
                s += " Final Rank " + lj(std::to_string(c.overallRank[at(ov)]), 3);
            return s;
        }, false);
        rules();
        w.startRow(st.colColour);
        for (std::size_t i = 0; i < two.size(); ++i) {
            w.putHeadNow("Bd");
            w.putHeadNow(" Opps");
            w.putHeadNow(std::string(18, ' ') + "Score");
            if (scoring::isCrossImps(m)) {
                w.putHeadNow("   XImps");
                w.putHeadNow(std::string(7, ' '));
            } else if (scoring::isButler(m)) {
                w.putHeadNow("    Imps");
                w.putHeadNow(" NDatum");
            } else if (m == Method::Aggregate) {
                w.putHeadNow(std::string(8, ' '));
                w.putHeadNow(" NDatum");
            } else {
                w.putHeadNow("     MPs");
                w.putHeadNow(" Prcent");
            }
            if (w.text())
                w.raw(gap);
        }
        w.endRow();
        for (int b = first; b <= last; ++b) {
            w.startDataRow();
            // In HTML, the opponent cell is written only on a round's first board with a row span;
            // later rows of the round leave it out, because the span covers them. Text and CSV
            // repeat the opponents on each board.
            for (int p : two) {
                const BoardData d = boardData(c, p, b);
                w.putCell(rj(std::to_string(b), 2) + " ");
                if (w.html()) {
                    if (roundStarts(r, b, first)) {
                        int rows = 1;
                        while (b + rows <= last && !roundStarts(r, b + rows, first))
                            ++rows;
                        // The round's opponents, from whichever of its boards the pair has a line on.
                        int opp = 0;
                        // The first board reuses d. Later boards are looked up until some board of
                        // the round names an opponent.
                        for (int x = b; x < b + rows && opp == 0; ++x)
                            opp = x == b ? d.opponent : boardData(c, p, x).opponent;
                        if (opp)
                            w.putCellLeftRows(Markup{escapeHtml(surname(playerName(c.sec, opp, 1))) + "<BR>" +
                                                     escapeHtml(surname(playerName(c.sec, opp, 2)))},
                                              rows);
                        else
                            w.putCellLeftRows("", rows);
                    }
                } else {
                    const std::string opp = d.opponent ? surname(playerName(c.sec, d.opponent, 1)) + "-" +
                                                             surname(playerName(c.sec, d.opponent, 2))
                                                       : "";
                    // The opponent surnames are cut to 20 characters and padded, keeping the text
                    // columns aligned.
                    w.putCellLeft(lj(w.typed(opp.substr(0, 20)), 20));
                }
                w.putCell(" " + rj(d.score, 6));
                // For Aggregate, an 8-space blank matches the blank header above it.
                w.putCell(m == Method::Aggregate ? std::string(8, ' ') : " " + rj(d.points, 7));
                if (scoring::isMatchpoints(m))
                    w.putCell(percentOfTop(d));
                else if (scoring::isButler(m) || m == Method::Aggregate)
                    w.putCell(" " + rj(std::to_string(d.datum), 6));
                else
                    w.putCell(std::string(7, ' '));
                if (w.text())
                    w.raw(gap);
            }
            w.endRow();
        }
        if (w.html())
            w.line("</TABLE><HR>");
        else
            w.endLine();
        // A soft break comes between pairs of cards but not after the last one.
        if (c.o.linePrint && k + 2 < pairs.size())
            w.putSoftBreak();
    }
}

void printSectionCards(ReportWriter& w, const CardContext& c)
{
    const auto& r = *c.sec.rec;
    // The printed boards are limited by the options, the section's own board range, 1 and
    // kMaxBoards. An empty range, or a chosen pair outside this section (wanted < 0), prints
    // nothing.
    int first = std::max({c.o.firstBoard, static_cast<int>(r.lowBoard), 1});
    int last = std::min({c.o.lastBoard, static_cast<int>(r.highBoard), shell::kMaxBoards});
    if (first > last || c.wanted < 0)
        return;
    const int pairs = std::clamp<int>(r.numPairs, 0, shell::kMaxPairs);
    // The rank on a card is the ranking list's: the pair ranked in the same
    // field, over the same sections.
    const bool byDirection = ranksByDirection(c.ev);
    // There is one ranking per ranking group, stored at group minus 1. When ranking by direction,
    // NS pairs (1 to numTables) use slot 0 and EW pairs slot 1; otherwise every pair uses slot 2.
    // For example, with 8 tables, pair 10 uses slot 1.
    std::array<scoring::Ranking, 3> ranked;
    for (int group : rankingGroups(c.ev))
        ranked[at(group) - 1] =
            scoring::getRanks(c.t, 1, c.t.pairs, rankingField(c.ev, c.fieldSections, group, c.t.pairs));
    const RankOf rankOf = [&](int p) -> const scoring::Ranking& {
        return ranked[byDirection ? (p <= r.numTables ? 0 : 1) : 2];
    };
    auto print = [&](int lo, int hi, const std::string& label) {
        std::vector<int> list;
        for (int p = lo; p <= hi; ++p) {
            const int ov = c.ev.overallPair(c.sec, p);
            // Skips pairs whose overall number lies outside the totals, absent pairs, and every
            // pair but the wanted one when a pair was chosen.
            if (ov < 1 || ov > c.t.pairs || r.pairAbsent(p) || (c.wanted != 0 && ov != c.wanted))
                continue;
            list.push_back(p);
        }
        if (c.o.condensed) {
            printCondensed(w, c, list, label, first, last, rankOf);
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            printCard(w, c, list[i], label, first, last, rankOf(list[i]));
            if (c.o.linePrint && i + 1 < list.size())
                w.putSoftBreak();
        }
    };
    // In a Mitchell, the NS and EW pairs print as two runs, labelled "NS " and "EW ", with a soft
    // break between them when linePrint is set.
    if (r.isMitchell()) {
        print(1, r.numTables, "NS ");
        if (c.o.linePrint)
            w.putSoftBreak();
        print(r.numTables + 1, pairs, "EW ");
    } else {
        print(1, pairs, "");
    }
}

} // namespace

// Maps a stored score code to card text; EW sees the NS view reversed. Examples: 0 gives "Pass",
// and 8001 to 8005 give "Art". A code from -27600 to -12400 gives "F" and code+20000, so -19550
// gives "F450", with "-" added for EW. A five-digit code such as 15060 gives "50/60" for NS and
// "60/50" for EW. Any other code prints as a number, negated for EW, so 420 shows as "-420".
std::string cardScore(int code, bool ew)
{
    if (code == scoring::kNoResult)
        return "--";
    if (code == 0)
        return "Pass";
    if (code >= 8001 && code <= 8005)
        return "Art";
    if (code <= -12400 && code >= -27600)
        return "F" + std::to_string(code + 20000) + (ew ? "-" : "");
    if (code >= 10000 && code <= 19999) {
        const std::string d = std::to_string(code);
        return ew ? d.substr(3, 2) + "/" + d.substr(1, 2) : d.substr(1, 2) + "/" + d.substr(3, 2);
    }
    return std::to_string(ew ? -code : code);
}

bool roundStarts(const shell::EventRecord& r, int board, int firstPrinted)
{
    // The first printed board always starts a round, so a card starting mid-round still groups its
    // first boards. Otherwise rounds start every boardsPerSet boards from lowBoard (clamped to at
    // least 1, which also prevents division by zero). For example, with low 1 and 3 per round,
    // boards 1, 4 and 7 start rounds.
    if (board == firstPrinted)
        return true;
    const int perRound = std::max<int>(r.boardsPerSet, 1);
    const int low = std::max<int>(r.lowBoard, 1);
    return (board - low) % perRound == 0;
}

void writeScorecards(ReportWriter& w, const ReportEvent& ev, const ScorecardsOptions& o)
{
    // A club print is part of a combined page, so it gets anchors and links to the other parts
    // instead of its own HTML head.
    if (w.html()) {
        if (!o.clubPrint) {
            w.printHtmlHeader("ScoreCards", false, ev.chinese());
            w.putH2(ev.title());
            w.endLine();
            w.putH2("Scorecards");
            w.endLine();
        } else {
            w.line("<h2><b><a name=ScoreCards>ScoreCards</a>&nbsp;&nbsp;&nbsp;&nbsp;</b></h2>");
            w.line("<a href='#Ranks'>Ranks</a>&nbsp;&nbsp;&nbsp;&nbsp;");
            w.line("<a href='#Travellers'>Travellers</a>");
        }
    }
    scoring::TotalsRequest request;
    request.excludeAdjust = o.excAdjust;
    // The overall ranks are taken before the per-session totals replace the
    // ranking, each entrant in the field the all-sessions ranking list ranks it in.
    std::vector<int> overallRank;
    // The overall ranks come from all-session totals, ranked once per ranking group. Each entrant
    // gets only the rank from the group it belongs to, taken from the first session's sections.
    // The vector is indexed by overall pair number.
    if (ev.multiSession()) {
        const auto all = scoring::getTotals(ev.view(), ev.map(), request);
        const auto entrants = ev.sections(1);
        overallRank.assign(at(all.pairs) + 1, 0);
        for (int group : rankingGroups(ev)) {
            const auto rk = scoring::getRanks(all, 1, all.pairs, rankingField(ev, entrants, group, all.pairs));
            for (const auto& sec : entrants)
                for (int p = 1; p <= std::clamp<int>(sec.rec->numPairs, 0, shell::kMaxPairs); ++p) {
                    const int ov = ev.overallPair(sec, p);
                    if (ov >= 1 && ov <= all.pairs && inRankingGroup(sec, p, group))
                        overallRank[at(ov)] = rk.rankTied[at(ov)];
                }
        }
    }
    auto cards = [&](const ReportEvent& part, const ReportSection& sec, const scoring::Totals& t, int scoreSession,
                     const std::vector<ReportSection>& field, int wanted) {
        // Every board from 1 to kMaxBoards is scored, so results can be indexed by board minus 1
        // for any board a card prints.
        scoring::BoardScorer scorer(part.view(), scoreSession);
        std::vector<scoring::BoardResult> results;
        for (int b = 1; b <= shell::kMaxBoards; ++b)
            results.push_back(scorer.setMatchPoints(b));
        CardContext c{part, sec, t, results, overallRank, scorer.neubergTop(), part.view().method(), o, field, wanted};
        printSectionCards(w, c);
    };
    if (!ev.inSection()) {
        // Outside a section, sessions after the last one started are skipped, as are sessions
        // other than a chosen one. Totals cover just that session, and the chosen pair is passed
        // in event numbering.
        const int lastSession = ev.multiSession() ? scoring::lastSessionStarted(ev.view()) : 1;
        for (int s : ev.sessions()) {
            if (ev.multiSession() && (s > lastSession || (o.session != 0 && s != o.session)))
                continue;
            scoring::TotalsRequest one = request;
            if (ev.multiSession())
                one.lowSession = one.highSession = s;
            const auto t = scoring::getTotals(ev.view(), ev.map(), one);
            const auto secs = ev.sections(ev.scoringSession(s));
            // The ranking list of a chosen section ranks that section alone.
            std::vector<ReportSection> field;
            // Choosing a single pair keeps every section in the ranking field, because the pair's
            // section is not known here.
            for (const auto& sec : secs)
                if (o.section == 0 || o.pair != 0 || sec.index == o.section)
                    field.push_back(sec);
            for (const auto& sec : secs) {
                if (o.section > 0 && sec.index != o.section && o.pair == 0)
                    continue;
                cards(ev, sec, t, ev.scoringSession(s), field, o.pair);
            }
        }
    } else {
        for (int s : ev.sessions()) {
            if (ev.multiSession() && o.session != 0 && s != o.session)
                continue;
            for (const auto& sec : ev.sections(ev.scoringSession(s))) {
                // The chosen pair is numbered across the event; a section
                // scored alone numbers its pairs from 1.
                int wanted = 0;
                // Inside a section, the chosen overall pair is converted to this section's pair
                // number, and sections without it are skipped.
                if (o.pair != 0) {
                    wanted = -1;
                    for (int p = 1; p <= std::clamp<int>(sec.rec->numPairs, 0, shell::kMaxPairs); ++p)
                        if (ev.overallPair(sec, p) == o.pair)
                            wanted = p;
                    if (wanted < 0)
                        continue;
                }
                // The section is scored alone as its own component. The copy keeps the original
                // session and index, so headings still name the event's session and section.
                const ReportEvent part = ev.component(sec);
                const auto t = scoring::getTotals(part.view(), part.map(), request);
                ReportSection own = part.sections(0).front();
                own.session = sec.session;
                own.index = sec.index;
                cards(part, own, t, 0, part.sections(0), wanted);
            }
        }
    }
    if (w.html()) {
        if (o.clubPrint) {
            w.line("<b><a href='#Ranks'>Ranks</a>&nbsp;&nbsp;&nbsp;&nbsp;");
            w.line("<a href='#Travellers'>Travellers</a>&nbsp;&nbsp;&nbsp;&nbsp;");
            w.line("<a href='#ScoreCards'>ScoreCards</a></b>");
        }
        w.putHtmlEnd();
    }
}

std::string reportScorecards(const ReportEvent& ev, const ScorecardsOptions& o, Mode mode, const HtmlStyle& style,
                             const Stamp& stamp)
{
    ReportWriter w(mode, style, stamp);
    writeScorecards(w, ev, o);
    // Moves the buffer out, so the writer is left without its output.
    return w.take();
}

} // namespace dormica::reports
