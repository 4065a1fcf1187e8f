/*
 * Prints travellers, each board's results line by line, in text, CSV or HTML, with optional
 * contracts, opponents' names, deal diagrams and the director's assigned scores. writeTravellers
 * chooses the sessions and sections, scores every board with a BoardScorer and loads hand records.
 * It then calls printSection for each range of boards, and printSection trims the range to the
 * section's boards before passing it to printTextSection or printHtmlSection. Both take a board's
 * line order and its "*" marks from orderLines, and show each score code through travellerScore or
 * travellerScoreCells.
 */
#include "reports/travellers_report.h"

#include "interchange/deal_diagram.h"
#include "interchange/deal_reader.h"
#include "interchange/deals_folder.h"
#include "reports/report_files.h"
#include "scoring/board_scorer.h"
#include "scoring/bridge_score.h"
#include "scoring/score_tables.h"
#include "scoring/split_scores.h"
#include "shell/text_format.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace dormica::reports {

namespace {

using scoring::Method;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The n decimal digits of code starting at digit from (counted from 1): digits(10305, 2, 2) is
// "03".
std::string digits(int code, int from, int n) { return std::to_string(code).substr(at(from - 1), at(n)); }

// Butler and aggregate scoring show a datum in each board's heading.
bool datumMethod(Method m) { return scoring::isButler(m) || m == Method::Aggregate; }

// Labels the two points columns. Any method that is not matchpoints, cross-IMPs or Butler is
// labelled AGG.
std::string pointsLabel(Method m)
{
    if (scoring::isMatchpoints(m))
        return "MP";
    if (scoring::isCrossImps(m))
        return "XIMPs";
    if (scoring::isButler(m))
        return "IMPs";
    return "AGG";
}

// Strain rank of a contract code: 0 clubs .. 4 no trumps; 5 = no contract.
int strainOf(int contractCode)
{
    // The second character of the contract's text picks the strain. Code 0 or 1, a text shorter
    // than two characters or any other letter counts as no contract.
    const std::string& c = scoring::contractText(contractCode);
    if (contractCode <= 1 || c.size() < 2)
        return 5;
    switch (c[1]) {
    case 'C':
        return 0;
    case 'D':
        return 1;
    case 'H':
        return 2;
    case 'S':
        return 3;
    case 'N':
        return 4;
    default:
        return 5;
    }
}

int declarerRank(const std::string& d)
{
    // N, S, E and W sort as 0 to 3. An empty or other declarer gets 4 and sorts last.
    static const std::string order = "NSEW";
    const auto i = d.empty() ? std::string::npos : order.find(d[0]);
    return i == std::string::npos ? 4 : static_cast<int>(i);
}

bool nsDeclarer(const std::string& d) { return !d.empty() && (d[0] == 'N' || d[0] == 'S'); }

// Holds what one section's travellers need, by reference, for a single printSection call. hands is
// null when no diagrams go with this section.
struct Section {
    const ReportEvent& ev;
    const ReportSection& sec;
    const std::vector<scoring::BoardResult>& results;
    int neubergTop;
    Method method;
    const interchange::HandSet* hands;  // deal diagrams, when printed with this section
};

const scoring::LineResult* lineResult(const Section& s, int board, int line)
{
    // results holds board b at index b - 1. A board outside it, a slot with no lines or a line
    // outside 1..kMaxLines gives null, and callers then leave the points blank.
    if (board < 1 || board > static_cast<int>(s.results.size()))
        return nullptr;
    const auto* lines = s.results[at(board) - 1].linesOf(s.sec.slot);
    return lines && line >= 1 && line <= shell::kMaxLines ? &lines->lines[at(line)] : nullptr;
}

std::array<std::string, 2> pairCells(const shell::EventRecord& r, const shell::TravellerLine& tl)
{
    // In a Mitchell, an NS pair numbered above the table count gets "E" after its label, and an EW
    // pair numbered 1..numTables gets "N". Every other case gets a space. With 7 tables, NS pair 9
    // shows its label followed by E.
    const bool mitchell = r.isMitchell();
    const std::string nsMark = mitchell && tl.nsPair > r.numTables ? "E" : " ";
    const std::string ewMark = mitchell && tl.ewPair >= 1 && tl.ewPair <= r.numTables ? "N" : " ";
    return {std::to_string(shell::pairLabelOf(r, tl.nsPair)) + nsMark,
            std::to_string(shell::pairLabelOf(r, tl.ewPair)) + ewMark};
}

int slotCount(const shell::EventRecord& r)
{
    // Finds the most lines any board in the section's range holds, clamped to kMaxLines. Each
    // traveller block gets that many rows, so boards side by side line up.
    int slots = 0;
    for (int b = std::max<int>(r.lowBoard, 1); b <= std::min<int>(r.highBoard, shell::kMaxBoards); ++b)
        slots = std::max<int>(slots, std::clamp<int>(r.boardPlays[b], 0, shell::kMaxLines));
    return slots;
}

// The weighted scores a director assigned on the boards first..last.
void printAssignedScores(ReportWriter& w, const shell::EventRecord& r, int first, int last)
{
    // Text and CSV print the assigned-scores text line by line. HTML builds a table, and only when
    // split sets are in use.
    if (!w.html()) {
        for (const auto& line : splitLines(scoring::assignedScoresText(r, first, last)))
            w.line(line);
        return;
    }
    if (scoring::splitSetsInUse(r) == 0)
        return;
    w.startTable(false);
    const auto sets = scoring::assignedSets(r, first, last);
    if (!sets.empty()) {
        w.startRow(w.style().tableColour);
        w.putCellLeftSpan("Assigned Scores: ", 6);
        w.endLine();
    }
    for (const auto* set : sets) {
        const auto& tl = r.line(set->board, set->line);
        w.startDataRow();
        w.putCell("Board " + std::to_string(set->board));
        w.putCell("  NS" + std::to_string(tl.nsPair));
        w.putCell("  EW" + std::to_string(tl.ewPair));
        // Only parts with a positive percentage show, as three cells each: percentage, score and
        // side.
        for (const auto& part : set->parts)
            if (part.pct > 0) {
                w.putCell("  " + std::to_string(part.pct) + "% ");
                w.putCell("Score = " + std::to_string(part.score));
                w.putCell(" to " + part.side.trimmed());
            }
        w.endLine();
    }
    w.line("</TABLE>");
}

void printTextSection(ReportWriter& w, const Section& s, int first, int last, const TravellersOptions& o)
{
    const auto& r = *s.sec.rec;
    w.typedLine(sessionHeading(s.ev, s.sec.session, s.sec.index));
    if (scoring::isMatchpoints(s.method)) {
        if (s.neubergTop > 0)
            w.putCell("Neuberg Top = " + std::to_string(s.neubergTop));
        w.endLine();
    }
    const int L = slotCount(r);
    // B boards sit side by side: 1 with names, 2 with contracts, otherwise 3. A block's cells are
    // pairs 4 + 4, score 11 and points 8 + 8, which make 35 = T + 1 with T = 34. Contracts add 19,
    // making 54 = 53 + 1, and names add 80.
    const int B = o.oppNames ? 1 : o.contracts ? 2 : 3;
    const int T = o.contracts ? 53 : 34;
    const int blockWidth = T + 1 + (o.oppNames ? 80 : 0);
    // The number of cells in one line, used to fill a missing line outside text: 6, plus 3 with
    // contracts, plus 2 with names.
    const int cellsPerLine = 6 + (o.contracts ? 3 : 0) + (o.oppNames ? 2 : 0);
    const std::string label = pointsLabel(s.method);
    const bool keepsEW = keepsEwDatums(s.ev);
    for (int v = first; v <= last; v += B) {
        const int vl = std::min(v + B - 1, last);
        // Puts five spaces between side-by-side blocks, in text only.
        auto gap = [&](int b) {
            if (b > v && w.text())
                w.raw("     ");
        };
        // The rule lines frame the travellers in CSV as in text, as every
        // heading of the writer is framed.
        auto rule = [&] {
            for (int b = v; b <= vl; ++b) {
                if (b > v)
                    w.raw("     ");
                w.raw(std::string(at(T), '=') + " ");
            }
            w.endLine();
        };
        if (o.linePrint)
            w.putSoftBreak();
        // The group's deals print above its travellers, B per row. They are as wide as a traveller
        // with contracts, and comma-separated in CSV.
        if (s.hands) {
            interchange::TextDiagramOptions d;
            d.firstBoard = v;
            d.lastBoard = vl;
            d.boardsPerRow = B;
            d.wide = o.contracts;  // a board's diagram as wide as its traveller
            d.commaSeparated = w.csv();
            for (const auto& line : interchange::dealDiagramText(*s.hands, d))
                w.line(line);
        }
        std::vector<LineOrder> orders;
        for (int b = v; b <= vl; ++b)
            orders.push_back(orderLines(r, b, o.playOrder, o.contracts && o.suitOrder));
        rule();
        for (int b = v; b <= vl; ++b) {
            gap(b);
            w.putCellSpan(" BOARD " + lj(std::to_string(b), 2), 2);
            // A datum method shows the NS datum, and the EW datum too when the event keeps EW
            // datums. Otherwise blank cells hold the heading to the block's width.
            if (datumMethod(s.method)) {
                const auto& br = s.results[at(b) - 1];
                w.putCellSpan(" Datum NS " + lj(std::to_string(br.datumNS), 6), 2);
                if (keepsEW)
                    w.putCell(" EW " + lj(std::to_string(br.datumEW), 6));
                else
                    w.putCell(std::string(10, ' '));
            } else {
                w.putCellSpan(std::string(26, ' '), 3);
            }
            if (o.contracts)
                w.putCell(std::string(19, ' '));
        }
        w.endLine();
        for (int b = v; b <= vl; ++b) {
            gap(b);
            w.putHeadNow(" NS");
            w.putHeadNow("  EW");
            if (o.contracts) {
                w.putHeadNow("  Contract");
                w.putHeadNow(" Dec");
                w.putHeadNow(" Lead");
            }
            w.putHeadNow("    NS+");
            w.putHeadNow("  NS-");
            w.putHeadNow(rj(label, 8));
            w.putHeadNow(rj(label, 8));
            if (o.oppNames) {
                w.putHeadNow("  NS");
                w.putHeadNow(std::string(36, ' ') + "EW");
            }
        }
        w.endLine();
        rule();
        // Row j shows each board's j-th line in its order. A row where no board of the group has
        // that many lines is left out.
        for (int j = 1; j <= L; ++j) {
            bool any = false;
            for (int b = v; b <= vl; ++b)
                any = any || j <= static_cast<int>(orders[at(b - v)].lines.size());
            if (!any)
                continue;
            for (int b = v; b <= vl; ++b) {
                gap(b);
                const auto& ord = orders[at(b - v)];
                if (j > static_cast<int>(ord.lines.size())) {
                    // A blank slot keeps the next board's columns in place.
                    if (w.text())
                        w.raw(std::string(at(blockWidth), ' '));
                    else
                        for (int k = 0; k < cellsPerLine; ++k)
                            w.putCell("");
                    continue;
                }
                const int l = ord.lines[at(j) - 1];
                const auto& tl = r.line(b, l);
                const bool played = tl.score != scoring::kNoResult;
                const auto pc = pairCells(r, tl);
                w.putCell(rj(pc[0], 4));
                w.putCell(rj(pc[1], 4));
                if (o.contracts) {
                    // The contract shows only for a played line with a contract, with the spaces
                    // taken out of its text. The declarer gets "*" when orderLines found both
                    // sides declaring that strain, and otherwise a space so the width holds.
                    if (played && tl.contract > 0) {
                        std::string c = scoring::contractText(tl.contract) + scoring::resultText(tl.result);
                        c.erase(std::remove(c.begin(), c.end(), ' '), c.end());
                        const std::string d = shell::trimSpaces(tl.declarer.raw()) + (ord.bothSides[at(l)] ? "*" : " ");
                        w.putCell(" " + lj(c, 8));
                        w.putCell("  " + rj(d, 2));
                        w.putCell("  " + rj(shell::trimSpaces(scoring::leadText(tl.lead)), 3) + " ");
                    } else if (w.text()) {
                        // These 19 spaces match the three contract cells: 9 + 4 + 6.
                        w.raw(std::string(19, ' '));
                    } else {
                        w.putCell("");
                        w.putCell("");
                        w.putCell("");
                    }
                }
                // Text uses travellerScore's 11-character cell, which spans NS+ and NS-. Other
                // modes split it into two cells.
                if (w.text()) {
                    w.raw(travellerScore(tl.score));
                } else {
                    const auto cells = travellerScoreCells(tl.score);
                    w.putCell(cells[0]);
                    w.putCell(cells[1]);
                }
                const auto* lr = lineResult(s, b, l);
                // Points stay blank for an unplayed line or one with no line result. The 16 spaces
                // match two 8-character cells.
                if (!played || !lr) {
                    if (w.text())
                        w.raw(std::string(16, ' '));
                    else {
                        w.putCell("");
                        w.putCell("");
                    }
                } else {
                    w.putCell(" " + rj(plain2(lr->ns), 7));
                    w.putCell(" " + rj(plain2(lr->ew), 7));
                }
                if (o.oppNames) {
                    w.putCell("  " + lj(w.typed(pairNames(s.sec, tl.nsPair)), 38));
                    w.putCell("  " + lj(w.typed(pairNames(s.sec, tl.ewPair)), 38));
                }
            }
            w.endLine();
        }
        rule();
    }
    // Assigned scores follow once, after every group of the range.
    printAssignedScores(w, r, first, last);
    w.endLine();
}

void printHtmlSection(ReportWriter& w, const Section& s, int first, int last, const TravellersOptions& o)
{
    const auto& r = *s.sec.rec;
    const auto& st = w.style();
    w.putH2(sessionHeading(s.ev, s.sec.session, s.sec.index));
    w.endLine();
    if (scoring::isMatchpoints(s.method) && s.neubergTop > 0) {
        w.putH4("Neuberg Top = " + std::to_string(s.neubergTop));
        w.endLine();
    }
    // HTML puts three boards in each row, or one when names are shown.
    const int R = o.oppNames ? 1 : 3;
    const int L = slotCount(r);
    const std::string label = pointsLabel(s.method);
    for (int b = first; b <= last; ++b) {
        // Every R boards a new outer table begins, and the previous one is closed.
        if ((b - first) % R == 0) {
            if (b != first)
                w.line("</TABLE>");
            const int remaining = last - b + 1;
            // A short final row narrows the outer table to two thirds or one third, so its cells
            // keep the width of full rows. With boards 1 to 7 and R = 3, board 7 starts a row with
            // 1 remaining and gets 33.33%.
            const std::string width = (R == 1 || remaining >= R) ? "100%"
                                      : remaining == R - 1     ? "66.666666666%"
                                                               : "33.333333333%";
            w.line("<TABLE cellpadding=4 STYLE=\"Border:0;background-color:" + escapeHtml(st.backColour) +
                   ";Width:" + width + "\">");
            w.line("<TR>");
        }
        const auto& br = s.results[at(b) - 1];
        w.line("<TD Width='33.3333333333333%'>");
        w.line("<TABLE  Width='100%'  CELLPADDING=1 STYLE=\"font-family:Arial;font-weight:normal;font-size:10pt\" > "
               "<THEAD Align=center>");
        std::string datum;
        if (datumMethod(s.method)) {
            datum = " Datm NS " + lj(std::to_string(br.datumNS), 5);
            if (keepsEwDatums(s.ev))
                datum += " EW " + lj(std::to_string(br.datumEW), 5);
        }
        w.line("<TR BGCOLOR=\"" + escapeHtml(st.tableColour) + "\"><TH COLSPAN=9 WIDTH='100%'>Board " +
               std::to_string(b) + "&nbsp;" + scoring::vulLong(b) + " Dealer&nbsp;" +
               std::string(1, scoring::dealer(b)) + datum + "</TH></TR>");
        // The deal diagram, when printed, closes this heading cell.
        w.line("<TR><TH COLSPAN=9>");
        if (s.hands)
            for (const auto& line : interchange::dealDiagramHtml(*s.hands, b))
                w.line(line);
        w.startRow(st.colColour);
        w.putTh("NS");
        w.putTh("EW");
        if (o.contracts) {
            w.putTh("Cont");
            w.putTh("By");
            w.putTh("Ld");
        }
        w.putTh("NS+");
        w.putTh("NS-");
        w.putTh(label);
        w.putTh(label);
        if (o.oppNames) {
            w.putTh("NS");
            w.putTh("EW");
        }
        w.line("</TR></THEAD>");
        w.line("<TBODY ALIGN=CENTER>");
        const LineOrder ord = orderLines(r, b, o.playOrder, o.contracts && o.suitOrder);
        // Every board gets L rows, so boards in one outer row line up. Rows past the board's own
        // lines get empty cells.
        for (int j = 1; j <= L; ++j) {
            w.startDataRow();
            if (j <= static_cast<int>(ord.lines.size())) {
                const int l = ord.lines[at(j) - 1];
                const auto& tl = r.line(b, l);
                const bool played = tl.score != scoring::kNoResult;
                const auto pc = pairCells(r, tl);
                w.putTd(pc[0]);
                w.putTd(pc[1]);
                if (o.contracts) {
                    if (played && tl.contract > 0) {
                        std::string c = scoring::contractText(tl.contract) + scoring::resultText(tl.result);
                        c.erase(std::remove(c.begin(), c.end(), ' '), c.end());
                        w.putTd(lj(c, 8));
                        w.putTd(shell::trimSpaces(tl.declarer.raw()) + (ord.bothSides[at(l)] ? "*" : ""));
                        w.putTd(shell::trimSpaces(scoring::leadText(tl.lead)));
                    } else {
                        w.putTd("");
                        w.putTd("");
                        w.putTd("");
                    }
                }
                const auto cells = travellerScoreCells(tl.score);
                w.putTd(cells[0]);
                w.putTd(cells[1]);
                const auto* lr = lineResult(s, b, l);
                w.putTd(played && lr ? plain2(lr->ns) : "");
                w.putTd(played && lr ? plain2(lr->ew) : "");
                if (o.oppNames) {
                    w.putTdNoWrap(pairNames(s.sec, tl.nsPair));
                    w.putTdNoWrap(pairNames(s.sec, tl.ewPair));
                }
            } else {
                for (int k = 0; k < (o.contracts ? 9 : 6); ++k)
                    w.putTd("");
            }
            w.line("</TR>");
        }
        w.line("</TBODY></TABLE>");
    }
    // Browsers close the grid's open cells and rows themselves.
    w.line("</TBODY></TABLE>");
    printAssignedScores(w, r, first, last);
}

void printSection(ReportWriter& w, const ReportEvent& ev, const ReportSection& sec,
                  const std::vector<scoring::BoardResult>& results, int neubergTop, int first, int last,
                  const TravellersOptions& o, const interchange::HandSet* hands)
{
    // Cuts the range to the section's own boards and to 1..kMaxBoards. The scoring method comes
    // from the event's view.
    first = std::max<int>(first, sec.rec->lowBoard);
    last = std::min<int>(last, sec.rec->highBoard);
    first = std::max(first, 1);
    last = std::min(last, shell::kMaxBoards);
    if (first > last)
        return;  // nothing of this section in the range, not even its heading
    Section s{ev, sec, results, neubergTop, ev.view().method(), hands};
    if (w.html())
        printHtmlSection(w, s, first, last, o);
    else
        printTextSection(w, s, first, last, o);
}

// The deals of a section's hand-record file when they are asked for. Only the
// last part of the stored name counts, whichever separator the events file was
// written with: an imported event must not reach outside the deals folder.
std::optional<interchange::HandSet> handRecords(const ReportSection& sec, const TravellersOptions& o,
                                                ReportNotes& notes)
{
    if (!o.handRecords)
        return std::nullopt;
    const std::string stored = sec.rec->handRecordFile.trimmed();
    // Keeps only what follows the last / or \, so "a/b\c.txt" becomes "c.txt".
    const auto cut = stored.find_last_of("/\\");
    const std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
    // A missing file gives a warning and no deals. A read error is only warned, and whatever hands
    // the read produced are still returned.
    if (!interchange::existingDealFile(o.dealsFolder, name)) {
        notes.warnings.push_back("Warning: No Hand Records imported for Session " + std::to_string(sec.session) +
                                 "?");
        return std::nullopt;
    }
    auto read = interchange::setDeal(o.dealsFolder, name);
    if (read.error)
        notes.warnings.push_back(read.error->message);
    return std::move(read.hands);
}

} // namespace

std::string travellerScore(int code)
{
    // Each branch but the last gives an 11-character cell, its left part under NS+ and its right
    // under NS-. 420 gives "   420     " and -620 gives "        620". A code from -20000 to
    // -12400 puts "F" and code + 20000 on the NS+ side. A code below -20000 puts "F" and -(code +
    // 20000) on the NS- side. A code in no range prints as its bare number.
    if (code >= 10000)
        return "    " + digits(code, 2, 2) + "/" + digits(code, 4, 2) + "  ";
    if (code >= 8001 && code <= 8005)
        return "    Art    ";
    if (code >= 10 && code <= 7600)
        return rj(std::to_string(code), 6) + "     ";
    if (code == 1)
        return std::string(11, ' ');
    if (code == 0)
        return "    Pass   ";
    if (code >= -20000 && code <= -12400)
        return rj("F" + std::to_string(code + 20000), 6) + "     ";
    if (code < -20000)
        return "     " + rj("F" + std::to_string(-(code + 20000)), 6);
    if (code >= -7600 && code <= -10)
        return "     " + rj(std::to_string(-code), 6);
    return std::to_string(code);
}

std::array<std::string, 2> travellerScoreCells(int code)
{
    // Takes the same cases as travellerScore and returns them as an unpadded NS+ cell and NS-
    // cell.
    if (code >= 10000)
        return {digits(code, 2, 2) + "/" + digits(code, 4, 2), ""};
    if (code >= 8001 && code <= 8005)
        return {"Art", ""};
    if (code >= 10 && code <= 7600)
        return {std::to_string(code), ""};
    if (code == 1)
        return {"", ""};
    if (code == 0)
        return {"Pass", ""};
    if (code >= -20000 && code <= -12400)
        return {"F" + std::to_string(code + 20000), ""};
    if (code < -20000)
        return {"", "F" + std::to_string(-(code + 20000))};
    if (code >= -7600 && code <= -10)
        return {"", std::to_string(-code)};
    return {std::to_string(code), ""};
}

LineOrder orderLines(const shell::EventRecord& r, int board, bool playOrder, bool suitOrder)
{
    LineOrder out;
    // A board outside 1..kMaxBoards gets no lines. Otherwise lines start in entry order
    // 1..boardPlays, clamped to kMaxLines.
    if (board < 1 || board > shell::kMaxBoards)
        return out;
    const int plays = std::clamp<int>(r.boardPlays[board], 0, shell::kMaxLines);
    for (int l = 1; l <= plays; ++l)
        out.lines.push_back(l);
    // Who declared each strain on this board.
    std::array<int, 6> byNS{}, byEW{};
    // Counts, per strain, the played lines declared by NS and by EW. A line's bothSides is set
    // when its strain has declarers on both sides: a no-trump contract by N and another by W mark
    // both lines.
    for (int l : out.lines) {
        const auto& tl = r.line(board, l);
        if (tl.score == scoring::kNoResult)
            continue;
        const int s = strainOf(tl.contract);
        if (s < 5)
            (nsDeclarer(tl.declarer.raw()) ? byNS : byEW)[at(s)]++;
    }
    for (int l : out.lines) {
        const auto& tl = r.line(board, l);
        const int s = strainOf(tl.contract);
        out.bothSides[at(l)] = tl.score != scoring::kNoResult && s < 5 && byNS[at(s)] > 0 && byEW[at(s)] > 0;
    }
    if (playOrder)
        return out;
    if (suitOrder) {
        // Suit order sorts by strain, clubs first, then no contract (5), then unplayed lines (6).
        // Within a strain it sorts by declarer N, S, E, W, and the stable sort keeps entry order
        // among equals.
        std::stable_sort(out.lines.begin(), out.lines.end(), [&](int a, int b) {
            const auto& x = r.line(board, a);
            const auto& y = r.line(board, b);
            const int sx = x.score == scoring::kNoResult ? 6 : strainOf(x.contract);
            const int sy = y.score == scoring::kNoResult ? 6 : strainOf(y.contract);
            if (sx != sy)
                return sx < sy;
            return declarerRank(x.declarer.raw()) < declarerRank(y.declarer.raw());
        });
        return out;
    }
    // Otherwise lines go by NS pair number, with ties in entry order.
    std::stable_sort(out.lines.begin(), out.lines.end(),
                     [&](int a, int b) { return r.line(board, a).nsPair < r.line(board, b).nsPair; });
    return out;
}

void writeTravellers(ReportWriter& w, const ReportEvent& ev, const TravellersOptions& o, ReportNotes& notes)
{
    if (w.html()) {
        // clubPrint writes a bare heading with links to the Ranks and ScoreCards anchors in place
        // of the full header and title.
        if (!o.clubPrint) {
            w.printHtmlHeader("Travellers", false, ev.chinese());
            w.putH2(ev.title());
            w.endLine();
            w.putH2("Travellers");
            w.endLine();
        } else {
            w.line("<h2><b><a name=Travellers>Travellers</a>&nbsp;&nbsp;&nbsp;&nbsp;</b></h2>");
            w.line("<a href='#Ranks'>Ranks</a>&nbsp;&nbsp;&nbsp;&nbsp;");
            w.line("<a href='#ScoreCards'>ScoreCards</a>");
            w.line("<br>");
        }
    } else if (!o.clubPrint) {
        w.typedLine(shell::trimSpaces(ev.title()));
    }
    const int first = std::max(o.firstBoard, 1);
    const int last = std::min(o.lastBoard, shell::kMaxBoards);
    // With groupSections each step covers as many boards as a text row holds (1, 2 or 3), so every
    // section prints those boards before the next step. Otherwise the whole range is one step.
    const int step = o.groupSections ? (o.oppNames ? 1 : o.contracts ? 2 : 3) : std::max(last - first + 1, 1);
    bool firstCall = true;
    // With linePrint a page break goes before every section but the first.
    auto breakBefore = [&] {
        if (o.linePrint && !firstCall)
            w.putPageBreak();
        firstCall = false;
    };
    if (!ev.inSection()) {
        // A multi-session event skips sessions not yet started, and every session but o.session
        // when that is set.
        const int lastSession = ev.multiSession() ? scoring::lastSessionStarted(ev.view()) : 1;
        for (int s : ev.sessions()) {
            if (ev.multiSession() && (s > lastSession || (o.session != 0 && s != o.session)))
                continue;
            const int scoreSession = ev.scoringSession(s);
            scoring::BoardScorer scorer(ev.view(), scoreSession);
            std::vector<scoring::BoardResult> results;
            // Boards 1 to kMaxBoards are scored once per session, and all the session's sections
            // share the results.
            for (int b = 1; b <= shell::kMaxBoards; ++b)
                results.push_back(scorer.setMatchPoints(b));
            const auto secs = ev.sections(scoreSession);
            // The deals come from the hand-record file of the session's first section and serve
            // all its sections.
            const auto hands = secs.empty() ? std::nullopt : handRecords(secs.front(), o, notes);
            for (int v = first; v <= last; v += step) {
                // Grouped text travellers print the deals once a step, with its first section.
                bool dealsPrinted = false;
                for (const auto& sec : secs) {
                    if (o.section > 0 && sec.index != o.section)
                        continue;
                    // A section with no board in this step is skipped, so it gets no page break or
                    // heading.
                    if (std::max<int>(v, sec.rec->lowBoard) > std::min<int>(std::min(v + step - 1, last), sec.rec->highBoard))
                        continue;
                    breakBefore();
                    // HTML and ungrouped output give every section its diagrams. Grouped text
                    // gives them only to the first section printed in a step.
                    const bool withDeals = hands && (w.html() || !o.groupSections || !dealsPrinted);
                    dealsPrinted = true;
                    printSection(w, ev, sec, results, scorer.neubergTop(), v, std::min(v + step - 1, last), o,
                                 withDeals ? &*hands : nullptr);
                }
            }
        }
    } else {
        for (int s : ev.sessions())
            for (const auto& sec : ev.sections(ev.scoringSession(s))) {
                if (o.section > 0 && sec.index != o.section)
                    continue;
                if (ev.multiSession() && o.session != 0 && s != o.session)
                    continue;
                // Each section is scored on its own as a component event, session 0. The copy of
                // its section then takes back the event's session and index for its heading.
                const ReportEvent part = ev.component(sec);
                const auto own = part.sections(0);
                scoring::BoardScorer scorer(part.view(), 0);
                std::vector<scoring::BoardResult> results;
                for (int b = 1; b <= shell::kMaxBoards; ++b)
                    results.push_back(scorer.setMatchPoints(b));
                const auto hands = handRecords(own.front(), o, notes);
                breakBefore();
                ReportSection one = own.front();
                one.session = sec.session;
                one.index = sec.index;
                printSection(w, ev, one, results, scorer.neubergTop(), first, last, o, hands ? &*hands : nullptr);
            }
    }
    // The HTML end is written only when this is not a club print. A club print with linePrint ends
    // on a page break.
    if (!o.clubPrint) {
        if (w.html())
            w.putHtmlEnd();
    } else if (o.linePrint) {
        w.putPageBreak();
    }
}

std::string reportTravellers(const ReportEvent& ev, const TravellersOptions& o, Mode mode, const HtmlStyle& style,
                             const Stamp& stamp, ReportNotes& notes)
{
    ReportWriter w(mode, style, stamp);
    writeTravellers(w, ev, o, notes);
    return w.take();
}

} // namespace dormica::reports
