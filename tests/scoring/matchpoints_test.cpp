// Matchpoints worked by hand: 2 per result beaten and 1 per tie, Neuberg
// M' = (M + 1) x N / n - 1, fouled groups, weighted and artificial lines.

#include "event_builder.h"

#include "scoring/board_scorer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dormica;
using namespace dormica::scoring;
using dormica::test::Combined;
using dormica::test::Section;

namespace {

long long units(float x) { return std::llround(static_cast<double>(x) * 10000); }

// NS and EW results of lines 1.. of the first section, in 1/10000.
std::vector<std::pair<long long, long long>> lineUnits(const BoardResult& r, int lines, std::size_t comp = 0)
{
    std::vector<std::pair<long long, long long>> out;
    for (int l = 1; l <= lines; ++l) {
        const auto& lr = r.components[comp].lines[static_cast<std::size_t>(l)];
        out.emplace_back(units(lr.ns), units(lr.ew));
    }
    return out;
}

using Pairs = std::vector<std::pair<long long, long long>>;

} // namespace

TEST(Matchpoints, SixLinesWithTies)
{
    Section s;
    s.board(1, {420, 420, 450, 400, -50, 420});
    BoardScorer scorer(s.view());
    const auto r = scorer.setMatchPoints(1);
    EXPECT_EQ(scorer.maxResults(), 6);
    EXPECT_EQ(r.top, 10);
    // 450 beats five; each 420 beats two and ties two; 400 beats one.
    EXPECT_EQ(lineUnits(r, 6), (Pairs{{60000, 40000}, {60000, 40000}, {100000, 0}, {20000, 80000},
                                      {0, 100000}, {60000, 40000}}));
    ASSERT_EQ(r.freqTable.size(), 4u);
    EXPECT_EQ(r.freqTable[1].score, 420);
    EXPECT_FLOAT_EQ(r.freqTable[1].freq, 3);
    EXPECT_FLOAT_EQ(r.freqTable[1].rawFreq, 3);
    EXPECT_FLOAT_EQ(r.freqTable[1].nsResult, 6);
    EXPECT_FLOAT_EQ(r.freqTable[1].ewResult, 4);
    EXPECT_EQ(r.components[0].entered, 6);
}

TEST(Matchpoints, NeubergFactorsToTheBusiestBoard)
{
    // Board 2 is played 6 times, so N = 6 and the top is 10 everywhere. Board 1 is
    // played 5 times: M = 8, 5, 5, 2, 0 becomes (M + 1) x 6/5 - 1.
    Section s;
    s.board(1, {450, 420, 420, 100, -50});
    s.board(2, {100, 110, 120, 130, 140, 150});
    BoardScorer scorer(s.view());
    const auto r = scorer.setMatchPoints(1);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(scorer.neubergTop(), 10);
    EXPECT_EQ(lineUnits(r, 5),
              (Pairs{{98000, 2000}, {62000, 38000}, {62000, 38000}, {26000, 74000}, {2000, 98000}}));
    EXPECT_FLOAT_EQ(r.freqTable[1].freq, 2.4f);  // two results factored by 6/5
}

TEST(Matchpoints, TenResultsWhenAnotherBoardHasTwelve)
{
    Section s;
    s.board(1, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    s.board(2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(r.top, 22);
    const auto u = lineUnits(r, 10);
    EXPECT_EQ(u.front(), (std::pair<long long, long long>{218000, 2000}));  // (18 + 1) x 12/10 - 1
    EXPECT_EQ(u.back(), (std::pair<long long, long long>{2000, 218000}));   // (0 + 1) x 12/10 - 1
    for (const auto& [ns, ew] : u)
        EXPECT_EQ(ns + ew, 220000);

    Section alone;
    alone.board(1, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    const auto plain = BoardScorer(alone.view()).setMatchPoints(1);
    EXPECT_EQ(plain.top, 18);
    for (int l = 1; l <= 10; ++l)
        EXPECT_EQ(units(plain.components[0].lines[l].ns), (20 - 2 * l) * 10000);

    alone.method(Method::USPairs);
    const auto us = BoardScorer(alone.view()).setMatchPoints(1);
    EXPECT_EQ(us.top, 9);
    for (int l = 1; l <= 10; ++l) {
        EXPECT_EQ(units(us.components[0].lines[l].ns), (10 - l) * 10000);
        EXPECT_EQ(units(us.components[0].lines[l].ew), (l - 1) * 10000);
    }
}

TEST(Matchpoints, ResultAndComplementAlwaysAddUpToTheTop)
{
    // Thirds and sevenths: every factored result is rounded about half the top,
    // so NS + EW is the top exactly, in whole 1/10000.
    for (Method m : {Method::Pairs, Method::USPairs}) {
        Section s;
        s.method(m);
        s.board(1, {620, 620, 170, 170, 170, -100, -200});
        s.board(2, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140});
        s.board(3, {400, 430, 430});
        BoardScorer scorer(s.view());
        for (int b : {1, 3}) {
            const auto r = scorer.setMatchPoints(b);
            for (const auto& [ns, ew] : lineUnits(r, b == 1 ? 7 : 3))
                EXPECT_EQ(ns + ew, r.top * 10000LL) << b;
        }
    }
}

TEST(Matchpoints, SimpleTopsCountAnArtificialResultAsATie)
{
    Section s;
    s.method(Method::Pairs, true);
    s.board(1, {490, 460, 450, 430, 420, 400, 170, 140, 110, artificialCode(60, 40)});
    s.board(2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(r.top, 18);  // its own top: 10 results
    EXPECT_EQ(r.artificialCount, 1);
    const auto u = lineUnits(r, 10);
    EXPECT_EQ(u[0], (std::pair<long long, long long>{170000, 10000}));
    EXPECT_EQ(u[8], (std::pair<long long, long long>{10000, 170000}));
    EXPECT_EQ(u[9], (std::pair<long long, long long>{108000, 72000}));
    // The artificial line's entry comes last.
    EXPECT_EQ(r.freqTable.back().score, 16040);
    EXPECT_FLOAT_EQ(r.freqTable.back().freq, 1);
}

TEST(Matchpoints, ArtificialLineUnderNeuberg)
{
    // The artificial result counts in N but not among the real results, which
    // are factored up to 6 as if it were absent.
    Section s;
    s.board(1, {450, 420, 420, 100, -50, artificialCode(40, 60)});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(lineUnits(r, 6), (Pairs{{98000, 2000}, {62000, 38000}, {62000, 38000}, {26000, 74000},
                                      {2000, 98000}, {40000, 60000}}));
}

TEST(Matchpoints, FouledBoardWithOneFouledResult)
{
    // 1 fouled among 12: it gets 60 % of 22 on both sides; the other 11 are
    // matchpointed among themselves and factored to 12.
    Section s;
    s.board(1, {1100, 990, 690, 650, 620, 600, 450, 420, 400, 170, 100, 620 - 20000});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(r.top, 22);
    const auto u = lineUnits(r, 12);
    EXPECT_EQ(u[11], (std::pair<long long, long long>{132000, 132000}));
    EXPECT_EQ(u[0].first, 219091);   // (20 + 1) x 12/11 - 1 = 21.90909...
    EXPECT_EQ(u[0].second, 909);
    EXPECT_EQ(u[10].first, 909);     // (0 + 1) x 12/11 - 1
    EXPECT_EQ(r.freqTable.front().score, 620 - 20000);
    EXPECT_EQ(r.freqTable[1].score, 1100);
}

TEST(Matchpoints, FouledGroupOfThreeTakesFixedPercentages)
{
    Section s;
    s.board(1, {620 - 20000, 620 - 20000, 170 - 20000, 500, 450, 420, 400, 300, 200, 140, 110, 100});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(r.top, 22);
    const auto u = lineUnits(r, 12);
    // Within the group 620 ties one and beats one (3): 65 % and 55 %; 170 is last (0): 50 % and 70 %.
    EXPECT_EQ(u[0], (std::pair<long long, long long>{143000, 121000}));
    EXPECT_EQ(u[1], (std::pair<long long, long long>{143000, 121000}));
    EXPECT_EQ(u[2], (std::pair<long long, long long>{110000, 154000}));
    // The other nine are factored to 12: (16 + 1) x 12/9 - 1 = 21.6667.
    EXPECT_EQ(u[3], (std::pair<long long, long long>{216667, 3333}));
    EXPECT_EQ(u[11], (std::pair<long long, long long>{3333, 216667}));
    // Fouled entries first, in descending order, with the score less 20000.
    EXPECT_EQ(r.freqTable[0].score, 620 - 20000);
    EXPECT_FLOAT_EQ(r.freqTable[0].rawFreq, 2);
    EXPECT_FLOAT_EQ(r.freqTable[0].freq, 8);
    EXPECT_EQ(r.freqTable[1].score, 170 - 20000);
    EXPECT_EQ(r.freqTable[2].score, 500);
}

TEST(Matchpoints, FouledGroupOfFourIsMatchpointedAndFactored)
{
    Section s;
    s.board(1, {650 - 20000, 620 - 20000, 170 - 20000, -100 - 20000, 500, 450, 420, 400, 300, 200, 140, 110});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    const auto u = lineUnits(r, 12);
    // Four fouled: (M + 1) x 12/4 - 1 for M = 6, 4, 2, 0.
    EXPECT_EQ(u[0].first, 200000);
    EXPECT_EQ(u[1].first, 140000);
    EXPECT_EQ(u[2].first, 80000);
    EXPECT_EQ(u[3].first, 20000);
    // Eight unfouled: (14 + 1) x 12/8 - 1 = 21.5.
    EXPECT_EQ(u[4], (std::pair<long long, long long>{215000, 5000}));
    EXPECT_EQ(u[11], (std::pair<long long, long long>{5000, 215000}));
}

TEST(Matchpoints, SimpleTopsFactorEachFouledGroupToTheBoard)
{
    // Six fouled and six unfouled under simple tops: each group is scaled to the
    // board's 12 results, so each group runs from 21 down to 1 on a top of 22,
    // as Neuberg would give, not 12..22 for one group and 0..10 for the other.
    Section s;
    s.method(Method::Pairs, true);
    s.board(1, {600 - 20000, 500 - 20000, 400 - 20000, 300 - 20000, 200 - 20000, 100 - 20000, 650, 550, 450, 350,
                250, 150});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(r.top, 22);
    const auto u = lineUnits(r, 12);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(u[static_cast<std::size_t>(6 * g)].first, 210000);
        EXPECT_EQ(u[static_cast<std::size_t>(6 * g + 5)].first, 10000);
    }
}

TEST(Matchpoints, WeightedSetCountsAsFractionsOfItsScores)
{
    // Line 5 holds 50 % of 420 and 50 % of -100 for both sides. N = 5, top 8.
    // Weights: 420 x 2.5, 170 x 1, -100 x 1.5.
    Section s;
    s.board(1, {420, 420, 170, -100, kWeightedBase + 1});
    s.split(1, 1, 5, {{50, 420, "Both"}, {50, -100, "Both"}});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(r.top, 8);
    EXPECT_EQ(lineUnits(r, 5),
              (Pairs{{65000, 15000}, {65000, 15000}, {30000, 50000}, {5000, 75000}, {35000, 45000}}));
    ASSERT_EQ(r.freqTable.size(), 3u);
    EXPECT_FLOAT_EQ(r.freqTable[0].rawFreq, 2.5f);
    EXPECT_FLOAT_EQ(r.freqTable[2].rawFreq, 1.5f);
    EXPECT_FLOAT_EQ(r.freqTable[2].nsResult, 0.5f);
}

TEST(Matchpoints, WeightedSetWithDifferentSides)
{
    // NS takes 420, EW takes -100: the NS pass sees 420 x 3, the EW pass -100 x 2.
    Section s;
    s.board(1, {420, 420, 170, -100, kWeightedBase + 2});
    s.split(2, 1, 5, {{100, 420, "NS  "}, {100, -100, "EW  "}});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(lineUnits(r, 5),
              (Pairs{{60000, 10000}, {60000, 10000}, {20000, 40000}, {0, 70000}, {60000, 70000}}));
    ASSERT_EQ(r.freqTable.size(), 6u);
    EXPECT_FLOAT_EQ(r.freqTable[0].ewResult, kNotApplicable);
    EXPECT_FLOAT_EQ(r.freqTable[3].nsResult, kNotApplicable);
    EXPECT_FLOAT_EQ(r.freqTable[5].rawFreq, 2);
}

TEST(Matchpoints, MaxResultsAcrossSectionsAndSessions)
{
    Section a(1, 1), b(2, 1), c(3, 2);
    a.board(1, {420, 400, 170});
    b.board(1, {430, 420, 140, 100});
    c.board(2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    c.board(2, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    Combined merged(shell::EventKind::MergedSections, {&a, &b});
    BoardScorer pooled(merged.view());
    EXPECT_EQ(pooled.maxResults(), 7);
    const auto r = pooled.setMatchPoints(1);
    EXPECT_EQ(r.top, 12);
    ASSERT_EQ(r.components.size(), 2u);
    EXPECT_EQ(units(r.components[1].lines[1].ns), 120000);  // 430 tops the pooled field
    EXPECT_EQ(units(r.components[0].lines[1].ns), 90000);   // 420 ties one, beats four

    // Two sessions: the largest per-session count (10), not a sum across sessions.
    Combined sessions(shell::EventKind::MultiSession, {&a, &b, &c});
    BoardScorer first(sessions.view(), 1);
    EXPECT_EQ(first.maxResults(), 10);
    const auto s1 = first.setMatchPoints(1);
    EXPECT_EQ(s1.top, 18);
    EXPECT_EQ(s1.components.size(), 2u);
    // A section played only to board 1 adds nothing to the count of a later board.
    a.rec.highBoard = 0;
    EXPECT_EQ(BoardScorer(merged.view()).maxResults(), 4);
}

TEST(Matchpoints, EveryPassStartsFromZero)
{
    Section s;
    s.board(1, {420, 400, 170});
    const auto before = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(units(before.components[0].lines[3].ew), 40000);
    s.rec.line(1, 3).score = 1;  // the result is deleted
    s.rec.line(1, 2).score = 7700;  // and a damaged value is no result either
    const auto after = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(after.components[0].lines[3].ew, 0);
    EXPECT_FALSE(after.components[0].lines[3].counts);
    EXPECT_EQ(after.components[0].lines[2].ns, 0);
    EXPECT_EQ(after.components[0].lines[2].kind, ScoreKind::Unknown);
    EXPECT_EQ(after.components[0].entered, 1);
    EXPECT_EQ(after.top, 0);

    // A result reused for the next board keeps nothing of the one before.
    s.board(2, {650, 620, 600, 170});
    s.board(3, {100});
    BoardScorer scorer(s.view());
    BoardResult reused;
    scorer.setMatchPoints(2, reused);
    EXPECT_EQ(units(reused.components[0].lines[4].ew), 60000);
    scorer.setMatchPoints(3, reused);
    EXPECT_EQ(reused.components[0].lines[4].ew, 0);
    EXPECT_EQ(reused.components[0].lines[4].kind, ScoreKind::NoResult);
    EXPECT_EQ(reused.freqTable.size(), 1u);
    EXPECT_EQ(reused.components[0].entered, 1);
}

TEST(Matchpoints, TooManyDifferentScoresStopsTheBoard)
{
    // Seven sections of 30 lines: 206 different scores on one board.
    std::vector<Section> sections;
    for (int i = 1; i <= 7; ++i)
        sections.emplace_back(i, 1);
    int next = -1030;
    for (auto& s : sections) {
        for (int l = 1; l <= 30; ++l) {
            s.rec.line(1, l).score = static_cast<std::int16_t>(next <= 1020 ? next : 0);
            next += 10;
        }
        s.rec.boardPlays[1] = 30;
    }
    std::vector<const Section*> list;
    for (const auto& s : sections)
        list.push_back(&s);
    Combined merged(shell::EventKind::MergedSections, list);
    const auto r = BoardScorer(merged.view()).setMatchPoints(1);
    EXPECT_TRUE(r.tooManyFrequencies);
    EXPECT_EQ(r.freqTable.size(), 205u);
    EXPECT_EQ(tooManyFrequenciesText(), "Too many board frequencies... > 205");

    sections[6].rec.boardPlays[1] = 25;  // 205 different scores fit
    const auto fits = BoardScorer(merged.view()).setMatchPoints(1);
    EXPECT_FALSE(fits.tooManyFrequencies);
    EXPECT_EQ(fits.freqTable.size(), 205u);
}
