// dormica terminals: the export and the options from the command line.

#include "support/run_cli.h"

#include <gtest/gtest.h>

using dormica::test::runCli;

TEST(TerminalsCli, ExportsAnEventAndSetsOptions)
{
    dormica::test::TempFolder dir;
    // Each command runs in the same temporary folder, so the event made here is event 1 and the
    // later commands refer to it by that number.
    ASSERT_EQ(runCli(dir, "event create --club C --name E --date 01/03/2026").out, "1\n");
    ASSERT_EQ(runCli(dir, "--yes movement mitchell 1 --tables 3 --rounds 3 --boards-per-round 2").status, 0);
    // The database name is built from the event number and the date, 01/03/2026 becoming
    // Mar01-2026 as the expected path shows.
    const auto file = dir / "data" / "Databases" / "Event1-Mar01-2026.bws";
    EXPECT_EQ(runCli(dir, "terminals export 1").out, "Created " + file.string() + "\n");
    EXPECT_TRUE(std::filesystem::exists(file));
    // Asked again: No, the default, resumes the database.
    EXPECT_EQ(runCli(dir, "terminals export 1").out, "Resumed " + file.string() + "\n");
    // Updating the movement needs the control software.
    EXPECT_NE(runCli(dir, "terminals export 1 --from-round 2").status, 0);

    EXPECT_EQ(runCli(dir, "terminals options set LeadCard 0").out, "LeadCard = 0\n");
    // The value 7 is refused for LeadCard while 0 was accepted, and an unknown key is refused as
    // well.
    EXPECT_NE(runCli(dir, "terminals options set LeadCard 7").status, 0);
    EXPECT_NE(runCli(dir, "terminals options set NoSuchKey 1").status, 0);
    const auto shown = runCli(dir, "terminals options show").out;
    EXPECT_NE(shown.find("LeadCard = 0 (No)    Lead card\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("BM2Ranking = 1 (Show ranking after each round)"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("HomeTableEntry"), std::string::npos);
}
