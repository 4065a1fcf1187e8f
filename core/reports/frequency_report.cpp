/*
 * Writes the frequency chart, pooling every section of a session into one table per board: its
 * score lines, raw and adjusted frequencies, and the two sides' results. It can also show deal
 * diagrams and double-dummy analysis read from the deals folder. writeFrequencies clamps the board
 * range, trims unplayed boards from both ends, loads the deals, and passes the boards to printFc
 * for text or CSV, or printFcHtm for HTML. Both lay out three boards per row. reportFrequencies
 * wraps this in a ReportWriter and returns the text.
 */
#include "reports/frequency_report.h"

#include "interchange/deal_diagram.h"
#include "interchange/deal_reader.h"
#include "interchange/deals_folder.h"
#include "interchange/double_dummy.h"
#include "reports/session_reports.h"
#include "shell/text_format.h"

#include <algorithm>
#include <optional>

namespace dormica::reports {

namespace {

using scoring::Method;
using shell::formatAt;

// Turns an int index into a vector index; callers subtract 1 after the conversion, so board 1
// reads element 0.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// No board table shows more than 30 score lines.
constexpr int kMaxEntries = 30;
constexpr float kNotApplicable = scoring::kNotApplicable;

struct Deals {
    interchange::HandSet hands;
    std::optional<interchange::HandAnalysis> analysis;
};

// The deals of the session's first section, when asked for and imported.
std::optional<Deals> sessionDeals(const ReportSection& first, int session, const FrequencyOptions& o,
                                  ReportNotes& notes)
{
    // Without hand records asked for, no diagrams are drawn and no warning is raised.
    if (!o.handRecords)
        return std::nullopt;
    const std::string stored = first.rec->handRecordFile.trimmed();
    const auto cut = stored.find_last_of("/\\");
    // Only the stored name after the last slash or backslash is kept, so "old\Mon.pbn" is looked
    // up as "Mon.pbn" in the deals folder.
    const std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
    const auto file = interchange::existingDealFile(o.dealsFolder, name);
    if (!file) {
        // A missing deal file is only a warning: the chart is still written, without diagrams.
        notes.warnings.push_back("Warning: No Hand Records imported for Session " + std::to_string(session) + "?");
        return std::nullopt;
    }
    auto read = interchange::setDeal(o.dealsFolder, name);
    // A read error is also only a warning, and whatever hands were read are still drawn.
    if (read.error)
        notes.warnings.push_back(read.error->message);
    Deals d{std::move(read.hands), std::nullopt};
    if (o.doubleDummy) {
        auto outcome = interchange::analyseDealFile(*file, d.hands, {});
        d.analysis = outcome.boards;
    }
    return d;
}

// Entries of a board's table that are shown: the first 30 with a frequency.
int shownEntries(const scoring::BoardResult& br)
{
    // Returns one past the last non-zero entry, so gaps count. Frequencies at entries 0, 1 and 4
    // give a height of 5.
    int n = 0;
    for (int i = 0; i < std::min<int>(kMaxEntries, static_cast<int>(br.freqTable.size())); ++i)
        if (br.freqTable[at(i)].freq != 0)
            n = i + 1;
    return n;
}

const scoring::FreqEntry* entry(const scoring::BoardResult& br, int i)
{
    // Out-of-range and zero-frequency slots give nullptr, which the printers show as blank cells
    // or padding.
    if (i < 0 || i >= kMaxEntries || i >= static_cast<int>(br.freqTable.size()) || br.freqTable[at(i)].freq == 0)
        return nullptr;
    return &br.freqTable[at(i)];
}

std::string scoreText(int score, bool html)
{
    // Scores at or below -12400 are printed with 20000 added, in the template ending in F; -19500
    // prints as 500.
    if (score <= -12400)
        return formatAt(html ? "@@@@@F" : "@@@@@F", std::to_string(score + 20000));
    if (score < 10000)
        return formatAt(html ? "@@@@@" : "@@@@@ ", std::to_string(score));
    // 1AABB: AA per cent to North-South, BB to East-West, shown as AA/BB.
    const std::string digits = std::to_string(score).substr(1, 4);
    return rj(digits.substr(0, 2) + "/" + digits.substr(2, 2), 5) + (html ? "" : " ");
}

std::string resultText(float value, const char* format, const char* other)
{
    // A result marked not applicable shows the given label, such as "EWFrq", instead of a number.
    return value == kNotApplicable ? std::string(other) : formatAt(format, plain2(value));
}

void printFc(ReportWriter& w, const std::vector<scoring::BoardResult>& boards, int first, int last, Method m,
             bool keepsEw, const Deals* deals, bool linePrint)
{
    const std::string points = frequencyPointsHeading(m, false);
    const bool datum = datumMethod(m);
    for (int row = first; row <= last; row += 3) {
        // The last row may hold fewer than three boards; each board column is 40 characters: 6
        // spaces of gap and 34 of table.
        const int rowLast = std::min(row + 2, last);
        if (linePrint)
            w.putSoftBreak();
        if (deals) {
            interchange::TextDiagramOptions d;
            d.firstBoard = row;
            d.lastBoard = rowLast;
            d.boardsPerRow = 3;
            d.commaSeparated = w.csv();
            d.analysis = deals->analysis ? &*deals->analysis : nullptr;
            for (const auto& line : interchange::dealDiagramText(deals->hands, d))
                w.line(line);
        }
        std::string rule;
        for (int b = row; b <= rowLast; ++b)
            rule += std::string(6, ' ') + std::string(34, '=');
        w.line(rule);
        std::string title, heads;
        for (int b = row; b <= rowLast; ++b) {
            const auto& br = boards[at(b) - 1];
            if (b != row) {
                title += std::string(6, ' ');
                heads += std::string(6, ' ');
            }
            title += "Board " + lj(std::to_string(b), 2);
            if (datum) {
                title += " DATUM NS " + lj(std::to_string(br.datumNS), 6);
                // Without a fixed datum the EW datum is replaced by 10 spaces so the columns stay
                // aligned.
                title += keepsEw ? "  EW " + lj(std::to_string(br.datumEW), 6) : std::string(10, ' ');
            } else {
                title += std::string(26, ' ');
            }
            heads += "Score    Frq AJFrq" + points + points;
        }
        w.line(title);
        w.line(heads);
        w.line(rule);
        // Line i holds entry i of every board in the row. The loop ends after the first line where
        // no board has an entry, which is still written as a blank line.
        for (int i = 0; i < kMaxEntries; ++i) {
            std::string line;
            bool any = false;
            for (int b = row; b <= rowLast; ++b) {
                const bool lastOfRow = b == rowLast;
                const auto* e = entry(boards[at(b) - 1], i);
                if (!e) {
                    // The row's last board adds no padding, so lines carry no trailing blanks.
                    if (!lastOfRow)
                        line += std::string(40, ' ');
                    continue;
                }
                any = true;
                line += scoreText(e->score, false) + formatAt(" @@@@@", plain2(e->rawFreq)) +
                        formatAt(" @@@@@", plain2(e->freq)) + resultText(e->nsResult, " @@@@@@@", "   EWFrq") +
                        resultText(e->ewResult, " @@@@@@@", "   NSFrq");
                if (!lastOfRow)
                    line += std::string(6, ' ');
            }
            w.line(line);
            if (!any)
                break;
        }
    }
}

void printFcHtm(ReportWriter& w, const std::vector<scoring::BoardResult>& boards, int first, int last, Method m,
                bool keepsEw, const Deals* deals)
{
    const auto& st = w.style();
    const std::string points = frequencyPointsHeading(m, true);
    const bool datum = datumMethod(m);
    for (int row = first; row <= last; row += 3) {
        const int rowLast = std::min(row + 2, last);
        // Each new row first closes the previous row's outer table; the final one is closed after
        // the loop.
        if (row != first)
            w.line("</TABLE>");
        const int remaining = last - row + 1;
        // The outer table narrows when fewer boards remain, so a last row of two boards takes
        // 66.7% and each board keeps a third of the page.
        const std::string width = remaining >= 3 ? "100%" : remaining == 2 ? "66.666666666%" : "33.333333333%";
        w.line("<TABLE cellpadding=4 STYLE=\"Border:0;background-color:" + escapeHtml(st.backColour) +
               ";Width:" + width + "\">");
        w.line("<TR>");
        int height = 0;
        // Every board in the row gets the height of its tallest table, so short tables are padded
        // with rows of five empty cells.
        for (int b = row; b <= rowLast; ++b)
            height = std::max(height, shownEntries(boards[at(b) - 1]));
        for (int b = row; b <= rowLast; ++b) {
            const auto& br = boards[at(b) - 1];
            w.line("<TD Width='33.3333333333333%'>");
            w.line("<TABLE  ALIGN=CENTER Width=\"100\"  CELLPADDING=1 STYLE=\"font-family:Times New Roman;"
                   "font-weight:normal;font-size:11pt\">");
            std::string datumText;
            if (datum) {
                datumText = " Datum NS " + lj(std::to_string(br.datumNS), 5);
                if (keepsEw)
                    datumText += " Datum EW " + lj(std::to_string(br.datumEW), 5);
            }
            w.line("<TR BGCOLOR=\"" + escapeHtml(st.tableColour) + "\"><TH COLSPAN=5 WIDTH='100%'>Board " +
                   std::to_string(b) + "&nbsp;" + datumText + "</TH></TR>");
            w.raw("<TR><TH COLSPAN=5>");
            if (deals) {
                w.endLine();
                const interchange::BoardAnalysis* a =
                    deals->analysis && (*deals->analysis)[at(b)] ? &*(*deals->analysis)[at(b)] : nullptr;
                for (const auto& line : interchange::dealDiagramHtml(deals->hands, b, a))
                    w.line(line);
            } else {
                w.endLine();
            }
            w.startRow(st.colColour);
            w.putTh("Score");
            w.putTh("  Frq");
            w.putTh(" AJFrq");
            w.putTh(points);
            w.putTh(points);
            w.line("</TR>");
            w.line("<TBODY ALIGN=CENTER>");
            for (int i = 0; i < height; ++i) {
                w.startDataRow();
                const auto* e = entry(br, i);
                if (!e) {
                    for (int k = 0; k < 5; ++k)
                        w.putTd("");
                } else {
                    w.putTd(scoreText(e->score, true));
                    w.putTd(formatAt("@@@@", plain2(e->rawFreq)));
                    w.putTd(formatAt("@@@@@", plain2(e->freq)));
                    w.putTd(resultText(e->nsResult, "@@@@@", "EWFrq"));
                    w.putTd(resultText(e->ewResult, "@@@@@", "NSFrq"));
                }
                w.line("</TR>");
            }
            w.line("</TBODY></TABLE>");
        }
    }
    w.line("</TBODY></TABLE>");
}

} // namespace

void writeFrequencies(ReportWriter& w, const ReportEvent& ev, const FrequencyOptions& o, ReportNotes& notes)
{
    writeReportHead(w, ev, "Frequency Chart", "Frequency Chart");
    const Method m = ev.view().method();
    bool firstSession = true;
    // The chart pools every section of a session: it is written once a session,
    // from the session's first section.
    visitSections(ev, o.session, 0, true, [&](const VisitedSection& v) {
        // Outside a single-section view only each session's first section writes the pooled chart.
        // In a section view every section gets its own header.
        if (!v.firstOfSession && !ev.inSection())
            return;
        // In line-print mode each session after the first starts on a new page.
        if (o.linePrint && !firstSession)
            w.putPageBreak();
        firstSession = false;
        const auto& r = *v.sec.rec;
        int top = 0;
        const auto boards = sessionBoards(v, &top);
        printHeader(w, ev, v.session, ev.inSection() ? v.sec.index : 0);
        // The Neuberg top, set by sessionBoards, is shown for matchpoint methods unless the part
        // scores simple matchpoints.
        if (scoring::isMatchpoints(m) && !v.part->view().simpleMPs()) {
            if (w.html()) {
                w.putH4("Neuberg Top =" + std::to_string(top));
                w.endLine();
            } else {
                w.line("Neuberg Top =" + shell::numberField(static_cast<long long>(top)));
            }
        }
        // The range is the overlap of the options, the section's boards and 1..kMaxBoards. Options
        // 1..36 with boards 5..28 give 5..28.
        int first = std::max({o.firstBoard, static_cast<int>(r.lowBoard), 1});
        int last = std::min({o.lastBoard, static_cast<int>(r.highBoard), shell::kMaxBoards});
        auto unplayed = [&](int b) {
            const auto& t = boards[at(b) - 1].freqTable;
            // A board counts as unplayed when its table is empty or its first entry has zero
            // frequency.
            return t.empty() || t.front().freq == 0;
        };
        while (first <= last && unplayed(first))
            ++first;
        while (last >= first && unplayed(last))
            --last;
        // If every board in range is unplayed, nothing follows the header for this session.
        if (first > last)
            return;
        const auto deals = sessionDeals(v.sec, v.session, o, notes);
        // The EW datum is shown only when the event has a non-zero fixed datum.
        const bool keepsEw = ev.event().fixedDatum != 0;
        if (w.html())
            printFcHtm(w, boards, first, last, m, keepsEw, deals ? &*deals : nullptr);
        else
            printFc(w, boards, first, last, m, keepsEw, deals ? &*deals : nullptr, o.linePrint);
    });
    // The HTML page is closed once, after all sessions.
    if (w.html())
        w.putHtmlEnd();
}

std::string reportFrequencies(const ReportEvent& ev, const FrequencyOptions& o, Mode mode, const HtmlStyle& style,
                              const Stamp& stamp, ReportNotes& notes)
{
    ReportWriter w(mode, style, stamp);
    writeFrequencies(w, ev, o, notes);
    return w.take();
}

} // namespace dormica::reports
