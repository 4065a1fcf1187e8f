/*
 * Turns a HandSet into three outputs: text lines with boards laid out in rows, an HTML table for
 * one board, and a flat list of XML open, leaf and close events for the whole set. The text layout
 * goes through SpanLines, which either pads each piece out to its column or, in comma-separated
 * mode, trims it and adds commas so that the fields line up. Holdings come from HandSet::holding
 * by board, hand and suit, with hands 0..3 placed as North, East, South, West. analysisTableText
 * and parText turn a BoardAnalysis into the trick table and par line that both the text and HTML
 * diagrams append.
 */
#include "interchange/deal_diagram.h"

#include "scoring/score_tables.h"
#include "shell/text_format.h"

namespace dormica::interchange {

namespace {

// Indexed by suit 0..3; each label is two characters, so the holding starts one column after the
// suit letter.
constexpr std::array<std::string_view, 4> kSuitLabels = {"S ", "H ", "D ", "C "};

// The report writer's span cell: in text mode the piece goes to its column of the
// current line; in comma-separated mode it is trimmed and followed by `span`
// commas, and the commas do the layout.
class SpanLines {
public:
    // The mode is fixed for the object's life, so every piece of one diagram follows the same
    // layout rule.
    explicit SpanLines(bool csv) : m_csv(csv) {}

    // The column is 1-based and the span is ignored in text mode; the column is ignored in
    // comma-separated mode. Text mode only pads and never cuts: put(2, "Board 1") on an empty line
    // adds one space, and a later put(12, …) pads to 11 characters. A line already past the column
    // gets the text appended at its end, which pushes it to the right.
    void put(int column, std::string_view text, int span)
    {
        if (m_csv) {
            m_line += shell::trimSpaces(text);
            m_line.append(static_cast<std::size_t>(span), ',');
            return;
        }
        if (m_line.size() < static_cast<std::size_t>(column - 1))
            m_line.resize(static_cast<std::size_t>(column - 1), ' ');
        m_line += text;
    }
    void endLine()
    {
        m_lines.push_back(std::move(m_line));
        // A moved-from string is only valid with unspecified contents, so the clear guarantees the
        // next line starts empty.
        m_line.clear();
    }
    std::vector<std::string> take()
    {
        // A pending line that is still empty is not flushed, so no trailing blank line is added.
        if (!m_line.empty())
            endLine();
        return std::move(m_lines);
    }

private:
    bool m_csv;
    std::string m_line;
    std::vector<std::string> m_lines;
};

std::string suitLine(const HandSet& hands, int board, int hand, int suit)
{
    return std::string(kSuitLabels[static_cast<std::size_t>(suit)]) + hands.holding(board, hand, suit);
}

} // namespace

std::string parText(const BoardAnalysis& a) { return "Par " + std::to_string(a.parScore) + " " + a.parContracts; }

// The heading uses the same "@@@" picture as the trick cells so that the columns line up. The
// result is always six lines: the heading, the four hand rows and the par line.
std::vector<std::string> analysisTableText(const BoardAnalysis& a)
{
    std::vector<std::string> lines;
    std::string head = "  ";
    for (auto s : kStrainNames)
        head += shell::formatAt("@@@", s);
    lines.push_back(head);
    for (int hand = 0; hand < 4; ++hand) {
        std::string line(1, kHandLetters[static_cast<std::size_t>(hand)]);
        line += ' ';
        for (int t : a.tricks[static_cast<std::size_t>(hand)])
            line += shell::formatAt("@@@", std::to_string(t));
        lines.push_back(line);
    }
    lines.push_back(parText(a));
    return lines;
}

std::vector<std::string> dealDiagramText(const HandSet& hands, const TextDiagramOptions& o)
{
    SpanLines out(o.commaSeparated);
    // The horizontal distance between boards in a row: board i starts at column 2 + i*step, so
    // narrow boards sit at 2, 42 and 82.
    const int step = o.wide ? 59 : 40;
    // Clamped to at least 1; without it the row loop would never advance.
    const int perRow = std::max(1, o.boardsPerRow);
    // The range is clamped to 1..kMaxBoards; when first is greater than last, no rows are produced
    // and only the blank line below is returned.
    const int first = std::max(1, o.firstBoard), last = std::min(kMaxBoards, o.lastBoard);
    out.endLine();
    // Each row covers a fixed span of board numbers, and absent boards close up the gap. With 3
    // per row over 1..6 and board 2 absent, the rows are {1,3} and {4,5,6}.
    for (int rowStart = first; rowStart <= last; rowStart += perRow) {
        std::vector<int> row;
        for (int b = rowStart; b <= std::min(last, rowStart + perRow - 1); ++b)
            if (hands.isPresent(b))
                row.push_back(b);
        if (row.empty())
            continue;
        auto column = [&](std::size_t i) { return 2 + static_cast<int>(i) * step; };
        for (int line = 0; line < 4; ++line) {  // North
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int b = row[i];
                std::string label;
                if (line == 0)
                    label = "Board " + std::to_string(b);
                else if (line == 1)
                    label = std::string("Dealer ") + kHandLetters[static_cast<std::size_t>(boardDealer(b))];
                else if (line == 2)
                    label = scoring::vulLong(b);
                if (line < 3 || o.commaSeparated)
                    out.put(column(i), label, 4);
                out.put(column(i) + 10, suitLine(hands, b, 0, line), o.wide ? 8 : 5);
            }
            out.endLine();
        }
        for (int suit = 0; suit < 4; ++suit) {  // West and East
            for (std::size_t i = 0; i < row.size(); ++i) {
                // West (hand 3) goes at the board's column and East (hand 1) 18 columns to the
                // right.
                out.put(column(i), suitLine(hands, row[i], 3, suit), 6);
                out.put(column(i) + 18, suitLine(hands, row[i], 1, suit), o.wide ? 6 : 3);
            }
            out.endLine();
        }
        for (int suit = 0; suit < 4; ++suit) {  // South
            for (std::size_t i = 0; i < row.size(); ++i)
                out.put(column(i) + 10, suitLine(hands, row[i], 2, suit), o.wide ? 12 : 9);
            // South's clubs line is ended by the endLine that follows, so no blank line falls
            // between it and the analysis table.
            if (suit < 3)
                out.endLine();
        }
        out.endLine();
        if (o.analysis) {
            // Boards without an analysis keep an empty table and get empty cells, and height is
            // taken from the tallest table in the row.
            std::vector<std::vector<std::string>> tables(row.size());
            std::size_t height = 0;
            for (std::size_t i = 0; i < row.size(); ++i)
                if (const auto& a = (*o.analysis)[static_cast<std::size_t>(row[i])]) {
                    tables[i] = analysisTableText(*a);
                    height = std::max(height, tables[i].size());
                }
            for (std::size_t line = 0; line < height; ++line) {
                for (std::size_t i = 0; i < row.size(); ++i)
                    out.put(column(i), line < tables[i].size() ? tables[i][line] : std::string(), o.wide ? 12 : 9);
                out.endLine();
            }
        }
        // Pushes an empty line, which separates this row of boards from the next.
        out.endLine();
    }
    return out.take();
}

std::vector<std::string> dealDiagramHtml(const HandSet& hands, int board, const BoardAnalysis* analysis)
{
    std::vector<std::string> l;
    // An absent board gives an empty vector, not an empty table.
    if (!hands.isPresent(board))
        return l;
    const std::string blank = "<TD Width='33%'>&nbsp;</TD>";
    // North, West, East and South each fill one cell of a 3-by-3 grid. The hearts and diamonds
    // symbols are drawn in red.
    auto handCell = [&](int hand) {
        l.push_back("<TD Align=left Width='33%'>");
        l.push_back("&spades;" + hands.holding(board, hand, 0) + "<BR>");
        l.push_back("<Font color=Red>&hearts;</Font>" + hands.holding(board, hand, 1) + "<BR>");
        l.push_back("<Font color=Red>&diams;</Font>" + hands.holding(board, hand, 2) + "<BR>");
        l.push_back("&clubs;" + hands.holding(board, hand, 3) + "<BR>");
        l.push_back("</TD>");
    };
    l.push_back("<TABLE ALIGN=CENTER CELLPADDING=4 STYLE=\"font-family:Times New Roman;font-size:11pt\">");
    l.push_back("<TBODY Align=left>");
    l.push_back("<TR>");
    l.push_back(blank);
    handCell(0);
    l.push_back(blank);
    l.push_back("</TR>");
    l.push_back("<TR>");
    handCell(3);
    l.push_back(blank);
    handCell(1);
    l.push_back("</TR>");
    l.push_back("<TR>");
    l.push_back(blank);
    handCell(2);
    l.push_back(blank + "</TR>");
    // The double-dummy table is nested inside a single cell that spans all three columns under the
    // diagram.
    if (analysis) {
        l.push_back("<TR><TD COLSPAN=3 Align=center>");
        l.push_back("<TABLE CELLPADDING=1 STYLE=\"font-size:9pt\">");
        std::string head = "<TR><TD></TD>";
        for (auto s : kStrainNames)
            head += "<TD>" + std::string(s) + "</TD>";
        l.push_back(head + "</TR>");
        for (int hand = 0; hand < 4; ++hand) {
            std::string row = std::string("<TR><TD>") + kHandLetters[static_cast<std::size_t>(hand)] + "</TD>";
            for (int t : analysis->tricks[static_cast<std::size_t>(hand)])
                row += "<TD>" + std::to_string(t) + "</TD>";
            l.push_back(row + "</TR>");
        }
        l.push_back("<TR><TD COLSPAN=6>" + parText(*analysis) + "</TD></TR>");
        l.push_back("</TABLE></TD></TR>");
    }
    l.push_back("</TBODY></TABLE>");
    l.push_back("</TH></TR>");
    return l;
}

// The header leaves carry fixed values apart from the two board numbers, which are written as
// stored even though the board loop below clamps them to 1..kMaxBoards.
std::vector<XmlNode> handSetXml(const HandSet& hands, std::string_view eventName, std::string_view eventDate)
{
    using K = XmlNode::Kind;
    std::vector<XmlNode> x;
    auto leaf = [&x](std::string name, std::string value) { x.push_back({K::Leaf, std::move(name), std::move(value)}); };
    // For an Open event the value holds the attribute text; the Close events carry an empty value.
    x.push_back({K::Open, "HANDSET", "HANDSET_ID = \"Red\""});
    leaf("HEADLINE", "BLANK");
    leaf("STATUS", "SHOW");
    leaf("DUPLICATES", "1");
    leaf("START_BOARD_NUMBER", std::to_string(hands.firstBoard));
    leaf("END_BOARD_NUMBER", std::to_string(hands.lastBoard));
    leaf("NEXT_BOARD", "0");
    leaf("PRINTOUTS", "1");
    leaf("CRYPTO_KEY", "0");
    leaf("CHECKSUM", "6");
    x.push_back({K::Open, "LEGEND", ""});
    leaf("LINE", std::string(eventName));
    leaf("LINE", std::string(eventDate));
    leaf("LINE", "Hand Set ALPHA");
    x.push_back({K::Close, "LEGEND", ""});
    static constexpr std::array<std::string_view, 4> kDirections = {"North", "East", "South", "West"};
    static constexpr std::array<std::string_view, 4> kSuitTags = {"SPADES", "HEARTS", "DIAMONDS", "CLUBS"};
    // Only boards the file holds: an absent board has no hands to show.
    for (int b = std::max(1, hands.firstBoard); b <= std::min(kMaxBoards, hands.lastBoard); ++b) {
        if (!hands.isPresent(b))
            continue;
        x.push_back({K::Open, "BOARD", ""});
        leaf("BOARD_NUMBER", std::to_string(b));
        // Hands follow kDirections order, and each hand has four suit leaves from spades to clubs.
        for (int hand = 0; hand < 4; ++hand) {
            x.push_back({K::Open, "HAND", ""});
            leaf("DIRECTION", std::string(kDirections[static_cast<std::size_t>(hand)]));
            for (int suit = 0; suit < 4; ++suit)
                leaf(std::string(kSuitTags[static_cast<std::size_t>(suit)]), hands.holding(b, hand, suit));
            x.push_back({K::Close, "HAND", ""});
        }
        leaf("DUPLICATES", "0");
        x.push_back({K::Close, "BOARD", ""});
    }
    x.push_back({K::Close, "HANDSET", ""});
    return x;
}

} // namespace dormica::interchange
