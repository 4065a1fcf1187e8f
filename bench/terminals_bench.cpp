#include "bridgemate/session_export.h"
#include "movements/mitchell_generator.h"
#include "movements/movement_selection.h"
#include "platform/settings_store.h"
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
