/*
 * Sets up, in a fresh temp folder's event store, two events with one section "A" each: sessions 1
 * and 2, 8 tables by default, boards up to 24. Each is backed up. The constructor creates both
 * before it builds the index from the store and combines them into a multi-session control event,
 * which it then loads. s1, s2 and control keep the slot numbers.
 */
#pragma once
// A multi-session event of two sessions, each one two-winner Mitchell section
// "A" of the same size, opened as the current event.

#include "shell/event_list.h"
#include "shell/event_store.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace dormica::test {

struct TwoSessionEvent {
    TempFolder dir;
    // The members start in declaration order, so dir exists before the store is given a path
    // inside it.
    shell::EventStore store{dir / "KXEvents.dat"};
    ScriptedInteraction ui;
    int s1 = 0, s2 = 0, control = 0;

    explicit TwoSessionEvent(int tables = 8)
    {
        s1 = add(1, tables);
        s2 = add(2, tables);
        auto index = *shell::EventIndex::build(store);
        control = *shell::combineEvents(store, index, {s1, s2}, shell::EventKind::MultiSession, 2, tables, 48);
        EXPECT_TRUE(store.loadNewEvent(control));
    }

    int add(int session, int tables)
    {
        const int slot = *store.createEvent(shell::NewEventDefaults{});
        auto& r = store.record(slot);
        r.eventType = 1;
        r.sessionNo = static_cast<std::int16_t>(session);
        r.sectionName.set("A");
        r.numTables = static_cast<std::int16_t>(tables);
        r.numPairs = static_cast<std::int16_t>(2 * tables);
        r.highBoard = 24;
        EXPECT_TRUE(store.backupEvent(slot));
        return slot;
    }
};

} // namespace dormica::test
