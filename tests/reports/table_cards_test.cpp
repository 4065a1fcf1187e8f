/*
 * These tests build Mitchell movements with createMoveCards and wrap them as table-card sources.
 * From each source they check the derived move details and the seat instructions in three
 * wordings, plus the text and HTML card reports, the grid, and the printed cards. Stored event
 * records are checked for refusal when they are empty or out of range. gridPages is tested on its
 * own with row heights, a page height and a heading height.
 */
#include "reports/grid_pages.h"
#include "reports/table_cards.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace dormica;
using namespace dormica::reports;

namespace {

// The table count doubles as the card's table label, and every card gets the same heading unless a
// test overrides it.
TableCardSource mitchell(movements::MitchellKind kind, int tables, int rounds, int boards, int relay = 0,
                         bool oneWinner = false, int arrowSwitch = 0)
{
    movements::MovementOptions o;
    o.tables = tables;
    o.rounds = rounds;
    o.boards = boards;
    o.relay = relay;
    o.oneWinner = oneWinner;
    o.arrowSwitch = arrowSwitch;
    if (oneWinner)
        o.ewNumber = std::to_string(tables);  // a switched Mitchell numbers EW pairs after the NS pairs
    auto work = movements::createMoveCards(kind, o);
    EXPECT_TRUE(work) << (work ? "" : work.error().message);
    return cardSource(*work, std::to_string(tables), "Test movement");
}

// getline drops each newline, so a trailing newline adds no empty last line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

} // namespace

TEST(TableCards, StandardMitchellKeepsNsAndSendsEwUp)
{
    const auto card = mitchell(movements::MitchellKind::Standard, 7, 7, 21);
    std::vector<int> ewAtTable3;
    for (int r = 1; r <= 7; ++r)
        ewAtTable3.push_back(card.shownPair(card.ew(3, r)));
    // East-West pairs move up one table each round. Table 3 therefore receives the next lower pair
    // each time, wrapping from 1 to 7.
    EXPECT_EQ(ewAtTable3, (std::vector<int>{3, 2, 1, 7, 6, 5, 4}));

    const auto d = setMoveDetails(card);
    EXPECT_TRUE(d.regular);
    EXPECT_EQ(seatInstruction(d, 3, true, Wording::Report), "NS remain");
    EXPECT_EQ(seatInstruction(d, 3, false, Wording::Report), "EW goto 4EW");
    EXPECT_EQ(seatInstruction(d, 7, false, Wording::Report), "EW goto 1EW");
    // Grid wording writes "to" where Report and Printer write "goto". Table 7's East-West pair
    // wraps to table 1.
    EXPECT_EQ(seatInstruction(d, 7, false, Wording::Grid), "EW to 1EW");
    EXPECT_EQ(seatInstruction(d, 7, false, Wording::Printer), "EW goto 1EW");
}

TEST(TableCards, OneWinnerArrowSwitchOnTheLastRound)
{
    // This is a one-winner movement with arrow switch 1 on 7 tables.
    const auto card = mitchell(movements::MitchellKind::Standard, 7, 7, 21, 0, true, 1);
    const auto d = setMoveDetails(card);
    EXPECT_FALSE(d.regular);
    EXPECT_TRUE(d.switchRegular);
    for (int t = 1; t <= 7; ++t) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(d.tableRegular[static_cast<std::size_t>(t)]);
        EXPECT_EQ(seatInstruction(d, t, true, Wording::Report), "Sitter stay/swch");
        EXPECT_EQ(seatInstruction(d, t, true, Wording::Grid), "Sitter stay/switch");
        // Movers go to table t % 7 + 1, so table 7 sends its movers to table 1. Report abbreviates
        // "switch" to "swch" for sitters, while Grid spells it out.
        EXPECT_EQ(seatInstruction(d, t, false, Wording::Report), "Mover goto " + std::to_string(t % 7 + 1));
    }
}

TEST(TableCards, HesitationMitchellSendsTheRelayPairsAcross)
{
    // A hesitation Mitchell with 7 tables, 8 rounds, 24 boards and relay 3.
    const auto card = mitchell(movements::MitchellKind::Hesitation, 7, 8, 24, 3);
    const auto d = setMoveDetails(card);
    EXPECT_TRUE(d.regular);
    EXPECT_EQ(seatInstruction(d, 7, true, Wording::Report), "NS goto 1EW");
    // Only table 7 differs: its North-South pair crosses to 1EW and its East-West pair takes 7NS.
    EXPECT_EQ(seatInstruction(d, 7, false, Wording::Report), "EW goto 7NS");
    for (int t = 1; t <= 6; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(seatInstruction(d, t, true, Wording::Report), "NS remain");
        EXPECT_EQ(seatInstruction(d, t, false, Wording::Report), "EW goto " + std::to_string(t + 1) + "EW");
    }
}

TEST(TableCards, SkipMitchellCarriesNoInstructions)
{
    const auto card = mitchell(movements::MitchellKind::Skip, 8, 7, 24);
    const auto d = setMoveDetails(card);
    EXPECT_FALSE(d.instructions());
    const auto printed = moveCardsPrint(card);
    // There are eight printed cards, one per table, each with seven rounds and an empty
    // instruction.
    ASSERT_EQ(printed.size(), 8u);
    EXPECT_EQ(printed[0].rounds.size(), 7u);
    EXPECT_EQ(printed[0].nsInstruction, "");
    const auto text = moveCardsReport(card, Mode::Text);
    EXPECT_EQ(text.find("remain"), std::string::npos);
    EXPECT_EQ(text.find("goto"), std::string::npos);
    EXPECT_EQ(moveCardsGrid(card).rows.size(), 2u + 7u);  // "Table t", headings, rounds
}

TEST(TableCards, TextCardsInBlocksOfSixAligned)
{
    auto card = mitchell(movements::MitchellKind::Standard, 7, 7, 21);
    // This blanks the board set of round 4 at table 2.
    card.grid.at(2, 4, 3) = 0;  // a round without boards at table 2
    const auto out = lines(moveCardsReport(card, Mode::Text));
    // Block 1: tables 1-6; block 2: table 7.
    int tableHeadings = 0;
    // Cards are laid out six to a block, so lines starting " Table 1 " and " Table 7 " each open
    // one block.
    for (const auto& l : out)
        if (l.rfind(" Table 1 ", 0) == 0 || l.rfind(" Table 7 ", 0) == 0)
            ++tableHeadings;
    EXPECT_EQ(tableHeadings, 2);
    // Each card is 20 characters wide. substr(0, 40) covers the first two cards, and substr(20,
    // 20) covers table 2 alone.
    const std::string rule = " ================   ";
    const std::string headings = " Rd  NS  EW   Set   ";
    auto find = [&](const std::string& start) {
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out[i].rfind(start, 0) == 0)
                return static_cast<int>(i);
        return -1;
    };
    // The count line repeats once for each of the six cards in the first block.
    EXPECT_EQ(out[static_cast<std::size_t>(find(" 7 Tables"))],
              " 7 Tables            7 Tables            7 Tables            7 Tables            7 Tables     "
              "       7 Tables        ");
    const int head = find(" Rd ");
    ASSERT_GT(head, 0);
    EXPECT_EQ(out[static_cast<std::size_t>(head)].substr(0, 40), headings + headings);
    // Round 1 at tables 1 and 2, then round 4 with table 2's set cell blank.
    EXPECT_EQ(out[static_cast<std::size_t>(head + 1)].substr(0, 40), "  1   1   1  1~ 3     1   2   2  4~ 6   ");
    // In round 4, table 2 seats pair 2 North-South and pair 6 East-West, with its set cell blank.
    EXPECT_EQ(out[static_cast<std::size_t>(head + 4)].substr(20, 20), "  4   2   6         ");
    // The instruction rows keep every table in its own 20 places.
    EXPECT_EQ(out[static_cast<std::size_t>(head + 8)].substr(0, 40), " NS remain           NS remain          ");
    EXPECT_EQ(out[static_cast<std::size_t>(head + 9)].substr(0, 40), " EW goto 2EW         EW goto 3EW        ");
    EXPECT_EQ(out[static_cast<std::size_t>(head + 10)].substr(0, 20), rule);

    const auto html = moveCardsReport(card, Mode::Html);
    // In HTML each instruction spans all four card columns, and each table title is a heading cell
    // of the same span.
    EXPECT_NE(html.find("<TD ALIGN=LEFT COLSPAN=4>EW goto 2EW</TD>"), std::string::npos);
    EXPECT_NE(html.find("<TH ALIGN=LEFT COLSPAN=4>Table 7</TH>"), std::string::npos);
}

TEST(TableCards, GridAndPrintedCards)
{
    auto card = mitchell(movements::MitchellKind::Standard, 3, 3, 9);
    card.heading = "Three table Mitchell for a quiet Monday evening at the club";
    const auto g = moveCardsGrid(card);
    // The grid has 14 columns: four per table plus one empty spacer between tables. Table 2
    // therefore starts at column 5.
    EXPECT_EQ(g.columns, 14);
    EXPECT_EQ(g.title, "Move Cards " + card.heading);
    EXPECT_EQ(g.reportName, "Movement");
    EXPECT_EQ(g.rows[0][5], "Table 2");
    // Row 0 holds the table titles and row 1 the headings, so row 2 is round 1.
    EXPECT_EQ(g.rows[2][5], "1");        // round 1 at table 2
    EXPECT_EQ(g.rows[2][8], "4~6");      // its boards
    EXPECT_EQ(g.rows.back()[10], "EW to 1EW");
    const std::string csv = gridReportCsv(g);
    // The CSV ends lines with CR LF. Its first line is the table count and the heading, and the
    // second repeats each table title across its four columns, leaving the spacer cell empty.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2)),
              "3 Tables: Three table Mitchell for a quiet Monday evening at the club\r\n"
              "Table 1,Table 1,Table 1,Table 1,,Table 2,Table 2,Table 2,Table 2,,Table 3,Table 3,Table 3,Table 3");

    const auto printed = moveCardsPrint(card);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[1].title[0], "TABLE 2");
    EXPECT_EQ(printed[1].title[1], "3 Table Duplicate");
    EXPECT_EQ(printed[1].title[2], "Three table Mitchell for a quiet ");
    EXPECT_EQ(printed[1].title[3], "Monday evening at the club");
    // Printed rounds are right-aligned to width 5 and use - instead of ~ between boards.
    EXPECT_EQ(printed[1].rounds[0], (std::array<std::string, 4>{"    1", "    2", "    2", "  4-6"}));
    EXPECT_EQ(printed[2].ewInstruction, "EW goto 1EW");

    // A heading breaks at a space, and the first line keeps the trailing space. With no space at
    // all, the first line takes 36 characters and the remaining 14 go to the second.
    EXPECT_EQ(splitCardHeading(std::string(50, 'x'))[0], std::string(36, 'x'));
    EXPECT_EQ(splitCardHeading(std::string(50, 'x'))[1], std::string(14, 'x'));
}

TEST(TableCards, StoredMovementIsRangeChecked)
{
    auto rec = shell::newEventRecord(1, shell::NewEventDefaults{});
    // A fresh record has no movement, so cardSource fails. Event type 1 with 31 tables and 7
    // rounds is refused too.
    EXPECT_FALSE(cardSource(rec));
    rec.eventType = 1;
    rec.numTables = 31;
    rec.numRounds = 7;
    EXPECT_FALSE(cardSource(rec));
}

// A printed grid takes whole rows only: a page ends before the row that would
// not fit under the repeated heading, and a row taller than a page has a page
// to itself.
TEST(GridPages, WholeRowsOnly)
{
    using dormica::reports::gridPages;
    // Each case gives row heights, the page height and the repeated heading height. The wanted
    // pairs are the first and last row index of each page, inclusive.
    struct Case {
        std::vector<int> rows;
        int page, heading;
        std::vector<std::pair<int, int>> want;
    };
    const Case cases[] = {
        {{}, 100, 10, {}},
        {{30, 30, 30}, 100, 10, {{0, 2}}},             // 90 of 90: one page
        {{30, 30, 31}, 100, 10, {{0, 1}, {2, 2}}},     // 91 does not fit: the third row moves on whole
        {{50, 200, 10, 10}, 100, 10, {{0, 0}, {1, 1}, {2, 3}}},  // a tall row alone
        {{40, 40, 40, 40, 40}, 100, 0, {{0, 1}, {2, 3}, {4, 4}}},
    };
    for (const auto& c : cases) {
        // Traced: 10 plus 30+30+30 fills 100 exactly. 10 plus 50 fits, but adding 200 does not,
        // and 200 alone overflows yet still gets its own page. With no heading, 40+40 fits, while
        // a third 40 would make 120.
        const auto pages = gridPages(c.rows, c.page, c.heading);
        std::vector<std::pair<int, int>> got;
        for (const auto& p : pages)
            got.emplace_back(p.first, p.last);
        EXPECT_EQ(got, c.want);
    }
}
