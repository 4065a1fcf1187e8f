// Travellers and score cards beyond the plain fixtures: a weighted score listed
// under the travellers, the hand-record file looked for by its name alone, and
// the overall rank and the next session's seat on the cards of a multi-session
// event.

#include "cards_fixture.h"

#include "interchange/deal_diagram.h"
#include "interchange/deal_reader.h"

#include "reports/scorecards_report.h"
#include "reports/travellers_report.h"
#include "scoring/score_tables.h"
#include "shell/event_details.h"
#include "shell/event_list.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace dormica;
using namespace dormica::reports;
namespace fs = std::filesystem;

std::string reference(const std::string& name)
{
    std::ifstream in(fs::path(DORMICA_TEST_DATA) / "reports" / "data" / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ReportEvent singleEvent(const shell::EventRecord& rec)
{
    scoring::initialiseScores();
    return ReportEvent::single(rec, 1, shell::reportTitleOf(rec));
}

TEST(TravellersGolden, AssignedScoresFollowTheTravellers)
{
    const auto ev = singleEvent(test::howellWithAssignedScore(1));
    TravellersOptions o;
    o.firstBoard = 7;
    o.lastBoard = 7;
    ReportNotes notes;
    EXPECT_EQ(reportTravellers(ev, o, Mode::Text, {}, {}, notes), reference("howell_assigned_travellers.txt"));
    EXPECT_EQ(reportTravellers(ev, o, Mode::Html, {}, {}, notes), reference("howell_assigned_travellers.htm"));
    // Outside the range of the ruling nothing is listed; HTML still closes the empty table.
    o.firstBoard = o.lastBoard = 8;
    EXPECT_EQ(reportTravellers(ev, o, Mode::Text, {}, {}, notes).find("Assigned"), std::string::npos);
    const std::string html = reportTravellers(ev, o, Mode::Html, {}, {}, notes);
    EXPECT_EQ(html.find("Assigned"), std::string::npos);
    EXPECT_NE(html.find("</TBODY></TABLE>\n<TABLE STYLE=\"font-family:Arial;font-size:11pt\">\n</TABLE>\n"),
              std::string::npos)
        << html;
}

// Boards 1 to 3, each hand holding one suit.
const char* const kDeals = "[Board \"1\"]\n[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\n\n"
                           "[Board \"2\"]\n[Deal \"N:.AKQJT98765432.. AKQJT98765432... ...AKQJT98765432 ..AKQJT98765432.\"]\n\n"
                           "[Board \"3\"]\n[Deal \"N:..AKQJT98765432. ...AKQJT98765432 AKQJT98765432... .AKQJT98765432..\"]\n";

TEST(TravellersGolden, ButlerDatumsHeadTheBoards)
{
    const auto ev = singleEvent(test::howellButler(1));
    TravellersOptions o;
    o.lastBoard = 2;
    ReportNotes notes;
    EXPECT_EQ(reportTravellers(ev, o, Mode::Text, {}, {}, notes), reference("howell_butler_travellers.txt"));
    EXPECT_EQ(reportTravellers(ev, o, Mode::Html, {}, {}, notes), reference("howell_butler_travellers.htm"));
}

TEST(ScorecardsGolden, ButlerCardOfOnePair)
{
    const auto ev = singleEvent(test::howellButlerTwoBoards(1));
    ScorecardsOptions o;
    o.pair = 6;
    EXPECT_EQ(reportScorecards(ev, o, Mode::Text, {}, {}), reference("howell_butler_card.txt"));
    o.expanded = true;
    EXPECT_EQ(reportScorecards(ev, o, Mode::Text, {}, {}), reference("howell_butler_card_expanded.txt"));
}

TEST(TravellersGolden, ContractsDeclarersAndLeads)
{
    const auto ev = singleEvent(test::howellWithContracts(1));
    TravellersOptions o;
    o.firstBoard = 5;
    o.lastBoard = 6;
    o.contracts = true;
    ReportNotes notes;
    EXPECT_EQ(reportTravellers(ev, o, Mode::Text, {}, {}, notes), reference("howell_contracts_travellers.txt"));
    EXPECT_EQ(reportTravellers(ev, o, Mode::Html, {}, {}, notes), reference("howell_contracts_travellers.htm"));
    o.suitOrder = true;
    EXPECT_EQ(reportTravellers(ev, o, Mode::Text, {}, {}, notes),
              reference("howell_contracts_travellers_suitorder.txt"));
}

// Printed reports carry the page-break marks at their natural breaks: a soft
// break before each row of travellers, after every card but the last of a list,
// and between a Mitchell's NS and EW cards.
TEST(Travellers, LinePrintMarksTheBreaks)
{
    const auto count = [](const std::string& text, char mark) {
        const std::string line = std::string(80, mark) + "\n";
        int n = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    };
    ReportNotes notes;
    TravellersOptions t;
    t.linePrint = true;
    const std::string travellers = reportTravellers(singleEvent(test::howellFixture(1)), t, Mode::Text, {}, {}, notes);
    EXPECT_EQ(count(travellers, '.'), 4);  // 12 boards, 3 a row
    EXPECT_EQ(count(travellers, ','), 0);
    ScorecardsOptions o;
    o.linePrint = true;
    const auto mitchell = singleEvent(test::mitchellFixture(2));
    EXPECT_EQ(count(reportScorecards(mitchell, o, Mode::Text, {}, {}), '.'), 2 + 1 + 2);
    o.condensed = true;  // NS 1-2, NS 3 | EW 4-5, EW 6
    EXPECT_EQ(count(reportScorecards(mitchell, o, Mode::Text, {}, {}), '.'), 1 + 1 + 1);
    o.linePrint = false;
    EXPECT_EQ(count(reportScorecards(mitchell, o, Mode::Text, {}, {}), '.'), 0);
}

// Two Howell sections merged: grouped travellers take three boards of every
// section before the next three of the first.
TEST(Travellers, GroupSectionsInterleavesTheSections)
{
    test::TempFolder dir;
    shell::EventStore store(dir / "KXEvents.dat");
    store.record(1) = test::howellFixture(1);
    store.record(2) = test::howellFixture(2);
    store.record(2).sectionName.set("B");
    ASSERT_TRUE(store.backupEvent(1));
    ASSERT_TRUE(store.backupEvent(2));
    auto index = *shell::EventIndex::build(store);
    const auto control = shell::combineEvents(store, index, {1, 2}, shell::EventKind::MergedSections, 1, 6, 12);
    ASSERT_TRUE(control);
    ASSERT_TRUE(store.loadNewEvent(*control));
    scoring::initialiseScores();
    const auto ev = ReportEvent::open(store);
    ASSERT_TRUE(ev);
    TravellersOptions o;
    o.groupSections = true;
    ReportNotes notes;
    std::istringstream text(reportTravellers(*ev, o, Mode::Text, {}, {}, notes));
    std::vector<std::string> order;
    for (std::string line; std::getline(text, line);)
        if (line.rfind("Session 1 Section ", 0) == 0)
            order.push_back(line.substr(18));
        else if (line.rfind(" BOARD ", 0) == 0)
            order.back() += line.substr(7, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"A1 ", "B1 ", "A4 ", "B4 ", "A7 ", "B7 ", "A10", "B10"}));
}

TEST(Travellers, HandRecordFileIsLookedForByItsNameOnly)
{
    test::TempFolder dir;
    const fs::path deals = dir / "Deals";
    fs::create_directories(deals);
    std::ofstream(deals / "hands.pbn") << kDeals;
    std::ofstream(dir / "outside.pbn") << kDeals;
    struct Case {
        const char* stored;
        bool warned;
    };
    for (const Case c : {Case{"hands.pbn", false}, Case{"../Deals/hands.pbn", false}, Case{"..\\..\\hands.pbn", false},
                         Case{"../outside.pbn", true}, Case{"..", true}, Case{"", true}}) {
        auto rec = test::howellFixture(1);
        rec.handRecordFile.set(c.stored);
        const auto ev = singleEvent(rec);
        TravellersOptions o;
        o.handRecords = true;
        o.dealsFolder = deals;
        ReportNotes notes;
        (void)reportTravellers(ev, o, Mode::Text, {}, {}, notes);
        EXPECT_EQ(!notes.warnings.empty(), c.warned) << c.stored;
        if (c.warned && !notes.warnings.empty()) {
            EXPECT_EQ(notes.warnings.front(), "Warning: No Hand Records imported for Session 1?");
        }
    }
}

// The deal diagrams stand before each row of travellers in text, and inside each
// board's heading cell in HTML.
TEST(Travellers, DealDiagramsGoWithTheirBoards)
{
    test::TempFolder dir;
    const fs::path deals = dir / "Deals";
    fs::create_directories(deals);
    std::ofstream(deals / "hands.pbn") << kDeals;
    auto rec = test::howellFixture(1);
    rec.handRecordFile.set("hands.pbn");
    const auto ev = singleEvent(rec);
    TravellersOptions o;
    o.handRecords = true;
    o.dealsFolder = deals;
    o.firstBoard = 1;
    o.lastBoard = 3;
    ReportNotes notes;
    const auto hands = interchange::setDeal(deals, "hands.pbn").hands;
    interchange::TextDiagramOptions d;
    d.firstBoard = 1;
    d.lastBoard = 3;
    std::string diagram;
    for (const auto& line : interchange::dealDiagramText(hands, d))
        diagram += line + "\n";
    const std::string text = reportTravellers(ev, o, Mode::Text, {}, {}, notes);
    EXPECT_TRUE(notes.warnings.empty());
    EXPECT_NE(text.find("Neuberg Top = 4\n" + diagram + std::string(34, '=')), std::string::npos) << text;

    o.lastBoard = 1;
    std::string cell = "<TR><TH COLSPAN=9>\n";
    for (const auto& line : interchange::dealDiagramHtml(hands, 1))
        cell += line + "\n";
    const std::string html = reportTravellers(ev, o, Mode::Html, {}, {}, notes);
    EXPECT_NE(html.find(cell + "<TR BGCOLOR="), std::string::npos) << html;
    EXPECT_NE(cell.find("</TH></TR>"), std::string::npos) << cell;
}

// Two sessions of a 2-table Mitchell with the same results, the lines crossed for
// session 2, ranked with two winners: every entrant ends on 4 of 8 (all first
// equal), while in session 2 alone entrant 1, sitting EW1, took 1 of 4 and ranks
// second of the EW pairs. (Ranked as one field, as the ranking list then ranks
// it, it would be third of the four.)
TEST(Scorecards, OverallRankIsTheRankOfAllSessions)
{
    test::TempFolder dir;
    shell::EventStore store(dir / "KXEvents.dat");
    for (int slot = 1; slot <= 2; ++slot) {
        auto r = shell::newEventRecord(slot, shell::NewEventDefaults{});
        r.recordNo = static_cast<std::int16_t>(slot);
        r.eventType = 1;
        r.sessionNo = static_cast<std::int16_t>(slot);
        r.numTables = 2;
        r.numPairs = 4;
        r.highBoard = 2;
        r.lowBoard = 1;
        r.boardsPerSet = 1;
        r.sectionName.set("A");
        r.numRounds = 1;
        for (int t = 1; t <= 2; ++t) {
            r.movement.at(t, 1, 1) = static_cast<std::uint8_t>(t);
            r.movement.at(t, 1, 2) = static_cast<std::uint8_t>(2 + t);
            r.movement.at(t, 1, 3) = static_cast<std::uint8_t>(t);
        }
        const int lines[4][4] = {{1, 1, 3, 420}, {1, 2, 4, 400}, {2, 1, 4, 100}, {2, 2, 3, 100}};
        for (const auto& l : lines) {
            auto& tl = r.line(l[0], ++r.boardPlays[l[0]]);
            tl.nsPair = static_cast<std::uint8_t>(l[1]);
            tl.ewPair = static_cast<std::uint8_t>(l[2]);
            tl.score = static_cast<std::int16_t>(l[3]);
        }
        store.record(slot) = r;
        ASSERT_TRUE(store.backupEvent(slot));
    }
    auto index = *shell::EventIndex::build(store);
    const int control = *shell::combineEvents(store, index, {1, 2}, shell::EventKind::MultiSession, 2, 2, 4);
    auto& first = store.record(1);
    first.linkLines[1] = {1, 1, 2, 2, 1, 2};
    first.linkLines[2] = {2, 1, 2, 1, 1, 2};
    first.linesSet = shell::kTrue;
    ASSERT_TRUE(store.backupEvent(1));
    ASSERT_TRUE(store.loadNewEvent(control));
    store.record(control).twoWinners = shell::kTrue;
    scoring::initialiseScores();
    const auto ev = ReportEvent::open(store);
    ASSERT_TRUE(ev);
    ScorecardsOptions o;
    o.session = 2;
    const std::string text = reportScorecards(*ev, o, Mode::Text, {}, {});
    const auto card = text.find("EW PAIR 1 ");
    ASSERT_NE(card, std::string::npos) << text;
    const auto rank = text.find("Session Rank ", card);
    ASSERT_NE(rank, std::string::npos) << text;
    EXPECT_EQ(text.substr(rank, 35), "Session Rank 2    Overall Rank 1  \n") << text;

    // Session 1's card of entrant 1 says where it starts session 2: EW1 at table 1.
    o.session = 1;
    const std::string session1 = reportScorecards(*ev, o, Mode::Text, {}, {});
    const std::string title = "NS PAIR 1  & " + std::string(37, ' ') + " -> Session 2 start at A TABLE 1 EW\n";
    EXPECT_NE(session1.find(title), std::string::npos) << session1;
    EXPECT_EQ(text.find(" -> Session"), std::string::npos) << text;
}

} // namespace
