#include "movements/movement_choice.h"
#include "movements/movement_selection.h"
#include "support/scripted_interaction.h"

#include "movement_options.h"

#include <gtest/gtest.h>

namespace dormica::movements {
namespace {

const char* const kLibrary =
    "[H4] Complete Howell, 4 tables, 8 pairs\r\n0,4,28,4,7,0\r\n"
    "8,1,7,2,8,1,8,3,2,4,8,3,8,5,4,6,8,5,8,7,6\r\n"
    "2,7,2,3,1,3,4,2,4,5,3,5,6,4,6,7,5,7,1,6,1\r\n"
    "6,3,4,7,4,5,1,5,6,2,6,7,3,7,1,4,1,2,5,2,3\r\n"
    "4,5,1,5,6,2,6,7,3,7,1,4,1,2,5,2,3,6,3,4,7\r\n";

TEST(MovementChoice, ScreenOptionsRoundTripThroughTheSettings)
{
    platform::MemorySettingsStore settings;
    auto fresh = readScreenOptions(settings);
    EXPECT_EQ(fresh.list, ListOption::Standard);
    EXPECT_EQ(fresh.ew, EwOption::None);
    saveScreenOptions(settings, {ListOption::ClubMitchells, EwOption::Hundred});
    EXPECT_EQ(settings.get("KX", "Select Movement", "optClubM", ""), "1");
    EXPECT_EQ(settings.get("KX", "Select Movement", "optStandard", ""), "0");
    EXPECT_EQ(settings.get("KX", "Select Movement", "optEWAdd2", ""), "1");
    auto back = readScreenOptions(settings);
    EXPECT_EQ(back.list, ListOption::ClubMitchells);
    EXPECT_EQ(back.ew, EwOption::Hundred);
    // Flags written by hand as "True"/"False" read the same.
    settings.write("KX", "Select Movement", "optClubM", "False");
    settings.write("KX", "Select Movement", "optSpecial", "True");
    EXPECT_EQ(readScreenOptions(settings).list, ListOption::Special);
}

TEST(MovementChoice, PositionsAndReopening)
{
    auto lib = parseLibrary(kLibrary, "std");
    ASSERT_TRUE(lib.at(1)->usable()) << lib.at(1)->fault;
    const MovementLibrary none;
    const auto standard = listMovements(4, ListOption::Standard, lib, none);
    ASSERT_EQ(standard.size(), 4u);  // skip, share & relay, hesitation, the Howell
    EXPECT_EQ(listPosition(standard, true, 1), 4);
    EXPECT_EQ(listPosition(standard, false, 1), 0);
    EXPECT_EQ(listPosition(standard, MitchellKind::ShareRelay), 2);
    // The same block in the club library is the first line under "Club".
    EXPECT_EQ(listPosition(listMovements(4, ListOption::Club, none, lib), false, 1), 1);

    // A user block is found under the first option that lists it.
    auto place = findListPlace(4, ListOption::Standard, none, lib,
                               [](const auto& lines) { return listPosition(lines, false, 1); });
    EXPECT_EQ(place.option, ListOption::StandardClub);
    EXPECT_EQ(place.position, 4);
    place = findListPlace(4, ListOption::Club, none, lib,
                          [](const auto& lines) { return listPosition(lines, false, 1); });
    EXPECT_EQ(place.option, ListOption::Club);
    EXPECT_EQ(place.position, 1);

    auto rec = shell::newEventRecord(1, {});
    rec.eventType = 0;
    rec.numTables = 4;
    rec.movementIndex = 4;
    EXPECT_EQ(reopenPosition(standard, rec), 4);
    // A list of another option or library puts another line there: select nothing.
    rec.movementIndex = 2;
    EXPECT_EQ(reopenPosition(standard, rec), 0);  // a Mitchell line for a Howell
    rec.movementIndex = 9;
    EXPECT_EQ(reopenPosition(standard, rec), 0);
    rec.eventType = 2;
    rec.movementIndex = 3;  // the hesitation Mitchell is one-winner
    EXPECT_EQ(reopenPosition(standard, rec), 3);
}

TEST(MovementChoice, ReopenOptionsFromTheRecord)
{
    auto o = options(7, 21, 7);
    o.firstBoard = 4;
    o.oneWinner = true;
    o.ewNumber = "10";
    o.arrowSwitch = 2;
    o.omitRound1 = true;
    o.missingPosition = 10;
    auto w = createMoveCards(MitchellKind::Standard, o);
    ASSERT_TRUE(w) << w.error().message;
    auto rec = shell::newEventRecord(1, {});
    StoreChoice choice{1, 2, true, false, false};
    storeMovement(rec, *w, *setScoreArray(*w), choice);
    const auto back = reopenOptions(rec);
    EXPECT_EQ(back.tables, 7);
    EXPECT_EQ(back.boards, 21);
    EXPECT_EQ(back.rounds, 7);  // six stored, the omitted first one added back
    EXPECT_EQ(back.firstBoard, 4);
    EXPECT_EQ(back.missingPosition, 10);
    EXPECT_TRUE(back.oneWinner);
    EXPECT_EQ(back.arrowSwitch, 2);
    EXPECT_EQ(back.ewNumber, "10");
    EXPECT_TRUE(back.omitRound1);
    // Building again from what the screen shows gives the stored movement.
    auto again = createMoveCards(MitchellKind::Standard, back);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->card.grid, rec.movement);
}

TEST(MovementChoice, ChangeThatLosesDataAsksFirst)
{
    auto w8 = createMoveCards(MitchellKind::Skip, options(8, 24, 7));
    auto w7 = createMoveCards(MitchellKind::Standard, options(7, 21, 7));
    ASSERT_TRUE(w8 && w7);
    auto rec = shell::newEventRecord(1, {});
    storeMovement(rec, *w8, *setScoreArray(*w8), {});
    rec.eventType = 1;

    test::ScriptedInteraction ui;
    // Names only on pairs that survive, no results: no extra question.
    rec.pairNames.at(1, 1).set("Ann");
    ui.answers = {shell::Answer::Yes};
    auto copy = rec;
    ASSERT_TRUE(confirmAndStore(copy, *w7, options(7, 21, 7), {}, "", ui));
    EXPECT_EQ(ui.questions.size(), 1u);

    // EW pair 8 of 8 tables does not exist at 7: its names would go.
    rec.pairNames.at(16, 1).set("Bob");
    ui = {};
    ui.answers = {shell::Answer::Yes};  // the summary is confirmed; the loss question takes its default
    auto before = rec;
    EXPECT_FALSE(confirmAndStore(rec, *w7, options(7, 21, 7), {}, "", ui));
    ASSERT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(ui.questions[1],
              "This change of movement loses names or results already entered for this event.\r\nContinue?");
    EXPECT_EQ(ui.defaults[1], shell::Answer::No);
    EXPECT_EQ(rec, before);

    // A result that retain cannot keep counts as well; Yes stores.
    rec.pairNames.at(16, 1).blank();
    rec.line(1, 1).score = 420;
    ui = {};
    ui.answers = {shell::Answer::Yes, shell::Answer::Yes};
    StoreChoice keep;
    keep.retain = true;
    ASSERT_TRUE(confirmAndStore(rec, *w7, options(7, 21, 7), keep, "", ui));
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(rec.numTables, 7);
}

} // namespace
} // namespace dormica::movements
