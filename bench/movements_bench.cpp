// Building and checking every movement of the standard library, and every
// generated Mitchell with its default boards and rounds.

#include "movements/mitchell_generator.h"
#include "movements/movement_validator.h"
#include "standard_movements.h"

#include <benchmark/benchmark.h>

namespace {

using namespace dormica;

// Each iteration rebuilds the standard movement list and sums the fault counts of every entry,
// each checked with its own options; faults goes to DoNotOptimize so the checks are kept.
void standardLibraryGenerateAndValidate(benchmark::State& state)
{
    for (auto _ : state) {
        auto entries = tools::standardMovements();
        std::size_t faults = 0;
        for (const auto& e : entries)
            faults += movements::validateMovement(e.card, e.checks).size();
        benchmark::DoNotOptimize(faults);
    }
}
BENCHMARK(standardLibraryGenerateAndValidate)->Unit(benchmark::kMillisecond);

void generatedMitchellsGenerateAndValidate(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t faults = 0;
        // Covers tables 2..30, each with every kind generatedKinds gives for that size, at the
        // boards, rounds and relay mitchellDefaults returns.
        for (int tables = 2; tables <= 30; ++tables)
            for (auto kind : movements::generatedKinds(tables)) {
                auto d = movements::mitchellDefaults(kind, tables);
                movements::MovementOptions o;
                o.tables = tables;
                o.boards = d.boards;
                o.rounds = d.rounds;
                o.relay = d.relay;
                auto w = movements::createMoveCards(kind, o);
                movements::ValidationOptions v;
                v.sharedTableA = w->shareTable;
                // The second shared table is the one after shareTable, wrapping to 1: with 15
                // tables, shareTable 15 gives 15 % 15 + 1 = 1.
                v.sharedTableB = w->shareTable % tables + 1;
                faults += movements::validateMovement(w->card, v).size();
            }
        benchmark::DoNotOptimize(faults);
    }
}
BENCHMARK(generatedMitchellsGenerateAndValidate)->Unit(benchmark::kMillisecond);

} // namespace
