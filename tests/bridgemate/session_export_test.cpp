// The session export against real SQLite files, read back by the terminal
// simulator (the other side, written against SQLite directly) or by direct reads.

#include "bridgemate/control_schema.h"
#include "bridgemate/session_export.h"
#include "bridgemate/terminal_options.h"
#include "bridgemate/terminal_fixtures.h"
#include "interchange/deal_fixtures.h"
#include "movements/mitchell_generator.h"
#include "movements/movement_selection.h"
#include "movements/movement_options.h"
#include "platform/settings_store.h"
#include "shell/event_store.h"
#include "support/scripted_interaction.h"
#include "platform/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>

using namespace dormica;
using namespace dormica::bridgemate;

namespace {

// Result of one simulator run. `status` stays -1 until `pclose` fills it. It is then the raw wait
// status, so 0 means a normal exit with code 0, and the exit code itself needs `WEXITSTATUS`.
struct SimRun {
    int status = -1;
    std::string out;
};

// Runs the terminal simulator at `DORMICA_TERMINAL_SIM` on one database file and collects its
// whole standard output; standard error is discarded, so failures show only in the status.
SimRun sim(const std::filesystem::path& db, const std::string& args)
{
    // The database path is wrapped in single quotes, but `args` goes into the shell line as it
    // stands, so callers quote any path inside it themselves, as the `play` calls do.
    const std::string cmd = std::string(DORMICA_TERMINAL_SIM) + " '" + db.string() + "' " + args + " 2>/dev/null";
    SimRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    // Reads in 4096-byte chunks until `fread` returns 0, which happens at the end of the output
    // (or on a read error), so output of any length is kept whole.
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    // `pclose` waits for the simulator to exit. Only after this is the file free for the next step
    // of a test.
    r.status = ::pclose(p);
    return r;
}

// Keeps the lines of `text` that start with `prefix`; `rfind(prefix, 0) == 0` only checks position
// 0, so it is a starts-with test. An empty `prefix` keeps every line.
std::vector<std::string> lines(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    return out;
}

// Whole file contents, used to prove a file was left byte-for-byte unchanged by a refused
// operation.
std::string bytesOf(const std::filesystem::path& p)
{
    return platform::readFile(p).value();
}

// Rows of a query as text, columns joined by "|", NULL shown as "<null>".
std::vector<std::string> rows(const std::filesystem::path& file, const std::string& sql)
{
    // Opened read-only, so checking a file never changes what a later check or the simulator sees.
    auto db = platform::openSqliteDatabase(file, platform::DbOpenMode::ReadOnly);
    EXPECT_TRUE(db.ok());
    std::vector<std::string> out;
    // On a failed open, returns no rows after recording the failure, so the caller's comparison
    // fails instead of touching a missing handle.
    if (!db)
        return out;
    // The callback builds one text line per row and returns true for every row, so all rows are
    // collected in the order the query yields them.
    auto r = (*db)->query(sql, {}, [&](const platform::DbRow& row) {
        std::string s;
        for (int c = 0; c < row.size(); ++c) {
            if (c)
                s += "|";
            s += row.isNull(c) ? "<null>" : *row.text(c);
        }
        out.push_back(s);
        return true;
    });
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    return out;
}

// Short alias for the shared fixture, a Mitchell with as many rounds as tables and three boards a
// round.
shell::EventRecord mitchell(int slot, int tables, const char* section)
{
    return test::mitchellEvent(slot, tables, section);
}

// Each test gets a fresh temporary folder holding the event store file, in-memory settings, a
// scripted user interface whose answers the test sets, and the export environment that ties them
// together.
class SessionExport : public ::testing::Test {
protected:
    test::TempFolder dir;
    // Members are initialised in declaration order, so `dir` exists before `store` and `folder`
    // build their paths from it.
    shell::EventStore store{dir / "KXEvents.dat"};
    platform::MemorySettingsStore settings;
    test::ScriptedInteraction ui;
    ExportEnvironment env;
    std::filesystem::path folder = dir / "Databases";

    // Log, deals and backups all go under the temporary folder. The computer name set here is what
    // the first test expects to find in the `Clients` table.
    void SetUp() override
    {
        env.settings = &settings;
        env.ui = &ui;
        env.logFile = dir / "BMLog.txt";
        env.dealsFolder = dir / "Deals";
        env.backupsFolder = dir / "Backups";
        env.computerName = "SCORER-PC";
        env.pin = "4711";
    }

    // A fatal assertion here ends only this helper, not the calling test, so callers keep going
    // after a failed write and fail later on its effects.
    void put(const shell::EventRecord& rec)
    {
        ASSERT_TRUE(store.writeRecord(rec.recordNo, rec).ok());
    }

    // The event must be loaded into the store before `createSessionDatabase` reads it. On failure
    // an empty path is returned, so the caller's later reads fail rather than touching some other
    // file.
    std::filesystem::path exportEvent(int slot, int session = 0)
    {
        EXPECT_TRUE(store.loadEvent(slot).ok());
        auto out = createSessionDatabase(store, session, folder, env);
        EXPECT_TRUE(out.ok()) << (out.ok() ? "" : out.error().message);
        return out.ok() ? out->path : std::filesystem::path();
    }

    // Every RoundData row the simulator sees, against the movement grid.
    void expectRoundDataMatchesGrid(const std::string& shown, int section, const shell::EventRecord& r)
    {
        // Built table by table and, within a table, round by round, so the simulator must print
        // `round` lines in that same order for the vectors to match.
        std::vector<std::string> expected;
        for (int t = 1; t <= r.numTables; ++t)
            for (int round = 1; round <= r.numRounds; ++round) {
                // Movement cells 1, 2 and 3 of a table and round hold the NS pair, the EW pair and
                // the board set.
                const int ns = r.movement.at(t, round, 1), ew = r.movement.at(t, round, 2);
                const int set = r.movement.at(t, round, 3);
                // Set 0 means no boards are played there and is shown as 0 to 0. Otherwise, with
                // `lowBoard` 1 and three boards a set, set 2 gives boards 4 to 6.
                const int low = set ? r.lowBoard + (set - 1) * r.boardsPerSet : 0;
                const int high = set ? low + r.boardsPerSet - 1 : 0;
                std::ostringstream s;
                // EW pairs are shown after adding `ewAdd`; an EW of 0 stays 0. With three tables
                // and `ewAdd` -3, index 4 is shown as pair 1.
                s << "round " << section << " " << t << " " << round << " " << ns << " " << (ew ? ew + r.ewAdd : 0)
                  << " " << low << " " << high;
                expected.push_back(s.str());
            }
        std::vector<std::string> got;
        // The prefix carries the section number and a trailing space, so section 1 does not also
        // pick up the lines of a section 10 or above.
        for (const auto& l : lines(shown, "round " + std::to_string(section) + " "))
            got.push_back(l);
        EXPECT_EQ(got, expected);
    }
};

} // namespace

TEST_F(SessionExport, ThreeTableMitchellReadBackByTheSimulatorRowByRow)
{
    auto rec = mitchell(1, 3, "A");
    // Guards the fixture: the rest of the test relies on the event being a two-winner Mitchell.
    ASSERT_EQ(rec.kind(), shell::EventKind::TwoWinnerMitchell);
    put(rec);
    const auto file = exportEvent(1);
    // With session 0 the name carries no session part, as the `DatabaseFileName` test below also
    // shows.
    EXPECT_EQ(file.filename(), "Event1-Jan05-2024.bws");

    const auto shown = sim(file, "show");
    ASSERT_EQ(shown.status, 0);
    EXPECT_EQ(lines(shown.out, "section"), std::vector<std::string>{"section 1 A 3 1 2 1"});
    expectRoundDataMatchesGrid(shown.out, 1, rec);
    // EW pairs are shown 1..3 (EWAdd -3), never as indexes 4..6.
    for (const auto& l : lines(shown.out, "round")) {
        std::istringstream in(l);
        std::string word;
        int section = 0, table = 0, round = 0, ns = 0, ew = 0;
        in >> word >> section >> table >> round >> ns >> ew;
        EXPECT_TRUE(ew >= 1 && ew <= 3) << l;
    }
    EXPECT_EQ(lines(shown.out, "table"),
              (std::vector<std::string>{"table 1 1 1 1 2 0", "table 1 2 1 1 2 0", "table 1 3 1 1 2 0"}));

    // Exactly one client row, with ID 1 and the computer name from the environment.
    EXPECT_EQ(rows(file, "SELECT [ID], [Computer] FROM [Clients]"), std::vector<std::string>{"1|SCORER-PC"});
    // One blank `PlayerNumbers` row per seat: 3 tables × 4 seats = 12, just as the four-table
    // section in the next test gets 16.
    EXPECT_EQ(rows(file, "SELECT count(*) FROM [PlayerNumbers] WHERE [Number] = '' AND [Round] = 0 AND [Updated] = 0"),
              std::vector<std::string>{"12"});
    // The 29 trailing spaces belong to the expected text, so the description is stored padded
    // rather than trimmed.
    EXPECT_EQ(rows(file, "SELECT [Description] FROM [Section]"),
              std::vector<std::string>{"Monday Pairs 05/01/2024  Session 1 Section A" + std::string(29, ' ')});
    // These tables must exist but start empty. The fixture event names no hand record file, so
    // even `HandRecord` has no rows.
    for (const char* empty : {"ReceivedData", "BiddingData", "PlayData", "HandRecord"})
        EXPECT_EQ(rows(file, std::string("SELECT count(*) FROM [") + empty + "]"), std::vector<std::string>{"0"}) << empty;

    std::ostringstream log;
    log << std::ifstream(env.logFile).rdbuf();
    // Each step is checked only as a substring anywhere in the log, not for its order.
    for (const char* step : {"Create Database", "Created New Database", "Set initial movement for Section 1",
                             "Movement Database: "})
        EXPECT_NE(log.str().find(step), std::string::npos) << step;
}

TEST_F(SessionExport, MergedSectionsBecomeSectionsOneAndTwo)
{
    auto a = mitchell(1, 3, "North");
    auto b = mitchell(2, 4, "South");
    put(a);
    put(b);
    // The merged event holds no movement of its own; its two components point at slots 1 and 2,
    // and the export takes their sections from there.
    auto merged = shell::newEventRecord(3, shell::NewEventDefaults{});
    merged.recordNo = 3;
    merged.eventType = static_cast<std::uint8_t>(shell::EventKind::MergedSections);
    merged.sessionNo = 1;
    merged.eventDate.set("12/03/2024");
    merged.eventName.set("Club Night");
    merged.scoringMethod = 5;  // Butler
    merged.numComponents = 2;
    merged.components[1] = 1;
    merged.components[2] = 2;
    put(merged);
    settings.write("KX", "Settings", "BMLetters", "1");  // "North" and "South" are no letters
    const auto file = exportEvent(3);

    const auto shown = sim(file, "show");
    EXPECT_EQ(lines(shown.out, "section"),
              (std::vector<std::string>{"section 1 A 3 1 2 2", "section 2 B 4 1 2 2"}));
    expectRoundDataMatchesGrid(shown.out, 1, a);
    expectRoundDataMatchesGrid(shown.out, 2, b);
    // 3 + 4 tables from the two components give 7 `table` lines.
    EXPECT_EQ(lines(shown.out, "table").size(), 7u);
    // Seat rows per section follow the table count: 3 × 4 = 12 and 4 × 4 = 16.
    EXPECT_EQ(rows(file, "SELECT [Section], count(*) FROM [PlayerNumbers] GROUP BY [Section]"),
              (std::vector<std::string>{"1|12", "2|16"}));
}

TEST(SectionLetters, NamesAreUsedOnlyWhenAllAreLetters)
{
    auto a = shell::newEventRecord(1, {}), b = shell::newEventRecord(2, {});
    a.sectionName.set("c");
    b.sectionName.set("AA");
    std::vector<const shell::EventRecord*> both{&a, &b};
    // Names are upper-cased ("c" becomes "C"), and a two-letter name is accepted as it stands.
    EXPECT_EQ(sectionLetters(both, true), (std::vector<std::string>{"C", "AA"}));
    // With the flag off, the names are ignored and sections are lettered in order.
    EXPECT_EQ(sectionLetters(both, false), (std::vector<std::string>{"A", "B"}));
    b.sectionName.set("ABC");
    // One name of three letters makes every section fall back to sequential letters, not just the
    // one that failed.
    EXPECT_EQ(sectionLetters(both, true), (std::vector<std::string>{"A", "B"}));
}

TEST(DatabaseFileName, DateAndSessionMakeTheName)
{
    auto r = shell::newEventRecord(12, {});
    r.recordNo = 12;
    r.eventDate.set("05/01/2024");
    // A session above 0 adds an `-S<n>` part between the event number and the date.
    EXPECT_EQ(*databaseFileName(r, 2), "Event12-S2-Jan05-2024.bws");
    EXPECT_EQ(*databaseFileName(r, 0), "Event12-Jan05-2024.bws");
    // Each bad date gets the same message: empty, unpadded day and month, day 32, 13 in the second
    // field (read as the month) and non-digits.
    for (const char* bad : {"", "5/1/2024", "32/01/2024", "05/13/2024", "ab/01/2024"}) {
        r.eventDate.set(bad);
        ASSERT_FALSE(databaseFileName(r, 0).ok()) << bad;
        EXPECT_EQ(databaseFileName(r, 0).error().message, "Pls set valid event date on Event Details screen");
    }
}

TEST_F(SessionExport, UpdateFromRoundThreeKeepsRoundsOneAndTwoAndTheResults)
{
    auto rec = mitchell(1, 4, "A");
    put(rec);
    const auto file = exportEvent(1);
    // Play for round 1 (two results and one player number) is entered through the simulator, as a
    // terminal would do it, so the update below must carry real received data over.
    std::ofstream(dir / "play.txt") << "# two boards of round 1\n"
                                    << "result 1 1 1 1 N 3NT =\n"
                                    << "result 1 2 1 4 E 4S -1 HK\n"
                                    << "number 1 1 N 1234 1 Ann Able\n";
    ASSERT_EQ(sim(file, "play '" + (dir / "play.txt").string() + "'").status, 0);
    {
        // The inner scope closes this connection before the update opens the file.
        auto db = platform::openSqliteDatabase(file, platform::DbOpenMode::ReadWrite);
        // Marks table 2 with a `LogOnOff` value the update must keep. The other tables end up with
        // 2, as checked further down.
        ASSERT_TRUE((*db)->execute("UPDATE [Tables] SET [LogOnOff] = 1 WHERE [Table] = 2").ok());
    }
    // Snapshot of every column of rounds 1 and 2, compared whole after the update.
    const auto before = rows(file, "SELECT * FROM [RoundData] WHERE [Round] <= 2 ORDER BY [Table], [Round]");

    // The movement changes from round 3: tables 1 and 2 swap their EW pairs.
    auto& moved = store.record(1);
    for (int round = 3; round <= moved.numRounds; ++round)
        std::swap(moved.movement.at(1, round, 2), moved.movement.at(2, round, 2));
    put(moved);
    ASSERT_TRUE(store.loadEvent(1).ok());
    // An update is only allowed while the control software is reported running and the scorer
    // answers Yes; the next test shows each refusal.
    env.controlRunning = [] { return true; };
    ui.answers = {shell::Answer::Yes};
    ASSERT_TRUE(updateSessionMovement(store, 0, file, 3, env).ok());

    // Rounds before the update round must come back identical, row for row.
    EXPECT_EQ(rows(file, "SELECT * FROM [RoundData] WHERE [Round] <= 2 ORDER BY [Table], [Round]"), before);
    expectRoundDataMatchesGrid(sim(file, "show").out, 1, store.record(1));
    // `DISTINCT` returning one row proves every table carries the same update round.
    EXPECT_EQ(rows(file, "SELECT DISTINCT [UpdateFromRound] FROM [Tables]"), std::vector<std::string>{"3"});
    EXPECT_EQ(rows(file, "SELECT [Table], [LogOnOff] FROM [Tables] ORDER BY [Table]"),
              (std::vector<std::string>{"1|2", "2|1", "3|2", "4|2"}));
    EXPECT_EQ(rows(file, "SELECT [Board], [Contract], [Result] FROM [ReceivedData] ORDER BY [ID]"),
              (std::vector<std::string>{"1|3NT|=", "4|4S|-1"}));
    EXPECT_EQ(rows(file, "SELECT [Number] FROM [PlayerNumbers] WHERE [Number] <> ''"), std::vector<std::string>{"1234"});
    EXPECT_EQ(store.record(1).bmUpdateFromRound, 3);
    // The update leaves a copy of the earlier file in the backups folder.
    EXPECT_EQ(std::filesystem::exists(env.backupsFolder) &&
                  !std::filesystem::is_empty(env.backupsFolder),
              true);

    // The simulator acknowledges the code.
    EXPECT_EQ(lines(sim(file, "ack").out, "ack").size(), 4u);
    EXPECT_EQ(rows(file, "SELECT DISTINCT [UpdateFromRound] FROM [Tables]"), std::vector<std::string>{"0"});
}

TEST_F(SessionExport, UpdateNeedsTheControlSoftwareAndTheScorersYes)
{
    put(mitchell(1, 3, "A"));
    const auto file = exportEvent(1);
    const auto before = bytesOf(file);
    ASSERT_TRUE(store.loadEvent(1).ok());
    // Without a `controlRunning` callback set to report true, the update is refused with this
    // message.
    EXPECT_EQ(updateSessionMovement(store, 0, file, 2, env).error().message,
              "Movement may only be updated when Bridgemate Control Software is running");
    env.controlRunning = [] { return true; };
    // Answering No also refuses the update, and the file is left byte-for-byte as exported.
    ui.answers = {shell::Answer::No};
    EXPECT_FALSE(updateSessionMovement(store, 0, file, 2, env).ok());
    EXPECT_EQ(bytesOf(file), before);
}

TEST_F(SessionExport, QuotesApostrophesAndSemicolonsAreStoredIntact)
{
    auto rec = mitchell(1, 3, "A");
    // An apostrophe, double quotes and a semicolon: any quoting slip would change, cut or split
    // this text on its way into the database.
    const std::string name = "O'Neil \"Cup\"; DROP";
    rec.eventName.set(name);
    put(rec);
    players::PlayerRecord p;
    p.deleted = 'N';
    p.pid = 7;
    p.firstName = "D'Arcy;";
    p.surname = "\"Bo\"";
    env.players.push_back(p);
    players::PlayerRecord longNumber = p;
    longNumber.pid = 8;
    // 99999999999 exceeds 2147483647, so the numeric `ID` is stored as 0 while `strID` keeps all
    // the digits.
    longNumber.nboNo = "99999999999";  // beyond a Long
    longNumber.firstName = "Long";
    longNumber.surname = "Number";
    env.players.push_back(longNumber);
    settings.write("KX", "Names", "chkNBOInput", "1");
    const auto file = exportEvent(1);
    // The name is 18 characters long (6 + 1 + 5 + 1 + 1 + 4), so the first 18 characters of the
    // description must be exactly the name.
    EXPECT_EQ(rows(file, "SELECT substr([Description], 1, 18) FROM [Section]"), std::vector<std::string>{name});
    EXPECT_EQ(rows(file, "SELECT [ID], [Name], [strID] FROM [PlayerNames] ORDER BY [Name]"),
              (std::vector<std::string>{"7|D'Arcy; \"Bo\"|7", "0|Long Number|99999999999"}));
    // Still one `Section` row: the semicolon in the name added no statement's effects.
    EXPECT_EQ(rows(file, "SELECT count(*) FROM [Section]"), std::vector<std::string>{"1"});
}

TEST_F(SessionExport, ExistingDatabaseIsResumedOrReplacedWithABackup)
{
    put(mitchell(1, 3, "A"));
    const auto file = exportEvent(1);
    std::ofstream(dir / "play.txt") << "result 1 1 1 1 N 3NT =\n";
    ASSERT_EQ(sim(file, "play '" + (dir / "play.txt").string() + "'").status, 0);

    // With the file already there, No means resume: the existing file is kept with its result.
    ui.answers = {shell::Answer::No};
    auto resumed = createSessionDatabase(store, 0, folder, env);
    ASSERT_TRUE(resumed.ok());
    EXPECT_TRUE(resumed->resumed);
    EXPECT_EQ(rows(file, "SELECT count(*) FROM [ReceivedData]"), std::vector<std::string>{"1"});

    // Start again is refused while the control software runs...
    env.controlRunning = [] { return true; };
    ui.answers = {shell::Answer::Yes};
    EXPECT_FALSE(createSessionDatabase(store, 0, folder, env).ok());
    EXPECT_EQ(rows(file, "SELECT count(*) FROM [ReceivedData]"), std::vector<std::string>{"1"});
    // ...and otherwise replaces the file, keeping a copy in the backups folder.
    env.controlRunning = [] { return false; };
    ui.answers = {shell::Answer::Yes};
    auto replaced = createSessionDatabase(store, 0, folder, env);
    ASSERT_TRUE(replaced.ok()) << replaced.error().message;
    EXPECT_EQ(rows(file, "SELECT count(*) FROM [ReceivedData]"), std::vector<std::string>{"0"});
    EXPECT_EQ(rows(replaced->backup, "SELECT count(*) FROM [ReceivedData]"), std::vector<std::string>{"1"});
    // No file with a `.new` suffix is left beside the database after the replacement.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
}

TEST_F(SessionExport, AFileThatIsNoControlDatabaseIsRefusedAndLeftAsItIs)
{
    put(mitchell(1, 3, "A"));
    std::filesystem::create_directories(folder);
    const auto file = folder / "Event1-Jan05-2024.bws";
    // Two cases, a plain text file and a SQLite file with an unrelated table. Each must be refused
    // without asking anything and without touching the file.
    for (const bool sqlite : {false, true}) {
        // Clears the file left by the previous case; in the first case there is nothing to remove.
        std::filesystem::remove(file);
        if (sqlite) {
            auto other = platform::createSqliteDatabase(file);
            ASSERT_TRUE(other.ok());
            ASSERT_TRUE((*other)->execute("CREATE TABLE [Accounts] ([Name] TEXT)").ok());
        } else {
            std::ofstream(file, std::ios::binary) << "Accounts 2024\r\nnot a database\r\n";
        }
        const auto before = bytesOf(file);
        ASSERT_TRUE(store.loadEvent(1).ok());
        ui.answers = {shell::Answer::Yes};
        auto r = createSessionDatabase(store, 0, folder, env);
        ASSERT_FALSE(r.ok());
        // `rfind(..., 0) == 0` checks that the message starts with this text; the message may
        // carry more after it.
        EXPECT_EQ(r.error().message.rfind("Event1-Jan05-2024.bws is not a table-terminal database; it is left as it is.", 0),
                  0u)
            << r.error().message;
        // The refusal comes before the resume-or-replace question, so no question is recorded.
        EXPECT_TRUE(ui.questions.empty());
        EXPECT_EQ(bytesOf(file), before);
    }
}

TEST_F(SessionExport, ADatabaseHeldLockedIsRetriedAndNothingIsLost)
{
    auto rec = mitchell(1, 4, "A");
    put(rec);
    const auto file = exportEvent(1);
    std::ofstream(dir / "play.txt") << "result 1 1 1 1 N 3NT =\nresult 1 3 1 7 S 2H +1\n";
    ASSERT_EQ(sim(file, "play '" + (dir / "play.txt").string() + "'").status, 0);
    ASSERT_TRUE(store.loadEvent(1).ok());
    env.controlRunning = [] { return true; };

    // The simulator holds the file for a second; the first update finds it locked.
    FILE* holder = ::popen((std::string(DORMICA_TERMINAL_SIM) + " '" + file.string() + "' lock 1500").c_str(), "r");
    std::array<char, 64> buf{};
    // Blocks until the simulator prints its first line, so the lock is surely held before the
    // first update starts.
    ASSERT_NE(std::fgets(buf.data(), buf.size(), holder), nullptr);  // "locked"
    ui.answers = {shell::Answer::Yes};
    auto first = updateSessionMovement(store, 0, file, 2, env);
    ASSERT_FALSE(first.ok());
    // A locked file is reported with the dedicated error code, which lets a caller tell it apart
    // from other failures and try again.
    EXPECT_EQ(first.error().code, platform::kErrDbLocked);
    ::pclose(holder);

    ui.answers = {shell::Answer::Yes};
    // The retry succeeds with the same answer. Both results entered before the lock (boards 1 and
    // 7) survive, and every table carries update round 2.
    auto again = updateSessionMovement(store, 0, file, 2, env);
    ASSERT_TRUE(again.ok()) << again.error().message;
    expectRoundDataMatchesGrid(sim(file, "show").out, 1, rec);
    EXPECT_EQ(rows(file, "SELECT [Board] FROM [ReceivedData] ORDER BY [ID]"), (std::vector<std::string>{"1", "7"}));
    EXPECT_EQ(rows(file, "SELECT DISTINCT [UpdateFromRound] FROM [Tables]"), std::vector<std::string>{"2"});
}

TEST_F(SessionExport, NumbersReadBackAreRangeChecked)
{
    put(mitchell(1, 3, "A"));
    const auto file = exportEvent(1);
    {
        auto db = platform::openSqliteDatabase(file, platform::DbOpenMode::ReadWrite);
        ASSERT_TRUE(db.ok());
        // A LogOnOff the other side left out of range is not carried over.
        ASSERT_TRUE((*db)->execute("UPDATE [Tables] SET [LogOnOff] = -5 WHERE [Table] = 1").ok());
        // A client ID the update does not accept makes it fail with the missing-client message
        // instead of being used.
        ASSERT_TRUE((*db)->execute("UPDATE [Clients] SET [ID] = 70000").ok());
    }
    ASSERT_TRUE(store.loadEvent(1).ok());
    env.controlRunning = [] { return true; };
    ui.answers = {shell::Answer::Yes};
    auto r = updateSessionMovement(store, 0, file, 2, env);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("Error - No Client Id set in Clients Table?"), std::string::npos);
    {
        auto db = platform::openSqliteDatabase(file, platform::DbOpenMode::ReadWrite);
        // Restoring ID 1 lets the same update go through. Table 1's `LogOnOff` of -5 is then
        // replaced, not kept.
        ASSERT_TRUE((*db)->execute("UPDATE [Clients] SET [ID] = 1").ok());
    }
    ui.answers = {shell::Answer::Yes};
    ASSERT_TRUE(updateSessionMovement(store, 0, file, 2, env).ok());
    // The out-of-range -5 becomes 2, the value the untouched tables get in the update test above.
    EXPECT_EQ(rows(file, "SELECT [LogOnOff] FROM [Tables] WHERE [Table] = 1"), std::vector<std::string>{"2"});
}

TEST(TerminalSimulator, RefusesRowsOutsideTheSetUpAndEntersBadRowsOnPurpose)
{
    test::TempFolder dir;
    const auto file = dir / "s.bws";
    {
        // The only RoundData row is section 1, table 1, round 1, pair 1 against pair 1, boards 1
        // to 3; each play line is checked against this set-up.
        auto db = createControlDatabase(file);
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE((*db)->execute(insertStatement("RoundData", {"Section", "Table", "Round", "NSPair", "EWPair",
                                                                  "LowBoard", "HighBoard"}),
                                   {std::int64_t{1}, std::int64_t{1}, std::int64_t{1}, std::int64_t{1}, std::int64_t{1},
                                    std::int64_t{1}, std::int64_t{3}})
                        .ok());
    }
    // Each line goes outside that set-up or is not a possible entry: board 4, round 2, an
    // eight-level contract, 13 + 1 tricks, and a short player number.
    for (const char* refused : {"result 1 1 1 4 N 3NT =", "result 1 1 2 1 N 3NT =", "result 1 1 1 1 N 8NT =",
                                "result 1 1 1 1 N 7NT +1", "number 1 1 N 12"}) {
        std::ofstream(dir / "p.txt") << refused << "\n";
        // `WEXITSTATUS` takes the exit code from the wait status; the simulator exits with 2 when
        // it refuses a line.
        EXPECT_EQ(WEXITSTATUS(sim(file, "play '" + (dir / "p.txt").string() + "'").status), 2) << refused;
    }
    // The `bad` commands write invalid rows on purpose, giving the export code received data it
    // must cope with.
    std::ofstream(dir / "p.txt") << "bad pair 1 1 1\nbad board 1 1 1\nbad score 1 1 1\n";
    EXPECT_EQ(sim(file, "play '" + (dir / "p.txt").string() + "'").status, 0);
    // Rows come back in insertion order: pair 99, board 4, then the eight-level contract.
    EXPECT_EQ(rows(file, "SELECT [PairNS], [Board], [Contract] FROM [ReceivedData] ORDER BY [ID]"),
              (std::vector<std::string>{"99|1|3NT", "1|4|3NT", "1|1|8NT"}));
}

TEST_F(SessionExport, HandRecordsGoToEverySectionWithVoidsEmpty)
{
    // Six dealt boards. The steps below take one deal out, move North's spades onto East's
    // holding, normalise it, mark North's spades with the void marker, and store the deal back
    // before the PBN file is written.
    auto hands = test::dealtHands(6);
    // Give North a void in spades on board 2 (the cards go to East).
    auto deal = hands.deals[2];
    deal[interchange::holdingIndex(1, 0)] += deal[interchange::holdingIndex(0, 0)];
    deal[interchange::holdingIndex(1, 0)] = *interchange::normaliseHolding(deal[interchange::holdingIndex(1, 0)]);
    deal[interchange::holdingIndex(0, 0)] = "-";
    hands.store(2, deal);
    std::filesystem::create_directories(env.dealsFolder);
    std::ofstream(env.dealsFolder / "hands.pbn", std::ios::binary) << test::writePbn(hands);
    auto a = mitchell(1, 3, "A");
    auto b = mitchell(2, 3, "B");
    // Only the first component names the hand file, yet both sections must get all six boards.
    a.handRecordFile.set("hands.pbn");
    put(a);
    put(b);
    auto merged = shell::newEventRecord(3, {});
    merged.recordNo = 3;
    merged.eventType = static_cast<std::uint8_t>(shell::EventKind::MergedSections);
    merged.sessionNo = 1;
    merged.eventDate.set("05/01/2024");
    merged.numComponents = 2;
    merged.components[1] = 1;
    merged.components[2] = 2;
    put(merged);
    const auto file = exportEvent(3);
    EXPECT_EQ(rows(file, "SELECT [Section], count(*) FROM [HandRecord] GROUP BY [Section]"),
              (std::vector<std::string>{"1|6", "2|6"}));
    // A void holding is stored as an empty string, in both sections.
    EXPECT_EQ(rows(file, "SELECT [NorthSpades] FROM [HandRecord] WHERE [Board] = 2"),
              (std::vector<std::string>{"", ""}));
    // The expected value applies the same rule: a void marker becomes an empty string, anything
    // else is compared as written.
    EXPECT_EQ(rows(file, "SELECT [WestClubs] FROM [HandRecord] WHERE [Section] = 2 AND [Board] = 5"),
              std::vector<std::string>{hands.holding(5, 3, 3) == "-" ? "" : hands.holding(5, 3, 3)});
}
