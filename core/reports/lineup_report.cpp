/*
 * Builds the start line-up of an event: a list of every entrant in overall-pair order with the
 * section, table and direction it starts at, followed by a start table for each visited section.
 * With draw slips chosen, it writes only slips for the first session, in text. Every seat is read
 * from round 1 of the section's movement: position 1 is North-South and position 2 is East-West.
 * writeLineup chooses what to print and when page breaks go in, and reportLineup runs it on a new
 * ReportWriter and returns the text.
 */
#include "reports/lineup_report.h"

#include "reports/session_reports.h"
#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <algorithm>
#include <map>

namespace dormica::reports {

namespace {

using shell::formatAt;

// A round-1 seat. Table 0 means the pair was not found, and ns is true for movement position 1.
struct Seat {
    int table = 0;
    bool ns = true;
};

// Where a pair sits in round 1 of its section: table 0 when it does not.
Seat startSeat(const shell::EventRecord& r, int pair)
{
    // The table count is clamped to 0..kMaxTables, so a negative count searches nothing and an
    // oversized one stops at the limit.
    for (int t = 1; t <= std::clamp<int>(r.numTables, 0, shell::kMaxTables); ++t) {
        if (r.movement.at(t, 1, 1) == pair)
            return {t, true};
        if (r.movement.at(t, 1, 2) == pair)
            return {t, false};
    }
    // Not found gives table 0, which the list of pairs uses to leave the pair out.
    return {};
}

// False for pair numbers outside 1..numPairs (for example 0 for an empty position) and for absent
// pairs, so their seats print blank or get no slip.
bool seated(const shell::EventRecord& r, int pair)
{
    return pair >= 1 && pair <= std::clamp<int>(r.numPairs, 0, shell::kMaxPairs) && !r.pairAbsent(pair);
}

// In text a row needs no opening marker, so only HTML gets one.
void rowStart(ReportWriter& w, const std::string& colour)
{
    if (w.html())
        w.startRow(colour);
}

// One list of pairs for a session. A session with no sections writes nothing at all, not even its
// heading.
void printLineup1(ReportWriter& w, const ReportEvent& ev, int session)
{
    const auto sections = ev.sections(ev.scoringSession(session));
    if (sections.empty())
        return;
    const auto& st = w.style();
    w.startTable(false);
    if (!w.html())
        w.line(std::string(64, '='));
    rowStart(w, st.tableColour);
    w.putHeadLeftSpan("LIST OF PAIRS", 3);
    w.endRow();
    rowStart(w, st.colColour);
    // The session number comes from the first section's record.
    w.putHeadLeftSpan("Session " + std::to_string(sections.front().rec->sessionNo), 3);
    w.endRow();
    rowStart(w, st.colColour);
    w.putHeadNow("Pair");
    w.putHeadNow("  Names");
    w.putHeadNow(std::string(41, ' ') + "Start Table");
    w.endRow();
    if (!w.html())
        w.line(std::string(64, '='));
    // Each entrant with the section and pair it plays as in this session.
    std::map<int, std::pair<const ReportSection*, int>> entrants;
    // Keyed by overall pair so rows come out in overall-number order. emplace keeps the first
    // section that claims a number, and pairs that map to an overall number below 1 are left out.
    for (const auto& sec : sections)
        for (int p = 1; p <= std::clamp<int>(sec.rec->numPairs, 0, shell::kMaxPairs); ++p) {
            const int ov = ev.overallPair(sec, p);
            if (ov >= 1)
                entrants.emplace(ov, std::make_pair(&sec, p));
        }
    for (const auto& [j, where] : entrants) {
        const auto& [sec, p] = where;
        const Seat seat = startSeat(*sec->rec, p);
        // An entrant with no round-1 seat gets no row.
        if (seat.table == 0)
            continue;
        rowStart(w, st.rowColour);
        w.putCell(formatAt("@@@@", std::to_string(j)));
        // Names are cut and padded to 44 characters so the start column lines up.
        w.putCellLeft(w.typed(lj(pairNames(*sec, p).substr(0, 44), 44) + "  "));
        // The section name, then the table number in a two-character field, then NS or EW, all
        // padded to 20 characters.
        w.putCell(w.typed("  " + lj(sec->name + " " + formatAt("@@", std::to_string(seat.table)) +
                                        (seat.ns ? " NS" : " EW"),
                                    20)));
        w.endRow();
    }
    if (w.html())
        w.line("</TABLE>");
    else
        w.endLine();
}

// One row per table. Each row holds a table number and the North-South names, then the table
// number again and the East-West names. An unseated position fills the same 52 characters as a
// named one (50 plus two spaces).
void printStartTable(ReportWriter& w, const VisitedSection& v)
{
    const auto& r = *v.sec.rec;
    const auto& st = w.style();
    w.startTable(false);
    if (!w.html())
        w.line(std::string(110, '='));
    rowStart(w, st.tableColour);
    w.putHeadLeftSpan("START TABLE", 4);
    w.endRow();
    rowStart(w, st.colColour);
    w.putHeadLeftSpan(w.typed("Session " + std::to_string(r.sessionNo) + "  " + v.sec.name + " Section"), 4);
    w.endRow();
    rowStart(w, st.colColour);
    w.putHeadNow("Table");
    w.putHeadLeftNow("  North/South");
    w.putHeadNow(std::string(39, ' ') + "Table");
    w.putHeadLeftNow("  East/West");
    w.endRow();
    if (!w.html())
        w.line(std::string(110, '='));
    for (int t = 1; t <= std::clamp<int>(r.numTables, 0, shell::kMaxTables); ++t) {
        rowStart(w, st.rowColour);
        for (int k = 1; k <= 2; ++k) {
            const int p = r.movement.at(t, 1, k);
            w.putCell(formatAt("@@@@@", std::to_string(t)));
            w.putCellLeft(seated(r, p) ? w.typed(lj(pairNames(v.sec, p), 50) + "  ") : std::string(52, ' '));
        }
        w.endRow();
    }
    if (w.html())
        w.line("</TABLE>");
    else
        w.endLine();
}

// Three text lines per table: the event name in capitals, the pair's start, and the section. The
// NS slip fills a 35-character left column and the EW slip the right one. A table with neither
// pair seated is skipped.
void printDrawSlips(ReportWriter& w, const ReportEvent& ev, const VisitedSection& v, bool linePrint)
{
    const auto& r = *v.sec.rec;
    const std::string event = shell::upperAscii(ev.event().eventName.trimmed());
    for (int t = 1; t <= std::clamp<int>(r.numTables, 0, shell::kMaxTables); ++t) {
        const int ns = r.movement.at(t, 1, 1), ew = r.movement.at(t, 1, 2);
        const bool hasNs = seated(r, ns), hasEw = seated(r, ew);
        if (!hasNs && !hasEw)
            continue;
        auto slip = [&](int line, int pair, const char* dir) {
            switch (line) {
            case 0:
                return event;
            case 1:
                // For example, pair label 5 at table 3 NS gives "PAIR 5 start at TABLE 3NS": the
                // direction follows the number directly.
                return "PAIR " + std::to_string(shell::pairLabelOf(r, pair)) + " start at TABLE " + std::to_string(t) +
                       dir;
            default:
                return "SECTION - " + v.sec.name;
            }
        };
        for (int line = 0; line < 3; ++line) {
            // A missing NS pair still takes 35 blank characters, so the EW slip stays in the
            // right-hand column.
            std::string text = " " + lj(hasNs ? slip(line, ns, "NS") : std::string(), 35);
            if (hasEw)
                text += lj(slip(line, ew, "EW"), 35);
            w.line(text);
        }
        // Two blank lines separate tables. With linePrint a soft break follows each table as well.
        w.endLine();
        w.endLine();
        if (linePrint)
            w.putSoftBreak();
    }
}

} // namespace

// Writes the whole line-up into w. Slips replace every other part and get no report head or HTML
// end.
void writeLineup(ReportWriter& w, const ReportEvent& ev, const LineupOptions& o)
{
    if (o.drawSlips) {
        // Slips are made for the first session only, in text.
        const int session = ev.multiSession() ? 1 : 0;
        // The visit asks for session 1 (0 for a single-session event), and the callback also drops
        // any other session that comes through.
        visitSections(ev, session, o.section, false, [&](const VisitedSection& v) {
            if (ev.multiSession() && v.session != 1)
                return;
            printDrawSlips(w, ev, v, o.linePrint);
        });
        return;
    }
    writeReportHead(w, ev, "LineUp", "Lineup");
    // first is shared by both loops, so no page break goes before the very first block and one
    // goes before each later block.
    bool first = true;
    auto breakBefore = [&] {
        if (o.linePrint && !first)
            w.putPageBreak();
        first = false;
    };
    for (int s : ev.sessions()) {
        // o.session narrows only a multi-session event; a single-session event prints each session
        // it lists.
        if (ev.multiSession() && o.session != 0 && s != o.session)
            continue;
        breakBefore();
        printLineup1(w, ev, s);
    }
    // Start tables follow all the pair lists, for the same session and section choice.
    visitSections(ev, o.session, o.section, false, [&](const VisitedSection& v) {
        breakBefore();
        printStartTable(w, v);
    });
    if (w.html())
        w.putHtmlEnd();
}

// Writes the report into a ReportWriter made with mode, style and stamp, and returns the text it
// has gathered.
std::string reportLineup(const ReportEvent& ev, const LineupOptions& o, Mode mode, const HtmlStyle& style,
                         const Stamp& stamp)
{
    ReportWriter w(mode, style, stamp);
    writeLineup(w, ev, o);
    return w.take();
}

} // namespace dormica::reports
