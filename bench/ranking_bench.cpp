#include "scoring/ranking.h"
#include "scoring/score_tables.h"
#include "shell/event_list.h"
#include "shell/pair_map.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace dormica;

namespace {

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
    auto n = static_cast<unsigned>(seed);
    for (int t = 1; t <= kTables; ++t)
        for (int round = 1; round <= kTables; ++round) {
            const int set = (t + round - 2) % kTables + 1;
            const int ew = kTables + (t - round + kTables) % kTables + 1;
            for (int b = 2 * set - 1; b <= 2 * set; ++b) {
                const int l = ++r.boardPlays[b];
                auto& line = r.line(b, l);
                line.nsPair = static_cast<std::uint8_t>(t);
                line.ewPair = static_cast<std::uint8_t>(ew);
                n = n * 1103515245 + 12345;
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
        const auto ns = scoring::getRanks(totals, 1, totals.pairs, [](int p) { return p <= kTables; });
        const auto ew = scoring::getRanks(totals, 1, totals.pairs, [](int p) { return p > kTables; });
        benchmark::DoNotOptimize(ns.compRanked.data());
        benchmark::DoNotOptimize(ew.compRanked.data());
    }
}
BENCHMARK(BM_RankTwoWinnerSession)->Unit(benchmark::kMicrosecond);

// (b) three sessions of four merged 15-table sections, linked line for line.
static void BM_RankThreeSessionEvent(benchmark::State& state)
{
    scoring::initialiseScores();
    const auto path =
        std::filesystem::temp_directory_path() / ("dormica-rank-bench-" + std::to_string(::getpid()) + ".dat");
    std::filesystem::remove(path);
    shell::EventStore store(path);
    std::vector<int> slots;
    for (int s = 1; s <= 3; ++s)
        for (int k = 0; k < 4; ++k) {
            const int slot = static_cast<int>(slots.size()) + 1;
            store.record(slot) = mitchell(slot, s, slot * 31);
            slots.push_back(slot);
        }
    // Each session's eight lines move to the same lines of the next session.
    for (int s = 1; s <= 2; ++s) {
        auto& first = store.record(slots[static_cast<std::size_t>((s - 1) * 4)]);
        for (int line = 1; line <= 8; ++line)
            first.linkLines[line] = {static_cast<std::uint8_t>(line), 1, kTables, static_cast<std::uint8_t>(line), 1,
                                     kTables};
        first.linesSet = shell::kTrue;
    }
    for (int slot : slots)
        (void)store.backupEvent(slot);
    auto index = *shell::EventIndex::build(store);
    const int control = *shell::combineEvents(store, index, slots, shell::EventKind::MultiSession, 3, 4 * kTables, 90);
    (void)store.loadNewEvent(control);
    for (auto _ : state) {
        auto totals = scoring::getTotals(store);
        const auto ranks = scoring::getRanks(*totals, 1, totals->pairs);
        benchmark::DoNotOptimize(ranks.compRanked.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_RankThreeSessionEvent)->Unit(benchmark::kMillisecond);
