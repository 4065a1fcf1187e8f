// The other session reports where the golden files do not reach: the history
// of a two-session event with its ascenders, Find Player, and the matchpoint
// tables of a field with an absent pair, capped IMP sums and empty ranges.

#include "multi_session_fixture.h"
#include "report_fixture.h"

#include "reports/frequency_report.h"
#include "reports/history_report.h"
#include "reports/lineup_report.h"
#include "reports/matchpoints_report.h"
#include "reports/report_files.h"
#include "version.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace dormica::reports {
namespace {

namespace fs = std::filesystem;

std::string expected(const std::string& file) { return test::referenceText(file); }

void expectSameLines(const std::string& want, const std::string& got, const std::string& file)
{
    const auto d = test::firstDifference(want, got);
    ASSERT_EQ(d.want, d.got) << file << " line " << d.line;
    EXPECT_EQ(want, got) << file << ": line ends differ";
}

std::string history(const shell::EventStore& store, Mode mode = Mode::Text)
{
    auto ev = ReportEvent::open(store);
    EXPECT_TRUE(ev);
    HistoryOptions o;
    o.store = &store;
    o.nameOf = [](const shell::EventRecord& r, int p, int k) { return r.pairNames.at(p, k).trimmed(); };
    return ev ? reportHistory(*ev, o, mode, {}, {}) : std::string();
}

// Entrant 5 (last after session 1, second after session 2) climbs four
// places; both sessions and both rank columns are listed for every pair, and
// each session has its own seat history.
TEST(HistoryReport, TwoSessionsMatchReference)
{
    test::MultiSessionReport m;
    ASSERT_TRUE(m.ready);
    expectSameLines(expected("multi_history.txt"), history(m.store), "multi_history.txt");
    expectSameLines(expected("multi_history.htm"), history(m.store, Mode::Html), "multi_history.htm");
}

// Played at the same seats with the same scores, nobody climbs: no ascenders
// line at all (not every pair "climbed 0 places").
TEST(HistoryReport, NoAscendersWhenNobodyClimbs)
{
    test::MultiSessionReport m({0, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(m.ready);
    const std::string text = history(m.store);
    EXPECT_NE(text.find("RANK HISTORY"), std::string::npos);
    EXPECT_EQ(text.find("Ascenders Prize"), std::string::npos) << text;
    EXPECT_EQ(text.find("climbed 0"), std::string::npos);
}

TEST(HistoryReport, FindPlayerTriesEachNameAlone)
{
    shell::EventRecord r = test::howellFixture(1);
    const ReportEvent ev = ReportEvent::single(r, 1, "Riverside BC Howell Pairs 08/12/2026");
    // "Ivy Ince" and "Jon Judd": "EJ" is only found across the two names.
    EXPECT_TRUE(findPlayerPairs(ev, "ej").empty());
    EXPECT_EQ(findPlayerPairs(ev, "ince"), std::vector<int>{6});
    EXPECT_EQ(findPlayerPairs(ev, " o"), (std::vector<int>{2}));
    EXPECT_EQ(findPlayerPairs(ev, "BO"), (std::vector<int>{1}));

    const HistoryOptions o;
    auto blank = findPlayerReport(ev, "  ", o);
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error().message, kSpecifyPlayerName);
    auto none = findPlayerReport(ev, "Zebedee", o);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, kNoPlayerMatch);
    auto found = findPlayerReport(ev, "ince", o);
    ASSERT_TRUE(found);
    EXPECT_NE(found->find("Pair 6  Ivy Ince, Jon Judd"), std::string::npos) << *found;
    EXPECT_EQ(found->find("Pair 1 "), std::string::npos);
}

// An absent pair has no column, no row and no place in the rule's width.
TEST(MatchpointsReport, AbsentPairLeftOut)
{
    shell::EventRecord r = test::howellFixture(1);
    r.setPairAbsent(5, true);
    const ReportEvent ev = ReportEvent::single(r, 1, "Title");
    const std::string text = reportMatchpoints(ev, {}, Mode::Text, {}, {});
    EXPECT_NE(text.find("\n" + std::string(6 + 8 * 5, '=') + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n" + std::string(6 + 8 * 6, '=') + "\n"), std::string::npos);
    EXPECT_NE(text.find("Bd/Pr        1       2       3       4       6\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Gil Gray"), std::string::npos);
    MatchpointsOptions matrices;
    matrices.boards = true;
    matrices.pairs = true;
    const std::string m = reportMatchpoints(ev, matrices, Mode::Text, {}, {});
    EXPECT_EQ(m.find("Gil Gray"), std::string::npos);
    EXPECT_NE(m.find("  Pair      1      2      3      4      6   Total"), std::string::npos) << m;
}

// Board ranges are clamped to the section's boards; a range with none of
// them writes no matrix at all.
TEST(MatchpointsReport, BoardRangeClampedOrEmpty)
{
    const shell::EventRecord r = test::howellFixture(1);
    const ReportEvent ev = ReportEvent::single(r, 1, "Title");
    MatchpointsOptions o;
    o.boards = true;
    o.firstBoard = 11;
    o.lastBoard = 40;
    const std::string clamped = reportMatchpoints(ev, o, Mode::Text, {}, {});
    EXPECT_NE(clamped.find(" Board     11     12   Total"), std::string::npos) << clamped;
    o.firstBoard = 13;
    EXPECT_EQ(reportMatchpoints(ev, o, Mode::Text, {}, {}), "Title\n");
}

// IMP sums are held between MinCap and MaxCap in the matrices; matchpoint sums never are.
TEST(MatchpointsReport, ImpSumsCapped)
{
    shell::EventRecord r = test::howellImpsFixture(1);
    r.maxCap = 10;
    r.minCap = -10;
    MatchpointsOptions o;
    o.rounds = true;
    const std::string capped = reportMatchpoints(ReportEvent::single(r, 1, "T"), o, Mode::Text, {}, {});
    r.maxCap = r.minCap = 0;
    const std::string open = reportMatchpoints(ReportEvent::single(r, 1, "T"), o, Mode::Text, {}, {});
    // The six round cells of each pair's row, after its number and names.
    auto largest = [](const std::string& report) {
        double most = 0;
        for (const std::string& line : splitLines(report)) {
            if (line.size() < 39 || line[1] < '1' || line[1] > '6' || line[2] != ' ')
                continue;
            std::istringstream cells(line.substr(39));
            std::string cell;
            for (int k = 0; k < 6 && cells >> cell; ++k)
                if (cell != "-")
                    most = std::max(most, std::abs(std::stod(cell)));
        }
        return most;
    };
    EXPECT_GT(largest(open), 10);  // pair 6 took 25 on board 4 alone
    EXPECT_EQ(largest(capped), 10);
    r = test::howellFixture(1);
    r.maxCap = 1;
    r.minCap = -1;
    EXPECT_EQ(reportMatchpoints(ReportEvent::single(r, 1, "T"), o, Mode::Text, {}, {}),
              reportMatchpoints(ReportEvent::single(test::howellFixture(1), 1, "T"), o, Mode::Text, {}, {}));
}

// Draw slips are for the first session only, and a table with one seat
// filled prints only that slip.
TEST(LineupReport, DrawSlipOfAHalfFilledTable)
{
    shell::EventRecord r = test::mitchellFixture(1);
    r.setPairAbsent(4, true);  // table 1's East-West pair in round 1
    LineupOptions o;
    o.drawSlips = true;
    const std::string text = reportLineup(ReportEvent::single(r, 1, "T"), o, Mode::Text, {}, {});
    EXPECT_EQ(text.substr(0, text.find("\n\n\n")), " " + lj("MITCHELL PAIRS", 35) + "\n " +
                                                      lj("PAIR 1 start at TABLE 1NS", 35) + "\n " +
                                                      lj("SECTION - A", 35));
}

// The chart leaves out the boards nobody has played at either end.
TEST(FrequencyReport, UnplayedBoardsAtTheEndsLeftOut)
{
    shell::EventRecord r = test::howellFixture(1);
    for (int b : {1, 2, 12})
        for (int l = 1; l <= r.boardPlays[b]; ++l)
            r.line(b, l).score = 1;
    ReportNotes notes;
    const std::string text = reportFrequencies(ReportEvent::single(r, 1, "T"), {}, Mode::Text, {}, {}, notes);
    EXPECT_EQ(text.find("Board 1 "), std::string::npos);
    EXPECT_EQ(text.find("Board 2 "), std::string::npos);
    EXPECT_EQ(text.find("Board 12"), std::string::npos);
    EXPECT_NE(text.find("Board 3 "), std::string::npos);
    EXPECT_NE(text.find("Board 11"), std::string::npos);
}

} // namespace
} // namespace dormica::reports
