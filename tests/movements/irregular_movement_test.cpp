/*
 * Tests irregular movements built from (board, NS pair, EW pair) entries. readIrregularEntries
 * checks the typed rows and collects notes, and storeIrregularMovement turns the checked entries
 * into the travellers of a Howell record. That record replaces whatever movement, rounds and
 * results the record held. applyIrregularMovement joins these steps against an EventStore; on
 * refusal, it informs the user and leaves the stored record as it was. readIrregularCsv splits CSV
 * text into rows three values at a time.
 */
#include "movements/irregular_movement.h"

#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::movements;

namespace {

// Turns integer triples into text rows, as they would be typed into the screen.
std::vector<IrregularRow> rows(std::initializer_list<std::array<int, 3>> entries)
{
    std::vector<IrregularRow> out;
    for (const auto& e : entries)
        out.push_back({std::to_string(e[0]), std::to_string(e[1]), std::to_string(e[2])});
    return out;
}

} // namespace

TEST(IrregularMovement, EntriesBecomeTravellersOfAHowell)
{
    auto rec = shell::newEventRecord(1, shell::NewEventDefaults{});
    // An earlier Mitchell leaves its grid, rounds, phantom and a result behind.
    rec.setKind(shell::EventKind::TwoWinnerMitchell);
    rec.numRounds = 7;
    rec.movement.at(1, 1, 1) = 1;
    rec.phantomPair = 9;
    rec.setPairAbsent(9, true);
    rec.boardPlays[5] = 3;
    rec.line(5, 1).score = 420;

    std::vector<std::string> notes;
    // notes is filled by the reader but not checked here.
    const auto entries = readIrregularEntries(rows({{1, 1, 2}, {1, 3, 4}, {2, 1, 3}, {2, 2, 4}}), notes);
    ASSERT_TRUE(entries);
    storeIrregularMovement(rec, *entries);
    EXPECT_EQ(rec.kind(), shell::EventKind::Howell);
    EXPECT_EQ(rec.numTables, 2);
    EXPECT_EQ(rec.numPairs, 4);
    // Two boards, each played twice, on two tables by pairs 1 to 4.
    EXPECT_EQ(rec.highBoard, 2);
    EXPECT_EQ(rec.boardPlays[1], 2);
    EXPECT_EQ(rec.boardPlays[2], 2);
    // Board 5's play count and its old score of 420 do not survive. Every traveller line's score
    // is set to 1.
    EXPECT_EQ(rec.boardPlays[5], 0);
    EXPECT_EQ(rec.line(2, 2).nsPair, 2);
    EXPECT_EQ(rec.line(2, 2).ewPair, 4);
    EXPECT_EQ(rec.line(2, 2).score, 1);
    EXPECT_EQ(rec.line(5, 1).score, 1);
    EXPECT_EQ(rec.phantomPair, 0);
    EXPECT_FALSE(rec.pairAbsent(9));
    // The Mitchell's rounds, grid and phantom pair 9 are all cleared.
    EXPECT_EQ(rec.numRounds, 0);
    EXPECT_EQ(rec.movement, shell::MovementGrid{});

    // Pairs 1, 2, 3 only: pair 4 is the phantom.
    ASSERT_TRUE((readIrregularEntries(rows({{1, 1, 2}, {2, 3, 1}}), notes)));
    storeIrregularMovement(rec, *readIrregularEntries(rows({{1, 1, 2}, {2, 3, 1}}), notes));
    // Only pairs 1 to 3 appear, yet numPairs is 4.
    EXPECT_EQ(rec.numPairs, 4);
    EXPECT_TRUE(rec.pairAbsent(4));
    EXPECT_EQ(rec.phantomPair, 4);
    EXPECT_EQ(irregularRows(rec).size(), 2u);
    // irregularRows reads the stored entries back. The second one keeps EW "1" as it was entered.
    EXPECT_EQ(irregularRows(rec)[1].ew, "1");
}

TEST(IrregularMovement, RefusalsStoreNothing)
{
    struct Case {
        std::vector<IrregularRow> rows;
        std::string message;
    };
    // 50 pairs fill at most 25 lines of a traveller, so a board's 31st entry
    // always seats a pair twice.
    std::vector<IrregularRow> board1Full;
    for (int i = 0; i < 31; ++i)
        board1Full.push_back({"1", std::to_string(i % 25 + 1), std::to_string(i % 25 + 26)});
    // Refused in turn: one pair on both sides, a non-numeric board, board 51, pair 2 twice on
    // board 1, no rows, and a row whose blank board makes it count as no entry.
    const std::vector<Case> cases = {
        {rows({{1, 1, 2}, {1, 3, 4}, {2, 5, 5}}),
         "Invalid Entry: Board = 2,NS = 5,EW = 5 on row 3\r\n"
         "(Boards and Pair Numbers must be numeric and between 1 and 50)"},
        {{{"1", "1", "2"}, {"x", "3", "4"}}, "Invalid Entry: Board = x,NS = 3,EW = 4 on row 2\r\n"
                                             "(Boards and Pair Numbers must be numeric and between 1 and 50)"},
        {rows({{51, 1, 2}}), "Invalid Entry: Board = 51,NS = 1,EW = 2 on row 1\r\n"
                             "(Boards and Pair Numbers must be numeric and between 1 and 50)"},
        {rows({{1, 1, 2}, {1, 2, 3}}), "Pair 2 is listed twice on board 1 (row 2)"},
        {{}, "No Entries found"},
        {{{"", "1", "2"}}, "No Entries found"},
        {board1Full, "Pair 1 is listed twice on board 1 (row 26)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempFolder dir;
        shell::EventStore store(dir / "events.dat");
        // A fresh store and event for each case. The record read before the attempt must equal the
        // one read after it.
        const int slot = *store.createEvent(shell::NewEventDefaults{});
        ASSERT_TRUE(store.backupEvent(slot));
        const auto before = *store.readRecord(slot);
        test::ScriptedInteraction ui;
        EXPECT_FALSE(applyIrregularMovement(store, slot, c.rows, ui));
        ASSERT_FALSE(ui.informed.empty());
        // The last message shown is the refusal.
        EXPECT_EQ(ui.informed.back(), c.message);
        EXPECT_EQ(*store.readRecord(slot), before);
    }
}

TEST(IrregularMovement, CsvValuesThreeAtATime)
{
    // Both CR LF and LF end a line, and the blank line adds nothing. Six values on one line give
    // two rows, so rows[3] is board 2, NS 2, EW 4.
    auto imported = readIrregularCsv("1,1,2\r\n1,3,4\r\n\r\n2,1,3,2,2,4\n");
    ASSERT_EQ(imported.rows.size(), 4u);
    EXPECT_EQ(imported.rows[3].board, "2");
    EXPECT_EQ(imported.rows[3].ew, "4");
    EXPECT_FALSE(imported.tooMany);
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += "1,1,2\n";
    imported = readIrregularCsv(many);
    // 500 lines keep only 499 rows, and tooMany is set.
    EXPECT_EQ(imported.rows.size(), 499u);
    EXPECT_TRUE(imported.tooMany);
}
