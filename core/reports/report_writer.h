#pragma once
// The report writer: one report at a time, written in one of three modes (plain
// text, comma-separated, HTML) through the same cell and heading primitives, so a
// report routine is written once and comes out in every format.
//
// A report is built in memory and handed back as bytes (Windows-1252); the caller
// writes the file. Text that comes from users (names, notes, club, event and
// section names) goes through the primitives, which escape it for HTML and quote
// it for CSV; a cell or line that begins with it is marked with typed() or
// written with typedLine(), so that in CSV it can never start a formula. The
// program's own markup (anchors, "&frac12", "<BR>") goes through
// raw() or a Markup argument and is written as it stands.

#include <string>
#include <string_view>

namespace dormica::reports {

enum class Mode { Text, Csv, Html };

// The FileType of a report request: what the destination wants.
enum class FileType { Text = 1, Html = 2, Csv = 3, Scroll = 4 };
Mode modeOf(FileType type);

// Colours and table fonts of HTML reports ("RWT"/"Printer").
struct HtmlStyle {
    std::string tableColour = "#FFFFFF";  // HTMTable: heading rows
    std::string rowColour = "#FFFFFF";    // HTMRow: data rows
    std::string colColour = "#FFFFFF";    // HTMCol: highlighted cells
    std::string backColour = "#FFFFFF";   // HTMBgd: page background
    std::string ranksFont = "Arial";
    int ranksFontSize = 11;
    std::string normalFont = "Arial";
    int normalFontSize = 11;
};

// What the footer line says about when and by what the report was printed.
// Injected, so that a report is a function of its inputs.
struct Stamp {
    std::string time;     // "HH:MM:SS"
    std::string date;     // "dd/mm/yyyy"
    std::string program;  // product name, a space and its version
};
Stamp stampNow();

// Markup the program builds itself; written unescaped in HTML.
struct Markup {
    std::string html;
};

std::string escapeHtml(std::string_view text);
// RFC 4180: a cell holding a comma, a quote, CR or LF is quoted, inner quotes doubled.
std::string quoteCsv(std::string_view text);
// Typed text a spreadsheet would run as a formula (its first character after
// spaces is =, +, - or @) with an apostrophe put before that character, so the
// spreadsheet shows the text; other text as it stands.
std::string neutraliseCsv(std::string_view text);
// Text fitted to `width`: left-justified pads or keeps the first characters,
// right-justified pads in front or keeps the last characters.
std::string expandString(std::string_view text, int width, bool leftJustify);
// Fixed-width cells of the text layout: right- or left-aligned in n places, a
// longer text written whole.
std::string rj(std::string_view text, int n);
std::string lj(std::string_view text, int n);
std::string rj(long long value, int n);
// x with two decimals ("3.50"), and x rounded to two decimals in its plain form ("3.5").
std::string fixed2(double x);
std::string plain2(double x);

class ReportWriter {
public:
    explicit ReportWriter(Mode mode, HtmlStyle style = {}, Stamp stamp = {});

    Mode mode() const { return m_mode; }
    bool html() const { return m_mode == Mode::Html; }
    bool csv() const { return m_mode == Mode::Csv; }
    bool text() const { return m_mode == Mode::Text; }
    const HtmlStyle& style() const { return m_style; }

    // Written as it stands, in every mode.
    void raw(std::string_view bytes) { m_out.append(bytes); }
    void endLine() { m_out.push_back('\n'); }
    // One whole line of report text, as it stands: the program's own text
    // (rules, markup).
    void line(std::string_view text)
    {
        raw(text);
        endLine();
    }
    // One whole line that holds what users typed (the report title, a session
    // heading): in CSV one cell, quoted when it must be and never a formula
    // (neutraliseCsv); in text and HTML as it stands.
    void typedLine(std::string_view text);
    // A cell's text that begins with what a user typed (a name, club, event,
    // section, category or note, never a number): in CSV neutraliseCsv, so that
    // no spreadsheet runs it; in text and HTML as it stands. The cell primitives
    // then quote (CSV) or escape (HTML) it as any cell.
    std::string typed(std::string_view text) const;

    void putH1(std::string_view text) { heading(1, text); }
    void putH2(std::string_view text) { heading(2, text); }
    void putH3(std::string_view text) { heading(3, text); }
    void putH4(std::string_view text) { heading(4, text); }
    void putH4(const Markup& html, std::string_view plain);
    void putH2(const Markup& html, std::string_view plain);
    void putCaption(std::string_view text);

    void putHead(std::string_view text);
    void putHeadLeft(std::string_view text);
    void putHeadNow(std::string_view text);
    void putHeadPlain(std::string_view text);
    void putHeadLeftNow(std::string_view text);
    void putHeadLeftSpan(std::string_view text, int span);

    void putCell(std::string_view text);
    void putCellLeft(std::string_view text);
    void putCellLeft(const Markup& html, std::string_view plain);
    void putCellRows(std::string_view text, int rows);
    void putCellLeftRows(std::string_view text, int rows);
    void putCellLeftRows(const Markup& html, int rows);
    void putCellSpan(std::string_view text, int span);
    void putCellLeftSpan(std::string_view text, int span);
    // HTML callers only.
    void putTd(std::string_view text);
    void putTdNoWrap(std::string_view text);
    void putTh(std::string_view text);

    // Tables and rows. HTML tables open with the ranks or the normal font.
    void startTable(bool ranksFont);
    void startHeadingRow();  // HTML: a row in the heading colour; text and CSV: collect headings
    void endHeadingRow();    // text and CSV: "=" line, the headings, "=" line
    void startRow(std::string_view colour);
    void startDataRow() { startRow(m_style.rowColour); }
    void endRow();           // HTML "</TR>"; text and CSV a line end
    void endTable();         // HTML "</TABLE>"; text a "=" line as long as the headings
    std::size_t headingLength() const { return m_lastHeading.size(); }

    void putSoftBreak();
    void putPageBreak();
    void putFooter();
    void putHtmlEnd();
    // The head of an HTML report; `chinese` gives the gb2312 character set.
    void printHtmlHeader(std::string_view title, bool refresh, bool chinese);

    const std::string& output() const { return m_out; }
    std::string take() { return std::move(m_out); }

private:
    void heading(int level, std::string_view text);
    // The cell text: HTML escaped or "&nbsp;", CSV trimmed and quoted.
    std::string htmlText(std::string_view text, bool trim = true) const;
    void csvCell(std::string_view text);

    Mode m_mode;
    HtmlStyle m_style;
    Stamp m_stamp;
    std::string m_out;
    std::string m_headingLine;
    std::string m_lastHeading;
};

} // namespace dormica::reports
