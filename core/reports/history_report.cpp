/*
 * Builds the history report from the event's totals and movements. rankHistory ranks each pair
 * within each covered session and cumulatively from the first covered session. printHistoryRank
 * prints those ranks with names, category, strat and masterpoint ranks, then each session's
 * biggest climbers. printHistoryMove prints, session by session, where each pair sat round by
 * round, reading a SeatHistory by overall pair and by the session's 1-based position in
 * historySessions, so that SeatHistory must be built first. writeHistory chains these for every
 * pair, and findPlayerReport for the pairs matching a typed name.
 */
#include "reports/history_report.h"

#include "reports/properties_report.h"
#include "reports/report_files.h"
#include "reports/session_reports.h"
#include "shell/links_listing.h"
#include "shell/text_format.h"

#include <algorithm>
#include <map>

namespace dormica::reports {

namespace {

using shell::formatAt;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The sessions the history covers: each session of a multi-session event (only
// the first while its line movements are not set), else the event's own as 1.
std::vector<int> historySessions(const ReportEvent& ev)
{
    // A single-session event is covered as session 1, whatever its own session number is.
    if (!ev.multiSession())
        return {1};
    std::vector<int> out;
    for (int s : ev.sessions()) {
        out.push_back(s);
        // The line movement into the next session is kept with the session's first section.
        const auto sections = ev.sections(s);
        // The test follows the push, so the first session without movements set is still listed
        // and only later ones are dropped: with sessions 1, 2, 3 and no lines set in session 1 the
        // result is {1}. Both the event's flag and the first section's flag must be 0 to stop.
        if (ev.event().linesSet == 0 && (sections.empty() || sections.front().rec->linesSet == 0))
            break;
    }
    return out;
}

// A single-session event's sections are looked up under session 0, while a multi-session event
// keeps the session number.
int scoreSession(const ReportEvent& ev, int s) { return ev.multiSession() ? s : 0; }

// For a single-session event the request keeps its defaults and low and high are ignored;
// otherwise the totals cover sessions low to high.
scoring::Totals totalsOf(const ReportEvent& ev, int low, int high)
{
    scoring::TotalsRequest request;
    if (ev.multiSession()) {
        request.lowSession = low;
        request.highSession = high;
    }
    return scoring::getTotals(ev.view(), ev.map(), request);
}

using Entrants = std::map<int, std::pair<ReportSection, int>>;

// Each entrant (the first session's pairs) with its section and pair there.
Entrants entrants(const ReportEvent& ev)
{
    Entrants out;
    const auto sessions = ev.sessions();
    const int first = ev.multiSession() && !sessions.empty() ? sessions.front() : 0;
    for (const auto& sec : ev.sections(first))
        for (int p = 1; p <= std::clamp<int>(sec.rec->numPairs, 0, shell::kMaxPairs); ++p) {
            const int ov = ev.overallPair(sec, p);
            // Seats without an overall number are left out, and when two seats give the same
            // overall number emplace keeps the first.
            if (ov >= 1)
                out.emplace(ov, std::make_pair(sec, p));
        }
    return out;
}

std::string nameOf(const Entrants& e, int ov, int player)
{
    const auto it = e.find(ov);
    // An overall number that is not an entrant gives an empty name, not an error.
    return it == e.end() ? std::string() : playerName(it->second.first, it->second.second, player);
}

// A heading cell spanning a width given as text ("100%"): HTML takes it as
// it stands; CSV adds no separators for it.
void headLeftSpanText(ReportWriter& w, const std::string& text, const std::string& span)
{
    if (w.html())
        w.raw("<TH ALIGN=LEFT COLSPAN=" + span + ">" + escapeHtml(shell::trimSpaces(text)) + "</TH>");
    else if (w.csv())
        w.raw(quoteCsv(shell::trimSpaces(text)));
    else
        w.raw(text);
}

void rowStart(ReportWriter& w, const std::string& colour)
{
    // Only HTML has row markup; text and CSV write nothing to start a row.
    if (w.html())
        w.startRow(colour);
}

// Per covered session, each overall pair's tied rank in that session alone (in) and over the
// covered sessions up to it (atSession); index 0 is unused and 0 means no rank.
struct RankHistory {
    std::vector<int> sessions;
    std::vector<std::vector<int>> in, atSession;  // [session index][pair]
};

RankHistory rankHistory(const ReportEvent& ev, int pairs)
{
    RankHistory h;
    h.sessions = historySessions(ev);
    for (std::size_t i = 0; i < h.sessions.size(); ++i) {
        const int s = h.sessions[i];
        const auto one = totalsOf(ev, s, s);
        const auto rkOne = scoring::getRanks(one, 1, one.pairs);
        // Both vectors hold pairs + 1 entries, so a pair beyond the ranks' size keeps rank 0.
        std::vector<int> in(at(pairs) + 1, 0), upTo(at(pairs) + 1, 0);
        for (int p = 1; p <= pairs && p < static_cast<int>(rkOne.rankTied.size()); ++p)
            in[at(p)] = rkOne.rankTied[at(p)];
        // The first covered session's cumulative rank is its own rank, so no second totals call is
        // made for it.
        if (i == 0) {
            upTo = in;
        } else {
            const auto all = totalsOf(ev, h.sessions.front(), s);
            const auto rk = scoring::getRanks(all, 1, all.pairs);
            for (int p = 1; p <= pairs && p < static_cast<int>(rk.rankTied.size()); ++p)
                upTo[at(p)] = rk.rankTied[at(p)];
        }
        h.in.push_back(std::move(in));
        h.atSession.push_back(std::move(upTo));
    }
    return h;
}

// Prints every pair when pair is 0, else just that one; a pair outside 1..pairs gets only the
// headings, and the ascenders are printed only for the full list.
void printHistoryRank(ReportWriter& w, const ReportEvent& ev, int pair, const HistoryOptions& o)
{
    const auto& st = w.style();
    // The pair count, the missing flags and the categories come from these totals, while the ranks
    // come from rankHistory.
    const scoring::Totals all = totalsOf(ev, 0, 0);
    const int pairs = all.pairs;
    const auto seats = entrants(ev);
    const RankHistory h = rankHistory(ev, pairs);
    w.startTable(false);
    rowStart(w, st.tableColour);
    w.putHeadLeftSpan("RANK HISTORY", 10);
    w.endRow();
    rowStart(w, st.colColour);
    w.putHeadLeftNow("PAIR ");
    w.putHeadLeftSpan(std::string(57, ' ') + "NAME", 2);
    w.putHeadNow("In ");
    for (int s : h.sessions)
        w.putHeadNow("S" + formatAt("!@@ ", std::to_string(s)));
    w.putHeadNow("At ");
    for (int s : h.sessions)
        w.putHeadNow("S" + formatAt("!@@ ", std::to_string(s)));
    w.putHeadNow("CATY");
    w.putHeadNow(" STRL");
    w.putHeadLeftSpan(" MASTERPOINT RANKS", 3);
    w.endRow();
    const int low = pair == 0 ? 1 : pair, high = pair == 0 ? pairs : pair;
    for (int p = low; p <= high; ++p) {
        if (p < 1 || p > pairs || all.missing[p])
            continue;
        const auto it = seats.find(p);
        rowStart(w, st.rowColour);
        w.putCell(formatAt("@@@@", std::to_string(p)));
        for (int k = 1; k <= 2; ++k) {
            // A missing member number becomes one space, so the brackets after a name never stand
            // empty.
            std::string number = it == seats.end() ? std::string() : memberNumber(it->second.first, it->second.second, k);
            number = number.empty() ? " " : shell::upperAscii(number);
            w.putCellLeft(w.typed(lj(" " + nameOf(seats, p, k) + "(" + number + ")", 30)));
        }
        w.putCell("   ");
        for (const auto& in : h.in)
            w.putCell(formatAt(" @@@", std::to_string(in[at(p)])));
        w.putCell("   ");
        for (const auto& up : h.atSession)
            w.putCell(formatAt(" @@@", std::to_string(up[at(p)])));
        w.putCell(w.typed(formatAt(" @@@@", all.category[p].substr(0, 4)) + " "));
        const std::string strat = it == seats.end() ? std::string()
                                                    : it->second.first.rec->stratLevel[it->second.second].trimmed();
        w.putCell(formatAt(" @   ", strat));
        std::string ranks;
        for (int k = 1; k <= 2; ++k) {
            if (k == 2)
                ranks += " /";
            // A masterpoint rank is asked for only for a named player and only when rankName is
            // set; otherwise a space takes its place, so the slash between the two players always
            // appears.
            const bool named = it != seats.end() && !playerName(it->second.first, it->second.second, k).empty();
            ranks += named && o.rankName ? o.rankName(it->second.first, it->second.second, k) + " " : " ";
        }
        w.putCellLeft(ranks);
        w.endRow();
    }
    if (pair == 0) {
        // The ascenders of each session: the pairs that climbed most since the
        // session before. Nobody is listed when nobody climbed, and a pair
        // without a rank in either session cannot have climbed.
        for (std::size_t i = 1; i < h.sessions.size(); ++i) {
            int largest = 0;
            std::vector<int> climbers;
            for (int p = 1; p <= pairs; ++p) {
                // A better placing is a smaller rank, so climb is before minus now: going from 7th
                // to 3rd is a climb of 4.
                const int before = h.atSession[i - 1][at(p)], now = h.atSession[i][at(p)];
                if (all.missing[p] || before == 0 || now == 0)
                    continue;
                const int climb = before - now;
                // A bigger climb restarts the list and an equal one joins it, so every pair tied
                // on the biggest climb is named; climbs of 0 or less never enter, because largest
                // starts at 0.
                if (climb > largest) {
                    largest = climb;
                    climbers.clear();
                }
                if (climb == largest && climb > 0)
                    climbers.push_back(p);
            }
            if (largest <= 0)
                continue;
            // For pairs 3 and 5 climbing 4 places from session 1 to 2, the row reads "Pair 3,5,
            // climbed 4 places from Session 1 to 2".
            std::string text = "Pair ";
            for (int p : climbers)
                text += std::to_string(p) + ",";
            text += " climbed " + std::to_string(largest) + " places from Session " + std::to_string(h.sessions[i - 1]) +
                    " to " + std::to_string(h.sessions[i]);
            rowStart(w, st.colColour);
            w.putCellLeft("Ascenders Prize: ");
            w.putCellLeftSpan(text, 2);
            w.endRow();
        }
    }
    // HTML closes the table; other modes end the current line.
    if (w.html())
        w.line("</TABLE>");
    else
        w.endLine();
}

// Writes one table per covered session. index is the session's 1-based position in
// historySessions, which is how SeatHistory counts sessions, while s is its number for totals.
void printHistoryMove(ReportWriter& w, const ReportEvent& ev, const SeatHistory& seats, int pair)
{
    const auto& st = w.style();
    const auto names = entrants(ev);
    const auto sessions = historySessions(ev);
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const int s = sessions[i];
        const int index = static_cast<int>(i) + 1;
        const auto t = totalsOf(ev, s, s);
        w.startTable(false);
        rowStart(w, st.tableColour);
        headLeftSpanText(w, "MOVEMENT HISTORY", "100%");
        w.endRow();
        rowStart(w, st.colColour);
        // A single-session event is labelled with its own session number, not the 1 used
        // internally.
        headLeftSpanText(w, "Session " + std::to_string(ev.multiSession() ? s : ev.event().sessionNo), "100%");
        w.endRow();
        const int rounds = seats.rounds(index);
        // The pair range comes from this session's totals, so a pair missing here is skipped even
        // when it plays in other sessions.
        const int low = pair == 0 ? 1 : pair, high = pair == 0 ? t.pairs : pair;
        for (int p = low; p <= high; ++p) {
            if (p < 1 || p > t.pairs || t.missing[p])
                continue;
            rowStart(w, st.colColour);
            w.putCellLeft("Pair " + std::to_string(p) + " ");
            w.putCellLeft(w.typed(" " + nameOf(names, p, 1)));
            w.putCellLeft(",");
            w.putCellLeft(w.typed(" " + nameOf(names, p, 2)));
            w.putCellLeftSpan("", 20);
            w.endRow();
            // The section heading takes the first round whose seat names a section, so a pair
            // sitting out early rounds still gets one; it stays empty when the pair has no seat at
            // all.
            std::string section = seats.seat(p, index, 1).section;
            for (int r = 1; r <= rounds && section.empty(); ++r)
                section = seats.seat(p, index, r).section;
            rowStart(w, st.colColour);
            headLeftSpanText(w, w.typed("    " + section + " Section"), "90%");
            w.endRow();
            // Prints a title cell and then one cell per round from the pair's seat in that round;
            // rounds with no seat (table 0) print six blanks.
            auto roundRow = [&](const char* title, auto cell) {
                rowStart(w, st.rowColour);
                w.putHeadLeftNow(title);
                for (int r = 1; r <= rounds; ++r)
                    w.putCell(cell(seats.seat(p, index, r), r));
                w.endRow();
            };
            roundRow("    Round         ", [](const SeatHistory::Seat&, int r) {
                return formatAt("  @@@@", std::to_string(r) + "R");
            });
            roundRow("    Table         ", [](const SeatHistory::Seat& e, int) {
                return e.table ? formatAt("  @@@@", std::to_string(e.table)) : std::string(6, ' ');
            });
            roundRow("    Direction     ", [](const SeatHistory::Seat& e, int) {
                return e.table ? formatAt("  @@@@", e.ns ? "NS" : "EW") : std::string(6, ' ');
            });
            // The opponent is blank when the other side of that table had no pair.
            roundRow("    Opponent      ", [](const SeatHistory::Seat& e, int) {
                return e.table && e.opponent ? formatAt("  @@@@", std::to_string(e.opponent)) : std::string(6, ' ');
            });
            roundRow("    Set           ", [](const SeatHistory::Seat& e, int) {
                return e.table ? formatAt(" @@@@@", std::to_string(e.firstBoard) + "-" + std::to_string(e.lastBoard))
                               : std::string(6, ' ');
            });
        }
        if (w.html())
            w.line("</TABLE>");
    }
}

// HTML needs no spacing between tables, so only text and CSV get the two blank lines.
void twoEmptyLines(ReportWriter& w)
{
    if (w.html())
        return;
    w.endLine();
    w.endLine();
}

} // namespace

SeatHistory SeatHistory::build(const ReportEvent& ev)
{
    SeatHistory h;
    const auto sessions = historySessions(ev);
    // The pairs are the entrants, and any overall number a later session reaches.
    for (const auto& [ov, seat] : entrants(ev))
        h.m_pairs = std::max(h.m_pairs, ov);
    for (int s : sessions)
        for (const auto& sec : ev.sections(scoreSession(ev, s)))
            for (int p = 1; p <= std::clamp<int>(sec.rec->numPairs, 0, shell::kMaxPairs); ++p)
                h.m_pairs = std::max(h.m_pairs, ev.overallPair(sec, p));
    // Each session's grid is as wide as its longest section in rounds and starts full of empty
    // seats (table 0), which remain for sit-outs and for rounds that a shorter section lacks.
    for (int s : sessions) {
        const auto sections = ev.sections(scoreSession(ev, s));
        int rounds = 0;
        for (const auto& sec : sections)
            rounds = std::max<int>(rounds, std::clamp<int>(sec.rec->numRounds, 0, shell::kMaxRounds));
        h.m_rounds.push_back(rounds);
        std::vector<Seat> seats(at(h.m_pairs) * at(rounds));
        for (const auto& sec : sections) {
            const auto& r = *sec.rec;
            const int bps = r.boardsPerSet;
            for (int t = 1; t <= std::clamp<int>(r.numTables, 0, shell::kMaxTables); ++t)
                for (int rd = 1; rd <= std::clamp<int>(r.numRounds, 0, shell::kMaxRounds); ++rd) {
                    // A 0 in the third slot marks a table not in play that round; slots 1 and 2
                    // hold the local NS and EW pairs, 0 for none.
                    const int set = r.movement.at(t, rd, 3);
                    if (set == 0)
                        continue;
                    const int nsLocal = r.movement.at(t, rd, 1), ewLocal = r.movement.at(t, rd, 2);
                    const int ns = nsLocal ? ev.overallPair(sec, nsLocal) : 0;
                    const int ew = ewLocal ? ev.overallPair(sec, ewLocal) : 0;
                    // The set's boards run from last - bps + 1 to last: with lowBoard 1, 3 boards
                    // a set and set 2, that is boards 4-6.
                    const int last = r.lowBoard + set * bps - 1;
                    // Writes one side's seat. Pair 0 or a number beyond m_pairs is dropped, and a
                    // later entry for the same pair and round replaces an earlier one.
                    auto put = [&](int who, bool isNs, int opponent) {
                        if (who < 1 || who > h.m_pairs)
                            return;
                        Seat& e = seats[at(who - 1) * at(rounds) + at(rd - 1)];
                        e = Seat{t, isNs, opponent, sec.name, last - bps + 1, last};
                    };
                    // Each side gets the other as its opponent, which is 0 when that side was
                    // empty.
                    put(ns, true, ew);
                    put(ew, false, ns);
                }
        }
        h.m_seats.push_back(std::move(seats));
    }
    return h;
}

int SeatHistory::rounds(int session) const
{
    // A session outside the built ones has 0 rounds.
    return session >= 1 && session <= sessions() ? m_rounds[at(session - 1)] : 0;
}

int SeatHistory::totalRounds() const
{
    int n = 0;
    for (int r : m_rounds)
        n += r;
    return n;
}

// Any out-of-range request returns one shared empty Seat (table 0) instead of failing, so a loop
// up to a session's round count never reads past the grid.
const SeatHistory::Seat& SeatHistory::seat(int pair, int session, int round) const
{
    static const Seat none;
    if (session < 1 || session > sessions() || pair < 1 || pair > m_pairs || round < 1 || round > rounds(session))
        return none;
    return m_seats[at(session - 1)][at(pair - 1) * at(rounds(session)) + at(round - 1)];
}

// The sections go in this order: ranks, then movements, then, with an events file, the adjustments
// and the session links; outside HTML each is set off by two blank lines.
void writeHistory(ReportWriter& w, const ReportEvent& ev, const HistoryOptions& o)
{
    writeReportHead(w, ev, "History", "History");
    const SeatHistory seats = SeatHistory::build(ev);
    printHistoryRank(w, ev, 0, o);
    twoEmptyLines(w);
    printHistoryMove(w, ev, seats, 0);
    if (o.store) {
        twoEmptyLines(w);
        displayAdjusts(w, *o.store, o.nameOf);
        twoEmptyLines(w);
        const std::string links = shell::linksListing(*o.store);
        // HTML keeps the layout of the links listing by wrapping its escaped text in PRE, while
        // other modes write it line by line.
        if (w.html())
            w.raw("<PRE>" + escapeHtml(links) + "</PRE>\n");
        else
            for (const auto& line : splitLines(links))
                w.line(line);
    }
    if (w.html())
        w.putHtmlEnd();
}

std::string reportHistory(const ReportEvent& ev, const HistoryOptions& o, Mode mode, const HtmlStyle& style,
                          const Stamp& stamp)
{
    ReportWriter w(mode, style, stamp);
    writeHistory(w, ev, o);
    return w.take();
}

std::vector<int> findPlayerPairs(const ReportEvent& ev, const std::string& typed)
{
    // Only the blank test uses the trimmed text; the search keeps any typed spaces, so a leading
    // space matches only where the name has a space before the rest of the text.
    const std::string wanted = shell::upperAscii(typed);
    std::vector<int> out;
    if (shell::trimSpaces(wanted).empty())
        return out;
    // The entrants map is keyed by overall number, so pairs come out in ascending order; the break
    // stops a pair from being listed twice when both players match.
    for (const auto& [ov, seat] : entrants(ev))
        for (int k = 1; k <= 2; ++k)
            if (shell::upperAscii(playerName(seat.first, seat.second, k)).find(wanted) != std::string::npos) {
                out.push_back(ov);
                break;
            }
    return out;
}

// Blank text and no match give the two errors; otherwise each matching pair gets its seat history
// and then its rank history in text, with the seats built once for all of them.
Result<std::string> findPlayerReport(const ReportEvent& ev, const std::string& typed, const HistoryOptions& o)
{
    if (shell::trimSpaces(typed).empty())
        return makeError(kSpecifyPlayerName);
    const auto pairs = findPlayerPairs(ev, typed);
    if (pairs.empty())
        return makeError(kNoPlayerMatch);
    ReportWriter w(Mode::Text);
    const SeatHistory seats = SeatHistory::build(ev);
    for (int p : pairs) {
        printHistoryMove(w, ev, seats, p);
        w.endLine();
        printHistoryRank(w, ev, p, o);
        w.endLine();
    }
    return w.take();
}

} // namespace dormica::reports
