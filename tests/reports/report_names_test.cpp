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

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace dormica;
using namespace dormica::reports;

namespace {

// A data folder whose player database knows two members, and the Howell with
// their membership numbers typed for pair 1.
struct MemberNumbers : test::Players {
    shell::EventStore store{dir / "KXEvents.dat"};

    MemberNumbers()
    {
        add("Ann", "Smith", "12345");
        add("Bob", "Jones", "24680");
        auto howell = test::howellFixture(1);
        howell.pairNames.at(1, 1).set("12345");
        howell.pairNames.at(1, 2).set("24680");
        EXPECT_TRUE(store.writeRecord(1, howell));
        EXPECT_TRUE(store.loadNewEvent(1));
    }
};

} // namespace

TEST(ReportNames, MembershipNumbersPrintTheMembers)
{
    MemberNumbers m;
    platform::MemorySettingsStore settings;
    players::NameResolver resolver(m.db, settings, m.dir.path(), "ZRA");

    auto resolved = ReportEvent::open(m.store, &resolver);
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

    // "Ranks + NBO Numbers": the members' numbers from the player database, in capitals.
    RanksOptions numbers;
    numbers.nboNumbers = true;
    const std::string withNumbers = reportRanks(*resolved, numbers, Mode::Text, {}, {}, notes);
    EXPECT_NE(withNumbers.find("  MemNo  MemNo"), std::string::npos) << withNumbers;
    EXPECT_NE(withNumbers.find("  12345/ 24680"), std::string::npos) << withNumbers;

    // Without the player database the entries print as typed.
    auto typed = ReportEvent::open(m.store);
    ASSERT_TRUE(typed);
    EXPECT_NE(reportRanks(*typed, {}, Mode::Text, {}, {}, notes).find(" 12345 & 24680 "), std::string::npos);
}

// The command line opens the data folder's player database for every report.
TEST(ReportNames, CommandLineResolvesThroughTheDataFolder)
{
    MemberNumbers m;
    for (const std::string kind : {"ranks", "scorecards"}) {
        const auto out = m.dir / (kind + ".txt");
        const std::string cmd = std::string(DORMICA_CLI) + " --data '" + m.dir.path().string() + "' --config '" +
                                (m.dir / "cfg").string() + "' report " + kind + " 1 --out '" + out.string() +
                                "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(out);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(kind == "ranks" ? "Ann Smith & Bob Jones" : "ANN SMITH & BOB JONES"), std::string::npos)
            << kind << ":\n"
            << text;
    }
}
