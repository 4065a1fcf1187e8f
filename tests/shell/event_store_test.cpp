/*
 * Tests the events file through EventStore and the functions built on it. Slots are created,
 * saved, reloaded and deleted, and a change is committed as a unit. Events are listed and sorted,
 * combined into merged-section or multi-session control records, and retrieved, and a backup is
 * made on exit. The Events fixture owns a temporary folder, an EventStore on one file in it, and a
 * ScriptedInteraction whose preset answers and recorded errors, warnings and questions the tests
 * read back. Its add writes and saves a simple event; combine queues the confirmation answer, then
 * calls multiValid.
 */
#include "shell/backup.h"
#include "shell/event_list.h"
#include "shell/event_store.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include "platform/files.h"
#include "platform/record_file.h"
#include "save_kill.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::shell;
using test::ScriptedInteraction;

namespace {

constexpr auto kMerged = EventKind::MergedSections;
constexpr auto kMulti = EventKind::MultiSession;

struct Events {
    test::TempFolder dir;
    EventStore store{dir / "KXEvents.dat"};
    ScriptedInteraction ui;

    // A simple event saved to the file: session, section, tables.
    int add(int session, const std::string& section, int tables, int boards = 24)
    {
        auto slot = store.createEvent(NewEventDefaults{});
        EXPECT_TRUE(slot);
        auto& r = store.record(*slot);
        r.eventType = 1;
        r.sessionNo = static_cast<std::int16_t>(session);
        r.sectionName.set(section);
        r.numTables = static_cast<std::int16_t>(tables);
        // Two pairs per table, the figure combining and the list rely on.
        r.numPairs = static_cast<std::int16_t>(2 * tables);
        r.highBoard = static_cast<std::int16_t>(boards);
        r.eventName.set("Pairs " + std::to_string(*slot));
        // slot % 9 + 1 keeps the day to one digit, so the leading 0 gives two: slot 1 gives day
        // 02, slot 9 gives 01.
        r.eventDate.set("0" + std::to_string(*slot % 9 + 1) + "/03/2026");
        // The event reaches the file only through this save; an unsaved slot is offered again by
        // createEvent.
        EXPECT_TRUE(store.backupEvent(*slot));
        return *slot;
    }
    EventIndex index() { return *EventIndex::build(store, &ui); }
    std::optional<int> combine(std::vector<int> selection, EventKind kind, bool yes = true)
    {
        auto idx = index();
        // One answer is queued for the single confirmation question that combining asks.
        ui.answers = {yes ? Answer::Yes : Answer::No};
        return multiValid(store, idx, selection, kind, ui);
    }
    std::vector<std::uint8_t> slotBytes(int slot)
    {
        // Reads the slot straight from the file, past the store's in-memory copy.
        return *platform::RecordFile(store.path(), kEventRecordSize).read(static_cast<std::size_t>(slot));
    }
};

} // namespace

TEST(EventStore, CreateSaveReloadGivesTheSameRecord)
{
    Events e;
    const int slot = e.add(1, "A", 7);
    auto& r = e.store.record(slot);
    r.pairNames.at(3, 1).set("Ann Smith");
    r.line(4, 2).score = -620;
    ASSERT_TRUE(e.store.backupEvent(slot));
    const EventRecord saved = e.store.record(slot);

    // A second store on the same path holds nothing in memory; loadNewEvent reads the slot and
    // makes it current.
    EventStore fresh(e.store.path());
    ASSERT_TRUE(fresh.loadNewEvent(slot));
    EXPECT_EQ(fresh.record(slot), saved);
    EXPECT_EQ(fresh.current(), slot);
    EXPECT_EQ(fresh.record(slot).recordNo, slot);
    EXPECT_EQ(fresh.eventHeader().rfind("Event 1   ", 0), 0u);
}

// A commit lands whole or not at all: a refusal, an index out of range met by
// the change, or a save that fails leaves memory as the file has it.
TEST(EventStore, CommitSavesTheChangeOrPutsTheRecordBack)
{
    Events e;
    const int slot = e.add(1, "A", 7);
    std::vector<int> committed;
    e.store.onCommitted = [&committed](int s) { committed.push_back(s); };
    // commit applies the change, saves the slot and calls onCommitted for that slot only on
    // success.
    ASSERT_TRUE(e.store.commit(slot, [](EventRecord& r) {
        r.pairNames.at(3, 1).set("Ann Smith");
        return Result<void>{};
    }));
    EXPECT_EQ(EventStore(e.store.path()).readRecord(slot)->pairNames.at(3, 1).trimmed(), "Ann Smith");
    EXPECT_EQ(committed, std::vector<int>{slot});

    struct Case {
        const char* name;
        int code;  // 0: a refusal; else the failure's error number, -1 any
        std::function<Result<void>(EventRecord&)> change;
        bool fileGone = false;
    };
    const Case cases[] = {
        {"refused", 0, [](EventRecord&) -> Result<void> { return makeError("Please set a Session Number"); }},
        {"out of range", numberOf(ErrorNumber::SubscriptOutOfRange),
         [](EventRecord& r) -> Result<void> {
             r.pairNames.at(3, 1).set("Half Done");
             (void)r.pairNames.at(kMaxPairs + 1, 1);
             return {};
         }},
        {"save failed", -1, [](EventRecord&) { return Result<void>{}; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fileGone) {
            // The events file cannot be written: a folder stands in its place.
            std::filesystem::rename(e.store.path(), e.dir / "moved.dat");
            // With a folder where the file was, the save fails after the change itself succeeded.
            std::filesystem::create_directory(e.store.path());
        }
        auto done = e.store.commit(slot, [&c](EventRecord& r) {
            // Every case changes the event name first, so every failure must undo that too.
            r.eventName.set("Changed");
            return c.change(r);
        });
        ASSERT_FALSE(done);
        if (c.code >= 0) {
            EXPECT_EQ(done.error().code, c.code) << done.error().message;
        } else {
            EXPECT_NE(done.error().code, 0) << done.error().message;
        }
        EXPECT_EQ(e.store.record(slot).eventName.trimmed(), "Pairs 1");
        // Memory returns to the last committed state, keeping the earlier successful change.
        EXPECT_EQ(e.store.record(slot).pairNames.at(3, 1).trimmed(), "Ann Smith");
        if (!c.fileGone) {
            // The file is read back only where it is still there to read.
            EXPECT_EQ(EventStore(e.store.path()).readRecord(slot)->eventName.trimmed(), "Pairs 1");
        }
    }
    // onCommitted fired only for the first, successful commit.
    EXPECT_EQ(committed.size(), 1u);
}

TEST(EventStore, AnUnsavedNewEventNeverReachesTheFile)
{
    Events e;
    const int a = e.add(1, "A", 5);
    // createEvent takes the first free slot but writes nothing.
    auto b = e.store.createEvent(NewEventDefaults{});
    ASSERT_EQ(*b, a + 1);
    // Not saved: the next create offers the same slot again.
    EXPECT_EQ(*e.store.createEvent(NewEventDefaults{}), a + 1);
}

TEST(EventStore, DeleteWritesZerosAndTheSlotIsReused)
{
    Events e;
    for (int i = 0; i < 5; ++i)
        e.add(1, "A", 5);
    // A saved non-blank field proves delete overwrites the slot rather than just marking it.
    e.store.record(3).bridgeWebsCode.set("secret");
    ASSERT_TRUE(e.store.backupEvent(3));
    ASSERT_TRUE(e.store.deleteEvent(3));
    const auto bytes = e.slotBytes(3);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));
    // The lowest free slot is reused before any higher one.
    EXPECT_EQ(*e.store.createEvent(NewEventDefaults{}), 3);
}

TEST(EventStore, DamagedRecordIsListedAndRefused)
{
    Events e;
    const int slot = e.add(1, "A", 5);
    auto bytes = e.slotBytes(slot);
    bytes[27716] = 200;  // NumComponents
    ASSERT_TRUE(platform::RecordFile(e.store.path(), kEventRecordSize).write(slot, bytes.data()));

    auto idx = e.index();
    // The index still lists the damaged slot, flagged, rather than dropping it.
    EXPECT_TRUE(idx.at(slot).damaged);
    auto rows = eventListRows(idx);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].columns[1].find("Damaged"), std::string::npos);
    // Retrieve refuses it with the message that validate produced.
    auto r = retrieveEvent(e.store, idx, slot, e.ui);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.find("NumComponents is 200"), std::string::npos);
    // The damaged slot is in use: create does not take it.
    EXPECT_EQ(*e.store.createEvent(NewEventDefaults{}), slot + 1);
}

TEST(CombineEvents, MergedSectionsFollowTheRecordRules)
{
    Events e;
    // Same session, 7 and 6 tables, 24 and 26 boards. The control record takes tables 13, pairs
    // 26, the higher board 26 and the first event's name, and lands in the next free slot, 3.
    const int a = e.add(2, "A", 7, 24);
    const int b = e.add(2, "B", 6, 26);
    auto slot = e.combine({a, b}, kMerged);
    ASSERT_TRUE(slot);
    EXPECT_EQ(e.ui.informed.back(), "Combined to Multi-Event 3");
    EXPECT_EQ(e.ui.questions.back(), "Combine Events 1 2 ?");
    // Read through a fresh store so the values come from the file.
    EventStore fresh(e.store.path());
    auto c = fresh.readRecord(*slot);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->eventType, 9);
    EXPECT_EQ(c->sessionNo, 2);
    EXPECT_EQ(c->sectionName.trimmed(), "Multi");
    EXPECT_EQ(c->numTables, 13);
    EXPECT_EQ(c->numPairs, 26);
    EXPECT_EQ(c->highBoard, 26);
    EXPECT_EQ(c->highSessNo, 1);
    EXPECT_EQ(c->numComponents, 2);
    EXPECT_EQ(c->components[1], a);
    EXPECT_EQ(c->components[2], b);
    EXPECT_EQ(c->components[3], 0);
    EXPECT_EQ(c->eventName.trimmed(), "Pairs 1");

    // A merged event with another expands into its components, each once.
    const int d = e.add(2, "C", 5);
    // The control record expands to a and b; a is not added twice, so d becomes the third
    // component.
    auto again = e.combine({*slot, a, d}, kMerged);
    ASSERT_TRUE(again);
    auto c2 = fresh.readRecord(*again);
    EXPECT_EQ(c2->numComponents, 3);
    EXPECT_EQ(c2->components[3], d);
}

TEST(CombineEvents, SessionsFollowTheRecordRules)
{
    Events e;
    // Two sessions of two sections each.
    const int a1 = e.add(1, "A", 5, 24), b1 = e.add(1, "B", 4, 24);
    const int a2 = e.add(2, "A", 5, 26), b2 = e.add(2, "B", 4, 26);
    auto slot = e.combine({a1, b1, a2, b2}, kMulti);
    ASSERT_TRUE(slot);
    auto c = e.store.readRecord(*slot);
    // Tables count one session, 5 + 4 = 9, while boards add across sessions, 24 + 26 = 50; the
    // session number is 0 and highSessNo is 2.
    EXPECT_EQ(c->eventType, 10);
    EXPECT_EQ(c->sessionNo, 0);
    EXPECT_EQ(c->highSessNo, 2);
    EXPECT_EQ(c->sectionName.trimmed(), "Multi");
    EXPECT_EQ(c->numTables, 9);
    EXPECT_EQ(c->highBoard, 50);

    // Narrowed to session 2, then saved: the file again lists all four.
    ASSERT_TRUE(e.store.loadNewEvent(*slot));
    // setSession(2) narrows the in-memory component list to the session-2 events.
    e.store.setSession(2);
    auto& open = e.store.record(*slot);
    EXPECT_EQ(open.numComponents, 2);
    EXPECT_EQ(open.components[1], a2);
    EXPECT_EQ(open.components[2], b2);
    EXPECT_EQ(open.components[3], 0);
    // Saving writes the full four-component list back, and the memory copy returns to four as
    // well.
    ASSERT_TRUE(e.store.backupEvent(*slot));
    EXPECT_EQ(e.store.readRecord(*slot)->numComponents, 4);
    EXPECT_EQ(e.store.record(*slot).numComponents, 4);
}

TEST(CombineEvents, RefusalsAndWarnings)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> events;  // (session, tables)
        EventKind kind;
        const char* message;
    };
    const Case cases[] = {
        {"sections of two sessions", {{1, 5}, {2, 5}}, kMerged, "MultiSection Event must have identical Session numbers"},
        {"sessions 1 and 3", {{1, 5}, {3, 5}}, kMulti, "Multisession Event must have consecutive Sessions 1,2..."},
        {"one session", {{1, 5}, {1, 5}}, kMulti, "Multisession Event must have more than one Session"},
        {"no tables", {{1, 0}, {1, 0}}, kMerged, "Error - Number of Tables = 0 "},
    };
    for (const auto& c : cases) {
        Events e;
        std::vector<int> slots;
        for (auto [session, tables] : c.events)
            slots.push_back(e.add(session, "A", tables));
        EXPECT_FALSE(e.combine(slots, c.kind)) << c.name;
        ASSERT_FALSE(e.ui.errors.empty()) << c.name;
        EXPECT_EQ(e.ui.errors.back(), c.message) << c.name;
        // Each refusal comes before the confirmation question is asked.
        EXPECT_TRUE(e.ui.questions.empty()) << c.name;
    }

    Events e;
    // Sessions 1 and 2 with 5 and 6 tables: accepted, but with a warning.
    const int a = e.add(1, "A", 5), b = e.add(2, "A", 6);
    ASSERT_TRUE(e.combine({a, b}, kMulti));
    EXPECT_EQ(e.ui.warned.back(), "Warning - Different number of tables in each Session?");
    // Components of a multi-session event cannot join another, and it cannot be combined itself.
    const int c = e.add(1, "B", 5);
    EXPECT_FALSE(e.combine({a, c}, kMerged));
    EXPECT_EQ(e.ui.errors.back(), "Error - Event 1 already part of Multisession Event 3");
    // Slot 3 is the multi-session event just made.
    EXPECT_FALSE(e.combine({3, c}, kMerged));
    EXPECT_EQ(e.ui.errors.back(), "MultiSession Events may not be combined");
    EXPECT_FALSE(e.combine({c}, kMerged));
    EXPECT_EQ(e.ui.errors.back(), "Please select more than one Event Record");
    // Declining the question writes nothing.
    const int d = e.add(1, "C", 5);
    EXPECT_FALSE(e.combine({c, d}, kMerged, false));
    // a, b, the control record 3, c and d: nothing was added.
    EXPECT_EQ(e.index().inUseCount(), 5);
}

TEST(EventList, ComponentsProtectAndDeleteRelease)
{
    Events e;
    const int a = e.add(1, "A", 5), b = e.add(1, "B", 5);
    auto m = e.combine({a, b}, kMerged);
    auto idx = e.index();
    // multiComponent gives the control slot holding a, and 0 once that control is deleted.
    EXPECT_EQ(idx.multiComponent(a), *m);
    ASSERT_TRUE(e.store.deleteEvent(*m));
    EXPECT_EQ(e.index().multiComponent(a), 0);
    EXPECT_EQ(e.index().at(a).inUse, a);  // components stay as ordinary events
}

TEST(EventList, RowsAndSorting)
{
    Events e;
    const int a = e.add(1, "A", 7);
    // A phantom pair with 7 tables shows six and a half in the tables column, written in the
    // single-byte code page.
    e.store.record(a).phantomPair = 3;
    e.store.record(a).numRounds = 7;
    e.store.record(a).eventDate.set("15/01/2026");
    e.store.record(a).scoringMethod = 5;
    e.store.record(a).bwUploaded = kTrue;
    e.store.record(a).xmlWritten = kTrue;
    ASSERT_TRUE(e.store.backupEvent(a));
    const int b = e.add(2, "B", 12);
    e.store.record(b).eventDate.set("02/02/2025");
    ASSERT_TRUE(e.store.backupEvent(b));
    const int c = e.add(1, "C", 3);
    e.store.record(c).eventDate.set("not a date");
    ASSERT_TRUE(e.store.backupEvent(c));

    auto rows = eventListRows(e.index());
    ASSERT_EQ(rows.size(), 3u);
    const auto& r = rows[0].columns;
    EXPECT_EQ(r[0], "  1");
    EXPECT_EQ(r[2], "15/01/26");
    EXPECT_EQ(r[5], "   6\xBD");
    EXPECT_EQ(r[6], " 7");
    EXPECT_EQ(r[7], " 1 - 24");
    EXPECT_EQ(r[8], "M");
    EXPECT_EQ(r[9], "Bf");
    EXPECT_EQ(r[10], "BP");
    // Column 12 is a sortable key of year, month and day, left empty when the date does not parse;
    // date sorting uses it.
    EXPECT_EQ(r[12], "20260115");
    EXPECT_EQ(rows[2].columns[12], "");

    sortEventRows(rows, kDateColumn, false);  // newest first, undated last
    EXPECT_EQ(rows[0].slot, a);
    EXPECT_EQ(rows[1].slot, b);
    EXPECT_EQ(rows[2].slot, c);
    sortEventRows(rows, 5, true);  // tables, padded so text order is number order
    EXPECT_EQ(rows[0].slot, c);
    EXPECT_EQ(rows[2].slot, b);
}

TEST(RetrieveEvent, ControlRecordIsCheckedBeforeItIsCorrected)
{
    Events e;
    const int a = e.add(1, "A", 5), b = e.add(1, "B", 6);
    auto m = e.combine({a, b}, kMerged);
    // A component's table count changed since the merge: corrected on retrieve.
    e.store.record(b).numTables = 8;
    e.store.record(b).numPairs = 16;
    ASSERT_TRUE(e.store.backupEvent(b));
    ASSERT_TRUE(retrieveEvent(e.store, e.index(), *m, e.ui));
    EXPECT_EQ(e.store.readRecord(*m)->numTables, 13);
    // A successful retrieve also makes the control record current.
    EXPECT_EQ(e.store.current(), *m);

    // A component deleted: refused, and the control record is left as it was.
    const auto before = e.slotBytes(*m);
    // b changes again before a is deleted, so an unchecked correction would show in the control's
    // bytes.
    e.store.record(b).numTables = 9;
    ASSERT_TRUE(e.store.backupEvent(b));
    ASSERT_TRUE(e.store.deleteEvent(a));
    EXPECT_FALSE(retrieveEvent(e.store, e.index(), *m, e.ui));
    EXPECT_EQ(e.ui.errors.back(), "Component Event no longer exists");
    // The unchanged bytes show the check ran before any correction was written.
    EXPECT_EQ(e.slotBytes(*m), before);
}

TEST(EventStore, MultiPart)
{
    Events e;
    const int a = e.add(1, "A", 5), b = e.add(1, "B", 5), c = e.add(1, "C", 5);
    e.combine({a, b}, kMerged);
    // a belongs to the merged event; c belongs to none.
    EXPECT_TRUE(*e.store.multiPart(a));
    EXPECT_FALSE(*e.store.multiPart(c));
}

TEST(ExitBackup, FirstExitBacksUpSecondDoesNotFailedKeepsTheDate)
{
    test::TempFolder dir;
    ShellState state;
    state.backupsFolder = dir / "Backups";
    state.eventsFile = dir / "KXEvents.dat";
    state.playerDatabase = dir / "KXMembers.dat";
    // The events file must exist to be copied; the player database is never made, so it is not
    // copied.
    ASSERT_TRUE(platform::writeFileAtomic(state.eventsFile, "events"));
    platform::MemorySettingsStore settings;
    ScriptedInteraction ui;
    const Date today{2026, 12, 13};

    // The first exit backs up and stores the date as year-month-day.
    EXPECT_TRUE(exitBackup(state, settings, ui, today));
    EXPECT_EQ(settings.read("KX", "MainMenu", "BackupDate"), "2026-12-13");
    int folders = 0;
    for (const auto& f : std::filesystem::directory_iterator(state.backupsFolder)) {
        ++folders;
        EXPECT_EQ(*platform::readFile(f.path() / "KXEvents.dat"), "events");
        EXPECT_FALSE(platform::fileExists(f.path() / "KXMembers.dat"));
    }
    EXPECT_EQ(folders, 1);
    // A second exit on the same day makes no backup.
    EXPECT_FALSE(exitBackup(state, settings, ui, today));

    // 40 days later the backups folder cannot be made: error shown, date kept.
    state.backupsFolder = dir / "KXEvents.dat" / "sub";
    EXPECT_FALSE(exitBackup(state, settings, ui, civilFromDays(daysFromCivil(today) + 40)));
    EXPECT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(settings.read("KX", "MainMenu", "BackupDate"), "2026-12-13");

    // The date is also read in dd/mm/yyyy.
    settings.write("KX", "MainMenu", "BackupDate", "01/12/2026");
    // The older day/month/year form is parsed as well.
    EXPECT_EQ(lastBackupDate(settings, today), (Date{2026, 12, 1}));
}

// A few kills at random moments while an event is saved and deleted; the tool
// dormica-save-kill runs the same check hundreds of times.
TEST(EventStore, SavesSurviveAKillAtAnyMoment)
{
    test::TempFolder dir;
    const auto outcome = tools::runSaveKills(dir.path(), 6, 2026);
    EXPECT_EQ(outcome.iterations, 6);
    // faults counts runs whose saved state did not survive; firstFault describes the first.
    EXPECT_EQ(outcome.faults, 0) << outcome.firstFault;
}
