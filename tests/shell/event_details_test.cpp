/*
 * Tests the event-details form. loadEventDetails fills an EventDetailsForm from an EventRecord,
 * the settings store and the event-code tables. saveEventDetails checks the form, writes it back
 * into the record and returns the header and report title. The Details fixture gives both calls
 * one in-memory settings store, freshly initialised code tables and a new record for event 4. It
 * also fixes the context date, so defaults such as the year list are predictable. Other tests call
 * loadEventCode, storeDefaults and restoreClubDefaults directly on the same fixture.
 */
#include "shell/event_details.h"
#include "shell/shell_state.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dormica;
using namespace dormica::shell;

namespace {

struct Details {
    platform::MemorySettingsStore settings;
    EventCodeTables tables = initialiseEventCodes();
    // The slot number 4 is passed again to load and save; the new record's event name is built
    // from it, as the first test expects Sect4.
    EventRecord record = newEventRecord(4, NewEventDefaults{});
    const std::string group = "/data";

    // A new event takes the context date as its date, and the year list ends ten years after that
    // date's year.
    EventDetailsForm load() { return loadEventDetails(record, 4, DetailsContext{settings, group, tables, {2026, 12, 13}}); }
    Result<SavedDetails> save(const EventDetailsForm& f) { return saveEventDetails(f, record, 4, settings, tables); }
};

} // namespace

TEST(EventDetails, NewEventShowsDefaults)
{
    Details d;
    // The default club name is read from the settings group, so it must be written before load.
    d.settings.write(d.group, "Event Details", "ClubName", "Riverside BC");
    const auto f = d.load();
    EXPECT_EQ(f.eventName, "Sect4");
    EXPECT_EQ(f.clubName, "Riverside BC");
    EXPECT_EQ(f.country, "England");
    EXPECT_EQ(f.eventCodeLabel, "ZRA VRS Rate");
    EXPECT_EQ(f.eventCodes.size(), 18u);
    EXPECT_EQ((Date{f.year, f.month, f.day}), (Date{2026, 12, 13}));
    EXPECT_EQ(f.sessionPosition, 1);
    EXPECT_EQ(f.scoringMethods.size(), 7u);
    EXPECT_EQ(f.years.front(), 2003);
    EXPECT_EQ(f.years.back(), 2036);  // this year + 10
}

// The year list holds every stored year, so opening an event and pressing OK
// never changes its date.
TEST(EventDetails, YearListHoldsTheStoredYearAndOkKeepsTheDate)
{
    // These cases cover years before the list's usual start, a year far beyond its end and a leap
    // day. The list must widen to take each stored year, and saving the untouched form must write
    // the same text back.
    for (const char* stored : {"10/01/2035", "10/01/2099", "29/02/1996", "08/12/2026", "31/12/2016"}) {
        SCOPED_TRACE(stored);
        Details d;
        d.record.eventDate.set(stored);
        auto f = d.load();
        EXPECT_NE(std::find(f.years.begin(), f.years.end(), f.year), f.years.end());
        EXPECT_LE(f.years.front(), std::min(2003, f.year));
        EXPECT_GE(f.years.back(), std::max(2036, f.year));
        EXPECT_TRUE(std::is_sorted(f.years.begin(), f.years.end()));
        // The save must reproduce the raw date text exactly, including the zero-padded day and
        // month.
        ASSERT_TRUE(d.save(f));
        EXPECT_EQ(d.record.eventDate.raw(), stored);
    }
}

TEST(EventDetails, OkWritesTheRecordAndCaption)
{
    Details d;
    auto f = d.load();
    f.clubName = "Riverside BC";
    // Eight characters go in; the record keeps only the first six, cut to the field's width.
    f.clubNumber = "12345678";
    // The angle brackets around the address are dropped on save.
    f.contactEmail = "<club@example.org>";
    f.eventName = "Tuesday Pairs";
    f.day = 8, f.month = 12, f.year = 2026;
    f.sessionPosition = 3;
    // An empty section name is saved as A.
    f.sectionName = "";
    // Position 0, no simple MPs and in-section scoring together give the scoring wording at the
    // end of the header below.
    f.scoringPosition = 0;
    f.simpleMPs = false;
    f.inSection = true;
    // An empty Ecats session is saved as 0.
    f.ecatsSession = "";
    // Position 8 in the code list sets both the stored index and the code text taken from the
    // table.
    f.eventCodePosition = 8;
    auto saved = d.save(f);
    ASSERT_TRUE(saved);
    const auto& r = d.record;
    EXPECT_EQ(r.clubNumber.raw(), "123456");
    EXPECT_EQ(r.contactEmail.trimmed(), "club@example.org");
    EXPECT_EQ(r.eventDate.raw(), "08/12/2026");
    EXPECT_EQ(r.sessionNo, 3);
    EXPECT_EQ(r.sectionName.trimmed(), "A");
    EXPECT_EQ(r.ecatsSession, 0);
    EXPECT_EQ(r.eventCodeIndex, 8);
    EXPECT_EQ(r.eventCode.trimmed(), "20");
    // The session number is also written under the KX settings group, not under the fixture's
    // group.
    EXPECT_EQ(d.settings.read("KX", "Event Details", "Session"), "3");
    EXPECT_EQ(saved->eventHeader,
              "Event 4: Riverside BC Tuesday Pairs 08/12/2026 Session 3 Section A Pairs Neuberg MPs (InSection) Scoring");
    EXPECT_EQ(saved->reportTitle, "Riverside BC Tuesday Pairs 08/12/2026");
}

TEST(EventDetails, RefusalsLeaveTheRecordAsItWas)
{
    struct Case {
        const char* name;
        void (*edit)(EventDetailsForm&);
        const char* message;
    };
    const Case cases[] = {
        {"31 February", [](EventDetailsForm& f) { f.day = 31, f.month = 2, f.year = 2026; }, "Invalid date"},
        {"Multi for a simple event", [](EventDetailsForm& f) { f.sessionPosition = 0; }, "Please set a Session Number"},
        {"ecats text", [](EventDetailsForm& f) { f.ecatsSession = "12a"; }, "Invalid Ecats Session"},
        {"ecats range", [](EventDetailsForm& f) { f.ecatsSession = "40000"; }, "Ecats Session out of range (1-32767)"},
    };
    for (const auto& c : cases) {
        Details d;
        // A stored date gives the form valid date fields, so each case fails only on its own edit.
        d.record.eventDate.set("01/01/2026");
        const EventRecord before = d.record;
        auto f = d.load();
        // The club name is changed in every case to show that a refusal writes no field, not even
        // the valid ones.
        f.clubName = "Changed";
        c.edit(f);
        auto saved = d.save(f);
        ASSERT_FALSE(saved) << c.name;
        EXPECT_EQ(saved.error().message, c.message);
        EXPECT_EQ(d.record, before) << c.name;
    }
}

TEST(EventDetails, StoredValuesKeptOrMended)
{
    Details d;
    // A country the form does not know is replaced by England on load, and that replacement is
    // what gets saved.
    d.record.country.set("Atlantis");
    d.record.scoringMethod = 7;  // not offered, kept as stored
    // With a code missing from the table, save keeps both the stored code and the stored index,
    // rather than taking the table entry at that position.
    d.record.eventCode.set("77");  // a code the table no longer holds
    d.record.eventCodeIndex = 3;
    auto f = d.load();
    EXPECT_EQ(f.country, "England");
    // The stored method, which is not offered, is added as an eighth entry; position 7 selects it.
    EXPECT_EQ(f.scoringMethods.size(), 8u);
    EXPECT_EQ(f.scoringPosition, 7);
    ASSERT_TRUE(d.save(f));
    EXPECT_EQ(d.record.country.trimmed(), "England");
    EXPECT_EQ(d.record.scoringMethod, 7);
    EXPECT_EQ(d.record.eventCode.trimmed(), "77");
    EXPECT_EQ(d.record.eventCodeIndex, 3);
}

TEST(EventDetails, ScotlandFiltersTheSbuListByClub)
{
    Details d;
    // An entry is listed only when its last field is the club name or All Clubs. The list shows
    // the third field and keeps table order.
    d.tables.sbu = {{"101", "Spring/Club A", "Spring", "Club A"},
                    {"102", "Open/All Clubs", "Open", "All Clubs"},
                    {"103", "Autumn/Club B", "Autumn", "Club B"}};
    d.record.country.set("Scotland");
    d.record.clubName.set("Club B");
    auto f = d.load();
    EXPECT_EQ(f.eventCodeLabel, "SBU Event Id");
    EXPECT_EQ(f.eventCodes, (std::vector<std::string>{"Open", "Autumn"}));
    // Position 1 of the filtered list is the third table row, so save maps back to its code and to
    // index 2, counted from zero over the whole table.
    f.eventCodePosition = 1;
    ASSERT_TRUE(d.save(f));
    EXPECT_EQ(d.record.eventCode.trimmed(), "103");
    EXPECT_EQ(d.record.eventCodeIndex, 2);

    f.clubName = "Nobody";
    // loadEventCode rebuilds the list from the form's current club name alone, without a save.
    loadEventCode(f, d.tables);
    EXPECT_EQ(f.eventCodes, (std::vector<std::string>{"Open"}));
    d.tables.sbu.pop_back();
    // Only the Club A row is left, which matches no club here, so the list falls back to the
    // single entry Unused.
    d.tables.sbu.erase(d.tables.sbu.begin() + 1);
    loadEventCode(f, d.tables);
    EXPECT_EQ(f.eventCodes, (std::vector<std::string>{"Unused"}));
}

TEST(EventDetails, ClubDefaultsStoreAndRestore)
{
    Details d;
    auto f = d.load();
    f.clubName = "Riverside BC";
    f.country = "Wales";
    f.scoringPosition = 5;
    f.eventName = "Kept";
    // storeDefaults writes the form under the named section. The event name is not among the
    // restored values, so g keeps its own.
    storeDefaults(f, d.settings, d.group, "Club Defaults");
    auto g = d.load();
    g.eventName = "Mine";
    // Restoring the country also rebuilds the code list, which for Wales holds only Unused.
    restoreClubDefaults(g, d.settings, d.group, d.tables);
    EXPECT_EQ(g.clubName, "Riverside BC");
    EXPECT_EQ(g.country, "Wales");
    EXPECT_EQ(g.scoringPosition, 5);
    EXPECT_EQ(g.eventName, "Mine");
    EXPECT_EQ(g.eventCodes, (std::vector<std::string>{"Unused"}));
    EXPECT_TRUE(clubLookupAvailable("Wales"));
    EXPECT_FALSE(clubLookupAvailable("France"));
}
