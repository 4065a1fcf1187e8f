// Reports print the players as the player database resolves the stored
// entries: a membership number typed on the names screen prints the member.

#include "players/player_fixture.h"
#include "report_fixture.h"

#include "platform/settings_store.h"
#include "players/name_resolver.h"
#include "reports/ranks_report.h"
#include "reports/scorecards_report.h"
#include "reports/travellers_report.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::reports;

TEST(ReportNames, MembershipNumbersPrintTheMembers)
{
    test::Players players;
    players.add("Ann", "Smith", "12345");
    players.add("Bob", "Jones", "24680");
    platform::MemorySettingsStore settings;
    players::NameResolver resolver(players.db, settings, players.dir.path(), "ZRA");

    shell::EventStore store(players.dir / "KXEvents.dat");
    auto howell = test::howellFixture(1);
    howell.pairNames.at(1, 1).set("12345");
    howell.pairNames.at(1, 2).set("24680");
    ASSERT_TRUE(store.writeRecord(1, howell));
    ASSERT_TRUE(store.loadNewEvent(1));

    auto resolved = ReportEvent::open(store, &resolver);
    ASSERT_TRUE(resolved);
    ReportNotes notes;
    const std::string ranks = reportRanks(*resolved, {}, Mode::Text, {}, {}, notes);
    EXPECT_NE(ranks.find(" Ann Smith & Bob Jones "), std::string::npos) << ranks;
    EXPECT_EQ(ranks.find("12345"), std::string::npos);

    TravellersOptions travellers;
    travellers.oppNames = true;
    EXPECT_NE(reportTravellers(*resolved, travellers, Mode::Text, {}, {}, notes).find("Ann Smith & Bob Jones"),
              std::string::npos);
    EXPECT_NE(reportScorecards(*resolved, {}, Mode::Text, {}, {}).find("ANN SMITH & BOB JONES"), std::string::npos);

    // Without the player database the entries print as typed.
    auto typed = ReportEvent::open(store);
    ASSERT_TRUE(typed);
    EXPECT_NE(reportRanks(*typed, {}, Mode::Text, {}, {}, notes).find(" 12345 & 24680 "), std::string::npos);
}
