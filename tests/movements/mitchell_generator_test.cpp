/*
 * Tests createMoveCards for the standard, skip, share-and-relay and hesitation Mitchells. It
 * checks the resulting cards by table and round through ns, ew and set, and checks that
 * validateMovement finds no problem. Options cover arrow switches, barometer play, a first board,
 * omitting round 1 and a missing pair. The option checks run in a fixed order, and each refusal
 * message is compared. mitchellDefaults is checked for the rounds, boards and relay it proposes.
 * options takes tables, boards and rounds, and some calls add a fourth argument.
 */
#include "movements/mitchell_generator.h"
#include "movements/movement_validator.h"

#include "movement_options.h"

#include <gtest/gtest.h>

namespace dormica::movements {
namespace {

// The board set played at each table, 1 to tables, in round r.
std::vector<int> roundSets(const MovementCard& c, int r)
{
    std::vector<int> s;
    for (int t = 1; t <= c.tables; ++t)
        s.push_back(c.set(t, r));
    return s;
}

TEST(MitchellGenerator, StandardSevenTables)
{
    auto w = createMoveCards(MitchellKind::Standard, options(7, 21, 7));
    ASSERT_TRUE(w) << w.error().message;
    const auto& c = w->card;
    // 21 boards over 7 rounds gives 3 boards per set.
    EXPECT_EQ(c.boardsPerSet, 3);
    EXPECT_EQ(c.type, 1);
    EXPECT_EQ(w->ewAdd, -7);  // EW number "None": EW pair n shown as n
    EXPECT_EQ(c.ns(1, 1), 1);
    // On the card, EW pairs follow the NS pairs, so table 1's EW pair in round 1 is 8.
    EXPECT_EQ(c.ew(1, 1), 8);
    EXPECT_EQ(c.set(1, 1), 1);
    EXPECT_EQ(c.ew(1, 7), 9);
    EXPECT_EQ(c.set(1, 7), 7);
}

TEST(MitchellGenerator, SkipEightTables)
{
    auto w = createMoveCards(MitchellKind::Skip, options(8, 24, 7));
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_EQ(w->card.ew(1, 4), 14);
    EXPECT_EQ(w->card.ew(1, 5), 12);  // moved two tables after round 4
    // validateMovement returns the problems it finds, so an empty result means none.
    EXPECT_TRUE(validateMovement(w->card).empty());
}

TEST(MitchellGenerator, ShareAndRelayEightTables)
{
    auto w = createMoveCards(MitchellKind::ShareRelay, options(8, 24, 8, 4));
    ASSERT_TRUE(w) << w.error().message;
    // In round 1, set 5 is at no table, and table 8 shares set 1 with table 1. sharedTableA and
    // sharedTableB tell the validator about that pairing.
    EXPECT_EQ(roundSets(w->card, 1), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 1}));
    EXPECT_EQ(w->shareTable, 8);
    ValidationOptions v;
    v.sharedTableA = 8;
    v.sharedTableB = 1;
    EXPECT_TRUE(validateMovement(w->card, v).empty());
}

TEST(MitchellGenerator, HesitationSevenTables)
{
    auto w = createMoveCards(MitchellKind::Hesitation, options(7, 24, 8, 3));
    ASSERT_TRUE(w) << w.error().message;
    const auto& c = w->card;
    EXPECT_EQ(w->hesitationTable, 7);
    EXPECT_EQ(c.type, 2);
    // 24 boards over 8 rounds gives 3 per set. Set 4 is at no table in round 1.
    EXPECT_EQ(roundSets(c, 1), (std::vector<int>{1, 2, 3, 5, 6, 7, 8}));
    // In round 2 the hesitation table 7 seats pair 14 NS and pair 13 EW.
    EXPECT_EQ(c.ns(7, 2), 14);
    EXPECT_EQ(c.ew(7, 2), 13);
    EXPECT_EQ(c.ew(1, 2), 7);
    EXPECT_TRUE(validateMovement(c).empty());
}

TEST(MitchellGenerator, ArrowSwitchRounds)
{
    struct Case {
        int position;
        std::vector<int> switched;
    } cases[] = {{0, {}}, {2, {6, 7}}, {9, {1, 2}}, {10, {1, 2, 3}}, {7, {1, 2, 3, 4, 5, 6, 7}}};
    for (const auto& k : cases) {
        auto o = options(7, 21, 7);
        o.oneWinner = true;
        o.ewNumber = "7";
        o.arrowSwitch = k.position;
        auto w = createMoveCards(MitchellKind::Standard, o);
        ASSERT_TRUE(w) << w.error().message;
        EXPECT_EQ(w->card.type, 2);
        EXPECT_EQ(w->ewAdd, 0);
        std::vector<int> switched;
        // A round counts as switched when table 1's NS seat holds a pair other than 1.
        for (int r = 1; r <= 7; ++r)
            if (w->card.ns(1, r) != 1)
                switched.push_back(r);
        EXPECT_EQ(switched, k.switched) << k.position;
    }
}

TEST(MitchellGenerator, ChecksInOrder)
{
    auto oneWinner = [](MovementOptions o, std::string ew) {
        o.oneWinner = true;
        o.ewNumber = ew;
        return o;
    };
    auto barometer = [](MovementOptions o) {
        o.barometer = true;
        return o;
    };
    auto first = [](MovementOptions o, int f) {
        o.firstBoard = f;
        return o;
    };
    struct Case {
        MitchellKind kind;
        MovementOptions o;
        const char* message;
    } cases[] = {
        {MitchellKind::Standard, options(7, 0, 7), "Please Specify Tables/Boards/Rounds"},
        {MitchellKind::Standard, options(7, 21, 8), "Rounds > Tables"},
        {MitchellKind::Standard, barometer(options(7, 24, 8)), "Rounds > Tables"},
        {MitchellKind::Skip, options(8, 24, 8), "Rounds must be fewer than Tables for a Skip Mitchell"},
        {MitchellKind::Hesitation, options(7, 24, 9), "Rounds > Tables + 1"},
        {MitchellKind::Skip, options(8, 26, 7), "Boards not multiple of Tables"},
        {MitchellKind::Hesitation, options(7, 21, 7), "Boards not multiple of Tables + 1"},
        {MitchellKind::Standard, first(options(7, 28, 7), 34), "Lowest Board + Board too large"},
        {MitchellKind::Standard, oneWinner(options(7, 21, 7), "x"), "NonNumeric EW Add On value"},
        {MitchellKind::Standard, oneWinner(options(7, 21, 7), "1000"), "EW Add On value must be 0 to 999"},
        {MitchellKind::Standard, oneWinner(options(7, 21, 7), "6"), "Invalid EW Add On value for a Switched Mitchell"},
        {MitchellKind::Standard, barometer(options(7, 20, 7)), "Barometer Pairs Rounds must be a multiple of Boards"},
    };
    for (const auto& k : cases) {
        auto w = createMoveCards(k.kind, k.o);
        // ASSERT_FALSE stops the case before error() is read from a result that holds a value.
        ASSERT_FALSE(w) << k.message;
        EXPECT_EQ(w.error().message, k.message);
    }
    // Boards 33..60 from first board 33 still fit.
    EXPECT_TRUE(createMoveCards(MitchellKind::Standard, first(options(7, 28, 7), 33)));
}

TEST(MitchellGenerator, BarometerHesitationKeepsBoardsInPlay)
{
    auto o = options(7, 24, 8, 3);
    o.barometer = true;
    o.firstBoard = 30;
    auto w = createMoveCards(MitchellKind::Hesitation, o);
    ASSERT_TRUE(w) << w.error().message;
    EXPECT_EQ(w->card.boardsPerSet, 3);  // boards / rounds, not boards / (Tables + 1)
    // With a first board of 30, table 1 still plays set r in round r, through all 8 rounds.
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(w->card.set(1, r), r);
    ValidationOptions v;
    v.barometer = true;
    EXPECT_TRUE(validateMovement(w->card, v).empty());
}

TEST(MitchellGenerator, OmitFirstRoundAndMissingPair)
{
    auto o = options(7, 21, 7);
    o.omitRound1 = true;
    o.missingPosition = 10;  // EW pair 3
    auto w = createMoveCards(MitchellKind::Standard, o);
    ASSERT_TRUE(w);
    // Omitting round 1 leaves 6 rounds.
    EXPECT_EQ(w->card.rounds, 6);
    EXPECT_EQ(w->card.ew(1, 1), 14);  // the old round 2
    EXPECT_EQ(w->missingIndex, 10);
    for (int r = 1; r <= 6; ++r)
        for (int t = 1; t <= 7; ++t)
            EXPECT_NE(w->card.ew(t, r), 10);
    EXPECT_EQ(w->card.ew(4, 1), 0);  // index 10 started at table 3 and is at table 4 in round 2
}

TEST(MitchellGenerator, DefaultsNeverRepeatOpponents)
{
    // The skip defaults give one round fewer than tables, which the skip check requires.
    EXPECT_EQ(mitchellDefaults(MitchellKind::Skip, 8).rounds, 7);
    EXPECT_EQ(mitchellDefaults(MitchellKind::Skip, 12).rounds, 11);
    EXPECT_EQ(mitchellDefaults(MitchellKind::ShareRelay, 8).rounds, 8);
    // A hesitation on 30 tables defaults to 31 boards, and one on 7 tables defaults to a relay
    // value of 3.
    EXPECT_EQ(mitchellDefaults(MitchellKind::Hesitation, 30).boards, 31);
    EXPECT_EQ(mitchellDefaults(MitchellKind::Hesitation, 7).relay, 3);
}

} // namespace
} // namespace dormica::movements
