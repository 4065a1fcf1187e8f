#include "interchange/deal_diagram.h"
#include "interchange/deal_reader.h"
#include "interchange/double_dummy.h"

#include "interchange/deal_fixtures.h"  // tests/: the dealt hands and format writers

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace dormica;
using namespace dormica::interchange;

// A club evening's hand record: 36 boards of PBN export format. Every report
// that shows deals reads the file again.
static void BM_ReadPbn36Boards(benchmark::State& state)
{
    const std::string pbn = test::writePbn(test::dealtHands(36));
    for (auto _ : state) {
        DealRead read = readPbn(pbn);
        benchmark::DoNotOptimize(read.hands.lastBoard);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pbn.size()));
}
BENCHMARK(BM_ReadPbn36Boards)->Unit(benchmark::kMicrosecond);

static void BM_TextDiagram36Boards(benchmark::State& state)
{
    const HandSet hands = test::dealtHands(36);
    for (auto _ : state)
        benchmark::DoNotOptimize(dealDiagramText(hands, {1, 36, 3, false, false, nullptr}).size());
}
BENCHMARK(BM_TextDiagram36Boards)->Unit(benchmark::kMicrosecond);

// CPU seconds of the whole process, every thread counted: on a busy machine
// this compares the two ways of solving better than the wall clock does.
static double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// 32 boards on two threads: the program's workers (progress and cancel between
// solves) against the solver's own batch call on the same deals. A new seed
// each run keeps the solver from reusing tables of the previous run.
static void BM_Analyse32BoardsWorkers(benchmark::State& state)
{
    unsigned seed = 100;
    double cpu = 0;
    AnalyseOptions options;
    options.threads = 2;
    options.cancelled = [] { return false; };
    options.progress = [](int, int) {};
    for (auto _ : state) {
        state.PauseTiming();
        const HandSet hands = test::dealtHands(32, seed++);
        state.ResumeTiming();
        const double before = processCpuSeconds();
        benchmark::DoNotOptimize(analyseHands(hands, options).solved);
        cpu += processCpuSeconds() - before;
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["threads"] = std::min(2, solverThreads());
}
BENCHMARK(BM_Analyse32BoardsWorkers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

static void BM_Analyse32BoardsSolverBatch(benchmark::State& state)
{
    unsigned seed = 100;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const HandSet hands = test::dealtHands(32, seed++);
        state.ResumeTiming();
        const double before = processCpuSeconds();
        benchmark::DoNotOptimize(analyseHandsInBatch(hands).solved);
        cpu += processCpuSeconds() - before;
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["threads"] = solverThreads();
}
BENCHMARK(BM_Analyse32BoardsSolverBatch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
