// Bad input through the command-line program, as a user would feed it: each file
// is refused with a message that names its line, the run fails, and the events
// file is left exactly as it was.

#include "interchange/deal_fixtures.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

auto run = dormica::test::runCli;

std::string fileText(const std::filesystem::path& path)
{
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

const std::string kHeader = "board,ns,ew,contract,declarer,lead,result,score\n";
// Board 1 of the three-table Mitchell: NS 1 v EW 1, NS 2 v EW 3, NS 3 v EW 2.
const std::string kGoodRow = "1,1,1,4S,N,HK,=,\n";

} // namespace

TEST(BadInput, RefusedWithTheLineAndNothingChanged)
{
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club Club --name Pairs --date 08/12/2026").out, "1\n");
    ASSERT_EQ(run(dir, "--yes movement mitchell 1 --tables 3 --rounds 3 --boards-per-round 2").status, 0);
    ASSERT_EQ(run(dir, "names set 1 2 'Ann Smith' 'Bob Jones'").status, 0);
    const auto events = dir / "data" / "KXEvents.dat";
    const std::string before = fileText(events);

    std::string pbn = dormica::test::writePbn(dormica::test::dealtHands(100));
    // Junk before board 60, then commentary that is never closed.
    pbn.insert(pbn.find("[Event \"Club pairs\"]\r\n[Board \"60\"]"), "[Deal \"N:AKQJT98765432... - - -\"]\r\n{ junk\r\n");

    const struct {
        const char* what;
        std::string command;  // FILE stands for the file
        std::string text;
        std::string message;
    } cases[] = {
        {"board outside the movement", "results import 1 FILE", kHeader + kGoodRow + "7,1,1,4S,N,,=,\n",
         "Line 3: board \"7\" is not a board of this section"},
        {"pair not at that table", "results import 1 FILE", kHeader + "1,1,3,4S,N,,=,\n" + kGoodRow,
         "Line 2: pairs NS 1 and EW 3 do not play board 1"},
        {"illegal score", "results import 1 FILE", kHeader + kGoodRow + "1,2,3,,,,,620\n",
         "Line 3: Illegal Score 620 on board 1"},
        {"10,000-character field", "results import 1 FILE",
         kHeader + kGoodRow + "1,2,3," + std::string(10000, 'S') + ",N,,=,\n", "Line 3: contract \"SSS"},
        {"NUL bytes", "results import 1 FILE", kHeader + std::string("1,2,3,4S\0\0,N,,=,\n", 18), "Line 2: contract \"4S??\" is not"},
        {"UTF-8 name", "results import 1 FILE", kHeader + kGoodRow + "1,2,3,3NT,J\xC3\xB6rg,,=,\n",
         "Line 3: declarer"},
        {"overflowing pair number", "results import 1 FILE", kHeader + "1,1,2147483600,4S,N,,=,\n",
         "Line 2: pairs NS 1 and EW 2147483600 do not play board 1"},
        {"100-board PBN with junk", "hands show FILE", pbn, "Commentary opened on line 300 is never closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / (c.command.rfind("hands", 0) == 0 ? "input.pbn" : "input.csv");
        std::ofstream(file, std::ios::binary) << c.text;
        std::string command = c.command;
        command.replace(command.find("FILE"), 4, "'" + file.string() + "'");
        const auto r = run(dir, command);
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 400u) << "a message a scorer can read";
        EXPECT_EQ(fileText(events), before);
    }
}

// The names import reads quotes and blank lines its own way; whatever it makes
// of them, the run ends cleanly and the names it does not place stay as they were.
TEST(BadInput, NamesCsvWithQuotesAndBlankLinesKeepsOtherCells)
{
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club Club --name Pairs --date 08/12/2026").out, "1\n");
    ASSERT_EQ(run(dir, "--yes movement mitchell 1 --tables 3 --rounds 3 --boards-per-round 2").status, 0);
    ASSERT_EQ(run(dir, "names set 1 3 'Ann Smith' 'Bob Jones'").status, 0);
    const auto file = dir / "names.csv";
    std::ofstream(file, std::ios::binary) << "\"Carl \"\"CB\"\" Brown\",\"Di, Green\"\r\n\r\n\r\n\"unclosed,x\n";
    const auto r = run(dir, "--yes names import 1 '" + file.string() + "'");
    EXPECT_TRUE(r.status == 0 || r.status == 256) << r.status << r.err;
    const auto shown = run(dir, "names show 1").out;
    EXPECT_NE(shown.find("Ann Smith"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Bob Jones"), std::string::npos) << shown;
}
