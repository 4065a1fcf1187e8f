// The pair properties in print: the "Print Properties" summary and the
// adjustments listing of the history report.

#include "players/player_fixture.h"
#include "report_fixture.h"

#include "platform/settings_store.h"
#include "players/name_resolver.h"
#include "reports/properties_report.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::reports;

namespace {

// The Howell with pair 1 typed as two membership numbers, an adjustment, a
// carry-forward, a category and a missing pair.
struct PropertiesEvent : test::Players {
    shell::EventStore store{dir / "KXEvents.dat"};
    platform::MemorySettingsStore settings;
    players::NameResolver resolver{db, settings, dir.path(), "ZRA"};

    PropertiesEvent()
    {
        add("Ann", "Smith", "12345");
        add("Bob", "Jones", "24680");
        auto howell = test::howellFixture(1);
        howell.pairNames.at(1, 1).set("12345");
        howell.pairNames.at(1, 2).set("24680");
        howell.pairNames.at(3, 1).set("Cy Young");
        howell.pairNames.at(3, 2).set("Di Prince");
        howell.adjust[3] = -1.5f;
        howell.carry[2] = 2.5f;
        howell.category[2].set("V");
        howell.stratLevel[2].set("B");
        howell.pairStatus[4] = 99;
        EXPECT_TRUE(store.writeRecord(1, howell));
        EXPECT_TRUE(store.loadNewEvent(1));
    }
};

// The line of `text` that starts with `start`, or "".
std::string lineStarting(const std::string& text, const std::string& start)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find('\n', at);
        const auto line = text.substr(at, end - at);
        if (line.starts_with(start))
            return line;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return {};
}

} // namespace

TEST(PropertiesReport, ListingShowsMembersAdjustmentsAndMissingPairs)
{
    PropertiesEvent e;
    const std::string text = propertiesListing(e.store, e.resolver, {true, true});
    // Found players print as first name and surname with their rank and strat letter.
    const auto pair1 = lineStarting(text, "1       Ann Smith (");
    ASSERT_FALSE(pair1.empty()) << text;
    EXPECT_NE(pair1.find(") [A]"), std::string::npos) << pair1;
    EXPECT_EQ(text.find("12345"), std::string::npos);
    const auto pair2 = lineStarting(text, "2  ");
    EXPECT_NE(pair2.find(" B           V           2.5"), std::string::npos) << pair2;

    // Second table: the adjustment with session and section; third: the missing pair.
    const std::string adjustments = text.substr(text.find("Adjust "));
    EXPECT_NE(lineStarting(adjustments, "3       Cy Young").find("1           A           -1.5"), std::string::npos)
        << text;
    const std::string missing = text.substr(text.find("Missing"));
    EXPECT_NE(lineStarting(missing, "4  ").find("1           A           Missing"), std::string::npos) << text;
    EXPECT_TRUE(lineStarting(missing, "3  ").empty()) << text;
    for (const char* heading : {"Strat Level", "Carry", "Adjust ", "Missing"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;

    // Without the two boxes the names stand alone.
    const std::string plain = propertiesListing(e.store, e.resolver, {false, false});
    EXPECT_FALSE(lineStarting(plain, "1       Ann Smith" + std::string(26, ' ') + "Bob Jones").empty()) << plain;
}

TEST(PropertiesReport, AdjustmentsListing)
{
    PropertiesEvent e;
    auto nameOf = [&e](const shell::EventRecord& r, int pair, int player) {
        return e.resolver.decodeNumber(r.pairNames.at(pair, player).trimmed());
    };
    ReportWriter text(Mode::Text);
    displayAdjusts(text, e.store, nameOf);
    EXPECT_EQ(text.output(), "ADJUSTMENTS\n"
                             "Pair    Session  Section  Adjust     Names\n"
                             "   3          1  A        -1.5       Cy Young & Di Prince                          \n"
                             "\n");
    ReportWriter html(Mode::Html);
    displayAdjusts(html, e.store, nameOf);
    EXPECT_TRUE(html.output().ends_with("</TR>\n</TABLE>\n")) << html.output();
    EXPECT_NE(html.output().find("ADJUSTMENTS"), std::string::npos);
}
