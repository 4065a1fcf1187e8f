#include "scoring/board_scorer.h"
#include "scoring/bridge_score.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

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
void BM_ButlerMitchell15x30(benchmark::State& state) { scoreMitchell(state, Method::ButlerF); }

// (b) The largest event the records allow: 72 merged sections, each with 30
// lines on each of 60 boards.
struct LargestMergedEvent {
    std::map<int, std::unique_ptr<shell::EventRecord>> records;
    shell::EventRecord control = shell::newEventRecord(400, shell::NewEventDefaults{});

    LargestMergedEvent()
    {
        std::mt19937 rng(7);
        control.recordNo = 400;
        control.eventType = 9;
        control.numComponents = 72;
        for (int i = 1; i <= 72; ++i) {
            records[i] = std::make_unique<shell::EventRecord>(section(i, 60, 30, rng, Method::Pairs));
            control.components[i] = static_cast<std::int16_t>(i);
        }
    }
    EventView view() const
    {
        return EventView::open(control, [this](int slot) -> const shell::EventRecord* {
                   auto it = records.find(slot);
                   return it == records.end() ? nullptr : it->second.get();
               }).value();
    }
};

// Board by board into one reused result (as totals walk the boards), or every
// board's result kept.
void largestMergedEvent(benchmark::State& state, bool keepAll)
{
    const LargestMergedEvent event;
    const auto view = event.view();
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

// The floor for matchpointing the largest event: every board's scores only
// tallied into an array indexed by score, the count the scorer starts from, with
// nothing factored, ranked or written back. The distance of the board-by-board
// case above from this is the scorer's own overhead.
void BM_CountingFloorLargestMergedEvent(benchmark::State& state)
{
    const LargestMergedEvent event;
    std::vector<const shell::EventRecord*> sections;
    for (const auto& [slot, rec] : event.records)
        sections.push_back(rec.get());
    constexpr int span = 2 * kMaxBridgeScore + 1;
    std::vector<std::int32_t> count(span, 0);
    std::vector<int> touched;
    touched.reserve(span);
    for (auto _ : state) {
        for (std::size_t b = 0; b < shell::kMaxBoards; ++b) {
            for (const shell::EventRecord* rec : sections) {
                const int plays = std::clamp<int>(rec->boardPlays.items[b], 0, shell::kMaxLines);
                const auto& lines = rec->results.items[b].lines.items;
                for (int l = 1; l <= plays; ++l) {
                    const int score = lines[static_cast<std::size_t>(l)].score;
                    if (score < -kMaxBridgeScore || score > kMaxBridgeScore)
                        continue;
                    if (count[static_cast<std::size_t>(score + kMaxBridgeScore)]++ == 0)
                        touched.push_back(score);
                }
            }
            benchmark::DoNotOptimize(count.data());
            benchmark::ClobberMemory();
            for (int score : touched)
                count[static_cast<std::size_t>(score + kMaxBridgeScore)] = 0;
            touched.clear();
        }
    }
}

} // namespace

BENCHMARK(BM_MatchpointMitchell15x30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossImpsMitchell15x30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ButlerMitchell15x30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchpointLargestMergedEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchpointLargestMergedEventKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountingFloorLargestMergedEvent)->Unit(benchmark::kMillisecond);
