// A session played on the terminal simulator while `dormica terminals poll` reads
// it: the travellers, the names and the ranking must be exactly those of the same
// results and names typed into a twin event, whatever happens to the poller on
// the way (a lock held by the control software, a kill in the middle).

#include "platform/control_database.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so each background program gets the test's own environment.
extern char** environ;

using dormica::test::runCli;
using dormica::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// A program started in the background, its output in a file.
pid_t spawn(const std::vector<std::string>& args, const fs::path& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to the file, created or emptied first, and the next action makes
    // standard error a copy of it, so both streams share one file.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Standard input comes from /dev/null, so a child that reads it sees end of file at once.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // argv[0] is used as the program's path with no PATH search; a failed spawn returns -1, which
    // callers reject with ASSERT_GT.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or -1 when it had to be killed after `seconds`.
int waitFor(pid_t pid, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    // waitpid with WNOHANG returns 0 while the child still runs, so this polls every 20 ms until
    // it ends or the deadline passes.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            // On timeout the child is killed and then reaped with a blocking wait so it does not
            // stay a zombie.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal also gives -1, so -1 does not tell a timeout from a crash.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string textOf(const fs::path& file)
{
    std::ostringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
}

// Returns the first column of the row a read-only query gives, or -1 when the file cannot be
// opened, no row comes or the column holds no integer.
int countOf(const fs::path& db, const std::string& sql)
{
    auto opened = dormica::platform::openSqliteDatabase(db, dormica::platform::DbOpenMode::ReadOnly);
    int n = -1;
    if (!opened)
        return n;
    (void)(*opened)->query(sql, {}, [&](const dormica::platform::DbRow& row) {
        n = static_cast<int>(row.integer(0).value_or(-1));
        return false;
    });
    return n;
}

// One line of the simulator's show listing: the table, the round, the two pairs seated there and
// the first and last board played.
struct Seating {
    int table = 0, round = 0, ns = 0, ew = 0, low = 0, high = 0;
};

// Event 1 is played on the terminals; event 2, its twin, gets the same results
// and names typed in.
class LiveSession : public ::testing::Test {
protected:
    TempFolder dir;
    fs::path db;
    std::vector<Seating> seatings;
    std::string scenario;  // every result and player number, in the order played
    // Rows in the form results import takes for the twin event, one per board played, holding only
    // the corrected result.
    std::string expectedCsv = "board,ns,ew,contract,declarer,lead,result\n";

    void SetUp() override
    {
        // Both events are made the same way, so each command must print the next event number, 1
        // then 2.
        for (int event : {1, 2}) {
            ASSERT_EQ(runCli(dir, "event create --club C --name Live --date 01/03/2026").out, std::to_string(event) + "\n");
            ASSERT_EQ(runCli(dir, "--yes movement mitchell " + std::to_string(event) +
                                      " --tables 4 --rounds 3 --boards-per-round 2")
                          .status,
                      0);
        }
        ASSERT_EQ(runCli(dir, "players add --first Ann --last Able --number 1001").status, 0);
        ASSERT_EQ(runCli(dir, "players add --first Ben --last Baker --number 1002").status, 0);
        ASSERT_EQ(runCli(dir, "terminals export 1").status, 0);
        db = dir / "data" / "Databases" / "Event1-Mar01-2026.bws";
        // The simulator's show output lists the movement held in the exported database; it is read
        // whole before parsing.
        FILE* p = ::popen((std::string(DORMICA_TERMINAL_SIM) + " '" + db.string() + "' show").c_str(), "r");
        std::string out;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
        std::istringstream in(out);
        // Lines not starting with the word round are skipped whole; a round line gives the
        // section, which is dropped, then the seven Seating fields.
        for (std::string word; in >> word;) {
            if (word != "round") {
                std::string rest;
                std::getline(in, rest);
                continue;
            }
            Seating s;
            int section = 0;
            in >> section >> s.table >> s.round >> s.ns >> s.ew >> s.low >> s.high;
            seatings.push_back(s);
        }
        // Four tables over three rounds give twelve seatings; any other count means the listing
        // was not parsed as expected.
        ASSERT_EQ(seatings.size(), 12u);
        makeScenario();
    }

    void makeScenario()
    {
        // Round-one line-up: two members by number, everyone else by name.
        static const char* const kFirstNames[] = {"Carl", "Dora", "Eric", "Fay",  "Gus",  "Hal",  "Ida",  "Jon",
                                                  "Kim",  "Lou",  "Max",  "Ned",  "Olga", "Pat",  "Quin", "Rita"};
        std::string names = "# player numbers\n";
        int person = 0;
        for (const auto& s : seatings) {
            if (s.round != 1)
                continue;
            std::map<char, std::string> entry;
            for (char seat : {'N', 'S', 'E', 'W'}) {
                // person counts from 1, so the first seat takes kFirstNames[1], Dora, and the
                // sixteenth seat wraps round to Carl.
                ++person;
                std::string number = "0", name = std::string(kFirstNames[person % std::size(kFirstNames)]) + " Smith";
                // Table 1 North and table 2 East are entered by member number with no name, so
                // their names must come from the player list.
                if (s.table == 1 && seat == 'N')
                    number = "1001", name = "";
                if (s.table == 2 && seat == 'E')
                    number = "1002", name = "";
                names += "number 1 " + std::to_string(s.table) + " " + seat + " " + number + " 1" +
                         (name.empty() ? "" : " " + name) + "\n";
                // The twin records the name where one was typed and the member number otherwise,
                // in the form names set 2 receives.
                entry[seat] = name.empty() ? number : name;
            }
            twinNames.push_back("NS" + std::to_string(s.ns) + " '" + entry['N'] + "' '" + entry['S'] + "'");
            twinNames.push_back("EW" + std::to_string(s.ew) + " '" + entry['E'] + "' '" + entry['W'] + "'");
        }
        struct Result {
            const char *declarer, *contract, *result, *lead;
        };
        const Result kinds[] = {{"N", "3NT", "=", "S4"}, {"E", "4S", "-1", "HK"}, {"N", "2H", "+1", "CA"},
                                {"E", "3C", "=", "DQ"},  {"N", "4H", "-2", "ST"}, {"E", "1NT", "+2", "H2"},
                                {"N", "PASS", "", ""},   {"E", "5Dx", "-3", "SK"}, {"N", "6NT", "=", "C9"}};
        scenario = names;
        int k = 0;
        for (int round = 1; round <= 3; ++round) {
            scenario += "# round " + std::to_string(round) + "\n";
            for (const auto& s : seatings) {
                if (s.round != round)
                    continue;
                for (int b = s.low; b <= s.high; ++b) {
                    // k runs across all boards in playing order, so the nine kinds repeat: the
                    // tenth board played gets 3NT by North again.
                    const auto& r = kinds[k++ % std::size(kinds)];
                    const std::string at = "1 " + std::to_string(s.table) + " " + std::to_string(round) + " " + std::to_string(b);
                    if (round == 1 && b == s.low)  // first entered wrong, then corrected at the table
                        scenario += "result " + at + " N 7NT -7\n";
                    scenario += "result " + at + " " + r.declarer + " " + r.contract + " " + r.result + " " + r.lead + "\n";
                    expectedCsv += std::to_string(b) + "," + std::to_string(s.ns) + "," + std::to_string(s.ew) + "," +
                                   r.contract + "," + r.declarer + "," + r.lead + "," + r.result + "\n";
                    scenario += "pause 40\n";
                }
            }
            // After round 1 the simulator adds one bad pair row and one bad board row, the two
            // rows later expected to stay unprocessed and be reported as anomalies.
            if (round == 1)
                scenario += "bad pair 1 2 1\nbad board 1 3 1\n";
        }
    }

    // The twin event gets the same results and names, typed.
    void typeTwin()
    {
        // expectedCsv holds only corrected results, so the twin gets what the terminals should end
        // with, not the 7NT entries first made.
        std::ofstream(dir / "expected.csv") << expectedCsv;
        ASSERT_EQ(runCli(dir, "--yes results import 2 '" + (dir / "expected.csv").string() + "'").status, 0);
        for (const auto& n : twinNames)
            ASSERT_EQ(runCli(dir, "names set 2 " + n).status, 0) << n;
    }

    void expectSameAsTwin()
    {
        typeTwin();
        EXPECT_EQ(runCli(dir, "results show 1").out, runCli(dir, "results show 2").out);
        EXPECT_EQ(runCli(dir, "names show 1").out, runCli(dir, "names show 2").out);
        const auto rank = runCli(dir, "rank 1").out;
        EXPECT_EQ(rank, runCli(dir, "rank 2").out);
        // Ann Able was entered only by number 1001, so her name in the ranking shows the number
        // was resolved through the player list.
        EXPECT_NE(rank.find("Ann Able"), std::string::npos) << rank;
        // Only the two bad rows are left for the scorer.
        EXPECT_EQ(countOf(db, "SELECT count(*) FROM [ReceivedData] WHERE [Processed] = 0"), 2);
        EXPECT_EQ(countOf(db, "SELECT count(*) FROM [PlayerNumbers] WHERE [Processed] = 0"), 0);
    }

    std::vector<std::string> twinNames;
};

} // namespace

TEST_F(LiveSession, ThePollLoopTakesEveryResultThroughALockHeldInTheMiddle)
{
    // The control software holds the file for a while after round 1.
    const auto lockAt = scenario.find("# round 2");
    // The lock sits just before round 2, after round 1's results and the two bad rows, so the poll
    // that meets it falls in mid-session.
    scenario.insert(lockAt, "lock 1000\n");
    std::ofstream(dir / "scenario.txt") << scenario;

    // The poller runs on this test's data and config folders and is expected to exit with status 0
    // once all results are in.
    const pid_t poller = spawn({DORMICA_CLI, "--data", (dir / "data").string(), "--config", (dir / "cfg").string(),
                                "terminals", "poll", "1", "--until-complete", "--interval", "60", "--timeout", "40"},
                               dir / "poll.txt");
    ASSERT_GT(poller, 0);
    const pid_t sim = spawn({DORMICA_TERMINAL_SIM, db.string(), "play", (dir / "scenario.txt").string()}, dir / "sim.txt");
    ASSERT_GT(sim, 0);
    EXPECT_EQ(waitFor(sim, 40), 0) << textOf(dir / "sim.txt");
    ASSERT_EQ(waitFor(poller, 45), 0) << textOf(dir / "poll.txt");

    const auto out = textOf(dir / "poll.txt");
    EXPECT_NE(out.find("Database locked - tried again at the next poll"), std::string::npos) << out;
    EXPECT_NE(out.find("All results received"), std::string::npos) << out;
    // Each bad row is reported once, however many polls saw it.
    std::size_t anomalies = 0;
    // Searching again from one past each hit counts every occurrence of the anomaly line.
    for (std::size_t at = out.find("Anomaly: Row"); at != std::string::npos; at = out.find("Anomaly: Row", at + 1))
        ++anomalies;
    EXPECT_EQ(anomalies, 2u) << out;
    expectSameAsTwin();
}

TEST_F(LiveSession, APollerKilledInTheMiddleLosesAndDoublesNothing)
{
    std::ofstream(dir / "scenario.txt") << scenario;
    const pid_t sim = spawn({DORMICA_TERMINAL_SIM, db.string(), "play", (dir / "scenario.txt").string()}, dir / "sim.txt");
    ASSERT_GT(sim, 0);
    const pid_t poller = spawn({DORMICA_CLI, "--data", (dir / "data").string(), "--config", (dir / "cfg").string(),
                                "terminals", "poll", "1", "--interval", "15"},
                               dir / "poll.txt");
    ASSERT_GT(poller, 0);
    // Killed once it has taken part of the session.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until ten rows are marked processed, or 20 seconds; countOf's -1 while the file cannot
    // be opened counts as not yet.
    while (countOf(db, "SELECT count(*) FROM [ReceivedData] WHERE [Processed] <> 0") < 10 &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // SIGKILL gives the poller no chance to tidy up, so the next poll must cope with whatever
    // state it left.
    kill(poller, SIGKILL);
    int status = 0;
    waitpid(poller, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(waitFor(sim, 40), 0) << textOf(dir / "sim.txt");

    // A fresh poll takes the rest; the twin comparison then shows that no result was lost or
    // entered twice.
    const auto again = runCli(dir, "terminals poll 1 --until-complete --interval 20 --timeout 30");
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    expectSameAsTwin();
}
