#pragma once
// Two 3-table two-winner Mitchell sections of the report fixture, A and B (B's
// players renamed, its pair 2 the best North/South pair of all), merged into
// one event: ranked together or in section, with one or two winners.

#include "report_fixture.h"

#include "scoring/score_tables.h"
#include "shell/event_list.h"
#include "shell/event_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace dormica::test {

// Two 3-table Mitchell sections A and B (B's players renamed) in one events
// file, merged into one event of `kind`.
struct MergedMitchells {
    test::TempFolder dir;
    shell::EventStore store{dir / "KXEvents.dat"};
    int control = 0;

    explicit MergedMitchells(bool inSection, bool twoWinners = false)
    {
        scoring::initialiseScores();
        store.record(1) = test::mitchellFixture(1);
        auto b = test::mitchellFixture(2);
        b.sectionName.set("B");
        const char* names[6] = {"Abe Ash", "Ben Birch", "Cal Cedar", "Don Dale", "Eli Elm", "Fox Fir"};
        for (int p = 1; p <= 6; ++p) {
            b.pairNames.at(p, 1).set(names[p - 1]);
            b.pairNames.at(p, 2).set(std::string("Partner ") + char('A' + p - 1));
        }
        // Section B's pair 2 the best NS pair of all: its scores beat section A's.
        for (int bd = 1; bd <= b.highBoard; ++bd)
            for (int l = 1; l <= b.boardPlays[bd]; ++l)
                if (b.line(bd, l).nsPair == 2 && b.line(bd, l).score != 1)
                    b.line(bd, l).score = 2000;
        store.record(2) = b;
        EXPECT_TRUE(store.backupEvent(1));
        EXPECT_TRUE(store.backupEvent(2));
        auto index = *shell::EventIndex::build(store);
        const auto c = shell::combineEvents(store, index, {1, 2}, shell::EventKind::MergedSections, 1, 6, 6);
        EXPECT_TRUE(c);
        control = *c;
        EXPECT_TRUE(store.loadNewEvent(control));
        store.record(control).inSection = inSection ? shell::kTrue : 0;
        store.record(control).twoWinners = twoWinners ? shell::kTrue : 0;
    }
};

} // namespace dormica::test
