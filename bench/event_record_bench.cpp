/*
 * Times two hot paths of one event record built from default settings: converting it to bytes and
 * back, and checking it with validate.
 */
#include "shell/event_record.h"

#include <benchmark/benchmark.h>

using namespace dormica::shell;

// Reading and writing one 32767-byte record: every screen change writes one.
static void BM_EventRecordRoundTrip(benchmark::State& state)
{
    EventRecord r = newEventRecord(1, NewEventDefaults{});
    for (auto _ : state) {
        auto bytes = r.toBytes();
        auto back = EventRecord::fromBytes(bytes);
        benchmark::DoNotOptimize(back.recordNo);
    }
}
BENCHMARK(BM_EventRecordRoundTrip);

static void BM_EventRecordValidate(benchmark::State& state)
{
    EventRecord r = newEventRecord(1, NewEventDefaults{});
    // recordNo is set to the same slot number that validate is given below.
    r.recordNo = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(r.validate(1).ok());
}
BENCHMARK(BM_EventRecordValidate);
