/*
 * Builds one report in memory as a string and turns the same heading, cell, row and table calls
 * into HTML tags, comma-separated cells or plain text, depending on the writer's Mode. Free
 * helpers escape HTML, quote and neutralise CSV cells, pad text to fixed widths and format numbers
 * to two decimals. In text and CSV, headings collected between startHeadingRow and endHeadingRow
 * go into m_headingLine, are framed with '=' rules and are kept in m_lastHeading, so endTable can
 * close the table with a rule of the same length. The caller reads the finished bytes with
 * output() or take().
 */
#include "reports/report_writer.h"

#include "platform/clock.h"
#include "shell/text_format.h"
#include "version.h"

#include <cstdio>

namespace dormica::reports {

namespace {

// Empty text also counts as blank, because find_first_not_of on an empty view returns npos. Only
// the space character is skipped, so a tab makes the text non-blank.
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

} // namespace

// Html and Csv map to their own modes. Text, Scroll and any other value fall through to plain
// text.
Mode modeOf(FileType type)
{
    switch (type) {
    case FileType::Html:
        return Mode::Html;
    case FileType::Csv:
        return Mode::Csv;
    default:
        return Mode::Text;
    }
}

Stamp stampNow()
{
    const platform::LocalTime now = platform::now();
    char t[48], d[48];
    // Each field is zero-padded to two digits and the year to four, so 9:05:03 gives "09:05:03".
    // The 48-byte buffers leave room for values wider than the padding.
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    std::snprintf(d, sizeof d, "%02d/%02d/%04d", now.day, now.month, now.year);
    return {t, d, std::string(kProductName) + " " + kVersionText};
}

// Only &, <, > and the double quote become entities, and every other byte is copied unchanged,
// including apostrophes and non-ASCII bytes. The reserve is only a lower bound, because each
// entity makes the string longer.
std::string escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string quoteCsv(std::string_view text)
{
    // A cell with no comma, quote, CR or LF stays unquoted. Otherwise the cell is wrapped in
    // quotes and inner quotes are doubled: say "hi" becomes "say ""hi""".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string neutraliseCsv(std::string_view text)
{
    // Leading spaces stay ahead of the apostrophe, so "  =SUM" becomes "  '=SUM". Empty or
    // all-space text is returned unchanged. Text whose first non-space character is not one of
    // =+-@ is also returned unchanged. A leading minus is marked too, so "-3" would become "'-3".
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos || std::string_view("=+-@").find(text[start]) == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(0, start)) + "'" + std::string(text.substr(start));
}

std::string expandString(std::string_view text, int width, bool leftJustify)
{
    // A width of zero or less gives an empty string. Examples: ("abcdef", 4, true) gives "abcd",
    // ("abcdef", 4, false) gives "cdef", and ("ab", 4, true) gives "ab  ".
    if (width <= 0)
        return {};
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w)
        return std::string(leftJustify ? text.substr(0, w) : text.substr(text.size() - w));
    const std::string pad(w - text.size(), ' ');
    return leftJustify ? std::string(text) + pad : pad + std::string(text);
}

std::string rj(std::string_view text, int n)
{
    // Unlike expandString, this never truncates: text at least n long, and any n of zero or less,
    // returns the text whole. For example, rj("7", 3) gives "  7".
    if (static_cast<int>(text.size()) >= n)
        return std::string(text);
    return std::string(static_cast<std::size_t>(n) - text.size(), ' ') + std::string(text);
}

std::string lj(std::string_view text, int n)
{
    if (static_cast<int>(text.size()) >= n)
        return std::string(text);
    return std::string(text) + std::string(static_cast<std::size_t>(n) - text.size(), ' ');
}

// Right-aligns the decimal form of the value, so rj(42, 5) gives "   42".
std::string rj(long long value, int n) { return rj(std::to_string(value), n); }

std::string fixed2(double x)
{
    char buf[64];
    // The value is rounded with shell::roundDecimals before printf formats it. A negative value
    // that rounds to zero would print as "-0.00", and the next lines turn that into "0.00".
    std::snprintf(buf, sizeof buf, "%.2f", shell::roundDecimals(x, 2));
    std::string s = buf;
    return s == "-0.00" ? "0.00" : s;
}

// Uses the same two-decimal rounding as fixed2, but the text comes from shell::doubleText rather
// than a fixed "%.2f".
std::string plain2(double x) { return shell::doubleText(shell::roundDecimals(x, 2)); }

ReportWriter::ReportWriter(Mode mode, HtmlStyle style, Stamp stamp)
    : m_mode(mode), m_style(std::move(style)), m_stamp(std::move(stamp))
{
}

std::string ReportWriter::htmlText(std::string_view text, bool trim) const
{
    // Blank text becomes "&nbsp;", so the cell still has content. Cells that span rows pass
    // trim=false to keep their leading spaces.
    if (blank(text))
        return "&nbsp;";
    return escapeHtml(trim ? shell::trimSpaces(text) : std::string(text));
}

void ReportWriter::csvCell(std::string_view text)
{
    // The separator is written before the cell, so in CSV every heading line, including its first
    // cell, starts with a comma. The text is trimmed and quoted but not neutralised; callers pass
    // typed() text for that.
    m_out.push_back(',');
    m_out += quoteCsv(shell::trimSpaces(text));
}

void ReportWriter::typedLine(std::string_view text)
{
    // The text is neutralised before it is quoted. If it were quoted first, it would start with a
    // quote mark, and neutraliseCsv would no longer see a leading '='. For example, "=a,b" becomes
    // "'=a,b" and is then written as "'=a,b" inside quotes.
    if (csv())
        m_out += quoteCsv(neutraliseCsv(text));
    else
        raw(text);
    endLine();
}

std::string ReportWriter::typed(std::string_view text) const
{
    // Only in CSV does the text change. The cell primitives quote it later, so the apostrophe ends
    // up inside the quotes.
    return csv() ? neutraliseCsv(text) : std::string(text);
}

// In the shown code, level 0 comes only from callers that have already handled HTML themselves.
// Outside HTML, a heading is a CSV cell (with its leading comma) or raw text with no line end.
void ReportWriter::heading(int level, std::string_view text)
{
    if (html()) {
        const std::string n = std::to_string(level);
        m_out += "<H" + n + ">" + htmlText(text) + "</H" + n + ">";
    } else if (csv()) {
        csvCell(text);
    } else {
        raw(text);
    }
}

void ReportWriter::putH4(const Markup& markup, std::string_view plain)
{
    // In HTML, the Markup is written unescaped. In other modes, the plain text takes the usual
    // heading path.
    if (html())
        m_out += "<H4>" + markup.html + "</H4>";
    else
        heading(4, plain);
}

void ReportWriter::putH2(const Markup& markup, std::string_view plain)
{
    if (html())
        m_out += "<H2>" + markup.html + "</H2>";
    else
        heading(2, plain);
}

void ReportWriter::putCaption(std::string_view text)
{
    if (html())
        m_out += "<CAPTION><B>" + htmlText(text) + "</B></CAPTION>";
    else
        heading(0, text);
}

void ReportWriter::putHead(std::string_view text)
{
    // In HTML, this writes a centred header cell at once. In CSV and text, the heading is only
    // appended to m_headingLine, and endHeadingRow writes it later. Each CSV heading is followed
    // by a comma, so that line ends with a trailing comma. Text headings are appended raw, so the
    // caller supplies any padding.
    if (html())
        m_out += "<TH ALIGN=CENTER>" + htmlText(text) + "</TH>";
    else if (csv())
        m_headingLine += quoteCsv(shell::trimSpaces(text)) + ",";
    else
        m_headingLine += text;
}

void ReportWriter::putHeadLeft(std::string_view text)
{
    if (html())
        m_out += "<TH ALIGN=LEFT>" + htmlText(text) + "</TH>";
    else
        putHead(text);
}

void ReportWriter::putHeadNow(std::string_view text)
{
    // Unlike putHead, this writes straight to the output in every mode and bypasses m_headingLine.
    // Rows built with it need no startHeadingRow or endHeadingRow and get no '=' frame.
    if (html())
        m_out += "<TH ALIGN=CENTER>" + htmlText(text) + "</TH>";
    else
        heading(0, text);
}

void ReportWriter::putHeadPlain(std::string_view text)
{
    if (html())
        m_out += "<TH>" + htmlText(text) + "</TH>";
    else
        heading(0, text);
}

void ReportWriter::putHeadLeftNow(std::string_view text)
{
    if (html())
        m_out += "<TH ALIGN=LEFT>" + htmlText(text) + "</TH>";
    else
        heading(0, text);
}

void ReportWriter::putHeadLeftSpan(std::string_view text, int span)
{
    // In CSV, the cell is followed by span commas (a negative span gives none), so a span of 3
    // writes the cell and then ",,,". Text mode writes the text raw, with no padding.
    if (html()) {
        m_out += "<TH ALIGN=LEFT COLSPAN=" + std::to_string(span) + ">" + htmlText(text) + "</TH>";
    } else if (csv()) {
        m_out += quoteCsv(shell::trimSpaces(text));
        m_out.append(static_cast<std::size_t>(std::max(span, 0)), ',');
    } else {
        raw(text);
    }
}

void ReportWriter::putCell(std::string_view text)
{
    // Outside HTML this goes through heading(0), so a CSV cell gets a leading comma and a text
    // cell is written raw.
    if (html())
        m_out += "<TD ALIGN=CENTER>" + htmlText(text) + "</TD>";
    else
        heading(0, text);
}

void ReportWriter::putCellLeft(std::string_view text)
{
    if (html())
        m_out += "<TD ALIGN=LEFT>" + htmlText(text) + "</TD>";
    else
        heading(0, text);
}

void ReportWriter::putCellLeft(const Markup& markup, std::string_view plain)
{
    if (html())
        m_out += "<TD ALIGN=LEFT>" + markup.html + "</TD>";
    else
        heading(0, plain);
}

void ReportWriter::putCellRows(std::string_view text, int rows)
{
    if (html())
        m_out += "<TD ALIGN=CENTER ROWSPAN=" + std::to_string(rows) + ">" + htmlText(text, false) + "</TD>";
    else
        heading(0, text);
}

void ReportWriter::putCellLeftRows(std::string_view text, int rows)
{
    if (html())
        m_out += "<TD ALIGN=LEFT ROWSPAN=" + std::to_string(rows) + ">" + htmlText(text, false) + "</TD>";
    else
        heading(0, text);
}

void ReportWriter::putCellLeftRows(const Markup& markup, int rows)
{
    // Writes nothing outside HTML.
    if (html())
        m_out += "<TD ALIGN=LEFT ROWSPAN=" + std::to_string(rows) + ">" + markup.html + "</TD>";
}

void ReportWriter::putCellSpan(std::string_view text, int span)
{
    if (html()) {
        m_out += "<TD ALIGN=CENTER COLSPAN=" + std::to_string(span) + ">" + htmlText(text) + "</TD>";
    } else if (csv()) {
        m_out += quoteCsv(shell::trimSpaces(text));
        m_out.append(static_cast<std::size_t>(std::max(span, 0)), ',');
    } else {
        raw(text);
    }
}

void ReportWriter::putCellLeftSpan(std::string_view text, int span)
{
    // Outside HTML this behaves exactly like putCellSpan.
    if (html())
        m_out += "<TD ALIGN=LEFT COLSPAN=" + std::to_string(span) + ">" + htmlText(text) + "</TD>";
    else
        putCellSpan(text, span);
}

// Writes HTML whatever the mode, so only HTML callers use it.
void ReportWriter::putTd(std::string_view text) { m_out += "<TD>" + htmlText(text) + "</TD>"; }

void ReportWriter::putTdNoWrap(std::string_view text)
{
    m_out += "<TD NOWRAP=NOWRAP ALIGN=LEFT>" + htmlText(text) + "</TD>";
}

void ReportWriter::putTh(std::string_view text) { m_out += "<TH>" + htmlText(text) + "</TH>"; }

void ReportWriter::startTable(bool ranksFont)
{
    // m_headingLine is cleared in every mode before the early return, so a heading left over from
    // an earlier table is not carried into this one. The font name is escaped because it sits
    // inside a quoted attribute.
    m_headingLine.clear();
    if (!html())
        return;
    const std::string& font = ranksFont ? m_style.ranksFont : m_style.normalFont;
    const int size = ranksFont ? m_style.ranksFontSize : m_style.normalFontSize;
    m_out += "<TABLE STYLE=\"font-family:" + escapeHtml(font) + ";font-size:" + std::to_string(size) + "pt\">\n";
}

void ReportWriter::startHeadingRow()
{
    if (html())
        startRow(m_style.tableColour);
    else
        m_headingLine.clear();
}

void ReportWriter::endHeadingRow()
{
    if (html()) {
        m_out += "</TR>\n";
        return;
    }
    // The rule is as long as the collected headings. For example, a 7-character heading line is
    // framed by "=======" above and below.
    const std::string rule(m_headingLine.size(), '=');
    line(rule);
    line(m_headingLine);
    line(rule);
    // The heading is kept for endTable and headingLength(). The clear() afterwards gives the
    // moved-from string a known empty state.
    m_lastHeading = std::move(m_headingLine);
    m_headingLine.clear();
}

void ReportWriter::startRow(std::string_view colour)
{
    if (html())
        m_out += "<TR BGCOLOR=\"" + escapeHtml(colour) + "\">";
}

void ReportWriter::endRow()
{
    if (html())
        m_out += "</TR>\n";
    else
        endLine();
}

void ReportWriter::endTable()
{
    // CSV writes nothing. In text mode, the rule is as long as the last heading line, so a table
    // with no heading row ends with an empty line.
    if (html())
        m_out += "</TABLE>\n";
    else if (text())
        line(std::string(m_lastHeading.size(), '='));
}

void ReportWriter::putSoftBreak()
{
    // Adds 80 dots, in text mode only; putPageBreak does the same with 80 commas.
    if (text())
        line(std::string(80, '.'));
}

void ReportWriter::putPageBreak()
{
    if (text())
        line(std::string(80, ','));
}

void ReportWriter::putFooter()
{
    // The stamp goes through heading() and htmlText(), so in HTML it is escaped.
    putH4("(printed " + m_stamp.time + " " + m_stamp.date + " " + m_stamp.program + ")");
    if (html())
        m_out += "<BR>\n";
    else
        endLine();
}

void ReportWriter::putHtmlEnd() { m_out += "</BODY></HTML>\n"; }

// Writes the head of the page and opens the body, so it must come before any body content. The
// refresh option adds a 5-second reload meta tag. The title and the background colour are escaped.
void ReportWriter::printHtmlHeader(std::string_view title, bool refresh, bool chinese)
{
    line("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    line("<html>");
    line("<HEAD>");
    line(chinese ? "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" >"
                 : "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" >");
    if (refresh)
        line("<meta http-equiv=\"Refresh\" content=\"5\" /> ");
    line("<TITLE>" + escapeHtml(title) + "</TITLE>");
    line("<STYLE TYPE=\"text/css\">");
    line("H1 {text-align:center;font-family:Arial;font-weight:bold;    font-size:20pt;    color:#000000}");
    line("H2 {text-align:center;font-family:Arial;font-weight:bold;    font-size:16pt;    color:#0000A0}");
    line("H3 {text-align:center; font-family:Arial,sans-serif;   font-weight:bold;font-size:10pt;  color:#0000A0}");
    line("H4 {text-align:center; font-family:Arial,sans-serif;   font-weight:bold;font-size:12pt;}");
    line("TABLE {text-align:center; cellpadding:2; width:90%; font-weight:normal; border:4px ridge; "
         "padding:2px; border-collapse: collapse; background-color:#FFFFFF;}");
    line("TH {border:solid 1px #aaa}");
    line("TD {border:solid 1px #aaa}");
    line("CAPTION { margin-left: inherit; margin-right: inherit;}");
    line("</STYLE>");
    line("</HEAD> ");
    line("<BODY BGCOLOR=\"" + escapeHtml(m_style.backColour) + "\">");
}

} // namespace dormica::reports
