/*
 * Takes a chosen movement from options to a stored event. readMoveCards fits a library block to
 * the screen options, and createMoveCards builds a Mitchell directly. setScoreArray counts how
 * often each board is played, movementSummary builds the confirmation text, and confirmAndStore or
 * storeMovement writes the result into an event record. The later tests store one movement after
 * another into the same record and check how results, pair names, adjustments and strat levels
 * survive a change of movement or table count.
 */
#include "movements/movement_library.h"
#include "movements/movement_selection.h"
#include "support/scripted_interaction.h"

#include "movement_options.h"

#include <gtest/gtest.h>

namespace dormica::movements {
namespace {

// Mitchell for 3 tables written for 9 boards in sets of 3.
const char* const kMitchell3 =
    "[M3] Three\r\n1,3,9,3,3,0\r\n"
    "1,1,1,1,3,2,1,2,3\r\n2,2,2,2,1,3,2,3,1\r\n3,3,3,3,2,1,3,1,2\r\n";

shell::EventRecord newRecord()
{
    // 99 matches none of the event types the tests expect, so any stored type shows it was written
    // by the store step.
    auto rec = shell::newEventRecord(1, {});
    rec.eventType = 99;
    return rec;
}

TEST(MovementSelection, LibraryChecksOverwriteEachOther)
{
    auto lib = parseLibrary(kMitchell3, "std");
    const auto& block = *lib.at(1);
    // readMoveCards runs its checks in turn, and a later failing check replaces an earlier
    // message. For 20 boards with 4 rounds, the rounds message is the one returned.
    struct Case {
        MovementOptions o;
        const char* message;
    } cases[] = {
        {options(3, 0, 3), "Please Specify Teams/Boards/Rounds"},
        {options(3, 20, 3), "Please set valid Number of Boards 12 15 18 21 24 27 30 33 36 39 42 45 48 51 54 57 60 "},
        {options(3, 18, 4), "Max Rounds in movement is 3"},
        {options(3, 20, 4), "Max Rounds in movement is 3"},  // the later check's message wins
    };
    for (const auto& k : cases) {
        auto w = readMoveCards(block, k.o);
        ASSERT_FALSE(w) << k.message;
        EXPECT_EQ(w.error().message, k.message);
    }
    // The lowest board 44 plus 18 boards exceeds the limit.
    auto far = options(3, 18, 3);
    far.firstBoard = 44;
    EXPECT_EQ(readMoveCards(block, far).error().message, "Lowest Board + Number of Boards too large");
    // For 8 tables the valid board counts listed are multiples of 8 from 16 to 56.
    EXPECT_EQ(validBoardsMessage(8), "Please set valid Number of Boards 16 24 32 40 48 56 ");
}

TEST(MovementSelection, LibraryMitchellWithOptions)
{
    auto lib = parseLibrary(kMitchell3, "std");
    // 18 boards over the block's 3 sets give 6 boards per set instead of the library's 3.
    auto o = options(3, 18, 3);
    o.ewNumber = "10";
    auto w = readMoveCards(*lib.at(1), o);
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_EQ(w->card.boardsPerSet, 6);
    EXPECT_EQ(w->ewAdd, 7);  // EW index 4 shown as 11
    EXPECT_EQ(w->card.type, 1);

    // One winner gives type 2. Omitting round 1 leaves 2 rounds, and the arrow switch applies to
    // the last one. Table 1's last round was NS 1 against EW 2, stored as 5, so after the switch
    // NS is 5 in what is now round 2.
    o.oneWinner = true;
    o.arrowSwitch = 1;  // last round
    o.omitRound1 = true;
    w = readMoveCards(*lib.at(1), o);
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_EQ(w->card.type, 2);
    EXPECT_EQ(w->card.rounds, 2);
    EXPECT_EQ(w->card.ns(1, 2), 5);  // the switched last round, now round 2
    EXPECT_EQ(w->card.ns(1, 3), 0);  // nothing left behind the last round

    // With a barometer each table plays the round's own set: table 2 gets set 3 in round 3, where
    // the block had set 1.
    auto baro = options(3, 9, 3);
    baro.barometer = true;
    w = readMoveCards(*lib.at(1), baro);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->card.set(2, 3), 3);
}

TEST(MovementSelection, HowellShowsItsOwnNumbers)
{
    // A Howell gets ewAdd 0 even with an EW number typed in.
    auto lib = parseLibrary("[H] h\r\n0,2,8,2,2,0\r\n1,2,1,1,3,3\r\n3,4,2,4,2,4\r\n", "std");
    auto o = options(2, 8, 2);
    o.ewNumber = "2";
    auto w = readMoveCards(*lib.at(1), o);
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_EQ(w->ewAdd, 0);
}

TEST(MovementSelection, TravellersAndLimits)
{
    auto w = createMoveCards(MitchellKind::Standard, options(7, 21, 7));
    ASSERT_TRUE(w);
    auto plan = setScoreArray(*w);
    ASSERT_TRUE(plan);
    // Seven tables over 7 rounds play each of the 21 boards 7 times. Board 22 is not in play, so
    // its count is 0.
    for (int b = 1; b <= 21; ++b)
        EXPECT_EQ(plan->count[static_cast<std::size_t>(b)], 7);
    EXPECT_EQ(plan->count[22], 0);

    // A set beyond the boards in play is refused, not written past the board arrays.
    auto bad = *w;
    // Set 8 starting at board 40 reaches beyond the boards in play, so the plan is refused.
    bad.lowBoard = 40;
    bad.card.grid.at(1, 1, 3) = 8;
    EXPECT_FALSE(setScoreArray(bad));
}

TEST(MovementSelection, SummaryLines)
{
    MovementOptions o = options(8, 24, 8);
    o.relay = 4;
    auto w = createMoveCards(MitchellKind::ShareRelay, o);
    ASSERT_TRUE(w);
    // The missing text passed in the third field appears as "Missing Pair 3EW". Only the first
    // input, with its fourth field true, ends with the deletion warning.
    SummaryInput in{&*w, &o, "", true, false};
    EXPECT_EQ(movementSummary(in),
              "- 8 Tables \r\n- 8 x 3-board Rounds \r\n- Boards 1 to 24 in play\r\n"
              "- 1 Relay set after Table 4\r\n- Tables 8 and 1 share boards\r\n\r\n"
              "WARNING: All previous results will be deleted!");

    MovementOptions m = options(7, 21, 7);
    m.missingPosition = 10;
    m.oneWinner = true;
    m.ewNumber = "7";
    m.arrowSwitch = 2;
    auto w2 = createMoveCards(MitchellKind::Standard, m);
    ASSERT_TRUE(w2);
    SummaryInput in2{&*w2, &m, "3EW", false, false};
    EXPECT_EQ(movementSummary(in2),
              "- 7 Tables \r\n- 7 x 3-board Rounds \r\n- Boards 1 to 21 in play\r\n"
              "- Missing Pair 3EW (start EW at Table 3)\r\n- One Winner \r\n- Switch Last 2 Rounds\r\n"
              "- EW Pairs add 7 to their table number");
}

TEST(MovementSelection, MasterpointNotices)
{
    // Only the first call fails the rule. The others change one input each: an earlier event date,
    // another country, or 6 in place of 5.
    EXPECT_TRUE(failsSeventyPercentRule("England", "01/02/2016", 24, 5, 3));
    EXPECT_FALSE(failsSeventyPercentRule("England", "01/02/2015", 24, 5, 3));
    EXPECT_FALSE(failsSeventyPercentRule("Wales", "01/02/2016", 24, 5, 3));
    EXPECT_FALSE(failsSeventyPercentRule("England", "01/02/2016", 24, 6, 3));
    EXPECT_EQ(minimumBoardsNotice("Scotland", 6, 3, false),
              "Not all players due to play 20 boards.  Master Points may not be awarded");
    // The same arguments give no notice with the last flag false and a 12-board notice with it
    // true.
    EXPECT_EQ(minimumBoardsNotice("England", 6, 2, false), "");
    EXPECT_EQ(minimumBoardsNotice("England", 6, 2, true),
              "Not all players due to play 12 boards.  Master Points may not be awarded");
}

TEST(MovementSelection, StoreFillsTheRecord)
{
    auto o = options(7, 21, 7);
    o.missingPosition = 10;
    o.firstBoard = 5;
    auto w = createMoveCards(MitchellKind::Standard, o);
    ASSERT_TRUE(w);
    auto rec = newRecord();
    test::ScriptedInteraction ui;
    ui.answers = {shell::Answer::Yes};
    StoreChoice choice;
    choice.movementIndex = 1;
    // The confirmation question opens with the summary. The stored record holds 14 pairs and
    // boards 5 to 25 (5 + 21 - 1). Missing position 10 becomes the phantom with status 99, and
    // ewAdd is -7.
    ASSERT_TRUE(confirmAndStore(rec, *w, o, choice, "3EW", ui));
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_TRUE(ui.questions[0].starts_with("Please confirm the Movement:\r\n- 7 Tables "));
    EXPECT_EQ(rec.eventType, 1);
    EXPECT_EQ(rec.numTables, 7);
    EXPECT_EQ(rec.numRounds, 7);
    EXPECT_EQ(rec.numPairs, 14);
    EXPECT_EQ(rec.boardsPerSet, 3);
    EXPECT_EQ(rec.lowBoard, 5);
    EXPECT_EQ(rec.highBoard, 25);
    EXPECT_EQ(rec.phantomPair, 10);
    EXPECT_EQ(rec.pairStatus[10], 99);
    EXPECT_EQ(rec.pairStatus[9], 0);
    EXPECT_EQ(rec.ewAdd, -7);
    EXPECT_EQ(rec.movementIndex, 1);
    EXPECT_EQ(rec.movement.at(1, 1, 2), 8);
    // Board 5 is the first board of set 1. Of the seven tables, one meets the missing pair, which
    // leaves 6 plays.
    EXPECT_EQ(rec.boardPlays[5], 6);  // one of the seven tables meets the missing pair
    EXPECT_EQ(rec.boardPlays[4], 0);
    EXPECT_EQ(rec.line(5, 1).score, 1);

    // Declining the confirmation leaves the record as it was.
    auto before = rec;
    // Answering No returns false and leaves the record equal to its copy.
    ui.answers = {shell::Answer::No};
    EXPECT_FALSE(confirmAndStore(rec, *w, o, choice, "", ui));
    EXPECT_EQ(rec, before);
}

TEST(MovementSelection, RetainKeepsUnchangedLinesAndFreesWeightedScores)
{
    auto o = options(7, 21, 7);
    auto w = createMoveCards(MitchellKind::Standard, o);
    auto rec = newRecord();
    storeMovement(rec, *w, *setScoreArray(*w), {});
    rec.line(1, 1).score = 420;
    rec.line(1, 1).contract = 12;
    rec.line(2, 1).score = 8002;
    // Board 2's weighted score 8002 is tied to split-score slot 2, and board 1 is marked entered.
    rec.splitScores[2].inUse = shell::kTrue;
    rec.splitScores[2].board = 2;
    rec.splitScores[2].line = 1;
    rec.boardEntered[1] = 1;

    // The same Mitchell with EW pair 1 missing.
    auto o2 = o;
    o2.missingPosition = 8;  // EW index 8 sat at table 1 in round 1 on boards 1..3
    auto w2 = createMoveCards(MitchellKind::Standard, o2);
    StoreChoice keep;
    keep.retain = true;
    storeMovement(rec, *w2, *setScoreArray(*w2), keep);
    // Board 1's first line was NS 1 against the missing pair; the lines moved up, so the result went.
    EXPECT_EQ(rec.line(1, 1).score, 1);
    // Because board 1's result was dropped, its entered flag is cleared, and the split-score slot
    // is freed as well.
    EXPECT_EQ(rec.splitScores[2].inUse, 0);
    EXPECT_EQ(rec.boardEntered[1], 0);

    // Storing the same movement with retain keeps a result.
    storeMovement(rec, *w2, *setScoreArray(*w2), {});
    rec.line(3, 2).score = -100;
    storeMovement(rec, *w2, *setScoreArray(*w2), keep);
    EXPECT_EQ(rec.line(3, 2).score, -100);
}

TEST(MovementSelection, PairDataFollowsEwPairsWhenTablesChange)
{
    auto rec = newRecord();
    auto w8 = createMoveCards(MitchellKind::Skip, options(8, 24, 7));
    storeMovement(rec, *w8, *setScoreArray(*w8), {});
    // With 8 tables, NS pairs are 1 to 8 and EW pairs 9 to 16. At 9 tables EW pair 1 moves from 9
    // to 10 and EW pair 8's adjustment from 16 to 17, while NS pair 8 stays put.
    rec.pairNames.at(9, 1).set("EW one");   // EW pair 1 of 8 tables
    rec.pairNames.at(8, 1).set("NS eight");
    rec.adjust[16] = 1.5f;                  // EW pair 8
    auto w9 = createMoveCards(MitchellKind::Standard, options(9, 27, 9));
    storeMovement(rec, *w9, *setScoreArray(*w9), {});
    EXPECT_EQ(rec.pairNames.at(10, 1).trimmed(), "EW one");
    EXPECT_TRUE(rec.pairNames.at(9, 1).isBlank());
    EXPECT_EQ(rec.pairNames.at(8, 1).trimmed(), "NS eight");
    EXPECT_EQ(rec.adjust[17], 1.5f);
    EXPECT_EQ(rec.adjust[16], 0.0f);

    auto w7 = createMoveCards(MitchellKind::Standard, options(7, 21, 7));
    // At 7 tables EW pair 1 sits at 8. EW pair 8 would be 15, but it has no pair, so its
    // adjustment is 0 and the old index 16 is blank.
    storeMovement(rec, *w7, *setScoreArray(*w7), {});
    EXPECT_EQ(rec.pairNames.at(8, 1).trimmed(), "EW one");
    EXPECT_EQ(rec.adjust[15], 0.0f);  // EW pair 8 no longer exists
    EXPECT_TRUE(rec.pairNames.at(16, 1).isBlank());
}

// More tables: the new pairs get strat level "A" as on a new event; the pairs
// that stay keep theirs, EW pairs moving with their numbers.
TEST(MovementSelection, NewPairsGetStratLevelAWhenTablesChange)
{
    auto rec = newRecord();
    auto w7 = createMoveCards(MitchellKind::Standard, options(7, 21, 7));
    storeMovement(rec, *w7, *setScoreArray(*w7), {});
    rec.stratLevel[2].set("B");
    rec.stratLevel[8].set("C");  // EW pair 1 of 7 tables
    auto w8 = createMoveCards(MitchellKind::Skip, options(8, 24, 7));
    storeMovement(rec, *w8, *setScoreArray(*w8), {});
    // Only pair 2 (B) and EW pair 1, moved from 8 to 9 (C), keep their levels; pairs new at 8
    // tables get "A".
    for (int p = 1; p <= 16; ++p) {
        const std::string want = p == 2 ? "B" : p == 9 ? "C" : "A";
        EXPECT_EQ(rec.stratLevel[p].trimmed(), want) << "pair " << p;
    }
    // Fewer tables again: the pair numbers that go out of use are "A" too.
    storeMovement(rec, *w7, *setScoreArray(*w7), {});
    // Back at 7 tables EW pair 1 returns to 8 with "C", and 15 and 16, now out of use, are reset
    // to "A".
    EXPECT_EQ(rec.stratLevel[8].trimmed(), "C");
    for (int p = 15; p <= 16; ++p)
        EXPECT_EQ(rec.stratLevel[p].trimmed(), "A") << "pair " << p;
}

} // namespace
} // namespace dormica::movements
