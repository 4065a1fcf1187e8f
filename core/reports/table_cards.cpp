/*
 * Turns a movement into table cards in three forms: a text or HTML report, a grid for CSV, and one
 * printed card per table. cardSource fills a TableCardSource from a working movement or from an
 * event record. setMoveDetails compares each round's seating with the round-1 to round-2 step to
 * judge whether the movement repeats regularly, and derives a next-seat instruction for each seat.
 * Each output path computes these details first, clamps tables and rounds to the grid limits,
 * lists each table's rounds and adds the seat instructions when d.instructions() holds.
 */
#include "reports/table_cards.h"

#include "shell/text_format.h"

#include <algorithm>

namespace dormica::reports {

namespace {

// A pair index of the grid is a byte: these arrays cover every value it can hold.
constexpr int kIndexes = 256;

// The cards' wide cell: one space, then the text in 16 left-aligned places.
std::string wide(std::string_view text) { return " " + lj(text, 16); }

// The rule is as wide as the wide cell: one space and 16 characters.
const std::string kTableRule = " " + std::string(16, '=');

std::string twoPlaces(int n) { return rj(n, 2); }

} // namespace

// For kinds 1 and 2, an index above the table count is shown shifted by ewAdd; e.g. with 8 tables
// and ewAdd 4, index 9 is shown as 13.
int TableCardSource::shownPair(int index) const
{
    if ((type == 1 || type == 2) && index > tables)
        return index + ewAdd;
    return index;
}

// Tables and rounds are clamped to the grid limits; the other values are copied as given.
TableCardSource cardSource(const movements::WorkingMovement& work, std::string tablesText, std::string heading)
{
    TableCardSource c;
    c.type = work.card.type;
    c.tables = std::clamp(work.card.tables, 0, shell::kMaxTables);
    c.rounds = std::clamp(work.card.rounds, 0, shell::kMaxRounds);
    c.boardsPerSet = work.card.boardsPerSet;
    c.lowBoard = work.lowBoard;
    c.ewAdd = work.ewAdd;
    c.grid = work.card.grid;
    c.tablesText = std::move(tablesText);
    c.heading = std::move(heading);
    return c;
}

// A record without a movement, or with counts outside the grid, gives an error instead of a card;
// the heading is left empty here.
Result<TableCardSource> cardSource(const shell::EventRecord& record)
{
    if (!record.hasMovement())
        return makeError("The event has no movement");
    if (record.numTables < 1 || record.numTables > shell::kMaxTables || record.numRounds < 1 ||
        record.numRounds > shell::kMaxRounds)
        return makeError("The event's movement has " + std::to_string(record.numTables) + " tables and " +
                         std::to_string(record.numRounds) + " rounds, outside the movement grid");
    if (record.boardsPerSet < 0 || record.boardsPerSet > shell::kMaxBoards || record.lowBoard < 0 ||
        record.lowBoard > shell::kMaxBoards)
        return makeError("The event's board numbers are outside 1 to " + std::to_string(shell::kMaxBoards));
    TableCardSource c;
    c.type = static_cast<int>(record.kind());
    c.tables = record.numTables;
    c.rounds = record.numRounds;
    c.boardsPerSet = record.boardsPerSet;
    c.lowBoard = record.lowBoard;
    c.ewAdd = record.ewAdd;
    c.grid = record.movement;
    c.tablesText = std::to_string(record.numTables);
    return c;
}

MoveDetails setMoveDetails(const TableCardSource& card)
{
    MoveDetails d;
    // The counts are clamped again because a source may be filled by hand rather than by
    // cardSource.
    const int tables = std::clamp(card.tables, 0, shell::kMaxTables);
    const int rounds = std::clamp(card.rounds, 0, shell::kMaxRounds);
    // Every table starts out regular; the round checks below clear the flag for a table whose
    // seating breaks the pattern.
    for (int t = 1; t <= tables; ++t)
        d.tableRegular[static_cast<std::size_t>(t)] = true;
    // Per pair index (0 = an empty seat, treated like any pair): its round-1
    // table and direction, and who held in round 1 the seat it takes in round 2.
    std::array<int, kIndexes> firstTable{}, previousHolder{};
    std::array<const char*, kIndexes> firstDirection{};
    // Indexes that hold no round-1 seat keep an empty direction.
    firstDirection.fill("");
    for (int t = 1; t <= tables; ++t) {
        const int n = card.ns(t, 1), e = card.ew(t, 1);
        firstDirection[static_cast<std::size_t>(n)] = "NS";
        firstTable[static_cast<std::size_t>(n)] = t;
        firstDirection[static_cast<std::size_t>(e)] = "EW";
        firstTable[static_cast<std::size_t>(e)] = t;
        if (rounds >= 2) {
            previousHolder[static_cast<std::size_t>(card.ns(t, 2))] = n;
            previousHolder[static_cast<std::size_t>(card.ew(t, 2))] = e;
        }
    }
    // Each later round must repeat the round-1 to round-2 step. The pair now in a seat, looked up
    // in previousHolder, should be the pair in that seat in the previous round. If it is the pair
    // from the table's opposite seat, regularity is lost but switchRegular stays; any other pair
    // clears switchRegular as well.
    for (int r = 2; r <= rounds; ++r)
        for (int t = 1; t <= tables; ++t) {
            const int prevNS = card.ns(t, r - 1), prevEW = card.ew(t, r - 1);
            auto check = [&](int holder, int same, int other) {
                if (holder == same)
                    return;
                d.regular = false;
                d.tableRegular[static_cast<std::size_t>(t)] = false;
                if (holder != other)
                    d.switchRegular = false;
            };
            check(previousHolder[static_cast<std::size_t>(card.ns(t, r))], prevNS, prevEW);
            check(previousHolder[static_cast<std::size_t>(card.ew(t, r))], prevEW, prevNS);
        }
    if (d.instructions())
        for (int s = 1; s <= 2 * tables; ++s) {
            // Seats are numbered two per table, odd for NS and even for EW, e.g. s = 5 is table 3
            // NS and s = 6 is table 3 EW.
            const int t = (s + 1) / 2;
            const int p = s % 2 == 1 ? card.ns(t, 1) : card.ew(t, 1);
            // y held in round 1 the seat that p takes in round 2, so y's round-1 table is where p
            // goes. y's round-1 direction is added only when the destination is known to be
            // regular, e.g. "3EW" rather than "3".
            const int y = previousHolder[static_cast<std::size_t>(p)];
            const int goesTo = firstTable[static_cast<std::size_t>(y)];
            std::string text = std::to_string(goesTo);
            if (d.regular || d.tableRegular[static_cast<std::size_t>(goesTo)])
                text += firstDirection[static_cast<std::size_t>(y)];
            d.nextSeat[static_cast<std::size_t>(s)] = text;
        }
    return d;
}

// Returns nothing when there are no instructions or the table is outside the grid. The seat index
// matches the one setMoveDetails uses.
std::string seatInstruction(const MoveDetails& d, int table, bool ns, Wording wording)
{
    if (!d.instructions() || table < 1 || table > shell::kMaxTables)
        return {};
    const std::string seat = ns ? "NS" : "EW";
    const std::string& x = d.nextSeat[static_cast<std::size_t>(ns ? 2 * table - 1 : 2 * table)];
    // The seat can be named only when the whole movement or this table is regular; otherwise the
    // text speaks of "Mover" or "NS/EW".
    const bool known = d.regular || d.tableRegular[static_cast<std::size_t>(table)];
    // "0" or empty means no destination. Only printed cards still show a seat label here.
    if (x.empty() || x == "0")
        return wording == Wording::Printer ? (known ? seat : std::string("NS/EW")) : std::string();
    const std::string here = std::to_string(table);
    // A destination at the same table, with or without this seat's direction, means the pair stays
    // put; when the seat is not known it may also switch.
    if (x == here || x == here + seat) {
        if (known)
            return seat + " remain";
        return wording == Wording::Report ? "Sitter stay/swch" : "Sitter stay/switch";
    }
    // E.g. table 2 EW with next seat "3EW" in a regular movement gives "EW goto 3EW" in the report
    // and "EW to 3EW" in the grid.
    return (known ? seat : std::string("Mover")) + (wording == Wording::Grid ? " to " : " goto ") + x;
}

void moveCardsText(ReportWriter& w, const TableCardSource& card)
{
    const MoveDetails d = setMoveDetails(card);
    const int tables = std::clamp(card.tables, 0, shell::kMaxTables);
    const int rounds = std::clamp(card.rounds, 0, shell::kMaxRounds);
    const std::string tablesText = shell::trimSpaces(card.tablesText);
    if (w.html())
        w.raw("<TABLE ALIGN=CENTER CELLPADDING=2 WIDTH='90%' "
              "STYLE=\"font-family:Arial;font-weight:normal;font-size:11pt\">\n");
    // Tables are laid out six to a band, e.g. 14 tables give bands 1-6, 7-12 and 13-14.
    for (int first = 1; first <= tables; first += 6) {
        const int last = std::min(first + 5, tables);
        auto forEachTable = [&](auto&& cell) {
            for (int t = first; t <= last; ++t) {
                cell(t);
                // The separator is left out only after the sixth table of a full band; in a
                // shorter band the last table still gets one.
                if (t - first != 5)
                    w.putCell("   ");
            }
        };
        auto ruleLine = [&] {
            forEachTable([&](int) { w.putCellLeftSpan(kTableRule, 4); });
            w.endLine();
        };
        // The heading rows: the "=" line (text only), the tables text, "Table t".
        w.startHeadingRow();
        if (w.text()) {
            w.endLine();
            ruleLine();
        }
        // The tables line is written only when there is tables text.
        if (!tablesText.empty())
            forEachTable([&](int) { w.putHeadLeftSpan(wide(tablesText + " Tables"), 4); });
        if (w.html())
            w.raw("</TR>\n");
        w.startHeadingRow();
        if (w.text())
            w.endLine();
        forEachTable([&](int t) { w.putHeadLeftSpan(wide("Table " + std::to_string(t)), 4); });
        if (w.html())
            w.raw("</TR>\n");
        // Column headings.
        w.startRow(w.style().colColour);
        if (w.text()) {
            w.endLine();
            ruleLine();
        }
        forEachTable([&](int) {
            w.putHeadNow(" Rd ");
            w.putHeadNow(" NS");
            w.putHeadNow("  EW");
            w.putHeadNow("   Set");
        });
        if (w.html())
            w.raw("</TR>\n");
        // One row per round.
        for (int r = 1; r <= rounds; ++r) {
            w.startDataRow();
            if (w.text())
                w.endLine();
            forEachTable([&](int t) {
                w.putCell(rj(r, 3) + " ");
                for (int pair : {card.ns(t, r), card.ew(t, r)})
                    w.putCell(pair == 0 ? std::string(4, ' ') : rj(card.shownPair(pair), 3) + " ");
                const int set = card.set(t, r);
                w.putCell(set == 0 ? std::string(5, ' ')
                                   : twoPlaces(card.firstBoard(set)) + "~" + twoPlaces(card.lastBoard(set)));
            });
            if (w.html())
                w.raw("</TR>\n");
        }
        // Where each seat goes next: the wide cell and three spaces in the place
        // of the separator, so the instructions line up with the tables.
        if (d.instructions())
            for (bool ns : {true, false}) {
                w.startDataRow();
                if (w.text())
                    w.endLine();
                // Unlike forEachTable, no separator follows the last table here; its three spaces
                // are already added to the wide cell.
                for (int t = first; t <= last; ++t) {
                    w.putCellLeftSpan(wide(seatInstruction(d, t, ns, Wording::Report)) + "   ", 4);
                    if (t != last)
                        w.putCell("");
                }
                if (w.html())
                    w.raw("</TR>\n");
            }
        // In text, each band closes with a rule and a blank line.
        if (w.text()) {
            w.endLine();
            ruleLine();
            w.endLine();
        }
    }
    if (w.html())
        w.raw("</TABLE>\n");
}

// Renders into a fresh writer and returns what it wrote.
std::string moveCardsReport(const TableCardSource& card, Mode mode, const HtmlStyle& style)
{
    ReportWriter w(mode, style);
    moveCardsText(w, card);
    return w.take();
}

GridReport moveCardsGrid(const TableCardSource& card)
{
    const MoveDetails d = setMoveDetails(card);
    const int tables = std::clamp(card.tables, 0, shell::kMaxTables);
    const int rounds = std::clamp(card.rounds, 0, shell::kMaxRounds);
    GridReport g;
    g.title = "Move Cards " + card.heading;
    g.reportName = "Movement";
    g.heading = shell::trimSpaces(card.tablesText) + " Tables: " + card.heading;
    // Each table takes five columns (Rd, NS, EW, Set and a spacer), without the trailing spacer;
    // e.g. 3 tables give 14 columns.
    g.columns = tables > 0 ? 5 * tables - 1 : 0;
    g.leftAligned.assign(static_cast<std::size_t>(g.columns), false);
    if (g.columns > 0)
        g.leftAligned[0] = true;
    auto newRow = [&] {
        g.rows.emplace_back(static_cast<std::size_t>(g.columns));
        return static_cast<int>(g.rows.size()) - 1;
    };
    // Field k of table t is column 5*(t-1)+k, e.g. table 3's Set is column 13.
    auto cell = [&](int row, int t, int k) -> std::string& {
        return g.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(5 * (t - 1) + k)];
    };
    // A merged row repeats one text in a table's four fields and records a span over them, so
    // headings and instructions read as one cell per table.
    auto merged = [&](auto&& text) {
        const int row = newRow();
        for (int t = 1; t <= tables; ++t) {
            const std::string s = text(t);
            for (int k = 0; k < 4; ++k)
                cell(row, t, k) = s;
            g.spans.push_back({row, 5 * (t - 1), 4});
        }
    };
    merged([](int t) { return "Table " + std::to_string(t); });
    const int head = newRow();
    for (int t = 1; t <= tables; ++t) {
        cell(head, t, 0) = "Rd";
        cell(head, t, 1) = "NS";
        cell(head, t, 2) = "EW";
        cell(head, t, 3) = "Set";
    }
    for (int r = 1; r <= rounds; ++r) {
        const int row = newRow();
        for (int t = 1; t <= tables; ++t) {
            cell(row, t, 0) = std::to_string(r);
            // Empty seats and sets stay blank.
            if (const int ns = card.ns(t, r); ns != 0)
                cell(row, t, 1) = std::to_string(card.shownPair(ns));
            if (const int ew = card.ew(t, r); ew != 0)
                cell(row, t, 2) = std::to_string(card.shownPair(ew));
            if (const int set = card.set(t, r); set != 0)
                cell(row, t, 3) = std::to_string(card.firstBoard(set)) + "~" + std::to_string(card.lastBoard(set));
        }
    }
    if (d.instructions())
        for (bool ns : {true, false})
            merged([&](int t) { return seatInstruction(d, t, ns, Wording::Grid); });
    return g;
}

// The heading is followed by one line per row, each cell neutralised then quoted, joined with
// commas and ended with CRLF. Spans do not appear, so a merged cell shows its text in all four
// columns.
std::string gridReportCsv(const GridReport& report)
{
    std::string bytes = quoteCsv(neutraliseCsv(report.heading)) + "\r\n";
    for (const auto& row : report.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                bytes += ',';
            bytes += quoteCsv(neutraliseCsv(row[c]));
        }
        bytes += "\r\n";
    }
    return bytes;
}

// The cut falls after the last space within the first 36 characters, or at 36 when there is none;
// the second line takes at most 40 more. Even a short heading is split, e.g. "Club Night" becomes
// "Club " and "Night".
std::array<std::string, 2> splitCardHeading(const std::string& heading)
{
    std::size_t cut = std::string::npos;
    for (std::size_t i = 0; i < std::min<std::size_t>(heading.size(), 36); ++i)
        if (heading[i] == ' ')
            cut = i + 1;
    if (cut == std::string::npos)
        cut = std::min<std::size_t>(heading.size(), 36);
    return {heading.substr(0, cut), heading.substr(cut, 40)};
}

// Gives one card per table, titled with the table, the table count and the two heading lines. Each
// round's fields are right-justified to 5, with the set shown as first-last board and the
// instructions in printer wording.
std::vector<PrintedCard> moveCardsPrint(const TableCardSource& card)
{
    const MoveDetails d = setMoveDetails(card);
    const int tables = std::clamp(card.tables, 0, shell::kMaxTables);
    const int rounds = std::clamp(card.rounds, 0, shell::kMaxRounds);
    const auto headingLines = splitCardHeading(card.heading);
    std::vector<PrintedCard> cards;
    for (int t = 1; t <= tables; ++t) {
        PrintedCard c;
        c.table = t;
        c.title = {"TABLE " + std::to_string(t), shell::trimSpaces(card.tablesText) + " Table Duplicate",
                   headingLines[0], headingLines[1]};
        for (int r = 1; r <= rounds; ++r) {
            const int ns = card.ns(t, r), ew = card.ew(t, r), set = card.set(t, r);
            c.rounds.push_back({rj(r, 5), ns == 0 ? std::string() : rj(card.shownPair(ns), 5),
                                ew == 0 ? std::string() : rj(card.shownPair(ew), 5),
                                set == 0 ? std::string()
                                         : rj(std::to_string(card.firstBoard(set)) + "-" +
                                                  std::to_string(card.lastBoard(set)),
                                              5)});
        }
        if (d.instructions()) {
            c.nsInstruction = seatInstruction(d, t, true, Wording::Printer);
            c.ewInstruction = seatInstruction(d, t, false, Wording::Printer);
        }
        cards.push_back(std::move(c));
    }
    return cards;
}

} // namespace dormica::reports
