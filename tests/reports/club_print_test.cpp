// The club print and the default results file: the ranking list, travellers
// and score cards in one report, joined by the club-print anchors.

#include "report_fixture.h"

#include "reports/club_print.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::reports;

namespace {

struct HowellEvent {
    test::TempFolder dir;
    shell::EventStore store{dir / "KXEvents.dat"};

    HowellEvent()
    {
        EXPECT_TRUE(store.writeRecord(1, test::howellFixture(1)));
        EXPECT_TRUE(store.loadNewEvent(1));
    }
};

std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(ClubPrint, PartsInOrderWithTheirAnchors)
{
    HowellEvent e;
    auto ev = ReportEvent::open(e.store);
    ASSERT_TRUE(ev);
    ReportNotes notes;
    ClubPrintOptions o;
    const std::string plain = reportClubPrint(*ev, o, Mode::Html, {}, {}, notes);
    EXPECT_NE(plain.find("<a name=Ranks>"), std::string::npos);
    EXPECT_EQ(plain.find("<a name=Travellers>"), std::string::npos);
    // The ranks link straight on to the score cards when no travellers follow.
    EXPECT_NE(plain.find("<a name=Ranks>Ranks</a>&nbsp;&nbsp;&nbsp;&nbsp;</b></h2>\n<a href='#ScoreCards'>"),
              std::string::npos);
    EXPECT_NE(plain.find("<a name=ScoreCards>"), std::string::npos);
    EXPECT_EQ(count(plain, "<HTML>") + count(plain, "<html>"), 1u) << "one page";

    o.withTravellers = true;
    o.cards.pair = 3;  // a club print has every pair's card
    const std::string all = reportClubPrint(*ev, o, Mode::Html, {}, {}, notes);
    const auto ranks = all.find("<a name=Ranks>"), travellers = all.find("<a name=Travellers>"),
               cards = all.find("<a name=ScoreCards>");
    ASSERT_NE(cards, std::string::npos);
    EXPECT_LT(ranks, travellers);
    EXPECT_LT(travellers, cards);
    EXPECT_NE(all.find("<a name=Ranks>Ranks</a>&nbsp;&nbsp;&nbsp;&nbsp;</b></h2>\n<a href='#Travellers'>"),
              std::string::npos);
    EXPECT_GT(all.size(), plain.size());
    // Text: the three parts one after the other.
    const std::string text = reportClubPrint(*ev, o, Mode::Text, {}, {}, notes);
    EXPECT_NE(text.find("BOARD"), std::string::npos);
}

TEST(ClubPrint, DefaultResultsFile)
{
    EXPECT_EQ(defaultResultsFile("/r", 7, "08/12/2026"), std::filesystem::path("/r/Results7-Dec08-2026.htm"));
    EXPECT_EQ(defaultResultsFile("/r", 12, "31/01/2025"), std::filesystem::path("/r/Results12-Jan31-2025.htm"));
    EXPECT_EQ(defaultResultsFile("/r", 1, "8/12/26"), std::filesystem::path("/r/Results1-000-0000.htm"));

    HowellEvent e;
    auto ev = ReportEvent::open(e.store);
    ASSERT_TRUE(ev);
    ReportNotes notes;
    ClubPrintOptions o;
    o.ranks.filter = "Q";  // the category filter and note are the screen's, not the results file's
    o.ranks.note = "Screen note";
    o.ranks.excAdjust = true;
    o.ranks.nboNumbers = true;
    const std::string html = reportDefault(*ev, o, {}, {}, notes);
    EXPECT_EQ(html.find("Screen note"), std::string::npos);
    EXPECT_NE(html.find("MemNo"), std::string::npos);
    EXPECT_NE(html.find("Ann Able"), std::string::npos) << "no pair filtered out";
    const auto travellers = html.find("<a name=Travellers>"), cards = html.find("<a name=ScoreCards>");
    ASSERT_NE(travellers, std::string::npos);
    EXPECT_LT(travellers, cards);
}
