/*
 * Exercises the movement editor from details to saved library entries. setUp turns editor details
 * into a blank card through setupMoveCard; later tests fill cards row by row with storeMoveCard,
 * check them with checkNewMovement, or build them with generateEditorMitchell. The last test adds
 * and deletes user movements in a temporary folder, where ScriptedInteraction supplies the answers
 * and records each question and informed message. With no answer queued, addEditedMovement returns
 * false and writes no library file.
 */
#include "movements/movement_editor.h"

#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace dormica::movements;

namespace {

// Sets only the five size fields. A failed setup is recorded by EXPECT_TRUE, but the card is still
// returned, so later checks run on it.
MovementCard setUp(int type, int tables, int sets, int perSet, int rounds)
{
    MovementCard card;
    EditorDetails d;
    d.type = type;
    d.tables = tables;
    d.sets = sets;
    d.boardsPerSet = perSet;
    d.rounds = rounds;
    EXPECT_TRUE(setupMoveCard(d, card));
    return card;
}

} // namespace

TEST(MovementEditor, DetailsAreCheckedBeforeTheCards)
{
    MovementCard card;
    // 20 sets of 3 boards give card.boards 60. Changing to 21 sets needs 63 boards, so the same
    // call then fails against the 60-board limit.
    EditorDetails d{0, 4, 20, 3, 7, 0, false};
    EXPECT_TRUE(setupMoveCard(d, card));
    EXPECT_EQ(card.boards, 60);
    d.sets = 21;
    EXPECT_EQ(setupMoveCard(d, card).error().message, "Number of required Boards > 60");
    // With 7 tables, missing 8 is refused. Missing 3 with missingEW is stored as missingPair 10 (7
    // NS numbers plus 3), and detailsOf turns 10 back into 3 EW.
    d = {1, 7, 7, 3, 7, 8, false};
    EXPECT_EQ(setupMoveCard(d, card).error().message, "Missing Pair Invalid");
    d.missing = 3;
    d.missingEW = true;
    ASSERT_TRUE(setupMoveCard(d, card));
    EXPECT_EQ(card.missingPair, 10);
    EXPECT_EQ(detailsOf(card).missing, 3);
    EXPECT_TRUE(detailsOf(card).missingEW);
    d.rounds = 0;
    EXPECT_EQ(setupMoveCard(d, card).error().message, "Tables/Boards/Sets/Rounds must be specified");
}

// Set labels: set 2 of 3-board sets covers boards 4 to 6, and setIndex maps the label back to 2.
// With the flag true, set 26 shows as a letter and set 27 as a number. Empty text gives 0.
// followingSets starts after set 6 and wraps from set 7 back to set 1.
TEST(MovementEditor, SetTexts)
{
    EXPECT_EQ(setDisplay(2, 3, 10, false), "4-6");
    EXPECT_EQ(setIndex("4-6", 3), 2);
    EXPECT_EQ(setDisplay(26, 2, 26, true), "Set Z");
    EXPECT_EQ(setIndex("Set Z", 2), 26);
    EXPECT_EQ(setDisplay(27, 2, 27, true), "Set 27");
    EXPECT_EQ(setIndex("Set 27", 2), 27);
    EXPECT_EQ(setIndex("", 2), 0);
    EXPECT_EQ(followingSets(6, 3, 7, 4, false), (std::vector<std::string>{"19-21", "1-3", "4-6"}));
}

TEST(MovementEditor, CardsReadBackWithTheirChecks)
{
    // A two-winner Mitchell: EW entered 1..7, stored 8..14; "Up" wraps 7 to 1.
    auto mitchell = setUp(1, 7, 7, 3, 7);
    EXPECT_EQ(entryLimit(mitchell), 7);
    // Up from 6 with limit 7 fills 7, then wraps to 1 and 2. Down from 2 fills 1, then wraps to 7.
    // Copy repeats the value. An entry above the limit is refused.
    EXPECT_EQ(*autoFill("6", EntryAid::Up, 7, 4), (std::vector<std::string>{"7", "1", "2"}));
    EXPECT_EQ(*autoFill("2", EntryAid::Down, 7, 3), (std::vector<std::string>{"1", "7"}));
    EXPECT_EQ(*autoFill("5", EntryAid::Copy, 7, 3), (std::vector<std::string>{"5", "5"}));
    EXPECT_EQ(autoFill("8", EntryAid::Up, 7, 3).error().message, "Invalid Entry - must be between 1 and 7");
    std::vector<CardRow> rows;
    for (int r = 1; r <= 7; ++r)
        rows.push_back({"1", std::to_string((7 - r + 1 + 7) % 7 + 1), setDisplay(r, 3, 7, false)});
    ASSERT_TRUE(storeMoveCard(mitchell, 1, rows));
    // EW entered as 1 is stored as 8 (entry plus 7 tables), and cardRows shows it as 1 again.
    EXPECT_EQ(mitchell.ew(1, 1), 8);
    EXPECT_EQ(cardRows(mitchell, 1, false)[0].ew, "1");
    EXPECT_EQ(cardRows(mitchell, 1, false)[2].set, "7-9");

    // Each case replaces row 2 of table 2 on a 2-table Howell. Non-numeric faults name only the
    // table, while the others also name the round.
    auto howell = setUp(0, 2, 3, 2, 3);
    struct Case {
        CardRow row;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"3", "3", ""}, "Matching Pairs 3,3 at Table 2 Round 2"},
        {{"12345", "1", ""}, "Invalid Pair 12345 at Table 2 Round 2"},
        {{"x", "1", ""}, "Non-Numeric Pair x at Table 2"},
        {{"1", "", ""}, "Non-Numeric Pair  at Table 2"},
        {{"0", "1", ""}, "Negative/Zero Pair 0 at Table 2 Round 2"},
        {{"1", "5", ""}, "Too Large Pair 5 at Table 2 Round 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto card = howell;
        const auto r = storeMoveCard(card, 2, {{"1", "2", "1-2"}, c.row, {"3", "4", ""}});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, c.message);
        // Row 1 is stored before the fault in row 2, so ns(2,1) is 1. Row 3 is never reached, so
        // ns(2,3) stays 0.
        EXPECT_EQ(card.ns(2, 1), 1);  // the rounds before the fault stay stored
        EXPECT_EQ(card.ns(2, 3), 0);
    }
    // Table 0 with no rows is refused outright.
    EXPECT_EQ(storeMoveCard(howell, 0, {}).error().message, "Please set Movement Cards");
}

TEST(MovementEditor, BoardChecksBeforeAdding)
{
    // Two tables playing set 1 in round 1 with the same NS pair.
    auto card = setUp(0, 2, 2, 2, 1);
    card.put(1, 1, 1, 2, 1);
    card.put(2, 1, 1, 3, 1);
    // Both tables hold NS pair 1 on set 1 in round 1, so the check refuses it. Moving table 2 to
    // pairs 3 and 4 on set 2 lets it pass.
    EXPECT_EQ(checkNewMovement(card).error().message, "Duplicated Pair Number 1 NS on Board 1");
    card.put(2, 1, 3, 4, 2);
    EXPECT_TRUE(checkNewMovement(card));

    // 7 sets of 3 boards give 21 boards. More rounds than tables fails, and so do sets that differ
    // from tables unless the skip flag (true at 322) is given.
    auto generated = generateEditorMitchell({1, 7, 7, 3, 7, 0, false}, false);
    ASSERT_TRUE(generated);
    EXPECT_EQ(generated->boardsPerSet, 3);
    EXPECT_EQ(generated->boards, 21);
    EXPECT_TRUE(checkNewMovement(*generated));
    EXPECT_EQ(generateEditorMitchell({1, 7, 7, 3, 8, 0, false}, false).error().message, "Rounds > Tables");
    EXPECT_EQ(generateEditorMitchell({1, 7, 8, 3, 7, 0, false}, false).error().message,
              "Number of Sets must equal Tables in normal Mitchells");
    auto skip = generateEditorMitchell({1, 8, 8, 3, 7, 0, false}, true);
    ASSERT_TRUE(skip);
    EXPECT_TRUE(checkNewMovement(*skip));
}

TEST(MovementEditor, AddAndDeleteUserMovements)
{
    dormica::test::TempFolder dir;
    const UserLibraryFiles files{dir / "KXUserMovements.txt", dir / "KXUserMoveManual.txt"};
    auto card = *generateEditorMitchell({1, 3, 3, 2, 3, 0, false}, false);
    dormica::test::ScriptedInteraction ui;
    // A blank name is refused with a message before any question is asked.
    EXPECT_FALSE(addEditedMovement(files, " ", card, "", 0, "", ui));
    EXPECT_EQ(ui.informed.back(), "Please set Movement name");
    EXPECT_FALSE(addEditedMovement(files, "[M3X] Three", card, "Our own", 0, "", ui));  // No to the question
    EXPECT_FALSE(std::filesystem::exists(files.library));
    ui.answers = {dormica::shell::Answer::Yes};
    // With Yes, the bracketed text of the name becomes the block's code, and editorName rebuilds
    // "[M3X] Three" from the stored card.
    ASSERT_TRUE(addEditedMovement(files, "[M3X] Three", card, "Our own", 0, "", ui));
    EXPECT_EQ(ui.informed.back(), "User Movement has been added");
    auto lib = loadLibrary(files.library);
    ASSERT_TRUE(lib);
    ASSERT_EQ(lib->blocks.size(), 1u);
    EXPECT_TRUE(lib->blocks[0].usable()) << lib->blocks[0].fault;
    EXPECT_EQ(lib->blocks[0].card.code, "M3X");
    EXPECT_EQ(editorName(lib->blocks[0].card), "[M3X] Three");

    // Edited and added again: the retrieved one is deleted on Yes.
    ui.answers = {dormica::shell::Answer::Yes, dormica::shell::Answer::Yes};
    // Passing index 1 and the retrieved name "Three" adds a question after the add. The second Yes
    // deletes the old block, so one block remains and it has the new title.
    ASSERT_TRUE(addEditedMovement(files, "Three again", card, "", 1, "Three", ui));
    EXPECT_EQ(ui.questions.back(), "Delete previously retrieved movement (Three) ?");
    lib = loadLibrary(files.library);
    ASSERT_EQ(lib->blocks.size(), 1u);
    EXPECT_EQ(lib->blocks[0].title, "Three again");

    // With the flag false, deletion is refused with a message and no question.
    EXPECT_FALSE(deleteUserMovement(files, false, 1, ui));
    EXPECT_EQ(ui.informed.back(), "Supplied System Movement may not be deleted");
    ui.answers = {dormica::shell::Answer::Yes};
    EXPECT_TRUE(deleteUserMovement(files, true, 1, ui));
    EXPECT_TRUE(loadLibrary(files.library)->blocks.empty());
}
