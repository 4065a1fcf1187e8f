/*
 * Checks the deal-diagram writers on a small hand set: the fixed-column text diagram and its
 * comma-separated form, the board range with absent boards skipped, the optional trick table and
 * par line, the one-board HTML table and the XML hand-set nodes. fourBoards reads two distinct
 * deals from PBN, and at cuts a slice by 1-based column so each test can assert where text lands.
 * In the option braces the third value 3 puts three boards in a row, so boards 1 to 4 take two
 * rows.
 */
#include "deal_fixtures.h"

#include "interchange/deal_diagram.h"
#include "interchange/deal_reader.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::interchange;

namespace {

HandSet fourBoards()
{
    // Board 1 has North void in hearts.
    DealRead r = readPbn("[Board \"1\"]\n[Deal \"N:AKQJT9876.AKQ..2 5432.J5432.A.A43 .T9876.KQJT9.KQJ ..8765432.T98765\"]\n"
                         "[Board \"2\"]\n[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n"
                         "[Board \"3\"]\n[Deal \"#\"]\n[Board \"4\"]\n[Deal \"#\"]\n");
    EXPECT_TRUE(r.ok());
    return r.hands;
}

// A line of column - 1 characters or fewer gives an empty string instead of letting substr throw
// out_of_range.
std::string at(const std::string& line, int column, std::size_t n) { return line.size() >= static_cast<std::size_t>(column) ? line.substr(static_cast<std::size_t>(column - 1), n) : ""; }

} // namespace

TEST(InterchangeDiagram, TextRowsPlaceEachBoardAtItsColumns)
{
    const HandSet hands = fourBoards();
    const auto lines = dealDiagramText(hands, {1, 4, 3, false, false, nullptr});
    // An empty line, then per row 12 lines of hands and one empty line.
    ASSERT_EQ(1u + 2 * 13, lines.size());
    EXPECT_EQ("", lines[0]);
    EXPECT_EQ(" Board 1   S AKQJT9876", lines[1].substr(0, 22));
    // Boards in a row step 40 columns: board 1's label at column 2, board 2's at 42, each North
    // hand 10 columns past its label.
    EXPECT_EQ("Board 2", at(lines[1], 42, 7));
    EXPECT_EQ("S AKQJ", at(lines[1], 52, 6));
    EXPECT_EQ("Dealer E", at(lines[2], 42, 8));
    EXPECT_EQ("NS Game", at(lines[3], 42, 7));
    // Board 1's North holds no diamonds, shown as a dash.
    EXPECT_EQ("D -", at(lines[3], 12, 3));        // a void
    EXPECT_EQ(" S -               S 5432", lines[5].substr(0, 25));  // West, then East at p + 18
    EXPECT_EQ("           S -", lines[9].substr(0, 14));          // South at p + 10
    EXPECT_EQ("", lines[13]);
    // The second row holds board 4 alone, from column 2.
    EXPECT_EQ(" Board 4", lines[14].substr(0, 8));
    EXPECT_EQ("Game All", at(lines[16], 2, 8));
}

TEST(InterchangeDiagram, CommaSeparatedCellsAndWideStep)
{
    const HandSet hands = fourBoards();
    const auto csv = dealDiagramText(hands, {2, 3, 3, false, true, nullptr});
    // Each board spans nine cells, label in the first and North's suit in the fifth; board 3
    // repeats board 2's deal.
    EXPECT_EQ("Board 2,,,,S AKQJ,,,,,Board 3,,,,S AKQJ,,,,,", csv[1]);
    EXPECT_EQ(",,,,C 432,,,,,,,,,C 432,,,,,", csv[4]);  // line 3 of North: no label
    // West sits in a board's first cell and East in its seventh: board 2 West holds AKQJ of
    // hearts, East 765.
    EXPECT_EQ("H AKQJ,,,,,,H 765,,,H AKQJ,,,,,,H 765,,,", csv[6]);
    const auto wide = dealDiagramText(hands, {2, 3, 3, true, false, nullptr});
    // The wide step moves the row's second board from column 42 to 61.
    EXPECT_EQ("Board 3", at(wide[1], 61, 7));
}

TEST(InterchangeDiagram, RangeAndAbsentBoardsAreSkipped)
{
    const HandSet hands = test::dealtHands(32);
    const auto lines = dealDiagramText(hands, {5, 8, 3, false, false, nullptr});
    ASSERT_EQ(1u + 2 * 13, lines.size());
    EXPECT_EQ(" Board 5", lines[1].substr(0, 8));
    EXPECT_EQ(" Board 8", lines[14].substr(0, 8));
    HandSet gaps = hands;
    gaps.present[6] = false;
    // With board 6 absent, board 7 takes the second place in the row at column 42.
    const auto skipped = dealDiagramText(gaps, {5, 7, 3, false, false, nullptr});
    EXPECT_EQ("Board 7", at(skipped[1], 42, 7));
}

TEST(InterchangeDiagram, AnalysisFollowsTheDiagramWhenGiven)
{
    const HandSet hands = fourBoards();
    HandAnalysis analysis{};
    BoardAnalysis a;
    // Rows are North, East, South, West and columns clubs, diamonds, hearts, spades, no trumps, as
    // the header below shows.
    a.tricks = {{{13, 12, 11, 10, 9}, {0, 1, 2, 3, 4}, {13, 12, 11, 10, 9}, {0, 1, 2, 3, 4}}};
    a.parScore = -1430;
    a.parContracts = "6H EW";
    analysis[2] = a;
    const auto lines = dealDiagramText(hands, {2, 3, 3, false, false, &analysis});
    // The six analysis lines (header, four hands, par) sit between the hand lines and the row's
    // closing blank line.
    ASSERT_EQ(1u + 13 + 6, lines.size());
    EXPECT_EQ("    C  D  H  S NT", at(lines[13], 2, 17));
    EXPECT_EQ("N  13 12 11 10  9", at(lines[14], 2, 17));
    EXPECT_EQ("Par -1430 6H EW", at(lines[18], 2, 15));
    const auto html = dealDiagramHtml(hands, 2, &a);
    EXPECT_NE(html.end(), std::find(html.begin(), html.end(), "<TR><TD>E</TD><TD>0</TD><TD>1</TD><TD>2</TD><TD>3</TD><TD>4</TD></TR>"));
}

TEST(InterchangeDiagram, HtmlDiagramOfOneBoard)
{
    const HandSet hands = fourBoards();
    const auto l = dealDiagramHtml(hands, 1);
    ASSERT_EQ(38u, l.size());
    EXPECT_EQ("<TABLE ALIGN=CENTER CELLPADDING=4 STYLE=\"font-family:Times New Roman;font-size:11pt\">", l[0]);
    EXPECT_EQ("<TBODY Align=left>", l[1]);
    EXPECT_EQ("<TD Width='33%'>&nbsp;</TD>", l[3]);
    EXPECT_EQ("<TD Align=left Width='33%'>", l[4]);
    EXPECT_EQ("&spades;AKQJT9876<BR>", l[5]);
    EXPECT_EQ("<Font color=Red>&hearts;</Font>AKQ<BR>", l[6]);
    EXPECT_EQ("<Font color=Red>&diams;</Font>-<BR>", l[7]);
    EXPECT_EQ("&clubs;2<BR>", l[8]);
    // Board 1's West holds no spades; the second table row starts with West.
    EXPECT_EQ("&spades;-<BR>", l[14]);  // West first in the second row
    EXPECT_EQ("<TD Width='33%'>&nbsp;</TD></TR>", l[35]);
    EXPECT_EQ("</TBODY></TABLE>", l[36]);
    EXPECT_EQ("</TH></TR>", l[37]);
    // Board 9 is outside the set, so no table is produced.
    EXPECT_TRUE(dealDiagramHtml(hands, 9).empty());
}

TEST(InterchangeDiagram, XmlHandSetHasOneBoardPerPresentBoard)
{
    HandSet hands = fourBoards();
    // Index 3 is board 3, which drops from the BOARD nodes while the start and end numbers stay 1
    // and 4.
    hands.present[3] = false;
    const auto x = handSetXml(hands, "Club Pairs", "01/02/2024");
    ASSERT_FALSE(x.empty());
    EXPECT_EQ(XmlNode::Kind::Open, x.front().kind);
    EXPECT_EQ("HANDSET_ID = \"Red\"", x.front().value);
    EXPECT_EQ("HANDSET", x.back().name);
    int boards = 0;
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].kind == XmlNode::Kind::Open && x[i].name == "BOARD")
            ++boards;
        if (x[i].name == "BOARD_NUMBER")
            numbers.push_back(x[i].value);
        if (x[i].name == "START_BOARD_NUMBER") {
            EXPECT_EQ("1", x[i].value);
        }
        if (x[i].name == "END_BOARD_NUMBER") {
            EXPECT_EQ("4", x[i].value);
        }
    }
    EXPECT_EQ(3, boards);
    EXPECT_EQ((std::vector<std::string>{"1", "2", "4"}), numbers);
    const auto legend = std::find_if(x.begin(), x.end(), [](const XmlNode& n) { return n.name == "LEGEND"; });
    ASSERT_NE(x.end(), legend);
    // The nodes after LEGEND hold the event name at one step and the set name at three steps.
    EXPECT_EQ("Club Pairs", (legend + 1)->value);
    EXPECT_EQ("Hand Set ALPHA", (legend + 3)->value);
    const auto diamonds = std::find_if(x.begin(), x.end(), [](const XmlNode& n) { return n.name == "DIAMONDS"; });
    // The first DIAMONDS node is board 1 North's diamond void, written as "-".
    EXPECT_EQ("-", diamonds->value);
}
