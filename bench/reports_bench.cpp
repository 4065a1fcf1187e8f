// The reports of a club evening: the ranking list, every traveller and every
// score card of a 15-table two-winner Mitchell of 30 boards, in each writer
// mode; and the other session reports of the same evening.

#include "reports/report_fixture.h"

#include "reports/frequency_report.h"
#include "reports/history_report.h"
#include "reports/lineup_report.h"
#include "reports/matchpoints_report.h"
#include "reports/movement_report.h"
#include "reports/ranks_report.h"
#include "reports/tickets_report.h"
#include "reports/scorecards_report.h"
#include "reports/travellers_report.h"
#include "scoring/score_tables.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace dormica;

namespace {

constexpr int kTables = 15;

// NS pairs stay at their tables, EW pairs move up one table and the boards down
// one each round: 15 rounds of two boards, every board played at every table.
shell::EventRecord fifteenTableMitchell()
{
    auto r = test::reportSection(1, shell::EventKind::TwoWinnerMitchell, kTables, kTables);
    r.eventName.set("Wednesday Pairs");
    r.ewAdd = 0;
    for (int rd = 1; rd <= kTables; ++rd)
        for (int t = 1; t <= kTables; ++t) {
            r.movement.at(t, rd, 1) = static_cast<std::uint8_t>(t);
            r.movement.at(t, rd, 2) = static_cast<std::uint8_t>(kTables + (t + rd - 2) % kTables + 1);
            r.movement.at(t, rd, 3) = static_cast<std::uint8_t>((t - rd + kTables) % kTables + 1);
        }
    test::fillLines(r, kTables);
    for (int p = 1; p <= 2 * kTables; ++p)
        for (int k = 1; k <= 2; ++k)
            r.pairNames.at(p, k).set((k == 1 ? "North Player " : "South Player ") + std::to_string(p));
    return r;
}

const reports::ReportEvent& session()
{
    static const reports::ReportEvent ev = [] {
        scoring::initialiseScores();
        return reports::ReportEvent::single(fifteenTableMitchell(), 1, "Riverside BC Wednesday Pairs 08/12/2026");
    }();
    return ev;
}

reports::Mode modeOf(const benchmark::State& state) { return static_cast<reports::Mode>(state.range(0)); }

const reports::Stamp kStamp{"20:15:00", "08/12/2026", "Dormica Pairs1.0.0"};

std::size_t ranks(reports::Mode mode)
{
    reports::ReportNotes notes;
    return reports::reportRanks(session(), {}, mode, {}, kStamp, notes).size();
}
std::size_t travellers(reports::Mode mode)
{
    reports::ReportNotes notes;
    return reports::reportTravellers(session(), {}, mode, {}, kStamp, notes).size();
}
std::size_t scorecards(reports::Mode mode) { return reports::reportScorecards(session(), {}, mode, {}, kStamp).size(); }

// Every other session report once: the matchpoint tables, the three
// match-score matrices, the frequency chart, the line-up, the draw slips, the
// tickets, the movement and the history.
std::size_t sessionReports(reports::Mode mode)
{
    const auto& ev = session();
    reports::ReportNotes notes;
    std::size_t bytes = reports::reportMatchpoints(ev, {}, mode, {}, kStamp).size();
    reports::MatchpointsOptions matrices;
    matrices.rounds = matrices.boards = matrices.pairs = true;
    bytes += reports::reportMatchpoints(ev, matrices, mode, {}, kStamp).size();
    bytes += reports::reportFrequencies(ev, {}, mode, {}, kStamp, notes).size();
    bytes += reports::reportLineup(ev, {}, mode, {}, kStamp).size();
    reports::LineupOptions slips;
    slips.drawSlips = true;
    bytes += reports::reportLineup(ev, slips, reports::Mode::Text, {}, kStamp).size();
    bytes += reports::reportTickets(ev, {}, mode, {}, kStamp)->size();
    bytes += reports::reportMovement(ev, {}, mode, {}, kStamp).size();
    bytes += reports::reportHistory(ev, {}, mode, {}, kStamp).size();
    return bytes;
}

void modes(benchmark::internal::Benchmark* b)
{
    b->ArgName("mode")->Arg(static_cast<int>(reports::Mode::Text))->Arg(static_cast<int>(reports::Mode::Csv))
        ->Arg(static_cast<int>(reports::Mode::Html))->Unit(benchmark::kMillisecond);
}

} // namespace

// All three reports of the evening in one mode (0 text, 1 CSV, 2 HTML); target under 20 ms.
static void BM_ReportsOfTheEvening(benchmark::State& state)
{
    const auto mode = modeOf(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = ranks(mode) + travellers(mode) + scorecards(mode);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportsOfTheEvening)->Apply(modes);

static void BM_RanksReport(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ranks(modeOf(state)));
}
BENCHMARK(BM_RanksReport)->Apply(modes);

static void BM_TravellersReport(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(travellers(modeOf(state)));
}
BENCHMARK(BM_TravellersReport)->Apply(modes);

static void BM_ScorecardsReport(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(scorecards(modeOf(state)));
}
BENCHMARK(BM_ScorecardsReport)->Apply(modes);

// The other session reports together in one mode; target under 50 ms.
static void BM_SessionReports(benchmark::State& state)
{
    const auto mode = modeOf(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = sessionReports(mode);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SessionReports)->Apply(modes);
