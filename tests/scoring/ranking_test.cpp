#include "scoring/ranking.h"
#include "scoring/score_tables.h"
#include "support/temp_folder.h"

#include "shell/event_list.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::scoring;

namespace {

struct Line {
    int board, ns, ew, score;
};

shell::EventRecord section(int slot, int tables, std::initializer_list<Line> lines, int type = 1)
{
    auto r = shell::newEventRecord(slot, shell::NewEventDefaults{});
    r.recordNo = static_cast<std::int16_t>(slot);
    r.eventType = static_cast<std::uint8_t>(type);
    r.numTables = static_cast<std::int16_t>(tables);
    r.numPairs = static_cast<std::int16_t>(2 * tables);
    r.sectionName.set("A");
    for (const auto& l : lines) {
        const int n = ++r.boardPlays[l.board];
        auto& tl = r.line(l.board, n);
        tl.nsPair = static_cast<std::uint8_t>(l.ns);
        tl.ewPair = static_cast<std::uint8_t>(l.ew);
        tl.score = static_cast<std::int16_t>(l.score);
        r.highBoard = std::max<std::int16_t>(r.highBoard, static_cast<std::int16_t>(l.board));
    }
    return r;
}

Totals totalsOf(const shell::EventRecord& r)
{
    initialiseScores();
    shell::PairMap map;
    return getTotals(EventView::single(r, r.recordNo), map);
}

// Totals made by hand for the ranking rules alone.
Totals synthetic(std::vector<double> percents)
{
    Totals t;
    t.pairs = static_cast<int>(percents.size());
    t.percent = PairArray<double>(percents);
    t.missing.assign(t.pairs, false);
    t.playedAgainst = shell::squareTable<char>(t.pairs, 0);
    t.scoreAgainst = shell::squareTable<double>(t.pairs, 0);
    return t;
}

} // namespace

TEST(Totals, TwoWinnerMitchellWorkedByHand)
{
    // Two tables, NS 1-2, EW 3-4, two boards each played twice (top 2).
    // Board 1: 1v3 +420, 2v4 +400 -> NS1 2, EW3 0; NS2 0, EW4 2.
    // Board 2: 1v4 +100, 2v3 +100 -> 1 each.
    auto r = section(1, 2, {{1, 1, 3, 420}, {1, 2, 4, 400}, {2, 1, 4, 100}, {2, 2, 3, 100}});
    r.adjust[1] = -2;   // NS1: 3 - 2 = 1 of 4
    r.carry[2] = 1.5f;  // NS2: (1 + 1.5) / 4
    r.carry[4] = -0.5f; // EW4: a carried-forward deficit counts too, (3 - 0.5) / 4
    const auto t = totalsOf(r);
    ASSERT_EQ(t.pairs, 4);
    EXPECT_DOUBLE_EQ(t.totalRaw[1], 3);
    EXPECT_DOUBLE_EQ(t.total[1], 1);
    EXPECT_DOUBLE_EQ(t.top[1], 4);
    EXPECT_DOUBLE_EQ(t.percent[1], 25);
    EXPECT_DOUBLE_EQ(t.percent[2], 62.5);
    EXPECT_DOUBLE_EQ(t.percent[3], 25);
    EXPECT_DOUBLE_EQ(t.percent[4], 62.5);
    EXPECT_EQ(t.boards[4], 2);
    EXPECT_TRUE(t.met(3, 1));
    EXPECT_FALSE(t.met(2, 1));
    EXPECT_DOUBLE_EQ(t.against(3, 1), 2);  // NS1's score against EW3

    // NS and EW ranked apart, each with its own places.
    const auto ns = getRanks(t, 1, 4, [](int p) { return p <= 2; });
    EXPECT_EQ(ns.compRanked[1], 2);
    EXPECT_EQ(placeText(ns, 2), "1");
    EXPECT_EQ(placeText(ns, 1), "2");
    const auto ew = getRanks(t, 1, 4, [](int p) { return p > 2; });
    EXPECT_EQ(ew.compRanked[1], 4);
}

TEST(Totals, PairAbsentForSomeBoardsIsJudgedOnTheBoardsPlayed)
{
    // Board 2 line 2 not played: NS2 and EW3 played one board each.
    auto r = section(1, 2, {{1, 1, 3, 420}, {1, 2, 4, 400}, {2, 1, 4, 100}, {2, 2, 3, 1}});
    const auto t = totalsOf(r);
    EXPECT_EQ(t.boards[2], 1);
    EXPECT_DOUBLE_EQ(t.top[2], 2);
    EXPECT_DOUBLE_EQ(t.percent[2], 0);
    // EW4 alone on board 2 gets the Neuberg average of a lone result, 1 of 2: 3 of 4.
    EXPECT_DOUBLE_EQ(t.percent[4], 75);
}

TEST(Totals, ArtificialScoreFollowsThePairsOwnStanding)
{
    // Pair 1 averages 75% on boards 1-2 and is given 60% on board 3: raised to its own 75%.
    auto r = section(1, 2,
                     {{1, 1, 3, 420}, {1, 2, 4, 400}, {2, 1, 4, 100}, {2, 2, 3, 100}, {3, 1, 3, 16040},
                      {3, 2, 4, 100}});
    const auto t = totalsOf(r);
    // Board 3 (top 2): 60% is 1.2, but pair 1's own 75% gives 1.5; EW3's own 25%
    // gives 0.5, below its 40% (0.8), so its average minus is lowered to 0.5.
    EXPECT_EQ(t.boards[1], 3);
    EXPECT_DOUBLE_EQ(t.total[1], 4.5);
    EXPECT_DOUBLE_EQ(t.percent[1], 75);
    EXPECT_DOUBLE_EQ(t.total[3], 1.5);
    EXPECT_DOUBLE_EQ(t.percent[3], 25);
}

TEST(Ranks, TiesAndTheHeadToHeadTieBreak)
{
    auto t = synthetic({56.25, 56.25, 60});
    auto r = getRanks(t, 1, 3);
    EXPECT_EQ(r.rankTied[3], 1);
    EXPECT_EQ(r.rankTied[1], 2);
    EXPECT_EQ(r.rankTied[2], 2);
    EXPECT_EQ(r.equalCompRank[2], 2);
    EXPECT_EQ(r.equalCompRank[3], 0);
    EXPECT_EQ(r.compRanked[2], 1);  // lower number first...
    EXPECT_EQ(placeText(r, 1), "2=");
    EXPECT_EQ(placeText(r, 3), "1");

    // ...unless it lost to the other on the boards they played against each other.
    t.playedAgainst[2][1] = t.playedAgainst[1][2] = 1;
    t.scoreAgainst[2][1] = 3;  // pair 1's total against pair 2
    t.scoreAgainst[1][2] = 5;
    r = getRanks(t, 1, 3);
    EXPECT_EQ(r.compRanked[2], 2);
    EXPECT_EQ(r.compRanked[3], 1);
    EXPECT_EQ(r.rankTied[1], 2);  // the rank stays shared

    // Three tied stay in pair-number order whatever they scored against each other.
    auto three = synthetic({50, 50, 50});
    three.playedAgainst[2][3] = 1;
    three.scoreAgainst[2][3] = 9;
    r = getRanks(three, 1, 3);
    EXPECT_EQ(r.compRanked[1], 1);
    EXPECT_EQ(r.compRanked[3], 3);
    EXPECT_EQ(r.equalCompRank[1], 3);

    // A missing pair is not ranked.
    auto missing = synthetic({70, 50, 60});
    missing.missing[1] = true;
    r = getRanks(missing, 1, 3);
    EXPECT_EQ(r.rankTied[1], 0);
    EXPECT_EQ(r.compRanked[1], 3);
    EXPECT_EQ(r.compRanked[2], 2);
    EXPECT_EQ(r.compRanked[3], 0);
}

TEST(Ranks, AggregatePercentCountsOnlyTheField)
{
    auto t = synthetic({400, 300, 200, 100});
    t.method = Method::Aggregate;
    const auto r = getRanks(t, 1, 4, [](int p) { return p <= 2; });
    EXPECT_DOUBLE_EQ(r.rankPercent[1], 50);  // (2 - 1) / 2
    EXPECT_DOUBLE_EQ(r.rankPercent[2], 0);
}

TEST(Totals, TwoSessionsLinkedByALineMovement)
{
    test::TempFolder dir;
    shell::EventStore store(dir / "KXEvents.dat");
    auto add = [&](int slot, int session, std::initializer_list<Line> lines) {
        auto r = section(slot, 2, lines);
        r.sessionNo = static_cast<std::int16_t>(session);
        store.record(slot) = r;
        EXPECT_TRUE(store.backupEvent(slot));
    };
    // Session 1 as in the worked Mitchell; session 2 the same results with the lines crossed:
    // NS 1-2 -> EW 1-2 (pairs 3-4), EW 1-2 -> NS 1-2.
    add(1, 1, {{1, 1, 3, 420}, {1, 2, 4, 400}, {2, 1, 4, 100}, {2, 2, 3, 100}});
    add(2, 2, {{1, 1, 3, 420}, {1, 2, 4, 400}, {2, 1, 4, 100}, {2, 2, 3, 100}});
    auto index = *shell::EventIndex::build(store);
    const int control = *shell::combineEvents(store, index, {1, 2}, shell::EventKind::MultiSession, 2, 2, 4);
    ASSERT_TRUE(store.loadNewEvent(control));
    auto& first = store.record(1);
    first.linkLines[1] = {1, 1, 2, 2, 1, 2};
    first.linkLines[2] = {2, 1, 2, 1, 1, 2};
    first.linesSet = shell::kTrue;
    ASSERT_TRUE(store.backupEvent(1));
    ASSERT_TRUE(shell::linked(store));

    initialiseScores();
    auto t = getTotals(store);
    ASSERT_TRUE(t);
    // Entrant 1 (NS1): 3 in session 1, then EW1 (pair 3) in session 2: 1.
    EXPECT_DOUBLE_EQ(t->total[1], 4);
    EXPECT_DOUBLE_EQ(t->sessionScore[1][1], 3);
    EXPECT_DOUBLE_EQ(t->sessionScore[1][2], 1);
    EXPECT_DOUBLE_EQ(t->top[1], 8);
    EXPECT_DOUBLE_EQ(t->percent[1], 50);
    // Entrant 3 (EW1) plays session 2 as NS1: 1 + 3.
    EXPECT_DOUBLE_EQ(t->total[3], 4);
    EXPECT_EQ(t->boards[3], 4);
    // Session 2 alone: entrant 3 took 3 of 4.
    auto s2 = getTotals(store, TotalsRequest{2, 2, false});
    EXPECT_DOUBLE_EQ(s2->percent[3], 75);
}

TEST(Totals, MergedSectionsAcrossTheFieldAndInSection)
{
    // Two 2-table sections playing the same boards. Across the field board 1 has four
    // results (top 6): 450 -> 6, 420 -> 4, 400 -> 2, -50 -> 0; board 2 is flat, 3 each.
    const auto a = section(1, 2, {{1, 1, 3, 420}, {1, 2, 4, 400}, {2, 1, 4, 100}, {2, 2, 3, 100}});
    const auto b = section(2, 2, {{1, 1, 3, 450}, {1, 2, 4, -50}, {2, 1, 4, 100}, {2, 2, 3, 100}});
    auto control = shell::newEventRecord(3, shell::NewEventDefaults{});
    control.recordNo = 3;
    control.eventType = 9;
    control.numComponents = 2;
    control.components[1] = 1;
    control.components[2] = 2;
    control.numTables = 4;
    control.numPairs = 8;
    initialiseScores();
    auto view = EventView::open(control, [&](int slot) -> const shell::EventRecord* {
        return slot == 1 ? &a : slot == 2 ? &b : nullptr;
    });
    ASSERT_TRUE(view);
    const auto field = getTotals(*view, shell::PairMap{});
    ASSERT_EQ(field.pairs, 8);
    EXPECT_DOUBLE_EQ(field.total[1], 7);   // A NS1: 4 + 3
    EXPECT_DOUBLE_EQ(field.total[4], 7);   // A EW4: 4 + 3
    EXPECT_DOUBLE_EQ(field.total[5], 9);   // B NS1: 6 + 3
    EXPECT_DOUBLE_EQ(field.total[6], 3);   // B NS2: 0 + 3
    EXPECT_DOUBLE_EQ(field.top[5], 12);
    EXPECT_DOUBLE_EQ(field.percent[5], 75);
    const auto ranks = getRanks(field, 1, 8);
    EXPECT_EQ(placeText(ranks, 5), "1=");
    EXPECT_EQ(placeText(ranks, 8), "1=");
    EXPECT_EQ(ranks.compRanked[1], 5);  // they never met: lower number first
    EXPECT_EQ(ranks.compRanked[2], 8);
    EXPECT_EQ(placeText(ranks, 1), "3=");

    // In section: each section scored alone, as a two-table Mitchell (top 2).
    const auto alone = getTotals(EventView::single(b, 2), shell::PairMap{});
    EXPECT_DOUBLE_EQ(alone.total[1], 3);
    EXPECT_DOUBLE_EQ(alone.percent[1], 75);
    EXPECT_DOUBLE_EQ(alone.percent[2], 25);
}
