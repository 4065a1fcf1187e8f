#include "scoring/board_scorer.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

using namespace dormica;
using namespace dormica::scoring;

namespace {

// Scores a club field produces on a board: a few contracts, over- and undertricks.
const int kScores[] = {420, 450, 400, 170, 140, -50, -100, 620, 650, -420, 110, 130, -200, 300, 800, -300, 100, 600};

shell::EventRecord section(int slot, int boards, int plays, std::mt19937& rng, Method method)
{
    auto rec = shell::newEventRecord(slot, shell::NewEventDefaults{});
    rec.recordNo = static_cast<std::int16_t>(slot);
    rec.eventType = 1;
    rec.highBoard = static_cast<std::int16_t>(boards);
    rec.scoringMethod = static_cast<std::uint8_t>(method);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kScores)) - 1);
    for (int b = 1; b <= boards; ++b) {
        rec.boardPlays[b] = static_cast<std::int16_t>(plays);
        for (int l = 1; l <= plays; ++l) {
            auto& line = rec.line(b, l);
            line.nsPair = static_cast<std::uint8_t>(l);
            line.ewPair = static_cast<std::uint8_t>(l + plays);
            line.score = static_cast<std::int16_t>(kScores[pick(rng)]);
        }
    }
    return rec;
}

// Every board 1..60 of the event, board by board into one reused result, as
// the totals walk the boards.
void scoreEveryBoard(const EventView& view)
{
    BoardScorer scorer(view);
    BoardResult result;
    for (int b = 1; b <= shell::kMaxBoards; ++b) {
        scorer.setMatchPoints(b, result);
        benchmark::DoNotOptimize(result.components.data());
    }
}

// (a) One 15-table Mitchell session of 30 boards.
void scoreMitchell(benchmark::State& state, Method method)
{
    std::mt19937 rng(5);
    const auto rec = section(1, 30, 15, rng, method);
    const auto view = EventView::single(rec, 1);
    for (auto _ : state)
        scoreEveryBoard(view);
}

void BM_MatchpointMitchell15x30(benchmark::State& state) { scoreMitchell(state, Method::Pairs); }
void BM_CrossImpsMitchell15x30(benchmark::State& state) { scoreMitchell(state, Method::CrossImpsN); }

// (b) The largest event the records allow: 72 merged sections, each with 30
// lines on each of 60 boards. Board by board into one reused result (as totals
// walk the boards), or every board's result kept.
void largestMergedEvent(benchmark::State& state, bool keepAll)
{
    std::mt19937 rng(7);
    std::map<int, std::unique_ptr<shell::EventRecord>> records;
    auto control = shell::newEventRecord(400, shell::NewEventDefaults{});
    control.recordNo = 400;
    control.eventType = 9;
    control.numComponents = 72;
    for (int i = 1; i <= 72; ++i) {
        records[i] = std::make_unique<shell::EventRecord>(section(i, 60, 30, rng, Method::Pairs));
        control.components[i] = static_cast<std::int16_t>(i);
    }
    const auto view = EventView::open(control, [&](int slot) -> const shell::EventRecord* {
                          auto it = records.find(slot);
                          return it == records.end() ? nullptr : it->second.get();
                      }).value();
    if (keepAll) {
        for (auto _ : state) {
            auto results = getMatchPoints(view);
            benchmark::DoNotOptimize(results.data());
        }
        return;
    }
    for (auto _ : state)
        scoreEveryBoard(view);
}

void BM_MatchpointLargestMergedEvent(benchmark::State& state) { largestMergedEvent(state, false); }
void BM_MatchpointLargestMergedEventKept(benchmark::State& state) { largestMergedEvent(state, true); }

} // namespace

BENCHMARK(BM_MatchpointMitchell15x30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossImpsMitchell15x30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchpointLargestMergedEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchpointLargestMergedEventKept)->Unit(benchmark::kMillisecond);
