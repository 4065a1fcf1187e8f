/*
 * Tests starting a HOL event, the activity log, two event-list actions that must refuse when they
 * cannot proceed, and one bound on the new-event defaults. HolFixture runs commonInitialise over a
 * temporary data folder with in-memory settings and a scripted UI. It then turns HOL on for event
 * "Costa Week", session 3, and opens an EventStore on the events file that start-up chose. Each
 * test adds records one slot at a time, or fills every slot at once, then calls holStart or a list
 * action and checks the outcome, the UI messages and what reached the file. kToday fixes the date
 * given to a newly created event.
 */
#include "shell/activity_log.h"
#include "shell/event_list_actions.h"
#include "shell/hol_start.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include "platform/files.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::shell;
using test::ScriptedInteraction;

namespace {

// Shared set-up for the tests in this file. Its members are built in declaration order, so the
// temporary folder exists before start-up runs.
struct HolFixture {
    test::TempFolder dir;
    platform::MemorySettingsStore settings;
    ScriptedInteraction ui;
    ShellState state;
    // The store is held by pointer because it can only be opened once commonInitialise has set
    // state.eventsFile.
    std::unique_ptr<EventStore> store;

    HolFixture()
    {
        StartOptions o;
        o.dataFolder = dir / "data";
        commonInitialise(state, o, settings, ui);
        state.hol.active = true;
        state.hol.event = "Costa Week";
        state.hol.session = 3;
        // This must follow commonInitialise; before that, state.eventsFile is not set.
        store = std::make_unique<EventStore>(state.eventsFile);
    }

    // Builds a record with a fixed club, date, session, type and table count, so that tests differ
    // only in the slot and the event name.
    static EventRecord event(int slot, const std::string& name)
    {
        auto r = newEventRecord(slot, {});
        // The record number matches the slot. A record whose number names another slot is treated
        // as damaged, as a later test shows.
        r.recordNo = static_cast<std::int16_t>(slot);
        r.clubName.set("Hotel Club");
        r.eventName.set(name);
        r.eventDate.set("02/05/2025");
        r.sessionNo = 1;
        r.eventType = 1;
        r.numTables = 4;
        return r;
    }

    // An ASSERT inside a helper returns only from the helper, so a failed write does not stop the
    // calling test.
    void addEvent(int slot, const std::string& name) { ASSERT_TRUE(store->writeRecord(slot, event(slot, name))); }

    // Every slot in use, written in one go.
    void fillFile()
    {
        // The records for slots 1 to kMaxEvents are joined in slot order and written in one atomic
        // file write, without going through the store, which leaves no free slot.
        std::string bytes;
        for (int s = 1; s <= kMaxEvents; ++s) {
            const auto b = event(s, "Week " + std::to_string(s)).toBytes();
            bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
        }
        ASSERT_TRUE(platform::writeFileAtomic(state.eventsFile, bytes));
    }
};

// Created events take this date, which is stored as "09/05/2025".
const Date kToday{2025, 5, 9};

} // namespace

TEST(HolStart, OpensTheFirstEventOfThatNameIgnoringCaseAndBlanks)
{
    HolFixture f;
    f.addEvent(1, "Spring Week");
    // The name matches once blanks are trimmed and case is ignored. Slot 3 is found before the
    // exact match in slot 4.
    f.addEvent(3, "  costa WEEK ");
    f.addEvent(4, "Costa Week");
    const auto r = holStart(*f.store, f.state, f.settings, f.ui, kToday);
    EXPECT_EQ(r.outcome, HolStartOutcome::Retrieved);
    EXPECT_EQ(r.slot, 3);
    EXPECT_FALSE(r.openDetails);
    EXPECT_EQ(f.store->current(), 3);
    EXPECT_EQ(f.ui.informed.back(), "Retrieved HOL Event");
    // The header shows the stored name as it was typed, not the HOL name.
    EXPECT_EQ(f.store->eventHeader(), "Event 3: Hotel Club costa WEEK 02/05/2025");
}

TEST(HolStart, ADeletedEventOfThatNameIsNotFound)
{
    HolFixture f;
    f.addEvent(1, "Costa Week");
    // Once deleted, the record no longer matches the name.
    ASSERT_TRUE(f.store->deleteEvent(1));
    f.addEvent(2, "Spring Week");
    const auto r = holStart(*f.store, f.state, f.settings, f.ui, kToday);
    // The freed slot 1 is reused for the new event.
    EXPECT_EQ(r.outcome, HolStartOutcome::Created);
    EXPECT_EQ(r.slot, 1);
}

TEST(HolStart, CreatesAndSavesTheEventWhenNoneHasTheName)
{
    HolFixture f;
    f.addEvent(1, "Spring Week");
    const auto r = holStart(*f.store, f.state, f.settings, f.ui, kToday);
    EXPECT_EQ(r.outcome, HolStartOutcome::Created);
    // Slot 1 is taken, so the new event goes into slot 2, the first free one.
    EXPECT_EQ(r.slot, 2);
    EXPECT_TRUE(r.openDetails);  // no movement yet
    EXPECT_EQ(f.ui.informed.back(), "New HOL Event created in Scorer");
    const auto stored = f.store->readRecord(2);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->recordNo, 2);
    // A created event gets the club "HOL User", the HOL event name, kToday's date, the HOL session
    // and section "Red".
    EXPECT_EQ(stored->clubName.trimmed(), "HOL User");
    EXPECT_EQ(stored->eventName.trimmed(), "Costa Week");
    EXPECT_EQ(stored->eventDate.raw(), "09/05/2025");
    EXPECT_EQ(stored->sessionNo, 3);
    EXPECT_EQ(stored->sectionName.trimmed(), "Red");
    EXPECT_EQ(f.store->eventHeader(), "Event 2: HOL User Costa Week 09/05/2025");
}

TEST(HolStart, AFullFileOpensNothing)
{
    HolFixture f;
    f.fillFile();
    const auto r = holStart(*f.store, f.state, f.settings, f.ui, kToday);
    EXPECT_EQ(r.outcome, HolStartOutcome::Failed);
    // With no free slot, nothing is created and the UI names the full list as the likely cause.
    EXPECT_EQ(f.ui.informed.back(), "Unable to create HOL Event - Scorer Event list is probably full?");
}

TEST(ActivityLog, LinesAreStampedWithTheClockAndAppended)
{
    platform::FixedClock clock({2025, 1, 6, 19, 5, 9});
    const auto pinned = platform::setClock(clock);
    test::TempFolder dir;
    ASSERT_TRUE(appendActivityLog(dir / "log.txt", "Created Event 4"));
    // Moving the pinned clock while its guard still holds it changes the stamp on the next line.
    clock.set({2025, 1, 6, 21, 30, 0});
    ASSERT_TRUE(appendActivityLog(dir / "log.txt", "two"));
    const auto text = platform::readFile(dir / "log.txt");
    ASSERT_TRUE(text);
    // Each line is "dd/mm/yyyy hh:mm:ss:", two spaces, the text and CRLF, and a later call adds to
    // the file rather than replacing it.
    EXPECT_EQ(*text, "06/01/2025 19:05:09:  Created Event 4\r\n06/01/2025 21:30:00:  two\r\n");
}

TEST(EventListActions, CreateIsRefusedWhenTheListIsFull)
{
    HolFixture f;
    f.fillFile();
    auto index = EventIndex::build(*f.store);
    ASSERT_TRUE(index);
    // A full list refuses a new event and reports one error.
    EXPECT_FALSE(createNewEvent(*f.store, *index, {}, f.state.terminalLog, f.ui));
    EXPECT_EQ(f.ui.errors.back(), "Error - Event List is Full!");
    EXPECT_FALSE(combineSelected(*f.store, *index, {1, 2}, EventKind::MergedSections, f.ui));
    // A full list also refuses combining, with a second error, one for each action.
    EXPECT_EQ(f.ui.errors.size(), 2u);
}

TEST(EventListActions, RetrieveRefusesADamagedRecordAndLogsNothing)
{
    HolFixture f;
    f.addEvent(1, "Week");
    // RecordNo of slot 1 claims slot 7: the record is damaged.
    auto bytes = platform::readFile(f.state.eventsFile);
    ASSERT_TRUE(bytes);
    (*bytes)[20150] = 7;
    ASSERT_TRUE(platform::writeFileAtomic(f.state.eventsFile, *bytes));
    auto index = EventIndex::build(*f.store);
    ASSERT_TRUE(index);
    // The damaged record is refused with exactly one error.
    EXPECT_FALSE(retrieveSelected(*f.store, *index, {1}, f.state.terminalLog, f.ui));
    ASSERT_EQ(f.ui.errors.size(), 1u);
    // No event is left open.
    EXPECT_EQ(f.store->current(), 0);
    // The terminal log was never created, so nothing was logged.
    EXPECT_FALSE(platform::fileExists(f.state.terminalLog));
}

// The drops setting picks one of the eight Butler-drops choices; anything else
// would reach the record and the Butler scoring as a choice that does not exist.
TEST(NewEventDefaults, ButlerDropsOutsideTheChoicesFallsBack)
{
    platform::MemorySettingsStore s;
    s.writeInt("KX", "Event Details", "ButlerDrops", 7);
    // Seven is the top of the range 0 to 7 and is kept.
    EXPECT_EQ(readNewEventDefaults(s, "data").butlerDrops, 7);
    s.writeInt("KX", "Event Details", "ButlerDrops", 8);
    // Eight is out of range and falls back to 0.
    EXPECT_EQ(readNewEventDefaults(s, "data").butlerDrops, 0);
}
