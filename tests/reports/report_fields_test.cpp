// The reports agree with each other and with the Parts: a score card ranks a
// pair in the field the ranking list ranks it in and finds the chosen pair by
// its event-wide number; the match scores by round over all sessions give each
// session's rounds; an aggregate round total counts the datum of an unplayed
// board; and typed text in a CSV file stays one cell that no spreadsheet runs.

#include "merged_fixture.h"
#include "multi_session_fixture.h"

#include "reports/ranks_report.h"
#include "reports/scorecards_report.h"
#include "reports/travellers_report.h"
#include "scoring/board_scorer.h"
#include "scoring/score_tables.h"
#include "shell/event_details.h"
#include "shell/event_list.h"
#include "shell/text_format.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <sstream>

using namespace dormica;
using namespace dormica::reports;
using dormica::test::MergedMitchells;

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Rank of each pair in a text ranking list, by the pair's names.
std::map<std::string, int> listRanks(const std::string& text)
{
    std::map<std::string, int> out;
    for (const auto& line : linesOf(text)) {
        // "  1    1  Kay King & Len Lamb      ...": rank R3 and a mark, pair R3 in
        // five, then the names in 44.
        if (line.size() < 54 || line.find(" & ") == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[2])))
            continue;
        const std::string names = shell::trimSpaces(line.substr(9, 44));
        out[shell::upperAscii(names)] = std::stoi(line.substr(0, 3));
    }
    return out;
}

// Session rank on each normal score card, by the pair's names as the title
// prints them ("NS PAIR 1 KAY KING & LEN LAMB").
std::map<std::string, int> cardRanks(const std::string& text)
{
    std::map<std::string, int> out;
    std::string names;
    for (const auto& line : linesOf(text)) {
        const auto pair = line.find("PAIR ");
        if (pair != std::string::npos && pair < 4) {
            const auto space = line.find(' ', pair + 5);
            names = shell::trimSpaces(line.substr(space + 1, 50 - (space + 1)));
            continue;
        }
        const auto rank = line.find("Session Rank ");
        if (rank != std::string::npos && !names.empty()) {
            out[names] = std::stoi(line.substr(rank + 13));
            names.clear();
        }
    }
    return out;
}

std::string ranksText(const ReportEvent& ev, const RanksOptions& o = {})
{
    ReportNotes notes;
    return reportRanks(ev, o, Mode::Text, {}, {}, notes);
}

void expectCardsRankAsTheList(const ReportEvent& ev, std::size_t pairs)
{
    const auto list = listRanks(ranksText(ev));
    const auto cards = cardRanks(reportScorecards(ev, {}, Mode::Text, {}, {}));
    ASSERT_EQ(list.size(), pairs);
    EXPECT_EQ(cards, list);
}

} // namespace

// An arrow-switched Mitchell is ranked as one field: the cards say so too.
TEST(ScorecardsField, OneWinnerMitchellCardsRankOneField)
{
    scoring::initialiseScores();
    auto rec = test::mitchellFixture(1);
    rec.eventType = 2;
    rec.arrowSwitch = 1;
    const auto ev = ReportEvent::single(rec, 1, shell::reportTitleOf(rec));
    expectCardsRankAsTheList(ev, 6);
    // A two-winner Mitchell still ranks each direction apart.
    rec.eventType = 1;
    rec.arrowSwitch = 0;
    expectCardsRankAsTheList(ReportEvent::single(rec, 1, shell::reportTitleOf(rec)), 6);
}

// Merged sections: ranked together, in section, or as two winners, the card
// shows the rank the ranking list shows.
TEST(ScorecardsField, MergedSectionsCardsRankAsTheList)
{
    for (const bool inSection : {false, true})
        for (const bool twoWinners : {false, true}) {
            SCOPED_TRACE(std::string(inSection ? "in section" : "together") + (twoWinners ? ", two winners" : ""));
            MergedMitchells m(inSection, twoWinners);
            const auto ev = ReportEvent::open(m.store);
            ASSERT_TRUE(ev);
            expectCardsRankAsTheList(*ev, 12);
        }
}

// The pair chosen for the cards is the event-wide number (section B's pair 2
// is pair 8), whether the sections are ranked together or in section.
TEST(ScorecardsField, ChosenPairIsTheEventWideNumber)
{
    for (const bool inSection : {false, true}) {
        SCOPED_TRACE(inSection ? "in section" : "together");
        MergedMitchells m(inSection);
        const auto ev = ReportEvent::open(m.store);
        ASSERT_TRUE(ev);
        ScorecardsOptions o;
        o.pair = 8;
        auto cards = cardRanks(reportScorecards(*ev, o, Mode::Text, {}, {}));
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards.begin()->first, "BEN BIRCH & PARTNER B");
        o.pair = 2;
        cards = cardRanks(reportScorecards(*ev, o, Mode::Text, {}, {}));
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards.begin()->first, "MAX MOSS & NED NASH");
    }
}

// "MatchScores by Round" over all sessions: every round of every session, each
// with that session's score, the same numbers as each session's own list.
TEST(RoundMatchScores, AllSessionsListEachSessionsRounds)
{
    test::MultiSessionReport m;
    ASSERT_TRUE(m.ready);
    for (int slot : {m.s1, m.s2, m.control}) {
        m.store.record(slot).scoringMethod = 2;  // cross-IMPs
        ASSERT_TRUE(m.store.backupEvent(slot));
    }
    ASSERT_TRUE(m.store.loadNewEvent(m.control));
    scoring::initialiseScores();
    // Row cells of a list by the pair's names: the round columns' texts.
    auto rounds = [&](int session) {
        auto ev = ReportEvent::open(m.store);
        EXPECT_TRUE(ev);
        RanksOptions o;
        o.session = session;
        o.roundMatchScores = true;
        std::map<std::string, std::vector<std::string>> out;
        std::string heading;
        for (const auto& line : linesOf(ranksText(*ev, o))) {
            if (line.rfind("Rank", 0) == 0)
                heading = line;
            if (line.size() < 54 || line.find(" & ") == std::string::npos ||
                !std::isdigit(static_cast<unsigned char>(line[2])))
                continue;
            // The round columns close the row, six characters each.
            const auto count = (heading.size() - heading.find(" 1 R") + 2) / 6;
            std::vector<std::string> cells;
            for (std::size_t k = 0; k < count; ++k)
                cells.push_back(line.substr(line.size() - 6 * (count - k), 6));
            out[shell::trimSpaces(line.substr(9, 44))] = cells;
        }
        EXPECT_NE(heading.find(" 1 R"), std::string::npos);
        return std::make_pair(heading, out);
    };
    const auto [allHeading, all] = rounds(0);
    const auto [heading1, one] = rounds(1);
    const auto [heading2, two] = rounds(2);
    // Five rounds in each session: "1 R" .. "5 R" twice.
    std::string want;
    for (int s = 1; s <= 2; ++s)
        for (int k = 1; k <= 5; ++k)
            want += "   " + std::to_string(k) + " R";
    EXPECT_TRUE(allHeading.ends_with(want)) << allHeading;
    ASSERT_EQ(all.size(), 6u);
    for (const auto& [names, cells] : all) {
        SCOPED_TRACE(names);
        ASSERT_EQ(cells.size(), 10u);
        ASSERT_EQ(one.at(names).size(), 5u);
        ASSERT_EQ(two.at(names).size(), 5u);
        std::vector<std::string> both = one.at(names);
        both.insert(both.end(), two.at(names).begin(), two.at(names).end());
        EXPECT_EQ(cells, both);
    }
}

// An expanded aggregate card totals a round from the board points, and from
// the North/South datum of a board the pair has no result on.
TEST(AggregateCards, RoundTotalCountsTheDatumOfAnUnplayedBoard)
{
    scoring::initialiseScores();
    auto rec = test::howellFixture(1);
    rec.scoringMethod = 6;
    const auto ev = ReportEvent::single(rec, 1, shell::reportTitleOf(rec));
    scoring::BoardScorer scorer(ev.view(), 0);
    const int datum9 = scorer.setMatchPoints(9).datumNS, datum10 = scorer.setMatchPoints(10).datumNS;
    ASSERT_NE(datum9 + datum10, 0);
    ScorecardsOptions o;
    o.pair = 1;  // pair 1 does not play set 5, boards 9 and 10
    o.expanded = true;
    const std::string text = reportScorecards(ev, o, Mode::Text, {}, {});
    bool found = false;
    for (const auto& line : linesOf(text))
        if (line.rfind(" 9 ", 0) == 0) {
            found = true;
            // " 9 EW  ...  --  datum  /Round": the round total follows the datum.
            std::istringstream cells(line.substr(line.find("--") + 2));
            std::string datum, total;
            cells >> datum >> total;
            EXPECT_EQ(datum, std::to_string(datum9)) << line;
            EXPECT_EQ(total, std::to_string(datum9 + datum10)) << line;
        }
    EXPECT_TRUE(found) << text;
}

// A club, event or player name in CSV: the title and session lines are one
// quoted cell when they need quoting, and typed text that a spreadsheet would
// run as a formula starts with an apostrophe. Numbers are left alone.
TEST(CsvReports, TypedTextIsQuotedAndNeverAFormula)
{
    scoring::initialiseScores();
    auto rec = test::howellFixture(1);
    rec.clubName.set("\"Oak Tree BC");
    rec.eventName.set("Pairs, Monday");
    rec.sectionName.set("=A");
    rec.pairNames.at(1, 1).set("=HYPERLINK(\"x\")");
    rec.pairNames.at(3, 1).set("-Cy");
    rec.pairNames.at(4, 1).set("+Ed");
    rec.pairNames.at(5, 1).set("@Gil");
    rec.scoringMethod = 2;  // cross-IMPs: negative totals
    const auto ev = ReportEvent::single(rec, 1, shell::reportTitleOf(rec));
    RanksOptions o;
    ReportNotes notes;
    const auto lines = linesOf(reportRanks(ev, o, Mode::Csv, {}, {}, notes));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\"\"\"Oak Tree BC Pairs, Monday 08/12/2026\"");
    EXPECT_EQ(lines[1], "Session 1");
    const std::string all = [&] {
        std::string s;
        for (const auto& l : lines)
            s += l + "\n";
        return s;
    }();
    for (const char* cell : {",\"'=HYPERLINK(\"\"x\"\") & Bob Baker\",", ",'-Cy & Di Dunn,", ",'+Ed & Flo Fox,",
                             ",'@Gil & Hal Hunt,"})
        EXPECT_NE(all.find(cell), std::string::npos) << cell << "\n" << all;
    // A negative total stays a number.
    EXPECT_NE(all.find(",-"), std::string::npos) << all;
    EXPECT_FALSE(std::regex_search(all, std::regex("'[-+]?[0-9]"))) << all;

    // The section identifier, travellers and cards carry typed text too.
    o.incSection = true;
    EXPECT_NE(reportRanks(ev, o, Mode::Csv, {}, {}, notes).find(",'=A 1,"), std::string::npos);
    TravellersOptions t;
    t.oppNames = true;
    const std::string travellers = reportTravellers(ev, t, Mode::Csv, {}, {}, notes);
    EXPECT_EQ(linesOf(travellers)[0], "\"\"\"Oak Tree BC Pairs, Monday 08/12/2026\"");
    EXPECT_EQ(linesOf(travellers)[1], "Session 1 Section =A");
    EXPECT_NE(travellers.find(",'-Cy & Di Dunn,"), std::string::npos) << travellers;
    ScorecardsOptions c;
    c.expanded = true;
    const std::string cards = reportScorecards(ev, c, Mode::Csv, {}, {});
    EXPECT_NE(cards.find("\n\"\"\"Oak Tree BC Pairs, Monday 08/12/2026 Session 1  Section =A\","),
              std::string::npos)
        << cards;
    EXPECT_NE(cards.find(",'-Cy & Di Dunn"), std::string::npos) << cards;
    c.expanded = false;
    c.condensed = true;
    const std::string condensed = reportScorecards(ev, c, Mode::Csv, {}, {});
    EXPECT_NE(condensed.find("\n\"Pairs, Monday 08/12/2026\","), std::string::npos) << condensed;
}
