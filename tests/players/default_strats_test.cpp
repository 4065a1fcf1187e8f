/*
 * Tests setDefaultStrats on a two-pair event. The strat letters saved on member records are found
 * through the names typed for each pair, and each pair's strat level and category follow from
 * them.
 */
#include "player_fixture.h"

#include "players/default_strats.h"
#include "shell/event_store.h"

#include <gtest/gtest.h>

using namespace dormica;

TEST(DefaultStrats, BetterPlayerDecidesAndFlagsFollow)
{
    test::Players p;
    const long b = p.add("Ann", "Smith", "111");
    const long d = p.add("Bob", "Jones", "222");
    // Ann gets strat B and Bob gets D.
    for (auto [pid, strat] : {std::pair{b, 'B'}, std::pair{d, 'D'}}) {
        auto rec = p.db.getMember(pid);
        ASSERT_TRUE(rec && *rec);
        auto player = **rec;
        player.strat = strat;
        ASSERT_TRUE(p.db.saveMember(player));
    }
    platform::MemorySettingsStore settings;
    players::NameResolver resolver(p.db, settings, p.dir.path(), "ZRA");

    shell::EventStore store(p.dir / "KXEvents.dat");
    auto slot = store.createEvent(shell::NewEventDefaults{});
    auto& r = store.record(*slot);
    r.eventType = 0;
    r.numPairs = 2;
    r.pairNames.at(1, 1).set("111");
    r.pairNames.at(1, 2).set("Bob Jones");
    r.pairNames.at(2, 1).set("111");
    r.pairNames.at(2, 2).set("Nobody Known");
    ASSERT_TRUE(store.backupEvent(*slot));
    ASSERT_TRUE(store.loadNewEvent(*slot));

    // Pair 1 (Ann by number, Bob by name) ends at B with category "B   ", padded to four
    // characters. Pair 2 pairs Ann with an unknown name and ends at A with a blank category.
    players::setDefaultStrats(store, resolver, true);
    const auto& after = store.record(*slot);
    EXPECT_EQ(after.stratLevel[1].raw(), "B");
    EXPECT_EQ(after.category[1].raw(), "B   ");
    EXPECT_EQ(after.stratLevel[2].raw(), "A");
    EXPECT_EQ(after.category[2].raw(), "    ");
}
