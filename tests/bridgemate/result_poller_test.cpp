// Polling a control database: results into traveller lines, player numbers into
// names, rows checked before they touch the event and marked only once saved.

#include "bridgemate/control_schema.h"
#include "bridgemate/database_import.h"
#include "bridgemate/result_poller.h"
#include "bridgemate/session_export.h"
#include "bridgemate/terminal_names.h"
#include "bridgemate/terminal_fixtures.h"
#include "platform/settings_store.h"
#include "players/player_database.h"
#include "players/player_update.h"
#include "scoring/bridge_score.h"
#include "scoring/score_code.h"
#include "shell/event_store.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::bridgemate;

namespace {


// A row as the control software writes it.
struct Row {
    // board, ns and ew stay 0 until at() fills them from the movement.
    std::int64_t section = 1, table = 1, round = 1, board = 0, ns = 0, ew = 0;
    std::string seat = "N", contract = "3NT", result = "=", remarks;
    bool erased = false;
};

// Each test gets a fresh folder holding event 1, exported to a session database that is opened
// read-write, so the rows a test inserts are what the poller reads.
class Poller : public ::testing::Test {
protected:
    test::TempFolder dir;
    shell::EventStore store{dir / "KXEvents.dat"};
    test::ScriptedInteraction ui;
    std::filesystem::path file;
    std::unique_ptr<platform::ControlDatabase> db;
    shell::EventRecord rec;

    void SetUp() override
    {
        rec = test::mitchellEvent(1, 3, "A");
        // The record is both written and loaded before the export, so rec and the database
        // describe the same movement.
        ASSERT_TRUE(store.writeRecord(1, rec).ok());
        ASSERT_TRUE(store.loadEvent(1).ok());
        ExportEnvironment env;
        auto out = createSessionDatabase(store, 0, dir / "Databases", env);
        ASSERT_TRUE(out.ok()) << out.error().message;
        file = out->path;
        auto opened = openControlDatabase(file, platform::DbOpenMode::ReadWrite);
        ASSERT_TRUE(opened.ok());
        db = std::move(*opened);
    }

    // The row of table t in round r on the first board of its set, with the
    // pairs as the terminals show them.
    Row at(int table, int round, int boardOffset = 0)
    {
        Row r;
        r.table = table;
        r.round = round;
        // Column 3 of a movement entry is the board set, and columns 1 and 2 are the pairs. For
        // example, set 3 with lowBoard 1 and 3 boards per set gives board 7, which
        // PotentialAnomalies relies on.
        const int set = rec.movement.at(table, round, 3);
        r.board = rec.lowBoard + (set - 1) * rec.boardsPerSet + boardOffset;
        r.ns = rec.movement.at(table, round, 1);
        // The terminals show EW pairs offset by ewAdd, and scoreOf takes the offset off again to
        // match the traveller line.
        r.ew = rec.movement.at(table, round, 2) + rec.ewAdd;
        return r;
    }

    void insert(const Row& r)
    {
        const auto sql = insertStatement("ReceivedData", {"Section", "Table", "Round", "Board", "PairNS", "PairEW", "NS/EW",
                                                          "Contract", "Result", "LeadCard", "Remarks", "Processed",
                                                          "Erased"});
        // Rows go in unprocessed with no lead card, just as the poller expects to find new
        // results.
        auto ok = db->execute(sql, {r.section, r.table, r.round, r.board, r.ns, r.ew, r.seat, r.contract, r.result,
                                    std::string(), r.remarks, kDbFalse, r.erased ? kDbTrue : kDbFalse});
        ASSERT_TRUE(ok.ok()) << ok.error().message;
    }

    int unprocessed()
    {
        // The count stays -1 if the query never reaches its callback.
        int n = -1;
        (void)db->query("SELECT count(*) FROM [ReceivedData] WHERE [Processed] = 0", {}, [&](const platform::DbRow& row) {
            n = static_cast<int>(*row.integer(0));
            // Returning false stops the query after the single count row.
            return false;
        });
        return n;
    }

    // The score on the traveller line of a row's pairs, from the file.
    int scoreOf(const Row& r)
    {
        auto saved = store.readRecord(1);
        EXPECT_TRUE(saved.ok());
        const int ew = static_cast<int>(r.ew - rec.ewAdd);
        for (int l = 1; l <= saved->boardPlays[static_cast<int>(r.board)]; ++l) {
            const auto& line = saved->line(static_cast<int>(r.board), l);
            if (line.nsPair == r.ns && line.ewPair == ew)
                return line.score;
        }
        return -99999;
    }

    // A null resolver means this poller has no player database to turn numbers into names.
    ResultPoller poller() { return ResultPoller(store, 0, *db, ui, nullptr); }

    // A player database holding member 123456, Ann Able.
    players::NameResolver& resolverWithAnn()
    {
        // The database and resolver live in members, so the returned reference stays valid for the
        // whole test.
        m_players = std::make_unique<players::PlayerDatabase>(dir / "KXMembers.dat");
        players::PlayerRecord member;
        member.firstName = "Ann";
        member.surname = "Able";
        member.nboNo = "123456";
        EXPECT_TRUE(players::addPlayer(*m_players, member, "ZRA").ok());
        m_resolver = std::make_unique<players::NameResolver>(*m_players, m_settings, dir / "lists", "ZRA");
        return *m_resolver;
    }

private:
    platform::MemorySettingsStore m_settings;
    std::unique_ptr<players::PlayerDatabase> m_players;
    std::unique_ptr<players::NameResolver> m_resolver;
};

} // namespace

TEST_F(Poller, EachKindOfRowSetsItsLineAndCorrectionsWin)
{
    struct Case {
        const char* what;
        Row row;
        int score;
    };
    auto row = [&](const char* contract, const char* result, const char* seat, const char* remarks = "", bool erased = false) {
        // Every case writes the same line (table 1, round 1), so each poll overwrites what the
        // previous case left there.
        Row r = at(1, 1);
        r.contract = contract;
        r.result = result;
        r.seat = seat;
        r.remarks = remarks;
        r.erased = erased;
        return r;
    };
    const int board = static_cast<int>(at(1, 1).board);
    // The expected scores are computed directly, with the contract spelled "3 NT" rather than the
    // terminal's "3NT".
    const int made3nt = scoring::calculateScore(board, "3 NT", "N", "=").score;
    const int down4s = scoring::calculateScore(board, "4 S", "E", "-1").score;
    // The not-played case expects the same value as the 60%-40% case before it, because it leaves
    // the line as that case set it. The last case, an impossible result, leaves the line empty.
    const Case cases[] = {
        {"a bridge result", row("3NT", "=", "N"), made3nt},
        {"a correction replaces it", row("4S", "-1", "E"), down4s},
        {"an erased result clears the line", row("4S", "-1", "E", "", true), scoring::kNoResult},
        {"an arbitral average", row("", "", "", "ARB"), scoring::artificialCode(50, 50)},
        {"60%-40% in the remarks", row("", "", "", "60%-40%"), 16040},
        {"a not-played row leaves the line", row("N P", "", "", "NOT PLAYED"), 16040},
        {"a pass", row("PASS", "", "N"), 0},
        {"an impossible result leaves no result", row("1NT", "+7", "N"), scoring::kNoResult},
    };
    auto p = poller();
    // The order matters: each case is checked against the line as it stands after the case before
    // it.
    for (const auto& c : cases) {
        insert(c.row);
        const auto report = p.pollResultsOnce();
        EXPECT_EQ(report.read, 1) << c.what;
        EXPECT_EQ(scoreOf(c.row), c.score) << c.what;
        EXPECT_EQ(unprocessed(), 0) << c.what;
    }
    // The progress count follows the line: one line of round 1 holds a result.
    const auto progress = resultsProgress(store, {1});
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress[0].received, 0);  // the impossible result left it empty
    EXPECT_EQ(progress[0].expected, 9);
}

TEST_F(Poller, RowsWhoseNumbersDoNotFitAreReportedOnceAndLeftUnprocessed)
{
    struct Case {
        const char* what;
        std::int64_t Row::*field;
        std::int64_t value;
    };
    const Case cases[] = {
        {"section 0", &Row::section, 0},      {"section 2 of one", &Row::section, 2},
        {"table 31", &Row::table, 31},        {"table 4 of 3", &Row::table, 4},
        {"round 0", &Row::round, 0},          {"round 4 of 3", &Row::round, 4},
        {"board 61", &Row::board, 61},        {"board 10 not played", &Row::board, 10},
        {"pair 0", &Row::ns, 0},              {"pair 300", &Row::ew, 300},
        {"pair 99", &Row::ns, 99},            {"negative board", &Row::board, -5},
    };
    for (const auto& c : cases) {
        // Every bad row starts as the valid row for table 2, round 1, with exactly one field
        // changed, so the only fault in each row is the case's own.
        Row r = at(2, 1);
        // The pointer-to-member writes the one field that the case names.
        r.*c.field = c.value;
        insert(r);
    }
    const Row good = at(3, 2);
    insert(good);
    auto p = poller();
    const auto first = p.pollResultsOnce();
    // 13 rows are read: twelve bad rows and the one good row.
    EXPECT_EQ(first.read, 13);
    ASSERT_EQ(first.anomalies.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(first.anomalies[i].find("left unprocessed"), std::string::npos) << cases[i].what;
    ASSERT_EQ(first.taken.size(), 1u);
    EXPECT_NE(scoreOf(good), scoring::kNoResult);
    // All twelve bad rows stay unprocessed; only the good row is marked.
    EXPECT_EQ(unprocessed(), 12);
    // Nothing of the bad rows reached the event: only the good line holds a result.
    int results = 0;
    for (const auto& pr : resultsProgress(store, {1}))
        results += pr.received;
    EXPECT_EQ(results, 1);
    // They stay for the scorer, and are not reported again.
    const auto second = p.pollResultsOnce();
    // The second poll reads the same twelve rows again but adds no new anomalies.
    EXPECT_EQ(second.read, 12);
    EXPECT_TRUE(second.anomalies.empty());
}

TEST_F(Poller, RowsAreMarkedOnlyAfterTheirLinesAreSavedAndReadingAgainDoublesNothing)
{
    for (int t = 1; t <= 3; ++t)
        insert(at(t, 1));
    // The events file cannot be written: nothing is marked.
    std::filesystem::create_directory(dir / "KXEvents.dat-journal");
    auto p = poller();
    const auto failed = p.pollResultsOnce();
    EXPECT_TRUE(failed.error.has_value());
    EXPECT_TRUE(failed.taken.empty());
    EXPECT_EQ(unprocessed(), 3);
    std::filesystem::remove(dir / "KXEvents.dat-journal");
    // The failed poll also left no result on the line, not only the rows unmarked.
    EXPECT_EQ(scoreOf(at(1, 1)), scoring::kNoResult);

    const auto taken = p.pollResultsOnce();
    EXPECT_EQ(taken.taken.size(), 3u);
    EXPECT_EQ(unprocessed(), 0);
    const auto before = store.readRecord(1);
    // A kill between the save and the marking: the rows come back, and applying
    // them again leaves the lines and the counts as they were.
    ASSERT_TRUE(db->execute("UPDATE [ReceivedData] SET [Processed] = 0").ok());
    const auto again = p.pollResultsOnce();
    EXPECT_EQ(again.taken.size(), 3u);
    for (const auto& t : again.taken)
        EXPECT_TRUE(t.hadResult);
    // The results and boardEntered counts are unchanged, so reapplying the same rows counts
    // nothing twice.
    EXPECT_EQ(store.readRecord(1)->results, before->results);
    EXPECT_EQ(store.readRecord(1)->boardEntered, before->boardEntered);
}

TEST_F(Poller, PairsNotOnTheTravellerAskTheScorer)
{
    Row wrong = at(1, 1);
    // The pair exists in the section, so the row passes the range checks and reaches the question
    // about the traveller.
    wrong.ew = at(2, 1).ew;  // a pair of the section, but not at this table
    insert(wrong);
    const Row after = at(3, 1);
    insert(after);
    auto p = poller();
    ui.answers = {shell::Answer::No};  // stop reading
    auto r = p.pollResultsOnce();
    EXPECT_TRUE(r.stopped);
    ASSERT_EQ(ui.questions.size(), 1u);
    // rfind at position 0 returning 0 means the question starts with this text.
    EXPECT_EQ(ui.questions[0].rfind("Error: Section A Table 1, NS", 0), 0u) << ui.questions[0];
    // The good row after the wrong one is not reached once the scorer stops, so both rows stay
    // unprocessed.
    EXPECT_EQ(unprocessed(), 2);  // the rows not reached stay
    EXPECT_EQ(scoreOf(after), scoring::kNoResult);

    ui.answers = {shell::Answer::Yes};  // skip it and go on
    r = p.pollResultsOnce();
    // After Yes, the wrong row is skipped yet still marked, and the good row is taken, leaving
    // none unprocessed.
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.taken.size(), 1u);
    EXPECT_EQ(unprocessed(), 0);
}

namespace {
// Answers a question by trying to poll again, as a timer firing under a
// message box would.
struct ReentrantInteraction : test::ScriptedInteraction {
    // Set after the poller is built, because the poller itself needs this interaction when it is
    // constructed.
    ResultPoller* poller = nullptr;
    std::vector<bool> innerBusy;
    shell::Answer ask(const shell::Question& q) override
    {
        // Both nested polls run while the outer poll is waiting on its question, and each must
        // report busy instead of reading.
        innerBusy.push_back(poller->pollResultsOnce().busy);
        innerBusy.push_back(poller->pollPlayerNumbersOnce().busy);
        return test::ScriptedInteraction::ask(q);
    }
};
} // namespace

TEST_F(Poller, APollNeverRunsInsideAnother)
{
    Row wrong = at(1, 1);
    wrong.ew = at(2, 1).ew;
    insert(wrong);
    ReentrantInteraction inner;
    ResultPoller p(store, 0, *db, inner, nullptr);
    inner.poller = &p;
    inner.answers = {shell::Answer::Yes};
    const auto r = p.pollResultsOnce();
    EXPECT_EQ(inner.innerBusy, (std::vector<bool>{true, true}));
    // The outer poll still finishes, skipping the row, and afterwards the poller is no longer
    // busy.
    EXPECT_EQ(r.skipped, 1);
    EXPECT_FALSE(p.busy());
}

TEST_F(Poller, EveryRowIsTakenWithoutACapAndReceiveUpToHoldsLaterRounds)
{
    // 9000 corrections of one line, then a round-2 result.
    ASSERT_TRUE(db->begin().ok());
    // The 9000 rows go in inside one transaction. Odd i gives "+1", and since the last row, i =
    // 8999, is odd, the line must end as 3NT +1.
    for (int i = 0; i < 9000; ++i) {
        Row r = at(1, 1);
        r.result = i % 2 ? "+1" : "=";
        insert(r);
    }
    ASSERT_TRUE(db->commit().ok());
    const Row later = at(2, 2);
    insert(later);
    auto p = poller();
    // With receiveUpTo at 1, the round-2 row is neither read nor marked: the 9000 counts only
    // round-1 rows, and one row stays unprocessed.
    p.options.receiveUpTo = 1;
    const auto r = p.pollResultsOnce();
    EXPECT_EQ(r.read, 9000);
    EXPECT_EQ(unprocessed(), 1);
    EXPECT_EQ(scoreOf(at(1, 1)), scoring::calculateScore(static_cast<int>(at(1, 1).board), "3 NT", "N", "+1").score);
    EXPECT_EQ(scoreOf(later), scoring::kNoResult);
    // Raising the limit releases the held row at the next poll.
    p.options.receiveUpTo = 30;
    EXPECT_EQ(p.pollResultsOnce().taken.size(), 1u);
    EXPECT_EQ(unprocessed(), 0);
}

TEST_F(Poller, ALockedDatabaseIsTriedAgainAtTheNextPoll)
{
    insert(at(1, 1));
    auto other = platform::openSqliteDatabase(file, platform::DbOpenMode::ReadWrite);
    ASSERT_TRUE(other.ok());
    // A second connection holds an exclusive transaction, so both kinds of poll find the file
    // locked. This is reported as locked, not as an error.
    ASSERT_TRUE((*other)->beginExclusive().ok());
    auto p = poller();
    const auto locked = p.pollResultsOnce();
    EXPECT_TRUE(locked.locked);
    EXPECT_FALSE(locked.error.has_value());
    EXPECT_TRUE(p.pollPlayerNumbersOnce().locked);
    (*other)->rollback();
    // Once the lock is released, the same poll takes the row that was waiting.
    EXPECT_EQ(p.pollResultsOnce().taken.size(), 1u);
}

TEST_F(Poller, PlayerNumbersBecomeNamesOfTheRoundOnePairs)
{
    auto& resolver = resolverWithAnn();
    ResultPoller p(store, 0, *db, ui, &resolver);

    auto number = [&](int table, const char* dir, const char* n, const char* name) {
        // The lambda updates the row that the export created for that seat and marks it
        // unprocessed again, as if the number had been typed at the table.
        ASSERT_TRUE(db->execute("UPDATE [PlayerNumbers] SET [Number] = ?1, [Name] = ?2, [Processed] = 0 WHERE "
                                "[Section] = 1 AND [Table] = ?3 AND [Direction] = ?4",
                                {std::string(n), std::string(name), std::int64_t{table}, std::string(dir)})
                        .ok());
    };
    number(1, "N", "123456", "");         // a member: the number is stored
    number(1, "W", "0", "Bob Visitor");   // no number: the name typed
    number(2, "S", "777777", "Cy Guest"); // unknown number: the name typed
    number(2, "E", "", "n/a");            // nothing to take
    // Section 3 does not exist in a one-section event, so this row becomes the single anomaly.
    ASSERT_TRUE(db->execute("INSERT INTO [PlayerNumbers] ([Section], [Table], [Direction], [Number], [Name], "
                            "[Processed]) VALUES (3, 1, 'N', '5', 'Nobody', 0)")
                    .ok());
    const auto r = p.pollPlayerNumbersOnce();
    // Three names are taken: N, W and S. The E row has no number, and its name is not taken
    // either.
    EXPECT_EQ(r.names, 3);
    ASSERT_EQ(r.anomalies.size(), 1u);
    EXPECT_NE(r.anomalies[0].find("left unprocessed"), std::string::npos);
    const auto saved = store.readRecord(1);
    const int ns1 = rec.movement.at(1, 1, 1), ew1 = rec.movement.at(1, 1, 2), ns2 = rec.movement.at(2, 1, 1);
    // A member found in the player database is stored as the number, not as "Ann Able".
    EXPECT_EQ(saved->pairNames.at(ns1, 1).trimmed(), "123456");
    EXPECT_EQ(saved->pairNames.at(ew1, 2).trimmed(), "Bob Visitor");
    EXPECT_EQ(saved->pairNames.at(ns2, 2).trimmed(), "Cy Guest");
    // Every row taken or let go is marked; the bad row stays for the scorer.
    int open = -1;
    (void)db->query("SELECT count(*) FROM [PlayerNumbers] WHERE [Processed] = 0", {}, [&](const platform::DbRow& row) {
        open = static_cast<int>(*row.integer(0));
        return false;
    });
    EXPECT_EQ(open, 1);
    // A second ordinary poll finds nothing, because taken and let-go rows were marked.
    EXPECT_EQ(p.pollPlayerNumbersOnce().names, 0);
    // "Read Player Numbers from BCS" reads them all again and marks nothing.
    EXPECT_EQ(p.pollPlayerNumbersOnce(true).names, 3);
}

TEST_F(Poller, PotentialAnomalies)
{
    // Board 7 (both sides vulnerable) is the first board of set 3, played at two
    // tables in different rounds.
    std::vector<Row> onBoard7;
    // This loop collects every (table, round) that plays set 3, in table order.
    for (int t = 1; t <= 3; ++t)
        for (int round = 1; round <= 3; ++round)
            if (rec.movement.at(t, round, 3) == 3)
                onBoard7.push_back(at(t, round));
    ASSERT_EQ(onBoard7.size(), 3u);
    ASSERT_EQ(onBoard7[0].board, 7);
    Row a = onBoard7[0], b = onBoard7[1];
    a.contract = "4H";  // 620 to NS
    b.contract = "4S";  // 650 to EW
    b.seat = "E";
    b.result = "+1";
    Row d = onBoard7[2];
    d.contract = "2H";  // hearts by EW too
    d.seat = "E";
    insert(a);
    insert(b);
    insert(d);
    // Table 1, round 1, plays another set; 1H made with five overtricks there gives the overtrick
    // line.
    Row c = at(1, 1);
    c.contract = "1H";
    c.result = "+5";
    insert(c);
    auto p = poller();
    p.pollResultsOnce();
    std::string all;
    for (const auto& l : potentialAnomalies(store, {1}))
        all += l + "\n";
    // The section, board and message layout of each line is checked exactly.
    EXPECT_NE(all.find("A      Bd 7  NS & EW Score > 600"), std::string::npos) << all;
    EXPECT_NE(all.find("A      Bd 7  Both NS/EW play in Hearts"), std::string::npos) << all;
    EXPECT_NE(all.find(" 5 overtricks"), std::string::npos) << all;
}

TEST_F(Poller, AScoringDatabaseReadsBackIntoANewEvent)
{
    // The fixture's database is read back into a new event 2, with round-1 results, a later
    // correction, an erased row and a board outside the event.
    for (int t = 1; t <= 3; ++t)
        insert(at(t, 1));
    Row corrected = at(2, 1);
    corrected.result = "+1";
    insert(corrected);
    Row erased = at(3, 1);
    erased.erased = true;
    insert(erased);
    Row outside = at(1, 2);
    outside.board = 200;
    insert(outside);
    ASSERT_TRUE(db->execute("UPDATE [PlayerNumbers] SET [Number] = '123456' WHERE [Table] = 1 AND [Direction] = 'N'").ok());

    auto event = shell::newEventRecord(2, {});
    // The date string is passed through unparsed, and eventDate.raw() returns it unchanged.
    const auto read = readScoringDatabase(*db, event, "14/12/2026");
    ASSERT_TRUE(read.ok()) << read.error().message;
    // Only the board-200 row is listed as skipped, and its reason mentions "outside".
    ASSERT_EQ(read->skipped.size(), 1u);
    EXPECT_NE(read->skipped[0].find("outside"), std::string::npos);
    EXPECT_EQ(event.kind(), shell::EventKind::TwoWinnerMitchell);
    EXPECT_EQ(event.ewAdd, rec.ewAdd);
    EXPECT_EQ(event.boardsPerSet, rec.boardsPerSet);
    EXPECT_EQ(event.numTables, 3);
    EXPECT_EQ(event.numRounds, 3);
    // The movement as the event had it: EW pairs in the event's numbering.
    EXPECT_EQ(event.movement, rec.movement);
    EXPECT_EQ(event.eventDate.raw(), "14/12/2026");
    const int b1 = static_cast<int>(at(1, 1).board), b2 = static_cast<int>(corrected.board);
    // Board b1 has a single line, holding table 1's result.
    EXPECT_EQ(event.boardPlays[b1], 1);
    EXPECT_EQ(event.line(b1, 1).score, scoring::calculateScore(b1, "3 NT", "N", "=").score);
    EXPECT_EQ(event.line(b2, 1).score, scoring::calculateScore(b2, "3 NT", "N", "+1").score);  // the correction won
    EXPECT_EQ(event.pairNames.at(rec.movement.at(1, 1, 1), 1).trimmed(), "123456");
}

TEST_F(Poller, TheSetSizeOfAReadDatabaseComesFromTheFirstTableWithBoards)
{
    // Table 1 sits out in round 1: its first row has no boards.
    ASSERT_TRUE(db->execute("UPDATE [RoundData] SET [LowBoard] = 0, [HighBoard] = 0 WHERE [Table] = 1 AND [Round] = 1").ok());
    auto event = shell::newEventRecord(2, {});
    ASSERT_TRUE(readScoringDatabase(*db, event, "14/12/2026").ok());
    // The set size is 3 even though table 1's first row has no boards, so it was taken from a
    // later row with boards. That empty row's own set becomes 0.
    EXPECT_EQ(event.boardsPerSet, 3);
    EXPECT_EQ(event.movement.at(1, 1, 3), 0);
    for (int t = 1; t <= 3; ++t)
        for (int r = 1; r <= 3; ++r)
            if (t != 1 || r != 1) {
                EXPECT_EQ(event.movement.at(t, r, 3), rec.movement.at(t, r, 3)) << t << " " << r;
            }
}

TEST_F(Poller, AScoringDatabaseOutsideTheRecordsRangesIsRefusedWhole)
{
    struct Case {
        const char* what;
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"two sections", "INSERT INTO [Section] ([ID], [Letter], [Tables], [Description]) VALUES (2, 'B', 3, 'x')",
         "Only handles single section events"},
        {"40 tables", "UPDATE [Section] SET [Tables] = 40", "tables"},
        {"table 31", "UPDATE [RoundData] SET [Table] = 31 WHERE [Table] = 3 AND [Round] = 3", "outside"},
        {"pair 300", "UPDATE [RoundData] SET [NSPair] = 300 WHERE [Table] = 2 AND [Round] = 2", "outside"},
        {"board 99", "UPDATE [RoundData] SET [HighBoard] = 99 WHERE [Table] = 2 AND [Round] = 2", "outside"},
        {"EW pair 90", "UPDATE [RoundData] SET [EWPair] = 90 WHERE [Table] = 2 AND [Round] = 2", "outside"},
        {"no boards", "UPDATE [RoundData] SET [LowBoard] = 0, [HighBoard] = 0", "no table plays"},
    };
    for (const auto& c : cases) {
        // Each change is made inside a transaction and rolled back after the read, so every case
        // starts from the fixture's database.
        ASSERT_TRUE(db->begin().ok());
        ASSERT_TRUE(db->execute(c.sql).ok()) << c.what;
        auto event = shell::newEventRecord(2, {});
        const auto before = event;
        const auto read = readScoringDatabase(*db, event, "14/12/2026");
        db->rollback();
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << c.what << ": " << read.error().message;
        // The event must equal its copy taken before the read, so a refused database leaves no
        // partial writes.
        EXPECT_TRUE(event == before) << c.what;
    }
}

TEST_F(Poller, NamesAreSentToTheTerminalsForTheRoundOneLineUp)
{
    auto& resolver = resolverWithAnn();
    const int ns1 = rec.movement.at(1, 1, 1), ew1 = rec.movement.at(1, 1, 2);
    ASSERT_TRUE(store.commit(1, [&](shell::EventRecord& r) {
        r.pairNames.at(ns1, 1).set("123456");
        r.pairNames.at(ew1, 2).set("Bob Visitor");
        return Result<void>{};
    }));
    ui.answers = {shell::Answer::No};
    // Answering No sends nothing and returns 0.
    EXPECT_EQ(*writeNamesToTerminals(*db, store, 0, resolver, ui), 0);
    ui.answers = {shell::Answer::Yes};
    const auto sent = writeNamesToTerminals(*db, store, 0, resolver, ui);
    ASSERT_TRUE(sent.ok()) << sent.error().message;
    EXPECT_EQ(*sent, 12);
    std::vector<std::string> table1;
    (void)db->query("SELECT [Direction], [Number], [Name], [Round], [Processed], [Updated] FROM [PlayerNumbers] "
                    "WHERE [Section] = 1 AND [Table] = 1",
                    {}, [&](const platform::DbRow& row) {
                        std::string s;
                        for (int c = 0; c < row.size(); ++c)
                            s += (c ? "|" : "") + row.text(c).value_or("<null>");
                        table1.push_back(s);
                        return true;
                    });
    // The member's number is sent together with the resolved name, the visitor's name is sent
    // without a number, and empty seats are sent blank.
    EXPECT_EQ(table1, (std::vector<std::string>{"N|123456|Ann Able|0|-1|-1", "S|||0|-1|-1", "E|||0|-1|-1",
                                                "W||Bob Visitor|0|-1|-1"}));
    // Sent rows are not read back as numbers typed at the tables.
    ResultPoller p(store, 0, *db, ui, &resolver);
    EXPECT_EQ(p.pollPlayerNumbersOnce().read, 0);

    // Without a line-up nothing is sent.
    auto empty = test::mitchellEvent(2, 3, "B");
    // A second event with an empty movement is written and loaded, so the call below finds no
    // round-one line-up.
    empty.movement = {};
    ASSERT_TRUE(store.writeRecord(2, empty).ok());
    ASSERT_TRUE(store.loadEvent(2).ok());
    ui.answers = {shell::Answer::Yes};
    const auto none = writeNamesToTerminals(*db, store, 0, resolver, ui);
    ASSERT_FALSE(none.ok());
    // The error is returned with this exact text.
    EXPECT_EQ(none.error().message, "Warning - No names sent as Initial Round Lineup has not yet been defined");
}
