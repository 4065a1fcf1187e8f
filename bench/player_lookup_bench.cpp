// Look-ups in a player database of 50,000 players: by name and by membership
// number, through the index names entry and the reports use, and the first
// look-up after a write (which rebuilds the index from the file).

#include "platform/files.h"
#include "players/name_resolver.h"
#include "players/player_csv.h"
#include "players/player_database.h"
#include "shell/user_interaction.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace dormica;
namespace fs = std::filesystem;

// Size of the generated database; also the range the look-ups cycle over and the count the CSV
// import must add.
constexpr int kPlayers = 50000;

// Holds a temporary folder with a players file of kPlayers records written in one atomic write,
// and deletes the folder when destroyed; big() creates it once on first use, before any timed
// loop.
struct BigDatabase {
    fs::path folder;
    fs::path file;
    BigDatabase()
    {
        folder = fs::temp_directory_path() / ("dormica-bench-players-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = folder / "KXMembers.dat";
        std::string bytes;
        // Reserving the full size up front lets all kPlayers appends run without regrowing the
        // buffer.
        bytes.reserve(static_cast<std::size_t>(kPlayers) * players::kPlayerRecordSize);
        for (int i = 1; i <= kPlayers; ++i) {
            players::PlayerRecord r;
            r.initialise();
            r.pid = i;
            r.deleted = 'N';
            // First names repeat every 997 players, while surnames and membership numbers stay
            // unique, so a full name still picks out one player.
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
        // The error_code overload keeps a failed removal from throwing out of the destructor.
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
        // Multiplying by 7919 scatters the keys over 1..kPlayers: i = 0 gives 1, i = 1 gives 7920,
        // i = 7 gives 55433 % 50000 + 1 = 5434.
        const int n = 1 + (i++ * 7919) % kPlayers;
        // Rebuilds the same full name the constructor stored for player n.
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
        // Membership numbers were stored as 100000 + pid, so this asks for player n's number.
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
        // Dropping the index each iteration makes pidOfNumber rebuild it, and that rebuild is the
        // cost measured.
        db.invalidateIndex();
        benchmark::DoNotOptimize(db.index().pidOfNumber("100001"));
    }
}
BENCHMARK(BM_FirstLookupAfterChange)->Unit(benchmark::kMillisecond);

// A club list of 50,000 players imported from CSV into an empty database:
// read, checked line by line against each other and written in one go.
void BM_ImportFiftyThousandPlayersCsv(benchmark::State& state)
{
    // Each surname is quoted because it holds a comma; lines end in CRLF.
    std::string csv = "NBONO,FIRSTNAME,SURNAME,TAG,EMAIL,MEMBER,HCP,NOTES\r\n";
    for (int i = 1; i <= kPlayers; ++i)
        csv += std::to_string(100000 + i) + ",First" + std::to_string(i % 997) + ",\"Surname, " + std::to_string(i) +
               "\",T" + std::to_string(i) + ",p" + std::to_string(i) + "@example.org,Y,2.5,plays Tuesdays\r\n";
    const fs::path file = big().folder / "Imported.dat";
    shell::SilentInteraction ui;
    players::PlayerImportOptions options;
    options.replace = true;
    options.backupsFolder = big().folder / "Backups";
    for (auto _ : state) {
        // Removing the output file and opening a fresh database stay untimed, so every timed
        // import starts on an empty database.
        state.PauseTiming();
        std::error_code ec;
        fs::remove(file, ec);
        players::PlayerDatabase db(file);
        state.ResumeTiming();
        auto imported = players::importPlayersCsv(db, csv, options, ui);
        // An import that fails, or adds any count other than kPlayers, marks the run as an error
        // instead of reporting a time.
        if (!imported || imported->added != kPlayers)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportFiftyThousandPlayersCsv)->Unit(benchmark::kMillisecond);

} // namespace
