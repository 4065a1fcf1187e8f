// The command-line program run as a user would run it.

#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
auto run = dormica::test::runCli;
} // namespace

TEST(Cli, EventsFromCreateToDelete)
{
    dormica::test::TempFolder dir;
    EXPECT_EQ(run(dir, "--version").out.rfind("Dormica Pairs ", 0), 0u);
    EXPECT_EQ(run(dir, "event create --club 'Riverside BC' --name 'Tuesday Pairs' --date 08/12/2026").out, "1\n");
    EXPECT_EQ(run(dir, "event create --club 'Riverside BC' --name 'Caf\xC3\xA9' --date 01/11/2025 --session 2 "
                       "--scoring butler").out,
              "2\n");
    EXPECT_NE(run(dir, "event create --club X --name Y --date 31/02/2026").status, 0);

    const auto list = run(dir, "events list --date-order").out;
    EXPECT_EQ(list, "  1  08/12/2026  Riverside BC | Tuesday Pairs | 1 | A | New\n"
                    "  2  01/11/2025  Riverside BC | Caf\xC3\xA9 | 2 | A | New\n");

    const auto show = run(dir, "event show 2").out;
    EXPECT_NE(show.find("Scoring: ButlerF\n"), std::string::npos) << show;
    EXPECT_NE(show.find("Session: 2\n"), std::string::npos);

    // Without a terminal the question takes its default, No: nothing is deleted.
    EXPECT_NE(run(dir, "event delete 1").status, 0);
    EXPECT_EQ(run(dir, "--yes event delete 1").status, 0);
    EXPECT_EQ(run(dir, "events list").out, "  2  01/11/2025  Riverside BC | Caf\xC3\xA9 | 2 | A | New\n");
}

TEST(Cli, StoredMovementKeepsItsLineOfTheMovementScreen)
{
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club 'Riverside BC' --name 'Tuesday Pairs' --date 08/12/2026").out, "1\n");
    // Seven tables list the standard and hesitation Mitchells first, then the library's Howell H7.
    ASSERT_EQ(run(dir, "--yes movement use 1 H7").status, 0);
    auto firstLine = [&dir] {
        const auto out = run(dir, "movement show 1").out;
        return out.substr(0, out.find('\n'));
    };
    EXPECT_EQ(firstLine(), "Tables 7, rounds 13, boards 1 to 26, list line 3");
    ASSERT_EQ(run(dir, "--yes movement mitchell 1 --tables 8 --rounds 7 --boards-per-round 3 --kind relay").status, 0);
    EXPECT_EQ(firstLine(), "Tables 8, rounds 7, boards 1 to 24, list line 2");
}

TEST(Cli, LibraryListsTheSmallHowellsAndNamesRefusedBlocks)
{
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "info").status, 0);
    {
        std::ofstream lib(dir / "data" / "KXUserMovements.txt", std::ios::binary);
        lib << "[BAD] Plays itself\r\n0,3,9,3,3,0\r\n1,1,1,1,3,2,1,2,3\r\n2,2,2,2,1,3,2,3,1\r\n3,3,3,3,2,1,3,1,2\r\n";
    }
    const auto out = run(dir, "movement library --tables 3").out;
    EXPECT_NE(out.find("[H3] Complete Howell, 3 tables, 6 pairs"), std::string::npos) << out;
    EXPECT_NE(out.find("N   1  refused  [BAD] Plays itself: Round 1 table 1: pair 1 plays itself"), std::string::npos)
        << out;
    EXPECT_NE(run(dir, "movement library --tables 2").out.find("[H2] Complete Howell, 2 tables, 4 pairs"),
              std::string::npos);
}

TEST(Cli, RankAfterAMovementAndResults)
{
    // A 3-table Mitchell, two boards scored by hand (top 4):
    // board 1 (none vul): NS1 4S= 420 -> 4, NS2 400 -> 2, NS3 -50 -> 0;
    // board 2 (NS vul): 100, 100 -> 1 each, NS3 140 -> 4.
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club Club --name Pairs --date 08/12/2026").out, "1\n");
    ASSERT_EQ(run(dir, "--yes movement mitchell 1 --tables 3 --rounds 3 --boards-per-round 2").status, 0);
    {
        std::ofstream csv(dir / "res.csv");
        csv << "board,ns,ew,contract,declarer,lead,result,score\n"
               "1,1,1,4S,N,HK,=,\n1,2,3,,,,,400\n1,3,2,,,,,-50\n"
               "2,1,1,,,,,100\n2,2,3,,,,,100\n2,3,2,,,,,140\n";
    }
    ASSERT_EQ(run(dir, "results import 1 '" + (dir / "res.csv").string() + "'").status, 0);
    ASSERT_EQ(run(dir, "names set 1 1 'Ann Smith' 'Carl Brown, Jr'").status, 0);
    // The two fields repeat pair numbers; the direction tells NS 1 from EW 1.
    EXPECT_EQ(run(dir, "rank 1 --csv").out, "place,pair,direction,total,percent,name1,name2\n"
                                             "1,1,NS,5.00,62.50,Ann Smith,\"Carl Brown, Jr\"\n"
                                             "2,3,NS,4.00,50.00,,\n"
                                             "3,2,NS,3.00,37.50,,\n"
                                             "1,3,EW,5.00,62.50,,\n"
                                             "2,2,EW,4.00,50.00,,\n"
                                             "3,1,EW,3.00,37.50,,\n");
    // One field (a Howell): the direction column is empty.
    ASSERT_EQ(run(dir, "event create --club Club --name Howell --date 08/12/2026").out, "2\n");
    ASSERT_EQ(run(dir, "--yes movement use 2 H4").status, 0);
    const auto howell = run(dir, "rank 2 --csv").out;
    EXPECT_EQ(howell.substr(howell.find('\n') + 1, howell.find('\n', howell.find('\n') + 1) - howell.find('\n')),
              "1=,1,,0.00,0.00,,\n");
}

// The command line's reports and rankings come from the same calls as the
// screens': a multi-session event is refused until its line movements are set,
// and an aggregate event ranks NS and EW apart as the ranking list does.
TEST(Cli, ReportsAndRanksFollowTheRankingList)
{
    dormica::test::TempFolder dir;
    for (const char* s : {"1", "2"}) {
        const std::string n = run(dir, std::string("event create --club Club --name Pairs --date 08/12/2026 --session ") +
                                           s + " --scoring aggregate")
                                  .out;
        ASSERT_EQ(run(dir, "--yes movement mitchell " + n.substr(0, 1) +
                               " --tables 3 --rounds 3 --boards-per-round 2")
                      .status,
                  0);
    }
    ASSERT_EQ(run(dir, "--yes event combine sessions 1 2").out, "3\n");
    const std::string out = " --out '" + (dir / "r.txt").string() + "'";
    const auto refused = run(dir, "report ranks 3" + out);
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("Please set Session Line Movements. Only Session 1 results currently available"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(run(dir, "report ranks 3 --session 1" + out).status, 0);

    // A Howell scored by aggregate: one movement, two fields.
    ASSERT_EQ(run(dir, "event create --club Club --name Howell --date 08/12/2026 --scoring aggregate").out, "4\n");
    ASSERT_EQ(run(dir, "--yes movement use 4 H4").status, 0);
    const auto ranks = run(dir, "rank 4 --csv").out;
    EXPECT_NE(ranks.find(",NS,"), std::string::npos) << ranks;
    EXPECT_NE(ranks.find(",EW,"), std::string::npos) << ranks;
}

// A settings file the program cannot read in full does not stop it: the file and
// line are named, the defaults stand in, and the sibling's plain path is kept.
TEST(Cli, StartsWithAnUnreadableSettingsFile)
{
    dormica::test::TempFolder dir;
    std::filesystem::create_directories(dir / "cfg");
    std::ofstream(dir / "cfg" / "KX.ini", std::ios::binary) << "[XMLFolder]\nInitDirX=C:\\xml\\Results\n[\\xZZ";
    const auto r = run(dir, "info");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("KX.ini cannot be read at line 3"), std::string::npos) << r.err;
}

namespace {

std::string fileText(const std::filesystem::path& path)
{
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

} // namespace

// An events file cut short inside a record is reported when it is opened, and the
// file as found is kept in the backups folder before anything writes to it.
TEST(Cli, EventsFileCutShortIsReportedAndKept)
{
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club C --name One --date 08/12/2026").status, 0);
    ASSERT_EQ(run(dir, "event create --club C --name Two --date 08/12/2026").status, 0);
    const auto events = dir / "data" / "KXEvents.dat";
    std::filesystem::resize_file(events, 32767 + 20000);
    const std::string cut = fileText(events);

    const auto listed = run(dir, "events list");
    EXPECT_NE(listed.err.find("is 52767 bytes long, which is not a whole number of 32767-byte records"),
              std::string::npos)
        << listed.err;
    const auto copy = dir / "data" / "Backups" / "KXEvents-52767.dat";
    EXPECT_NE(listed.err.find(copy.string()), std::string::npos) << listed.err;
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(fileText(copy), cut);

    // The next create writes over what is left of record 2: the copy keeps it.
    EXPECT_EQ(run(dir, "event create --club C --name Three --date 08/12/2026").out, "2\n");
    EXPECT_EQ(fileText(copy), cut);
}

// A save onto a full disk (here the file-size limit) fails with a message, and
// the events file keeps its old length: no half-written record at its end.
TEST(Cli, CreateOnAFullDiskLeavesTheEventsFileAsItWas)
{
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club C --name One --date 08/12/2026").status, 0);
    const auto events = dir / "data" / "KXEvents.dat";
    const std::string before = fileText(events);
    // 40 blocks of 1024 bytes: the journal of one record fits, a second record does not.
    const std::string cmd = "trap '' XFSZ; ulimit -f 40; exec '" + std::string(DORMICA_CLI) + "' --data '" +
                            (dir / "data").string() + "' --config '" + (dir / "cfg").string() +
                            "' event create --club C --name Two --date 08/12/2026 >/dev/null 2>'" +
                            (dir / "err.txt").string() + "'";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    const std::string err = fileText(dir / "err.txt");
    EXPECT_NE(err.find("File too large"), std::string::npos) << err;
    EXPECT_EQ(fileText(events), before);
    EXPECT_EQ(run(dir, "events list").out.find("Damaged"), std::string::npos);
}

TEST(Cli, TableCardsOfTheStoredMovement)
{
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club Club --name Pairs --date 08/12/2026").out, "1\n");
    EXPECT_NE(run(dir, "tablecards 1").status, 0);  // no movement yet
    ASSERT_EQ(run(dir, "--yes movement mitchell 1 --tables 7 --rounds 7 --boards-per-round 3").status, 0);
    const auto text = run(dir, "tablecards 1").out;
    EXPECT_NE(text.find(" Table 7 "), std::string::npos) << text;
    EXPECT_NE(text.find(" EW goto 1EW "), std::string::npos) << text;
    const auto html = run(dir, "tablecards 1 --format html --out '" + (dir / "cards.htm").string() + "'");
    ASSERT_EQ(html.status, 0);
    std::ifstream in(dir / "cards.htm");
    std::stringstream cards;
    cards << in.rdbuf();
    EXPECT_NE(cards.str().find("<TD ALIGN=LEFT COLSPAN=4>NS remain</TD>"), std::string::npos);
}

TEST(Cli, IrregularMovementFromAFile)
{
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club Club --name Teaching --date 08/12/2026").out, "1\n");
    {
        std::ofstream csv(dir / "odd.csv");
        csv << "1,1,2\n1,3,4\n2,1,3\n2,2,4\n";
    }
    const auto stored = run(dir, "movement irregular 1 '" + (dir / "odd.csv").string() + "'");
    ASSERT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(stored.out, "4 entries stored\n");
    EXPECT_EQ(run(dir, "movement show 1").out.substr(0, 40), "Tables 2, rounds 0, boards 1 to 2, list ");
    {
        std::ofstream csv(dir / "bad.csv");
        csv << "1,1,2\n1,2,3\n";
    }
    EXPECT_NE(run(dir, "movement irregular 1 '" + (dir / "bad.csv").string() + "'").status, 0);
}

TEST(Cli, EventsExportedImportedAndCompressed)
{
    // A 3-table Mitchell with results goes out as a results-service file and
    // comes back as a new event with the same ranking; a copy goes to another
    // events file; compress then renumbers in date order.
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club Club --name Late --date 09/12/2026").out, "1\n");
    ASSERT_EQ(run(dir, "--yes movement mitchell 1 --tables 3 --rounds 3 --boards-per-round 2").status, 0);
    {
        std::ofstream csv(dir / "res.csv");
        csv << "board,ns,ew,contract,declarer,lead,result,score\n"
               "1,1,1,4S,N,HK,=,\n1,2,3,,,,,400\n1,3,2,,,,,-50\n"
               "2,1,1,,,,,100\n2,2,3,,,,,100\n2,3,2,,,,,140\n";
    }
    ASSERT_EQ(run(dir, "results import 1 '" + (dir / "res.csv").string() + "'").status, 0);
    const auto exported = run(dir, "event export 1 '" + (dir / "out.csv").string() + "'");
    ASSERT_EQ(exported.status, 0) << exported.err;
    const auto imported = run(dir, "event import '" + (dir / "out.csv").string() + "'");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "2\n");
    EXPECT_EQ(run(dir, "rank 2 --csv").out, run(dir, "rank 1 --csv").out);

    const auto copied = run(dir, "event export 1 '" + (dir / "Other.dat").string() + "'");
    ASSERT_EQ(copied.status, 0) << copied.err;
    ASSERT_EQ(run(dir, "event create --club Club --name Early --date 01/12/2026").out, "3\n");
    const auto compressed = run(dir, "admin compress --no-backup");
    ASSERT_EQ(compressed.status, 0) << compressed.err;
    EXPECT_EQ(compressed.out, "Compression complete. 3 events\n");
    EXPECT_NE(run(dir, "event show 1").out.find("Early"), std::string::npos);
    // The copy in the other file comes back as a new event.
    const auto back = run(dir, "event import '" + (dir / "Other.dat").string() + "' 1");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, "4\n");
}
