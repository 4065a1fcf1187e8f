/*
 * Covers library text. Each block is a "[code] title" line, a six-number header, then one line per
 * table holding three numbers for each round. parseLibrary keeps a damaged block in its place with
 * a fault, so later blocks keep their 1-based numbers from at(), and at() returns null past the
 * last block. Also tested: listing blocks by table count and option, naming refused blocks, the
 * missing-pair column, and adding or deleting blocks in a user library file together with their
 * descriptions in a manual file.
 */
#include "movements/mitchell_generator.h"
#include "movements/movement_library.h"
#include "movements/movement_list.h"
#include "platform/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace dormica::movements {
namespace {

// Two Mitchell blocks for 3 tables (the second special) and a Howell for 2 tables.
const char* const kLibrary =
    "\r\n[M3] Three table Mitchell\r\n"
    "1,3,9,3,3,0\r\n"
    "1,1,1,1,3,2,1,2,3\r\n"
    "2,2,2,2,1,3,2,3,1\r\n"
    "3,3,3,3,2,1,3,1,2\r\n"
    "\r\n[X1] Odd one SPECIAL\r\n"
    "1,3,9,3,3,5\r\n"
    "1,1,1,1,3,2,1,2,3\r\n"
    "2,2,2,2,1,3,2,3,1\r\n"
    "3,3,3,3,2,1,3,1,2\r\n"
    "\r\nNo code here\r\n"
    "0,2,8,2,2,0\r\n"
    "1,2,1,1,3,3,\r\n"
    "3,4,2,4,2,4\r\n";

TEST(MovementLibrary, ReadsBlocksAndRaisesMitchellEwPairs)
{
    auto lib = parseLibrary(kLibrary, "lib.txt");
    ASSERT_EQ(lib.blocks.size(), 3u);
    for (const auto& b : lib.blocks)
        EXPECT_TRUE(b.usable()) << b.fault;
    // In a Mitchell block, a round's triple is NS, EW and set. Table 1's first round "1,1,1" has
    // EW 1, stored as 4 (3 tables plus 1), and round 2's EW 3 becomes 6.
    const auto& m = lib.at(1)->card;
    EXPECT_EQ(m.code, "M3");
    EXPECT_EQ(m.description, "Three table Mitchell");
    EXPECT_EQ(m.ew(1, 1), 4);  // EW 1 of 3 tables is index 4
    EXPECT_EQ(m.ew(1, 2), 6);
    EXPECT_TRUE(lib.at(2)->special);
    EXPECT_EQ(lib.at(3)->card.code, "");
    // The Howell's first triple has EW 2, which stays 2 because Howell numbers are not raised.
    EXPECT_EQ(lib.at(3)->card.ew(1, 1), 2);  // a Howell keeps its numbers
    EXPECT_EQ(lib.at(4), nullptr);           // "Movement Not Found"
}

TEST(MovementLibrary, MitchellEwPairsOfSevenTables)
{
    // The header asks for 7 tables and 2 rounds, so each table line needs six numbers. Table 1
    // meets EW 1, then EW 7, which are raised to 8 and 14.
    std::string text = "[Q] Seven\r\n1,7,14,2,2,0\r\n1,1,1,1,7,2\r\n";
    // Table t meets EW t on set t in round 1, then EW t-1 on the following set, wrapping set 7 to
    // set 1.
    for (int t = 2; t <= 7; ++t)
        text += std::to_string(t) + "," + std::to_string(t) + "," + std::to_string(t) + "," + std::to_string(t) +
                "," + std::to_string(t - 1) + "," + std::to_string(t % 7 + 1) + "\r\n";
    auto lib = parseLibrary(text, "x");
    ASSERT_TRUE(lib.at(1)->usable()) << lib.at(1)->fault;
    EXPECT_EQ(lib.at(1)->card.ew(1, 1), 8);
    EXPECT_EQ(lib.at(1)->card.ew(1, 2), 14);
}

TEST(MovementLibrary, DamagedBlocksAreReportedAndSkippedWhole)
{
    // Each case damages the header or table 1's line of a block placed in front of kLibrary. The
    // expected text is a piece of the fault message.
    struct Case {
        const char* header;
        const char* table1;
        const char* fault;
    } cases[] = {
        {"1,3,9,3,3", "1,1,1,1,3,2,1,2,3", "not six whole numbers"},
        {"1,3,9,0,3,0", "1,1,1,1,3,2,1,2,3", "BoardsPerSet 0"},
        {"1,31,9,3,3,0", "1,1,1,1,3,2,1,2,3", "Tables 31"},
        {"1,3,9,3,31,0", "1,1,1,1,3,2,1,2,3", "Rounds 31"},
        {"1,3,64,4,3,0", "1,1,1,1,3,2,1,2,3", "Boards 64"},
        {"1,3,10,3,3,0", "1,1,1,1,3,2,1,2,3", "not a multiple"},
        {"4,3,9,3,3,0", "1,1,1,1,3,2,1,2,3", "Type 4"},
        {"1,3,9,3,3,0", "1,99,1,1,3,2,1,2,3", "a pair is not 0 to 3"},
        {"1,3,9,3,3,0", "1,1,4,1,3,2,1,2,3", "set 4"},
        {"1,3,9,3,3,0", "1,1,1,1,3,2", "does not hold 9"},
        {"1,3,9,3,3,0", "1,1,1,x,3,2,1,2,3", "does not hold 9"},
    };
    for (const auto& c : cases) {
        // The damaged block keeps valid lines for tables 2 and 3, so only the changed line decides
        // the fault.
        std::string text = std::string("[BAD] Damaged\r\n") + c.header + "\r\n" + c.table1 +
                           "\r\n2,2,2,2,1,3,2,3,1\r\n3,3,3,3,2,1,3,1,2\r\n" + kLibrary;
        auto lib = parseLibrary(text, "user.txt");
        // Four blocks: the damaged one plus kLibrary's three. faults() yields one message,
        // prefixed by file name, block number and title.
        ASSERT_EQ(lib.blocks.size(), 4u) << c.fault;
        EXPECT_FALSE(lib.at(1)->usable());
        auto faults = lib.faults();
        ASSERT_EQ(faults.size(), 1u) << c.fault;
        EXPECT_NE(faults[0].find("user.txt, movement 1 ([BAD] Damaged)"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        // The following blocks keep their positions and are read whole.
        EXPECT_TRUE(lib.at(2)->usable());
        EXPECT_EQ(lib.at(2)->card.code, "M3");
    }
}

TEST(MovementLibrary, TruncatedLastBlockFails)
{
    // The header declares 3 tables but the text ends after table 1, so the last block is kept with
    // a fault.
    auto lib = parseLibrary("[A] a\r\n1,3,9,3,3,0\r\n1,1,1,1,3,2,1,2,3\r\n", "x");
    ASSERT_EQ(lib.blocks.size(), 1u);
    EXPECT_NE(lib.at(1)->fault.find("ends after 1 of 3"), std::string::npos);
}

TEST(MovementLibrary, ListsByTablesAndOption)
{
    auto std = parseLibrary(kLibrary, "std");
    auto user = parseLibrary("", "user");
    // The user library is empty. For 3 tables, M14 and M46 appear before the library's M3 block
    // even though neither is in kLibrary text. M3 is marked standard, and its miss column is "0".
    auto lines = listMovements(3, ListOption::Standard, std, user);
    ASSERT_EQ(lines.size(), 3u);  // M14, M46, then [M3]
    EXPECT_EQ(lines[0].ref, "M14");
    EXPECT_EQ(lines[1].ref, "M46");
    EXPECT_EQ(lines[1].typ, "S");
    EXPECT_EQ(lines[2].ref, "M3");
    EXPECT_EQ(lines[2].miss, "0");  // no missing pair: the scorer may choose a sit-out
    EXPECT_TRUE(lines[2].standard);

    // Only the SPECIAL block is listed under Special. Its header's last field 5 with 3 tables
    // shows as "2EW", and it keeps library index 2.
    auto special = listMovements(3, ListOption::Special, std, user);
    ASSERT_EQ(special.size(), 1u);
    EXPECT_EQ(special[0].ref, "X1");
    EXPECT_EQ(special[0].index, 2);
    EXPECT_EQ(special[0].miss, "2EW");
    // Club lists nothing because the user library is empty. For 2 tables the last standard line is
    // the Howell block, typed "H".
    EXPECT_TRUE(listMovements(3, ListOption::Club, std, user).empty());
    EXPECT_EQ(listMovements(2, ListOption::Standard, std, user).back().typ, "H");
}

TEST(MovementLibrary, SharedSetBlocksAreListedAndRefusedOnesNamed)
{
    // A relay Mitchell passes one set between two tables; read from a library it is usable.
    MovementOptions o;
    o.tables = 8;
    o.boards = 24;
    o.rounds = 8;
    o.relay = 4;
    // blockText writes the generated relay card as a library block. The two blocks after it are
    // refused: in one, table 1 has pair 1 against pair 1; the other's header has only three
    // numbers.
    auto relay = createMoveCards(MitchellKind::ShareRelay, o);
    ASSERT_TRUE(relay) << relay.error().message;
    const std::string refused = "\r\n[BAD] Plays itself\r\n0,3,9,3,3,0\r\n1,1,1,1,3,2,1,2,3\r\n"
                                "2,2,2,2,1,3,2,3,1\r\n3,3,3,3,2,1,3,1,2\r\n"
                                "\r\n[HDR] No header\r\n1,2,3\r\n";
    auto user = parseLibrary(blockText("[R8] Relay", relay->card) + refused, "club.txt");
    ASSERT_TRUE(user.at(1)->usable()) << user.at(1)->fault;
    auto std = parseLibrary("", "std");
    auto lines = listMovements(8, ListOption::Club, std, user);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ref, "R8");

    // The refused blocks are named with their reasons; the unreadable header under any tables.
    const auto named = refusedMovements(3, ListOption::StandardClub, std, user);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_TRUE(named[0].starts_with("club.txt, movement 2 ([BAD] Plays itself): Round 1 table 1: pair 1 plays itself"))
        << named[0];
    EXPECT_EQ(named[1], "club.txt, movement 3 ([HDR] No header): the header line \"1,2,3\" is not six whole numbers");
    EXPECT_EQ(refusedMovements(8, ListOption::Club, std, user).size(), 1u);
    EXPECT_TRUE(refusedMovements(3, ListOption::Standard, std, user).empty());  // the club file is not listed
}

TEST(MovementLibrary, MissColumn)
{
    MovementCard c;
    c.type = 1;
    c.tables = 7;
    // Mitchell with 7 tables: 0 shows as "0", 10 as 10 - 7 = 3 EW, and 4, which is not above 7, as
    // NS. A Howell (type 0) shows the bare number.
    EXPECT_EQ(missText(c), "0");
    c.missingPair = 10;
    EXPECT_EQ(missText(c), "3EW");
    c.missingPair = 4;
    EXPECT_EQ(missText(c), "4NS");
    c.type = 0;
    EXPECT_EQ(missText(c), "4");
}

TEST(MovementLibrary, AddAndDeleteKeepFilesWhole)
{
    test::TempFolder dir;
    auto lib = dir / "KXUserMovements.txt", manual = dir / "KXUserMoveManual.txt";
    auto std = parseLibrary(kLibrary, "std");
    // The description goes to the manual under the code U1. A line starting with "[" gets a
    // leading space there so it is not read as a heading. The second block has no code, so its
    // description is not written.
    ASSERT_TRUE(addMovement(lib, manual, "[U1] Mine", std.at(1)->card, "First line\r\n[not a heading"));
    ASSERT_TRUE(addMovement(lib, manual, "Plain", std.at(3)->card, "ignored: no code"));

    auto back = loadLibrary(lib);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->blocks.size(), 2u);
    EXPECT_TRUE(back->at(1)->usable());
    // Raised EW numbers are written back as the file's own numbers, so reading the file again
    // gives an equal grid.
    EXPECT_EQ(back->at(1)->card.grid, std.at(1)->card.grid);  // EW written back as own numbers
    auto text = platform::readFile(lib);
    EXPECT_NE(text->find("\r\n[U1] Mine\r\n1,3,9,3,3,0\r\n1,1,1,1,3,2,1,2,3\r\n"), std::string::npos);

    auto d = describeMovement("U1", manual, manual);
    EXPECT_EQ(d.status, DescribeStatus::Found);
    EXPECT_EQ(d.text, "\r\nFirst line\r\n [not a heading\r\n");

    // Deleting block 1 also drops its manual entry and leaves a .bak copy of the library. Deleting
    // from an empty library returns false.
    ASSERT_TRUE(deleteMovement(lib, manual, 1));
    back = loadLibrary(lib);
    ASSERT_EQ(back->blocks.size(), 1u);
    EXPECT_EQ(back->at(1)->title, "Plain");
    EXPECT_EQ(describeMovement("U1", manual, manual).status, DescribeStatus::NotFound);
    EXPECT_TRUE(platform::fileExists(dir / "KXUserMovements.txt.bak"));

    ASSERT_TRUE(deleteMovement(lib, manual, 1));
    EXPECT_TRUE(loadLibrary(lib)->blocks.empty());
    EXPECT_FALSE(deleteMovement(lib, manual, 1));
}

TEST(MovementLibrary, DescribeStatuses)
{
    test::TempFolder dir;
    auto stdManual = dir / "KXMoveManual.txt", user = dir / "KXUserMoveManual.txt";
    // An absent manual gives NoManual, and a blank code gives BlankCode. Text runs from the
    // heading to the next heading; a heading without "]" takes the rest of its line as the code.
    EXPECT_EQ(describeMovement("H4", stdManual, user).status, DescribeStatus::NoManual);
    ASSERT_TRUE(platform::writeFileAtomic(stdManual, "[H4]\r\nFour\r\n[H5\r\nFive\r\n"));
    EXPECT_EQ(describeMovement("  ", stdManual, user).status, DescribeStatus::BlankCode);
    EXPECT_EQ(describeMovement("H9", stdManual, user).status, DescribeStatus::NotFound);
    EXPECT_EQ(describeMovement("H4", stdManual, user).text, "Four\r\n");
    EXPECT_EQ(describeMovement("H5", stdManual, user).text, "Five\r\n");  // no "]": the rest of the line
    EXPECT_EQ(describeStatusText(DescribeStatus::NotFound), "No Description Found");
}

TEST(MovementLibrary, MissingFileIsCreatedEmpty)
{
    test::TempFolder dir;
    // Loading a library file that does not exist succeeds with no blocks and creates the file.
    auto lib = loadLibrary(dir / "KXUserMovements.txt");
    ASSERT_TRUE(lib);
    EXPECT_TRUE(lib->blocks.empty());
    EXPECT_TRUE(platform::fileExists(dir / "KXUserMovements.txt"));
}

} // namespace
} // namespace dormica::movements
