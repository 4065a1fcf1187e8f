#include "bridgemate/control_schema.h"
#include "bridgemate/result_poller.h"
#include "bridgemate/session_export.h"
#include "movements/mitchell_generator.h"
#include "movements/movement_selection.h"
#include "platform/settings_store.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include "interchange/deal_fixtures.h"  // tests/: the dealt hands and format writers

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace dormica;

// The largest event the program handles: 72 sections of a 15-table Mitchell
// (30 boards, 15 rounds), a 30-board hand record and a player database of 2000
// members, sent to a new control database.
static void BM_ExportSeventyTwoSections(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("dormica-bench-terminals-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Deals");
    std::ofstream(dir / "Deals" / "hands.pbn", std::ios::binary) << test::writePbn(test::dealtHands(30));

    movements::MovementOptions o;
    o.tables = 15;
    o.boards = 30;
    o.rounds = 15;
    const auto w = movements::createMoveCards(movements::MitchellKind::Standard, o);
    const auto plan = movements::setScoreArray(*w);
    std::vector<shell::EventRecord> sections(72);
    bridgemate::ExportSource src;
    for (int k = 0; k < 72; ++k) {
        auto& r = sections[static_cast<std::size_t>(k)];
        r = shell::newEventRecord(k + 1, {});
        r.recordNo = static_cast<std::int16_t>(k + 1);
        r.eventDate.set("05/01/2024");
        r.handRecordFile.set("hands.pbn");
        movements::storeMovement(r, *w, *plan, {});
        src.sections.push_back(&r);
    }
    src.event = &sections[0];

    platform::MemorySettingsStore settings;
    shell::SilentInteraction ui;
    bridgemate::ExportEnvironment env;
    env.settings = &settings;
    env.ui = &ui;
    env.dealsFolder = dir / "Deals";
    env.computerName = "BENCH";
    env.pin = "1234";
    for (int p = 1; p <= 2000; ++p) {
        players::PlayerRecord rec;
        rec.deleted = 'N';
        rec.pid = p;
        rec.firstName = "First" + std::to_string(p);
        rec.surname = "Surname";
        env.players.push_back(rec);
    }

    int n = 0;
    for (auto _ : state) {
        const fs::path file = dir / ("e" + std::to_string(++n) + ".bws");
        auto db = bridgemate::createControlDatabase(file);
        (void)(*db)->setBulkLoad(true);  // as "Create Database" builds the file under a temporary name
        auto r = bridgemate::addNewRecords(**db, src, env, false, 0);
        if (!r)
            state.SkipWithError(r.error().message.c_str());
        (*db)->close();
        state.PauseTiming();
        fs::remove(file);
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ExportSeventyTwoSections)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One poll of the control database that finds 120 new results (a 15-table
// Mitchell, two boards a round, four rounds in): read, checked, applied to the
// travellers, saved to the events file and marked processed. The screen polls
// every 3000 ms, so this must stay far below that. A save is made durable by
// disk syncs (three for the events file's journal, three for the database's
// commit); argument 1 runs in /dev/shm, where a sync costs nothing, to show the
// work apart from the disk.
static void BM_PollOneHundredTwentyResults(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path base = state.range(0) == 1 && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("dormica-bench-poll-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    movements::MovementOptions o;
    o.tables = 15;
    o.boards = 30;
    o.rounds = 15;
    const auto w = movements::createMoveCards(movements::MitchellKind::Standard, o);
    auto rec = shell::newEventRecord(1, {});
    rec.recordNo = 1;
    rec.eventDate.set("05/01/2024");
    movements::storeMovement(rec, *w, *movements::setScoreArray(*w), {});
    shell::EventStore store(dir / "KXEvents.dat");
    (void)store.writeRecord(1, rec);
    (void)store.loadEvent(1);
    auto db = bridgemate::createControlDatabase(dir / "poll.bws");
    shell::SilentInteraction ui;
    bridgemate::ResultPoller poller(store, 0, **db, ui, nullptr);

    const std::string insert = bridgemate::insertStatement(
        "ReceivedData", {"Section", "Table", "Round", "Board", "PairNS", "PairEW", "NS/EW", "Contract", "Result",
                         "LeadCard", "Remarks", "Processed", "Erased"});
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)(*db)->begin();
        for (int round = 1; round <= 4; ++round)
            for (int t = 1; t <= 15; ++t) {
                const int set = rec.movement.at(t, round, 3);
                const int low = rec.lowBoard + (set - 1) * rec.boardsPerSet;
                for (int b = low; b < low + rec.boardsPerSet; ++b)
                    (void)(*db)->execute(insert, {std::int64_t{1}, std::int64_t{t}, std::int64_t{round}, std::int64_t{b},
                                                  std::int64_t{rec.movement.at(t, round, 1)},
                                                  std::int64_t{rec.movement.at(t, round, 2) + rec.ewAdd},
                                                  std::string("N"), std::string(made % 2 ? "4S" : "3NT"),
                                                  std::string("="), std::string("HK"), std::string(),
                                                  bridgemate::kDbFalse, bridgemate::kDbFalse});
            }
        (void)(*db)->commit();
        ++made;
        state.ResumeTiming();
        const auto r = poller.pollResultsOnce();
        if (r.taken.size() != 120)
            state.SkipWithError("not every result was taken");
    }
    (*db)->close();
    fs::remove_all(dir);
}
BENCHMARK(BM_PollOneHundredTwentyResults)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
