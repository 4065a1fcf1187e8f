#pragma once
// A two-session event for the report tests: the 3-table Howell of
// report_fixture.h played twice, with the same scores each session, combined
// into one multi-session event. The line movement seats the entrants of
// session 1 at other pairs in session 2 (pair 1 plays as pair 2, 2 as 5, 3 as
// 1, 4 as 3, 5 as 6 and 6 as 4), so an entrant's total is the sum of two
// different session pairs' totals.

#include "report_fixture.h"

#include "shell/event_list.h"
#include "shell/event_store.h"
#include "shell/pair_map.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <array>

namespace dormica::test {

struct MultiSessionReport {
    // Session-2 pair of entrant p (session-1 pair p), p = 1..6.
    static constexpr std::array<int, 7> kSeatedAs{0, 2, 5, 1, 3, 6, 4};

    TempFolder dir;
    shell::EventStore store{dir / "KXEvents.dat"};
    ScriptedInteraction ui;
    int s1 = 0, s2 = 0, control = 0;
    bool ready = false;

    MultiSessionReport() : MultiSessionReport(kSeatedAs) {}
    // With another line movement: entrant p plays session 2 as seatedAs[p].
    explicit MultiSessionReport(const std::array<int, 7>& seatedAs)
    {
        s1 = add(1);
        s2 = add(2);
        auto index = shell::EventIndex::build(store);
        if (!index)
            return;
        auto combined = shell::combineEvents(store, *index, {s1, s2}, shell::EventKind::MultiSession, 2, 3, 12);
        if (!combined || !store.loadNewEvent(*combined))
            return;
        control = *combined;
        std::vector<shell::LinkEntry> links;
        for (int p = 1; p <= 6; ++p)
            links.push_back({1, p, p, 1, seatedAs[static_cast<std::size_t>(p)], seatedAs[static_cast<std::size_t>(p)]});
        auto saved = shell::saveLineMovement(store, 1, links, ui, [](const std::vector<std::string>&) {});
        ready = saved && shell::setMultiSessionNames(store);
    }

    int add(int session)
    {
        auto slot = store.createEvent(shell::NewEventDefaults{});
        if (!slot)
            return 0;
        auto r = howellFixture(*slot);
        r.sessionNo = static_cast<std::int16_t>(session);
        store.record(*slot) = r;
        return store.backupEvent(*slot) ? *slot : 0;
    }
};

} // namespace dormica::test
