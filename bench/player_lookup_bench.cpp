// Look-ups in a player database of 50,000 players: by name and by membership
// number, through the index names entry and the reports use, and the first
// look-up after a write (which rebuilds the index from the file).

#include "platform/files.h"
#include "players/name_resolver.h"
#include "players/player_database.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace dormica;
namespace fs = std::filesystem;

constexpr int kPlayers = 50000;

struct BigDatabase {
    fs::path folder;
    fs::path file;
    BigDatabase()
    {
        folder = fs::temp_directory_path() / ("dormica-bench-players-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = folder / "KXMembers.dat";
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(kPlayers) * players::kPlayerRecordSize);
        for (int i = 1; i <= kPlayers; ++i) {
            players::PlayerRecord r;
            r.initialise();
            r.pid = i;
            r.deleted = 'N';
            r.firstName = "First" + std::to_string(i % 997);
            r.surname = "Surname" + std::to_string(i);
            r.nboNo = std::to_string(100000 + i);
            const auto b = r.toBytes();
            bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
        }
        (void)platform::writeFileAtomic(file, bytes);
    }
    ~BigDatabase()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

BigDatabase& big()
{
    static BigDatabase db;
    return db;
}

void BM_FindPlayerByName(benchmark::State& state)
{
    players::PlayerDatabase db(big().file);
    platform::MemorySettingsStore settings;
    players::NameResolver resolver(db, settings, big().folder, "ZRA");
    int i = 0;
    for (auto _ : state) {
        const int n = 1 + (i++ * 7919) % kPlayers;
        auto rec = resolver.getNameDetails("First" + std::to_string(n % 997) + " Surname" + std::to_string(n));
        benchmark::DoNotOptimize(rec.pid);
    }
}
BENCHMARK(BM_FindPlayerByName)->Unit(benchmark::kMicrosecond);

void BM_FindPlayerByNumber(benchmark::State& state)
{
    players::PlayerDatabase db(big().file);
    platform::MemorySettingsStore settings;
    players::NameResolver resolver(db, settings, big().folder, "ZRA");
    int i = 0;
    for (auto _ : state) {
        const int n = 1 + (i++ * 7919) % kPlayers;
        auto name = resolver.decodeNumber(std::to_string(100000 + n));
        benchmark::DoNotOptimize(name.data());
    }
}
BENCHMARK(BM_FindPlayerByNumber)->Unit(benchmark::kMicrosecond);

// The first look-up after the file changed: the whole index is read again.
void BM_FirstLookupAfterChange(benchmark::State& state)
{
    players::PlayerDatabase db(big().file);
    for (auto _ : state) {
        db.invalidateIndex();
        benchmark::DoNotOptimize(db.index().pidOfNumber("100001"));
    }
}
BENCHMARK(BM_FirstLookupAfterChange)->Unit(benchmark::kMillisecond);

} // namespace
