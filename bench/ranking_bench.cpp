/*
 * Times scoring and ranking on generated Mitchell sections. mitchell() fills a 15-table record
 * with repeatable pseudo-random scores. One session is totalled and then ranked separately for NS
 * and EW. ThreeSessionEvent stores twelve such sections, links them into three sessions and
 * combines them into a control event, whose totals, ranks and masterpoint awards are then timed.
 * Each case calls scoring::initialiseScores and builds its event before the timed loop.
 */
#include "masterpoints/mp_awards.h"
#include "scoring/ranking.h"
#include "scoring/score_tables.h"
#include "shell/event_list.h"
#include "shell/pair_map.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace dormica;

namespace {

// Tables per section: NS pairs are 1..kTables and EW pairs kTables+1..2*kTables, and the direction
// filters in the two-winner benchmark rely on that split.
constexpr int kTables = 15;

// A 15-table two-winner Mitchell of 30 boards (two a round), every board played 15 times.
shell::EventRecord mitchell(int slot, int session, int seed)
{
    static const int scores[] = {420, 450, -50, -100, 170, 140, 620, -620, 400, 430, -200, 110};
    auto r = shell::newEventRecord(slot, shell::NewEventDefaults{});
    r.recordNo = static_cast<std::int16_t>(slot);
    r.eventType = 1;
    r.sessionNo = static_cast<std::int16_t>(session);
    r.numTables = kTables;
    r.numPairs = 2 * kTables;
    r.numRounds = kTables;
    r.boardsPerSet = 2;
    r.highBoard = 2 * kTables;
    r.sectionName.set(std::string(1, static_cast<char>('A' + slot % 26)));
    // n is a linear congruential generator seeded per section, so different seeds give different
    // but repeatable scores.
    auto n = static_cast<unsigned>(seed);
    for (int t = 1; t <= kTables; ++t)
        for (int round = 1; round <= kTables; ++round) {
            // Each table takes the next board set each round: t = 1, round 2 gives (1 + 2 - 2) %
            // 15 + 1 = 2, and t = 15, round 2 wraps to (15 + 2 - 2) % 15 + 1 = 1.
            const int set = (t + round - 2) % kTables + 1;
            // EW pairs move up one table a round: pair 30 sits at t = 15 in round 1, 15 + (15 - 1
            // + 15) % 15 + 1 = 30, and at t = 1 in round 2, 15 + (1 - 2 + 15) % 15 + 1 = 30.
            const int ew = kTables + (t - round + kTables) % kTables + 1;
            for (int b = 2 * set - 1; b <= 2 * set; ++b) {
                // boardPlays counts the plays of the board so far and so gives the next free
                // traveller line; after 15 rounds each board has 15 lines.
                const int l = ++r.boardPlays[b];
                auto& line = r.line(b, l);
                line.nsPair = static_cast<std::uint8_t>(t);
                line.ewPair = static_cast<std::uint8_t>(ew);
                n = n * 1103515245 + 12345;
                // Shifting right by 8 drops the generator's low bits, which cycle quickly, before
                // one of the twelve scores is picked.
                line.score = static_cast<std::int16_t>(scores[static_cast<unsigned>(n >> 8) % 12]);
            }
        }
    return r;
}

} // namespace

// (a) one 15-table two-winner session of 30 boards: scoring, totals and both rankings.
static void BM_RankTwoWinnerSession(benchmark::State& state)
{
    scoring::initialiseScores();
    const auto r = mitchell(1, 1, 7);
    const auto view = scoring::EventView::single(r, 1);
    const shell::PairMap map;
    for (auto _ : state) {
        const auto totals = scoring::getTotals(view, map);
        // The predicates split the field by pair number, ranking NS pairs 1..15 and EW pairs
        // 16..30 separately.
        const auto ns = scoring::getRanks(totals, 1, totals.pairs, [](int p) { return p <= kTables; });
        const auto ew = scoring::getRanks(totals, 1, totals.pairs, [](int p) { return p > kTables; });
        benchmark::DoNotOptimize(ns.compRanked.data());
        benchmark::DoNotOptimize(ew.compRanked.data());
    }
}
BENCHMARK(BM_RankTwoWinnerSession)->Unit(benchmark::kMicrosecond);

// Three sessions of four merged 15-table sections, linked line for line, as
// the current event of a store in a temporary file.
struct ThreeSessionEvent {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dormica-rank-bench-" + std::to_string(::getpid()) + ".dat");
    std::unique_ptr<shell::EventStore> store;

    ThreeSessionEvent()
    {
        scoring::initialiseScores();
        std::filesystem::remove(path);
        store = std::make_unique<shell::EventStore>(path);
        std::vector<int> slots;
        for (int s = 1; s <= 3; ++s)
            for (int k = 0; k < 4; ++k) {
                // Slots run 1..12, and session s takes slots 4s-3..4s.
                const int slot = static_cast<int>(slots.size()) + 1;
                store->record(slot) = mitchell(slot, s, slot * 31);
                slots.push_back(slot);
            }
        // Each session's eight lines move to the same lines of the next session.
        for (int s = 1; s <= 2; ++s) {
            // Only the first section of sessions 1 and 2, slots 1 and 5, carries the link table;
            // session 3 is last and gets none.
            auto& first = store->record(slots[static_cast<std::size_t>((s - 1) * 4)]);
            for (int line = 1; line <= 8; ++line)
                first.linkLines[line] = {static_cast<std::uint8_t>(line), 1, kTables, static_cast<std::uint8_t>(line),
                                         1, kTables};
            first.linesSet = shell::kTrue;
        }
        // Each record placed through record() is written to the file before the index is built
        // from that file.
        for (int slot : slots)
            (void)store->backupEvent(slot);
        auto index = *shell::EventIndex::build(*store);
        // Combines the twelve slots as one multi-session event, passing 3, 4 * kTables = 60 and
        // 90, then loads the control record it returns as the current event.
        const int control =
            *shell::combineEvents(*store, index, slots, shell::EventKind::MultiSession, 3, 4 * kTables, 90);
        (void)store->loadNewEvent(control);
    }
    ~ThreeSessionEvent()
    {
        // The store is destroyed before its file is removed, so nothing still holds the file open.
        store.reset();
        std::filesystem::remove(path);
    }
};

// (b) the three-session event: totals and ranking.
static void BM_RankThreeSessionEvent(benchmark::State& state)
{
    // The event is built before the loop, so writing the file and combining the sections stay
    // untimed.
    ThreeSessionEvent event;
    for (auto _ : state) {
        auto totals = scoring::getTotals(*event.store);
        const auto ranks = scoring::getRanks(*totals, 1, totals->pairs);
        benchmark::DoNotOptimize(ranks.compRanked.data());
    }
}
BENCHMARK(BM_RankThreeSessionEvent)->Unit(benchmark::kMillisecond);

// (c) the masterpoint awards of the three-session event (120 pairs, 90 boards,
// club scale) from its totals: the field's facts read from the records, the
// qualifying checks, the ranking runs and the award lists.
static void BM_MasterpointAwardsThreeSessionEvent(benchmark::State& state)
{
    ThreeSessionEvent event;
    // Totals are computed once outside the loop; only the field facts and the awards are timed.
    const auto totals = scoring::getTotals(*event.store);
    shell::SilentInteraction ui;
    const auto& record = event.store->record(event.store->current());
    for (auto _ : state) {
        const auto facts = masterpoints::fieldFacts(*event.store, totals->pairs);
        const auto awards = masterpoints::getMasterpoints(record, facts, *totals, 1, totals->pairs, 0, ui);
        benchmark::DoNotOptimize(awards.local.data());
    }
    // One more untimed run after the loop supplies the awards for the counter of pairs with a
    // positive local award.
    const auto awards = masterpoints::getMasterpoints(
        record, masterpoints::fieldFacts(*event.store, totals->pairs), *totals, 1, totals->pairs, 0, ui);
    state.counters["awarded"] = static_cast<double>(
        std::count_if(awards.local.begin(), awards.local.end(), [](std::int16_t v) { return v > 0; }));
}
BENCHMARK(BM_MasterpointAwardsThreeSessionEvent)->Unit(benchmark::kMicrosecond);
