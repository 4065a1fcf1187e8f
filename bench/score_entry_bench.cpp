/*
 * Times typing one traveller entry on the score entry screen. An events file in a fresh temporary
 * folder gets a 15-table, 26-board record with every line filled, and that event is saved and then
 * loaded. ScoreEntry then takes five entry strings in turn on board 1, and its view is read after
 * each one.
 */
#include "scoring/score_entry.h"
#include "scoring/score_tables.h"
#include "shell/event_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

using namespace dormica;
using namespace dormica::scoring;

namespace {

// One traveller line typed on a 15-table section: the entry is checked, stored,
// the record written to the events file, and the board scored again for the
// grid, as the screen does for every line.
void BM_TypeOneLine(benchmark::State& state)
{
    initialiseScores();
    // A random_device number names the folder, so separate runs do not share it.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dormica-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    {
        shell::EventStore store(dir / "KXEvents.dat");
        const int slot = *store.createEvent(shell::NewEventDefaults{});
        auto& rec = store.record(slot);
        const int tables = 15;
        rec.eventType = 1;
        rec.numTables = tables;
        rec.numPairs = 2 * tables;
        rec.lowBoard = 1;
        rec.highBoard = 26;
        for (int b = 1; b <= 26; ++b) {
            rec.boardPlays[b] = tables;
            for (int t = 1; t <= tables; ++t) {
                auto& line = rec.line(b, t);
                line.nsPair = static_cast<std::uint8_t>(t);
                // Gives the EW pair at table t on board b: t = 1, b = 2 gives 15 + (1 + 2 - 2) %
                // 15 + 1 = 17.
                line.ewPair = static_cast<std::uint8_t>(tables + (t + b - 2) % tables + 1);
                line.score = static_cast<std::int16_t>(t % 3 == 0 ? -100 : 420);
            }
        }
        (void)store.backupEvent(slot);
        (void)store.loadNewEvent(slot);
        shell::SilentInteraction ui;
        ScoreEntry entry(store, ui, {});
        entry.chooseBoard(1);
        const char* entries[] = {"4S=N", "450", "3NX-2E", "100-", "60/40"};
        int row = 0, k = 0;
        for (auto _ : state) {
            auto r = entry.take(row, entries[k], {});
            auto v = entry.view();
            benchmark::DoNotOptimize(v);
            // Each take returns the row to use next, which is carried into the following call,
            // while k cycles through the five entries.
            row = r.row;
            k = (k + 1) % 5;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TypeOneLine)->Unit(benchmark::kMicrosecond);

} // namespace
