#include "masterpoints/mp_awards.h"
#include "masterpoints/mp_other_rules.h"
#include "masterpoints/mp_scales.h"

#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace dormica;
using namespace dormica::masterpoints;

namespace {

// A ranked field: pair p scores percent[p - 1]; every pair played `boards`.
struct Fixture {
    std::unique_ptr<shell::EventRecord> event = std::make_unique<shell::EventRecord>();
    FieldFacts facts;
    scoring::Totals totals;
    test::ScriptedInteraction ui;

    Fixture(int tables, const std::vector<double>& percents, int boards = 24,
            shell::EventKind kind = shell::EventKind::OneWinnerMitchell)
    {
        auto& e = *event;
        e.clear();
        e.eventType = static_cast<std::uint8_t>(kind);
        e.numTables = static_cast<std::int16_t>(tables);
        e.numPairs = static_cast<std::int16_t>(percents.size());
        e.country.set("England");
        e.eventDate.set("01/03/2014");
        e.mpScale.set("A");
        e.highBoard = static_cast<std::int16_t>(boards);
        e.lowBoard = 1;
        const int n = static_cast<int>(percents.size());
        const auto size = static_cast<std::size_t>(n) + 1;
        totals.pairs = n;
        totals.percent.assign(n, 0);
        totals.total.assign(n, 0);
        totals.boards.assign(n, boards);
        totals.wins.assign(n, 0);
        totals.draws.assign(n, 0);
        totals.missing.assign(n, false);
        totals.playedAgainst = shell::squareTable<char>(n, 0);
        totals.scoreAgainst = shell::squareTable<double>(n, 0);
        for (int p = 1; p <= n; ++p)
            totals.percent[p] = percents[static_cast<std::size_t>(p - 1)];
        facts.ns.assign(size, 0);
        facts.strat.assign(size, 'A');
        for (int p = 1; p <= std::min(n, tables); ++p)
            facts.ns[static_cast<std::size_t>(p)] = 1;
        facts.boardsInPlay = boards;
    }

    Awards award(int direction = 0)
    {
        return getMasterpoints(*event, facts, totals, 1, totals.pairs, direction, ui);
    }
};

// Percentages falling by one per pair from 70.
std::vector<double> falling(int n)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(70.0 - i);
    return v;
}

std::vector<int> locals(const Awards& a)
{
    return std::vector<int>(a.local.begin() + 1, a.local.end());
}

} // namespace

TEST(MPScales, RoundUpKeepsExactMultiples)
{
    struct Case {
        double x, step, expected;
    };
    const Case cases[] = {
        {1.11, 0.01, 1.11},  // 1.11 / 0.01 is 111.00000000000001 in binary
        {1.111, 0.01, 1.12},
        {100 * std::sqrt(36.0 / 25.0), 1, 120},  // 120.00000000000001
        {109.5445, 1, 110},
        {0.3, 0.25, 0.5},
        {0.5, 0.25, 0.5},
        {-0.4, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundUpTo(c.x, c.step), c.expected) << c.x << " / " << c.step;
}

TEST(MPScales, TiesPoolTheirPlacesEvenPastTheLastPaidPlace)
{
    // Places 1..4 paid 40, 30, 20, 10; a list sized to a field of 8.
    auto base = placeAwards(8);
    for (int p = 1; p <= 4; ++p)
        base[static_cast<std::size_t>(p)] = 50 - 10 * p;
    // Pairs tied at 2nd (two) and at 4th (three, reaching past place 4).
    const std::vector<int> ties = {0, 1, 2, 0, 3, 0, 0, 1, 1, 1};
    auto a = base;
    adjustForTies(a, 4, 3, 1, ties);
    EXPECT_EQ(a[2], 25);
    EXPECT_EQ(a[4], 4);  // 10 / 3 rounded up
    auto m = base;
    adjustForTies(m, 4, 6, 1, ties);
    EXPECT_EQ(m[4], 6);  // raised to the minimum
    // Australia: a tie starting at the last paid place shares it as if two were tied.
    auto au = base;
    adjustForTies(au, 4, 0.01, 0.01, ties, true);
    EXPECT_DOUBLE_EQ(au[4], 5);
    EXPECT_EQ(ties[4], 3);  // the ranking's own tie sizes are untouched
}

TEST(MPScales, GpCurveRunsFromTopToLowest)
{
    auto a = placeAwards(10);
    gpCurve(a, 10, 7, 0.25);
    EXPECT_DOUBLE_EQ(a[1], 7);
    EXPECT_DOUBLE_EQ(a[10], 0.25);
    for (int i = 2; i <= 10; ++i)
        EXPECT_LT(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(a[11], 0);
}

TEST(MPAwards, ClubScaleOnTwelveTablesWithATie)
{
    Fixture f(12, falling(24));
    auto a = f.award();
    EXPECT_TRUE(a.ownRules);
    std::vector<int> expected = {48, 42, 36, 30, 24, 18, 12, 6};
    expected.resize(24, 0);
    EXPECT_EQ(locals(a), expected);
    EXPECT_TRUE(f.ui.warned.empty());

    // Pairs 2 and 3 tied for 2nd share (42 + 36) / 2; 4th keeps 30.
    f.totals.percent[3] = f.totals.percent[2];
    a = f.award();
    EXPECT_EQ(a.local[2], 39);
    EXPECT_EQ(a.local[3], 39);
    EXPECT_EQ(a.local[4], 30);

    // Three pairs tied across the last paid place: 6 shared by three is raised
    // to the minimum award, and all three receive it.
    f.totals.percent[3] = 68;
    f.totals.percent[9] = f.totals.percent[10] = f.totals.percent[8];
    a = f.award();
    EXPECT_EQ(a.local[8], 6);
    EXPECT_EQ(a.local[9], 6);
    EXPECT_EQ(a.local[10], 6);
    EXPECT_EQ(a.local[11], 0);
}

TEST(MPAwards, LargeFieldIsCappedAndTheCapIsWhole)
{
    // 30 tables: t = 100 x sqrt(30 / 25) rounded up = 110 caps 20 x 6.
    Fixture f(30, falling(60));
    auto a = f.award();
    EXPECT_EQ(a.local[1], 110);
    EXPECT_EQ(a.local[2], 105);  // 104.5 rounded up
    EXPECT_EQ(a.local[20], 6);
    EXPECT_EQ(a.local[21], 0);

    // 36 tables by the override: 100 x sqrt(36 / 25) is exactly 120.
    f.event->mpOption2 = 36;
    a = f.award();
    EXPECT_EQ(a.local[1], 120);
    EXPECT_EQ(a.local[2], 115);
}

TEST(MPAwards, TwoWinnerFieldRanksEachDirectionApart)
{
    Fixture f(12, falling(24), 24, shell::EventKind::TwoWinnerMitchell);
    // The EW pairs score best overall, yet NS places only count NS pairs.
    for (int p = 13; p <= 24; ++p)
        f.totals.percent[p] += 30;
    const auto ns = f.award(1);
    EXPECT_EQ(ns.local[1], 40);
    EXPECT_EQ(ns.local[2], 30);
    EXPECT_EQ(ns.local[4], 10);
    EXPECT_EQ(ns.local[5], 0);
    EXPECT_EQ(ns.local[13], 0);
    const auto ew = f.award(2);
    EXPECT_EQ(ew.local[13], 40);
    EXPECT_EQ(ew.local[1], 0);
    // The totals the ranking list prints keep every pair in.
    for (std::size_t p = 1; p <= 24; ++p)
        EXPECT_FALSE(f.totals.missing[p]);
}

TEST(MPAwards, EventsThatDoNotQualify)
{
    struct Case {
        const char* name;
        void (*setup)(Fixture&);
        const char* message;
    };
    const Case cases[] = {
        {"eleven boards", [](Fixture& f) { f.totals.boards[5] = 11; },
         "Competitors must play at least  12 boards for Masterpoints"},
        {"Scotland needs twenty",
         [](Fixture& f) {
             f.event->country.set("Scotland");
             f.totals.boards[5] = 19;
         },
         "Competitors must play at least  20 boards for Masterpoints"},
        {"England after 2015 counts boards in play",
         [](Fixture& f) {
             f.event->eventDate.set("01/03/2016");
             f.facts.boardsInPlay = 36;  // 24 < 25.2
         },
         "Competitors must play 70% of boards in play for Masterpoints"},
        {"two tables", [](Fixture& f) { f.event->mpOption2 = 2; },
         "Single-Winner pairs must have 3 complete tables for Masterpoints"},
        {"two-winner four tables",
         [](Fixture& f) {
             f.event->eventType = static_cast<std::uint8_t>(shell::EventKind::TwoWinnerMitchell);
             f.event->mpOption2 = 4;
         },
         "Two-Winner pairs must have 5 complete tables for Masterpoints"},
        {"no scale", [](Fixture& f) { f.event->mpScale.set("No"); }, "Warning - No Masterpoint Scale specified"},
        {"sister program code", [](Fixture& f) { f.event->mpScale.set("NA"); },
         "Warning - No Masterpoint Scale specified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(12, falling(24));
        c.setup(f);
        const auto a = f.award();
        ASSERT_EQ(f.ui.warned, std::vector<std::string>{c.message});
        for (std::size_t p = 1; p <= 24; ++p)
            EXPECT_EQ(a.local[p], 0);
    }
    // 35 boards in play of which 25 played passes the 70% rule.
    Fixture f(12, falling(24), 25);
    f.event->eventDate.set("01/03/2016");
    f.facts.boardsInPlay = 35;
    f.award();
    EXPECT_TRUE(f.ui.warned.empty());
}

TEST(MPAwards, StratifiedRunsAwardEachStratItsBest)
{
    // Pairs 1..12 strat A, 13..20 B, 21..24 C, ranked in that order.
    Fixture f(12, falling(24));
    f.event->stratified = shell::kTrue;
    for (int p = 13; p <= 24; ++p)
        f.facts.strat[static_cast<std::size_t>(p)] = p <= 20 ? 'B' : 'C';
    auto a = f.award();
    // A: 24 pairs, 8 places falling by 5.
    EXPECT_EQ(a.stratLocal[0][1], 40);
    EXPECT_EQ(a.stratLocal[0][8], 5);
    // B: the 12 B and C pairs, 6 tables, 4 places falling by 4.
    EXPECT_EQ(a.stratRank[1][13], 1);
    EXPECT_EQ(a.stratLocal[1][13], 16);
    EXPECT_EQ(a.stratLocal[1][16], 4);
    // C: 4 pairs, 2 places falling by 3.
    EXPECT_EQ(a.stratRank[2][21], 1);
    EXPECT_EQ(a.stratLocal[2][21], 6);
    EXPECT_EQ(a.local[1], 40);
    EXPECT_EQ(a.local[13], 16);
    EXPECT_EQ(a.local[21], 6);
    EXPECT_EQ(a.local[17], 0);

    // Only two pairs below A: the A ranking alone.
    for (int p = 13; p <= 22; ++p)
        f.facts.strat[static_cast<std::size_t>(p)] = 'A';
    a = f.award();
    EXPECT_EQ(a.stratRank[1][23], 0);
    EXPECT_EQ(a.local[23], 0);
    for (std::size_t p = 1; p <= 24; ++p)
        EXPECT_FALSE(f.totals.missing[p]);
}

TEST(MPAwards, StratifiedTwoWinnerCountsBothDirections)
{
    // 12 NS and 12 EW pairs, all strat A: the NS run sizes its field from the
    // smaller direction (12 tables), so NS places 1..4 are paid 36, 27, 18, 9.
    Fixture f(12, falling(24), 24, shell::EventKind::TwoWinnerMitchell);
    f.event->stratified = shell::kTrue;
    const auto a = f.award(1);
    EXPECT_EQ(a.local[1], 36);
    EXPECT_EQ(a.local[4], 9);
    EXPECT_EQ(a.local[5], 0);
    EXPECT_EQ(a.local[13], 0);
}

TEST(MPAwards, SpecialScaleWithMatchAwardsAndDeduction)
{
    Fixture f(6, falling(12));
    auto& e = *f.event;
    e.mpScale.set("SP");
    e.spScale[1] = {3, 1.1F, 0.25F};
    e.numberOfAwards = 2;
    e.topLocal = 40;
    e.lowestLocal = 20;
    e.scoringMethod = static_cast<std::uint8_t>(scoring::Method::CrossImpsN);
    e.matchWonGreen = 2.0F;
    e.matchWonLocal = 10;
    f.totals.wins[1] = 2;
    f.totals.wins[4] = 1;
    auto a = f.award();
    EXPECT_FLOAT_EQ(a.green[1], 5.1F);  // 1.1 + 2 x 2
    EXPECT_EQ(a.local[1], 60);          // 40 + 2 x 10
    EXPECT_FLOAT_EQ(a.gold[1], 510);
    EXPECT_FLOAT_EQ(a.green[2], 0.85F);
    EXPECT_EQ(a.local[2], 20);
    EXPECT_FLOAT_EQ(a.green[3], 0.6F);
    EXPECT_FLOAT_EQ(a.green[4], 2.0F);
    EXPECT_EQ(a.local[4], 10);
    EXPECT_FLOAT_EQ(a.gold[2], 0);

    // Green 0.50 against local 40 leaves nothing once deducted.
    e.spScale[1] = {1, 0.5F, 0};
    e.numberOfAwards = 1;
    e.lowestLocal = 40;
    e.deductGreen = shell::kTrue;
    f.totals.wins.assign(13, 0);
    a = f.award();
    EXPECT_FLOAT_EQ(a.green[1], 0.5F);
    EXPECT_EQ(a.local[1], 0);

    // A scale longer than the field is refused.
    e.spScale[1] = {13, 1, 0};
    a = f.award();
    EXPECT_EQ(f.ui.warned.back(), kNumPlacesTooLarge);
    EXPECT_FLOAT_EQ(a.green[1], 0);
}

TEST(MPAwards, GpScaleWithoutPercentGivesNoGreen)
{
    Fixture f(6, falling(12));
    f.event->mpScale.set("ZG");
    f.event->gpTopA = 3;
    f.event->gpLowestA = 0.5F;
    // Stratified: the A and B runs both meet the missing percent; it is said once.
    f.event->stratified = shell::kTrue;
    for (std::size_t p = 7; p <= 12; ++p)
        f.facts.strat[p] = 'B';
    auto a = f.award();
    EXPECT_EQ(f.ui.warned, std::vector<std::string>{"Warning: No GP Rank Awards set for ZRA scale"});
    f.event->stratified = 0;
    EXPECT_FLOAT_EQ(a.green[1], 0);
    f.event->gpPercentA = 25;  // 3 places of 12
    a = f.award();
    EXPECT_FLOAT_EQ(a.green[1], 3);
    EXPECT_FLOAT_EQ(a.green[3], 0.5F);
    EXPECT_FLOAT_EQ(a.green[4], 0);
}

TEST(MPAwards, OtherOrganisations)
{
    struct Case {
        const char* country;
        int tables;
        std::vector<int> local;  // places 1..
    };
    const Case cases[] = {
        {"Switzerland", 6, {11, 7, 5, 1, 0}},      // 24 players
        {"Switzerland", 21, {0}},                  // 42 players: none
        {"Ireland", 6, {55, 37, 19, 0}},           // factor 5, 3 places
        {"South Africa", 4, {20, 15, 10, 5, 0}},
        {"Cyprus", 5, {13 * 3, 9 * 3, 5 * 3, 3 * 3, 0}},  // EventCodeIndex 1: x3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + std::to_string(c.tables));
        Fixture f(c.tables, falling(2 * c.tables));
        f.event->country.set(c.country);
        f.event->eventCodeIndex = 1;
        const auto a = f.award();
        EXPECT_FALSE(a.ownRules);
        for (std::size_t p = 1; p <= c.local.size(); ++p)
            EXPECT_EQ(a.local[p], c.local[p - 1]) << "place " << p;
    }
    // Cyprus index 1 pays greens 8, 4, 2.
    Fixture cy(5, falling(10));
    cy.event->country.set("Cyprus");
    cy.event->eventCodeIndex = 1;
    auto a = cy.award();
    EXPECT_FLOAT_EQ(a.green[1], 8);
    EXPECT_FLOAT_EQ(a.green[3], 2);
    EXPECT_FLOAT_EQ(a.green[4], 0);

    // Australia, grade "0F" (base 0.75), 10 tables: c = 0.04 x 0.75 x 10 = 0.3,
    // then 0.7c and c / (i - 1); a two-winner Mitchell pays half the places.
    const std::vector<int> noTies(22, 1);
    const auto au = abfAwards(10, false, "0F", 20, noTies);
    EXPECT_DOUBLE_EQ(au.green[1], 0.3);
    EXPECT_DOUBLE_EQ(au.green[2], 0.21);
    EXPECT_DOUBLE_EQ(au.green[3], 0.15);
    EXPECT_DOUBLE_EQ(au.green[10], 0.03);
    EXPECT_DOUBLE_EQ(au.green[11], 0);
    EXPECT_DOUBLE_EQ(abfAwards(10, true, "0F", 20, noTies).green[6], 0);

    // Switzerland, 24 players: three tied for 4th share the last award, and each
    // of them receives it.
    Fixture ch(6, falling(12));
    ch.event->country.set("Switzerland");
    ch.totals.percent[5] = ch.totals.percent[6] = ch.totals.percent[4];
    a = ch.award();
    EXPECT_EQ(a.local[4], 1);
    EXPECT_EQ(a.local[5], 1);
    EXPECT_EQ(a.local[6], 1);
    EXPECT_EQ(a.local[7], 0);
}
