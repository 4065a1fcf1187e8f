/*
 * Benchmarks the events file through EventStore. A shared temporary file is filled with one record
 * for each slot 1..kMaxEvents, and each record has travellers and names. Against that file the
 * benchmarks rebuild the event list, load one record and write one record back. file() builds the
 * FullFile on first use, which happens before any timed loop, and its destructor deletes the file
 * when the program exits.
 */
#include "shell/event_list.h"
#include "shell/event_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace dormica::shell;

namespace {

// A full events file of 400 records with travellers and names filled in.
struct FullFile {
    std::filesystem::path path;
    FullFile()
    {
        // The process id in the name keeps separate benchmark processes off one file, and the
        // remove clears any leftover before the store opens it.
        path = std::filesystem::temp_directory_path() / ("dormica-bench-" + std::to_string(::getpid()) + ".dat");
        std::filesystem::remove(path);
        EventStore store(path);
        for (int slot = 1; slot <= kMaxEvents; ++slot) {
            auto r = newEventRecord(slot, NewEventDefaults{});
            r.recordNo = static_cast<std::int16_t>(slot);
            r.eventType = 1;
            r.numTables = 10;
            r.numPairs = 20;
            r.numRounds = 9;
            r.highBoard = 27;
            r.eventName.set("Club Pairs " + std::to_string(slot));
            r.eventDate.set("01/02/2026");
            // Boards 1..27 each get ten traveller lines, NS pairs 1..10 against EW pairs 11..20,
            // which matches numTables and numPairs above.
            for (int b = 1; b <= 27; ++b)
                for (int l = 1; l <= 10; ++l) {
                    r.line(b, l).nsPair = static_cast<std::uint8_t>(l);
                    r.line(b, l).ewPair = static_cast<std::uint8_t>(l + 10);
                    r.line(b, l).score = 420;
                }
            (void)store.writeRecord(slot, r);
        }
    }
    ~FullFile() { std::filesystem::remove(path); }
};

FullFile& file()
{
    static FullFile f;
    return f;
}

} // namespace

// Opening the event list: read the whole file and build the index and rows.
static void BM_EventListBuild(benchmark::State& state)
{
    EventStore store(file().path);
    for (auto _ : state) {
        auto index = EventIndex::build(store);
        auto rows = eventListRows(*index);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_EventListBuild)->Unit(benchmark::kMillisecond);

static void BM_OpenEvent(benchmark::State& state)
{
    EventStore store(file().path);
    // Slot 200 lies inside the range FullFile filled, so the load always reads a written record.
    for (auto _ : state)
        benchmark::DoNotOptimize(store.loadNewEvent(200).ok());
}
BENCHMARK(BM_OpenEvent)->Unit(benchmark::kMicrosecond);

// Saving one event: the 32767-byte slot written in place and flushed to disk.
static void BM_SaveEvent(benchmark::State& state)
{
    EventStore store(file().path);
    (void)store.loadNewEvent(200);
    // Slot 200 is loaded once before timing, so each backupEvent call writes a record already in
    // memory and the load is not timed with it.
    for (auto _ : state)
        benchmark::DoNotOptimize(store.backupEvent(200).ok());
}
BENCHMARK(BM_SaveEvent)->Unit(benchmark::kMicrosecond);
