// The players and names commands run as a user would run them.

#include "platform/files.h"
#include "shell/event_store.h"

#include <gtest/gtest.h>

#include "support/run_cli.h"

#include <string>

namespace {
// runCli returns the printed output, the error text and the exit status of one command line run
// against the test folder.
auto run = dormica::test::runCli;

// Gives event 1 a two-table Mitchell's pairs: NS1, NS2, EW13, EW14.
void giveTwoTableMitchell(const dormica::test::TempFolder& dir)
{
    // The event's record is changed straight in the events file, since the commands shown here
    // give a new event no pairs.
    dormica::shell::EventStore store(dir / "data" / "KXEvents.dat");
    auto rec = store.readRecord(1);
    ASSERT_TRUE(rec);
    rec->eventType = 1;
    rec->numTables = 2;
    rec->numPairs = 4;
    // Adding 10 to EW pair numbers is what makes pairs 3 and 4 show as EW13 and EW14.
    rec->ewAdd = 10;
    ASSERT_TRUE(store.writeRecord(1, *rec));
}
} // namespace

TEST(PlayersCli, AddFindSetShowImport)
{
    dormica::test::TempFolder dir;
    // The number is stored without its leading zeros (find shows 12345), and 11000 shows as the
    // rank "Tournament Master".
    EXPECT_EQ(run(dir, "players add --first Ann --last Smith --number 0012345 --rank 11000").out, "1\n");
    EXPECT_EQ(run(dir, "players add --first 'Zo\xC3\xAB' --last Brown").out, "2\n");
    // 12345 is refused as a duplicate of the stored 12345, which was typed as 0012345.
    EXPECT_NE(run(dir, "players add --first Dup --last Number --number 12345").status, 0);
    // A search number with a leading zero still finds the cleaned stored number.
    EXPECT_EQ(run(dir, "players find 012345").out, "1 | Ann Smith | 12345 | Tournament Master\n");
    // The search is typed in lower case and still finds the capitalised name; with no number or
    // rank the row shows an empty number and "Unranked".
    EXPECT_EQ(run(dir, "players find zo\xC3\xAB").out, "2 | Zo\xC3\xAB Brown |  | Unranked\n");
    EXPECT_NE(run(dir, "players find nobody").status, 0);

    EXPECT_EQ(run(dir, "event create --club C --name E --date 01/03/2026").out, "1\n");
    // A new event has no pairs yet.
    EXPECT_NE(run(dir, "names set 1 1 12345 'bob jones'").status, 0);
    giveTwoTableMitchell(dir);
    // A number found in the database is shown as that member's name, and a typed name is given
    // capitals.
    EXPECT_EQ(run(dir, "names set 1 1 012345 'bob jones'").out, "NS1 | Ann Smith | Bob Jones\n");
    EXPECT_EQ(run(dir, "names set 1 3 4444 zo\xC3\xAB").out, "EW13 | 4444...??? | Zo\xC3\xAB\n");
    // Pair 5 does not exist in a four-pair event, so the command fails.
    EXPECT_NE(run(dir, "names set 1 5 a b").status, 0);
    EXPECT_EQ(run(dir, "names show 1").out, "NS1 | Ann Smith | Bob Jones\n"
                                            "NS2 |  | \n"
                                            "EW13 | 4444...??? | Zo\xC3\xAB\n"
                                            "EW14 |  | \n");
    // The membership number is what the event keeps.
    dormica::shell::EventStore store(dir / "data" / "KXEvents.dat");
    // The event keeps the cleaned number, not the leading-zero form that was typed.
    EXPECT_EQ(store.readRecord(1)->pairNames.at(1, 1).trimmed(), "12345");

    // The quoted "Cy, Jr" keeps its comma as part of the first name instead of starting a new
    // field.
    ASSERT_TRUE(dormica::platform::writeFileAtomic(dir / "names.csv", "\"Cy, Jr\",Green\nDi,White\n"));
    // --yes answers the import's confirmation; the output is the count of names imported.
    EXPECT_EQ(run(dir, "--yes names import 1 '" + (dir / "names.csv").string() + "'").out, "2\n");
    // Thirty characters is exactly the first row, so only pair 1 is compared.
    EXPECT_EQ(run(dir, "names show 1").out.substr(0, 30), "NS1 | Cy, Jr Green | Di White\n");
}

// Everything the command prints, its messages and questions too.
std::string runWithMessages(const dormica::test::TempFolder& dir, const std::string& args)
{
    // stderr is merged into the output and stdin is empty, so questions and messages are captured
    // and no terminal can answer them.
    return run(dir, args + " 2>&1 </dev/null #").out;
}

TEST(PlayersCli, PairLabelsAsShownAndWhatAnImportReplaced)
{
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club C --name E --date 01/03/2026").out, "1\n");
    giveTwoTableMitchell(dir);
    // A pair can be named by its shown label, in any letter case.
    EXPECT_EQ(run(dir, "names set 1 EW13 'ann smith' 'bob jones'").out, "EW13 | Ann Smith | Bob Jones\n");
    EXPECT_EQ(run(dir, "names set 1 ns2 'cy green' 'di white'").out, "NS2 | Cy Green | Di White\n");
    // EW11 is refused because EW labels here are 13 and 14.
    EXPECT_NE(run(dir, "names set 1 EW11 a b").status, 0);  // pair 1 is NS1
    ASSERT_EQ(run(dir, "names set 1 1 'hal ives' 'jo kent'").status, 0);  // a pair's own number still does

    ASSERT_TRUE(dormica::platform::writeFileAtomic(dir / "names.csv", "Ed,Black\nFay,Grey\n"));
    const std::string import = "names import 1 '" + (dir / "names.csv").string() + "'";
    const std::string said = runWithMessages(dir, "--yes " + import);
    // Both names set on pair 1 just before the import are overwritten, hence the count of 2.
    EXPECT_NE(said.find("2 existing names were replaced"), std::string::npos) << said;

    // A question with no terminal to answer it says how to answer Yes.
    const std::string unanswered = runWithMessages(dir, "event delete 1");
    // With no answer the default [No] is taken, and the hint tells the user how to answer Yes
    // instead.
    EXPECT_NE(unanswered.find("Confirm you want to delete Event 1? [No]\n"
                              "There is no terminal to answer on: add --yes to answer Yes"),
              std::string::npos)
        << unanswered;
}

TEST(PlayersCli, GradeRefusesANumberThatIsNotAllDigits)
{
    dormica::test::TempFolder dir;
    // Refused before any request is made, so this needs no network.
    const auto r = run(dir, "players grade '12&ngr=1'");
    // The '&ngr=1' is not digits, so the command fails without any output.
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST(PlayersCli, ImportAndExportTheDatabase)
{
    dormica::test::TempFolder dir;
    ASSERT_TRUE(dormica::platform::writeFileAtomic(dir / "club.csv", "Firstname,Surname,NBONo,Notes\r\n"
                                                                      "Ann,Lee,100,\"likes 3NT, often\"\r\n"
                                                                      "Bob,Ray,,\r\n"));
    const auto imported = run(dir, "players import '" + (dir / "club.csv").string() + "'");
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The header row is not counted: two data rows give two entries.
    EXPECT_EQ(imported.out, "2 entry(s) added to Player Database\n");
    // Replacing asks first; without --yes nothing is deleted.
    EXPECT_NE(run(dir, "players import --replace '" + (dir / "club.csv").string() + "'").status, 0);
    ASSERT_EQ(run(dir, "players export '" + (dir / "out.csv").string() + "'").status, 0);
    const auto exported = *dormica::platform::readFile(dir / "out.csv");
    // The export quotes every field and writes the number before the first name and surname.
    EXPECT_NE(exported.find("\"100\",\"Ann\",\"Lee\""), std::string::npos) << exported;
    EXPECT_NE(exported.find("\"likes 3NT, often\""), std::string::npos);
    // Importing the exported file back with --replace checks that export output can be read by
    // import.
    const auto replaced = run(dir, "--yes players import --replace '" + (dir / "out.csv").string() + "'");
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(replaced.out.find("2 entry(s) added"), std::string::npos);
    EXPECT_NE(run(dir, "players find Lee").out.find("Ann Lee"), std::string::npos);
}

TEST(PlayersCli, EditChangesOnlyTheFieldsGiven)
{
    dormica::test::TempFolder dir;
    EXPECT_EQ(run(dir, "players add --first Ann --last Smith --number 12345").out, "1\n");
    EXPECT_EQ(run(dir, "players add --first Bob --last Jones --number 678").out, "2\n");
    const auto edited = run(dir, "players edit 2 --last 'O\"Neil, Jr' --house '1 High St, Upton' --strat C "
                                 "--grade King --member y --handicap -2.5");
    EXPECT_EQ(edited.out, "2\n") << edited.err;
    // A double quote and a comma in the surname survive the edit and show as typed.
    EXPECT_EQ(run(dir, "players find 678").out, "2 | Bob O\"Neil, Jr | 678 | Unranked\n");
    const auto exported = dir / "out.csv";
    ASSERT_EQ(run(dir, "players export '" + exported.string() + "'").status, 0);
    const auto csv = *dormica::platform::readFile(exported);
    // In the export the embedded double quote is doubled, as CSV requires, and the comma stays
    // inside the quoted field.
    EXPECT_NE(csv.find("\"678\",\"Bob\",\"O\"\"Neil, Jr\",\"\",\"1 High St, Upton\",\"\",\"\",\"\",\"\",\"Y\",\"0\",\"-2.5\",\"C\""),
              std::string::npos)
        << csv;
    // The checks of Save Player: another player's number, an unknown player, an unknown grade.
    EXPECT_NE(run(dir, "players edit 2 --number 12345").status, 0);
    // The refused edit leaves player 2's number as 678.
    EXPECT_NE(run(dir, "players find 678").out.find("678"), std::string::npos);
    EXPECT_NE(run(dir, "players edit 9 --first X").status, 0);
    EXPECT_NE(run(dir, "players edit 1 --grade Joker").status, 0);
}
