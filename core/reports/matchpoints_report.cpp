/*
 * Writes the per-section matchpoint report. Each section gets a board-by-pair score grid with
 * adjust, total and max rows, followed by a ranks table. When rounds, boards or pairs are
 * requested, match-score matrices replace both. writeMatchpoints visits the sections, and
 * printMatchpoints builds the session totals and board results once per section and bundles them
 * in SectionData. SectionData turns section pair numbers into overall pairs and looks up line
 * results. Howell sections print as one field; other movements split into North-South pairs
 * 1..tables and East-West pairs tables+1..pairs. Only a two-winner Mitchell ranks each half apart.
 */
#include "reports/matchpoints_report.h"

#include "reports/session_reports.h"
#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <algorithm>

namespace dormica::reports {

namespace {

using scoring::Method;
using shell::formatAt;

// Converts an int index to size_t for vectors.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A line with no result or an unknown one counts as not played: the grid shows "-" and the
// matrices add nothing.
bool hasResult(const scoring::LineResult& lr)
{
    return lr.kind != scoring::ScoreKind::NoResult && lr.kind != scoring::ScoreKind::Unknown;
}

// Holds references to the totals and boards that printMatchpoints owns, so it must not outlive
// that call.
struct SectionData {
    const VisitedSection& v;
    const scoring::Totals& t;
    const std::vector<scoring::BoardResult>& boards;
    Method method;

    const shell::EventRecord& rec() const { return *v.sec.rec; }
    int overall(int pair) const { return v.part->overallPair(v.sec, pair); }
    int label(int pair) const { return shell::pairLabelOf(rec(), pair); }
    // The pair's result on a line of a board, or nullptr when the line has none.
    const scoring::LineResult* line(int board, int l) const
    {
        // board indexes the 1-based boards vector, and l must be within 1..kMaxLines. A value
        // outside either range gives nullptr.
        if (board < 1 || board > static_cast<int>(boards.size()) || l < 1 || l > shell::kMaxLines)
            return nullptr;
        // A board may have no lines for this section's slot, which also gives nullptr. lines is
        // indexed by l itself.
        const auto* lines = boards[at(board) - 1].linesOf(v.sec.slot);
        return lines ? &lines->lines[at(l)] : nullptr;
    }
    // Reads a totals array through the pair's overall number. An overall number outside 1..t.pairs
    // gives T{}, so such a pair prints zero.
    template <typename T>
    T of(const scoring::PairArray<T>& a, int pair) const
    {
        const int ov = overall(pair);
        return ov >= 1 && ov <= t.pairs ? a[ov] : T{};
    }
    // rankTied is indexed by overall pair. Out of range gives 0, which is printed as the rank.
    int rank(const scoring::Ranking& rk, int pair) const
    {
        const int ov = overall(pair);
        return ov >= 1 && ov < static_cast<int>(rk.rankTied.size()) ? rk.rankTied[at(ov)] : 0;
    }
};

// Board range clamped to 1..kMaxBoards: a lowBoard of 0 starts at board 1.
int boardsLow(const shell::EventRecord& r) { return std::max<int>(r.lowBoard, 1); }
int boardsHigh(const shell::EventRecord& r) { return std::min<int>(r.highBoard, shell::kMaxBoards); }
// Line count per board clamped to 0..kMaxLines, so a bad count reads no lines or stops at the
// limit.
int plays(const shell::EventRecord& r, int b) { return std::clamp<int>(r.boardPlays[b], 0, shell::kMaxLines); }

// HTML opens a centred, coloured row; text starts a new line instead.
void rowStart(ReportWriter& w, const std::string& colour)
{
    if (w.html())
        w.raw("<TR ALIGN=CENTER BGCOLOR=\"" + escapeHtml(colour) + "\">");
    else
        w.endLine();
}

// Text needs nothing to close a row.
void rowEnd(ReportWriter& w)
{
    if (w.html())
        w.raw("</TR>\n");
}

// The board-by-pair table of the pairs first..last.
void printMatchPointsSub(ReportWriter& w, const SectionData& d, const std::string& title, int first, int last)
{
    const auto& r = d.rec();
    // presentPairs gives the pairs in first..last that take part, and these are the grid's
    // columns.
    const auto pairs = presentPairs(r, first, last);
    // 6 characters for "Bd/Pr " plus 8 per pair column: 10 pairs give 86 '='.
    const std::string ruleText(at(6 + 8 * static_cast<int>(pairs.size())), '=');
    auto rule = [&] {
        if (w.html())
            return;
        w.endLine();
        w.putCell(ruleText);
    };
    const auto& col = w.style().colColour;
    rule();
    if (!w.html())
        w.endLine();
    printHeader(w, *d.v.part, d.v.session, d.v.sec.index);
    const std::string heading = title + matchpointTitleWord(d.method);
    if (w.html()) {
        w.startTable(false);
        w.startRow(w.style().tableColour);
        // The heading spans the label column plus one column per pair.
        w.putHeadLeftSpan(heading, static_cast<int>(pairs.size()) + 1);
        w.raw("</TR>\n");
    } else {
        w.putCell(heading);
    }
    rowStart(w, col);
    w.putHeadNow("Bd/Pr ");
    for (int p : pairs)
        w.putHeadPlain(formatAt("     @@@", std::to_string(d.label(p))));
    rowEnd(w);
    rule();
    for (int b = boardsLow(r); b <= boardsHigh(r); ++b) {
        rowStart(w, w.style().rowColour);
        // Boards below 10 get a leading zero: 7 prints as "07".
        w.putHeadPlain((b < 10 ? "0" : "") + std::to_string(b) + "    ");
        for (int p : pairs) {
            // Stays "-" when the pair did not play the board or the line it played has no result.
            std::string cell = "       -";
            // Finds the line where the pair sat and stops there, taking the NS or EW score by the
            // side it sat on.
            for (int l = 1; l <= plays(r, b); ++l) {
                const auto& tl = r.line(b, l);
                if (tl.nsPair != p && tl.ewPair != p)
                    continue;
                const auto* lr = d.line(b, l);
                if (lr && hasResult(*lr))
                    cell = formatAt("  @@@@@@", plain2(tl.nsPair == p ? lr->ns : lr->ew));
                break;
            }
            w.putCell(cell);
        }
        rowEnd(w);
    }
    // One summary row below the grid for each totals array, one cell per pair.
    auto summary = [&](const std::string& name, const std::string& format, auto value, bool plainHead) {
        rule();
        rowStart(w, col);
        if (plainHead)
            w.putHeadPlain(name);
        else
            w.putHeadNow(name);
        for (int p : pairs)
            w.putCell(formatAt(format, plain2(value(p))));
        rowEnd(w);
    };
    summary("Adjust", "  @@@@@@", [&](int p) { return d.of(d.t.adjust, p); }, false);
    summary("Total ", " @@@@@@@", [&](int p) { return d.of(d.t.total, p); }, false);
    // The Max row only makes sense for matchpoint methods, so other methods omit it.
    if (scoring::isMatchpoints(d.method))
        summary("Max   ", " @@@@@@@", [&](int p) { return d.of(d.t.top, p); }, true);
    rule();
    w.endLine();
    if (w.html())
        w.line("</TABLE>");
}

// Ranks come from rk, so the caller decides whether a pair is ranked within its half or across the
// section.
void printSectionRanks(ReportWriter& w, const SectionData& d, int first, int last, const scoring::Ranking& rk)
{
    const auto& r = d.rec();
    printHeader(w, *d.v.part, d.v.session, d.v.sec.index);
    w.startTable(false);
    const bool mp = scoring::isMatchpoints(d.method);
    if (w.html())
        w.startRow(w.style().colColour);
    w.putHeadPlain("Pair");
    w.putHeadPlain(std::string(50, ' ') + "  Names ");
    for (const auto& h : sectionRanksHeadings(d.method))
        w.putHeadPlain(h);
    if (w.html())
        w.raw("</TR>\n");
    for (int p : presentPairs(r, first, last)) {
        if (w.html())
            w.startDataRow();
        else
            w.endLine();
        w.putCell(formatAt("@@@   ", std::to_string(d.label(p))));
        w.putCellLeft(w.typed("  " + lj(playerName(d.v.sec, p, 1) + " & " + playerName(d.v.sec, p, 2), 53)));
        w.putCell(formatAt("@@@@@@@", plain2(d.of(d.t.total, p))));
        // Matchpoint methods add max, percent and rank columns, and other methods show only the
        // total.
        if (mp) {
            w.putCell(formatAt("@@@@@@@", plain2(d.of(d.t.top, p))));
            w.putCell(formatAt("@@@@@@@%", fixed2(d.of(d.t.percent, p))));
            w.putCell(formatAt(" @@@@", std::to_string(d.rank(rk, p))));
        }
        if (w.html())
            w.raw("</TR>\n");
    }
    if (w.html()) {
        w.line("</TABLE>");
    } else {
        w.endLine();
        w.endLine();
    }
}

// The match-score matrices of the pairs first..last.
enum class Matrix { Rounds, Boards, Pairs };

// Scores are gathered over every board of the section first, then each requested matrix is printed
// for the pairs first..last and the boards firstBoard..lastBoard. Arrays are indexed by board and
// by section pair number.
void printMatchScores(ReportWriter& w, const SectionData& d, const std::string& title, int first, int last,
                      int firstBoard, int lastBoard, const std::vector<Matrix>& matrices)
{
    const auto& r = d.rec();
    // Points per board and pair, and per pair against each opponent.
    std::vector<std::vector<double>> onBoard(shell::kMaxBoards + 1, std::vector<double>(shell::kMaxPairs + 1, 0));
    std::vector<std::vector<char>> played(shell::kMaxBoards + 1, std::vector<char>(shell::kMaxPairs + 1, 0));
    std::vector<std::vector<double>> against(shell::kMaxPairs + 1, std::vector<double>(shell::kMaxPairs + 1, 0));
    std::vector<std::vector<char>> met(shell::kMaxPairs + 1, std::vector<char>(shell::kMaxPairs + 1, 0));
    // Lines whose NS or EW pair lies outside 1..kMaxPairs (such as 0 for an empty position) are
    // skipped.
    auto valid = [](int p) { return p >= 1 && p <= shell::kMaxPairs; };
    for (int b = boardsLow(r); b <= boardsHigh(r); ++b)
        for (int l = 1; l <= plays(r, b); ++l) {
            const auto* lr = d.line(b, l);
            const auto& tl = r.line(b, l);
            if (!lr || !hasResult(*lr) || !valid(tl.nsPair) || !valid(tl.ewPair))
                continue;
            onBoard[at(b)][at(tl.nsPair)] += lr->ns;
            onBoard[at(b)][at(tl.ewPair)] += lr->ew;
            played[at(b)][at(tl.nsPair)] = played[at(b)][at(tl.ewPair)] = 1;
            // against[p][q] sums p's score over every board p played against q, and met records
            // that they played at all.
            against[at(tl.nsPair)][at(tl.ewPair)] += lr->ns;
            against[at(tl.ewPair)][at(tl.nsPair)] += lr->ew;
            met[at(tl.nsPair)][at(tl.ewPair)] = met[at(tl.ewPair)][at(tl.nsPair)] = 1;
        }
    const auto pairs = presentPairs(r, first, last);
    // Ranks are worked out among only the pairs shown.
    const scoring::Ranking rk = rankAmong(d.t, d.v, pairs);
    const bool mp = scoring::isMatchpoints(d.method);
    const bool capped = scoring::isImpMethod(d.method);
    // Only IMP methods are capped, and a cap of 0 means no bound on that side: with maxCap 20 a
    // sum of 24 shows as 20.
    auto cap = [&](double x) {
        if (!capped)
            return x;
        if (r.maxCap != 0 && x > r.maxCap)
            x = r.maxCap;
        if (r.minCap != 0 && x < r.minCap)
            x = r.minCap;
        return x;
    };
    // One decimal. A cell the pair did not play shows "-".
    auto cell = [](bool shown, double x) { return shown ? formatAt(" @@@@@@", plainN(x, 1)) : std::string("      -"); };

    using Kind = Matrix;
    for (const Kind kind : matrices) {
        // Round columns group boardsPerSet boards (at least 1): boards 1..26 at 4 per set give 1-4
        // up to 25-26.
        const int g = kind == Kind::Rounds ? std::max<int>(r.boardsPerSet, 1) : 1;
        w.startTable(false);
        w.putCaption("Session " + std::to_string(r.sessionNo) + "  Section " + r.sectionName.raw());
        if (!w.html())
            w.endLine();
        if (w.html())
            w.startRow(w.style().rowColour);
        else
            w.startHeadingRow();
        w.putHead(rj(title, 33));
        if (kind == Kind::Boards) {
            w.putHead(" Board");
            for (int b = firstBoard; b <= lastBoard; ++b)
                w.putHead(formatAt("  @@@@@", std::to_string(b)));
        } else if (kind == Kind::Rounds) {
            w.putHead("Boards");
            for (int b = firstBoard; b <= lastBoard; b += g)
                w.putHead(formatAt("  @@@@@", std::to_string(b) + "-" + std::to_string(std::min(b + g - 1, lastBoard))));
        } else {
            w.putHead("  Pair");
            for (int q : pairs)
                w.putHead(formatAt("  @@@@@", std::to_string(d.label(q))));
        }
        w.putHead("   Total");
        if (mp) {
            w.putHead("   Max");
            w.putHead(" Percent");
        }
        w.putHead("  Rank");
        w.endHeadingRow();
        for (int p : pairs) {
            if (w.html())
                w.startDataRow();
            w.putCell(formatAt("@@ ", std::to_string(d.label(p))));
            w.putCellLeft(w.typed(lj(playerName(d.v.sec, p, 1) + "/" + playerName(d.v.sec, p, 2), 35) + " "));
            if (kind == Kind::Pairs) {
                for (int q : pairs)
                    w.putCell(cell(met[at(p)][at(q)] != 0, cap(against[at(p)][at(q)])));
            } else {
                for (int b = firstBoard; b <= lastBoard; b += g) {
                    double sum = 0;
                    for (int k = b; k <= std::min(b + g - 1, lastBoard); ++k)
                        sum += onBoard[at(k)][at(p)];
                    // Whether the cell shows depends on whether the pair played the first board of
                    // the group.
                    w.putCell(cell(played[at(b)][at(p)] != 0, cap(sum)));
                }
            }
            w.putCell(formatAt(" @@@@@@@", plain2(d.of(d.t.total, p))));
            if (mp) {
                w.putCell(formatAt("@@@@@@", plain2(d.of(d.t.top, p))));
                w.putCell(formatAt("@@@@@@@%", fixed2(d.of(d.t.percent, p))));
            }
            w.putCell(formatAt("  @@@@", std::to_string(d.rank(rk, p))));
            w.endRow();
        }
        if (w.html())
            w.line("</TABLE>");
        else
            w.line(std::string(w.headingLength(), '='));
    }
}

// The section's totals, boards and method are computed once here and shared through SectionData by
// every table printed below.
void printMatchpoints(ReportWriter& w, const VisitedSection& v, const MatchpointsOptions& o)
{
    const auto& r = *v.sec.rec;
    const scoring::Totals t = sessionTotals(v);
    const auto boards = sessionBoards(v);
    const SectionData d{v, t, boards, v.part->view().method()};
    const int tables = std::clamp<int>(r.numTables, 0, shell::kMaxTables);
    const int pairs = std::clamp<int>(r.numPairs, 0, shell::kMaxPairs);
    // Matrix mode: boards are limited to the option range within the section's own range. An empty
    // range prints nothing for this section.
    if (o.rounds || o.boards || o.pairs) {
        const int first = std::max({o.firstBoard, boardsLow(r), 1});
        const int last = std::min({o.lastBoard, boardsHigh(r), shell::kMaxBoards});
        if (first > last)
            return;
        std::vector<Matrix> lines;
        if (o.rounds)
            lines.push_back(Matrix::Rounds);
        if (o.boards)
            lines.push_back(Matrix::Boards);
        if (!lines.empty()) {
            // A two-winner Mitchell gets separate NS and EW matrices, so each is ranked on its
            // own.
            if (r.kind() == shell::EventKind::TwoWinnerMitchell) {
                printMatchScores(w, d, "NS ", 1, tables, first, last, lines);
                printMatchScores(w, d, "EW ", tables + 1, pairs, first, last, lines);
            } else {
                printMatchScores(w, d, "", 1, pairs, first, last, lines);
            }
        }
        // The pairs matrix always covers the whole section.
        if (o.pairs)
            printMatchScores(w, d, "", 1, pairs, first, last, {Matrix::Pairs});
        return;
    }
    auto half = [&](const std::string& title, int low, int high, bool apart) {
        printMatchPointsSub(w, d, title, low, high);
        if (o.linePrint)
            w.putSoftBreak();
        // apart ranks a half among its own pairs. Otherwise the ranking covers all pairs in the
        // section, so each half shows section-wide ranks.
        const auto rk = rankAmong(t, v, presentPairs(r, apart ? low : 1, apart ? high : pairs));
        printSectionRanks(w, d, low, high, rk);
    };
    if (r.kind() == shell::EventKind::Howell) {
        half("Overall", 1, pairs, false);
        return;
    }
    const bool apart = r.kind() == shell::EventKind::TwoWinnerMitchell;
    half("NORTH-SOUTH", 1, tables, apart);
    // With linePrint the East-West half starts on a new page.
    if (o.linePrint)
        w.putPageBreak();
    half("EAST-WEST", tables + 1, pairs, apart);
}

} // namespace

// Club print leaves out the report head and the HTML end, since the output sits inside a larger
// page. In HTML it writes instead an anchored heading with links to the Ranks and ScoreCards
// anchors.
void writeMatchpoints(ReportWriter& w, const ReportEvent& ev, const MatchpointsOptions& o)
{
    if (!o.clubPrint) {
        writeReportHead(w, ev, "Match Points", "Matchpoints");
    } else if (w.html()) {
        w.line("<h2><b><a name=Matchpoints>Matchpoints</a>&nbsp;&nbsp;&nbsp;&nbsp;</b></h2>");
        w.line("<a href='#Ranks'>Ranks</a>&nbsp;&nbsp;&nbsp;&nbsp;");
        w.line("<a href='#ScoreCards'>ScoreCards</a>");
        w.line("<br>");
    }
    bool first = true;
    visitSections(ev, o.session, o.section, true, [&](const VisitedSection& v) {
        // first stops a page break before the first section.
        if (o.linePrint && !first)
            w.putPageBreak();
        first = false;
        printMatchpoints(w, v, o);
    });
    if (!o.clubPrint) {
        if (w.html())
            w.putHtmlEnd();
    } else if (o.linePrint) {
        w.putPageBreak();
    }
}

// Writes the report into a ReportWriter made with mode, style and stamp, and returns the text it
// has gathered.
std::string reportMatchpoints(const ReportEvent& ev, const MatchpointsOptions& o, Mode mode, const HtmlStyle& style,
                              const Stamp& stamp)
{
    ReportWriter w(mode, style, stamp);
    writeMatchpoints(w, ev, o);
    return w.take();
}

} // namespace dormica::reports
