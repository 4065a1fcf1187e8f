// Cross-IMPs, Butler datums and aggregate on small boards worked by hand.

#include "event_builder.h"

#include "scoring/board_scorer.h"
#include "scoring/datum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace dormica;
using namespace dormica::scoring;
using dormica::test::Section;

namespace {

const LineResult& line(const BoardResult& r, int l) { return r.components[0].lines[static_cast<std::size_t>(l)]; }

} // namespace

TEST(CrossImps, ThreeResultsByEachKind)
{
    // Each 420 gets 11 IMPs against the -100 and none against the other 420.
    const std::tuple<Method, float, float> cases[] = {
        {Method::CrossImpsN, 11.0f, -22.0f},
        {Method::CrossImpsC, 5.5f, -11.0f},
        {Method::CrossImpsQ, 6.3509f, -12.7017f},  // divided by the square root of 3
    };
    for (const auto& [method, best, worst] : cases) {
        Section s;
        s.method(method);
        s.board(1, {420, 420, -100});
        const auto r = BoardScorer(s.view()).setMatchPoints(1);
        EXPECT_FLOAT_EQ(line(r, 1).ns, best);
        EXPECT_FLOAT_EQ(line(r, 2).ns, best);
        EXPECT_FLOAT_EQ(line(r, 3).ns, worst);
        EXPECT_FLOAT_EQ(line(r, 3).ew, -worst);
        EXPECT_FLOAT_EQ(r.freqTable[0].nsResult, best);
        EXPECT_FLOAT_EQ(r.freqTable[1].ewResult, -worst);
    }
}

TEST(CrossImps, ScaledToTheExpectedCount)
{
    // Board 1 played twice while board 2 is played three times: S x E/n = 11 x 3/2.
    Section s;
    s.method(Method::CrossImpsN);
    s.board(1, {420, -100, 1}).board(2, {0, 0, 0});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_FLOAT_EQ(line(r, 1).ns, 16.5f);
    EXPECT_FLOAT_EQ(line(r, 2).ns, -16.5f);
    // A result alone has nothing to be compared with.
    s.board(1, {420});
    EXPECT_EQ(line(BoardScorer(s.view()).setMatchPoints(1), 1).ns, 0);
}

TEST(CrossImps, WeightedLineIsTheWeightedValueOfItsParts)
{
    Section s;
    s.method(Method::CrossImpsN);
    s.board(1, {420, -100, kWeightedBase + 1});
    s.split(1, 1, 3, {{50, 420, "Both"}, {50, -100, "Both"}});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    // Weights 1.5 each: 420 gets 1.5 x 11 x 3/3.
    EXPECT_FLOAT_EQ(line(r, 1).ns, 16.5f);
    EXPECT_FLOAT_EQ(line(r, 2).ew, 16.5f);
    EXPECT_FLOAT_EQ(line(r, 3).ns, 0.0f);
    EXPECT_FLOAT_EQ(line(r, 3).ew, 0.0f);
}

TEST(CrossImps, ArtificialScores)
{
    Section s;
    s.board(1, {420, -100, artificialCode(60, 40)});
    s.board(2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // E = 10
    const std::tuple<Method, float> cases[] = {
        {Method::CrossImpsC, 2.0f},
        {Method::CrossImpsN, 18.0f},      // scaled by the field's E - 1, not the section's plays
        {Method::CrossImpsQ, 2.6833f},    // 2 x 9 / sqrt(45)
    };
    for (const auto& [method, value] : cases) {
        s.method(method);
        const auto r = BoardScorer(s.view()).setMatchPoints(1);
        EXPECT_FLOAT_EQ(line(r, 3).ns, value);
        EXPECT_FLOAT_EQ(line(r, 3).ew, -value);
    }
    // The square-root rule with a single result anywhere: 0, never a division by zero.
    Section lone;
    lone.method(Method::CrossImpsQ);
    lone.board(1, {artificialCode(60, 40)});
    const auto r = BoardScorer(lone.view()).setMatchPoints(1);
    EXPECT_EQ(line(r, 1).ns, 0);
    EXPECT_EQ(line(r, 1).ew, 0);
}

TEST(Butler, DatumDropsAnEighthAtEachEnd)
{
    // N = 4, d = 0.5: half of one 420 and half of the -50 go; the mean of the
    // rest is (420 + 210 + 170 - 25) / 3 = 258.3, so 258 and a datum of 260.
    Section s;
    s.method(Method::ButlerF);
    s.board(1, {420, 420, 170, -50});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(r.datumNS, 260);
    EXPECT_EQ(r.datumEW, -260);
    EXPECT_FLOAT_EQ(line(r, 1).ns, 4);   // +160
    EXPECT_FLOAT_EQ(line(r, 1).ew, -4);
    EXPECT_FLOAT_EQ(line(r, 3).ns, -3);  // -90
    EXPECT_FLOAT_EQ(line(r, 4).ns, -7);  // -310
    EXPECT_FLOAT_EQ(line(r, 4).ew, 7);
    EXPECT_FLOAT_EQ(r.freqTable[2].nsResult, -7);

    s.rec.butlerDrops = 1;  // none dropped: mean 240, moved to 241, datum 240
    EXPECT_EQ(BoardScorer(s.view()).setMatchPoints(1).datumNS, 240);
}

TEST(Butler, DatumRounding)
{
    auto datum = [](std::vector<std::pair<int, float>> rows, int drops) {
        std::vector<FreqEntry> entries;
        for (auto [score, freq] : rows)
            entries.push_back({score, freq, 0, 0, freq});
        return formDatum(entries, drops);
    };
    EXPECT_EQ(datum({{130, 1}, {120, 1}}, 1), 130);     // mean 125: exact fives go away from zero
    EXPECT_EQ(datum({{-120, 1}, {-130, 1}}, 1), -130);
    EXPECT_EQ(datum({{124, 1}}, 1), 120);
    EXPECT_EQ(datum({{130, 0.46f}, {120, 0.54f}}, 1), 120);  // 124.6 is nearer 120 than 130
    EXPECT_EQ(datum({{600, 1}, {-600, 1}}, 0), 0);           // two results: nothing dropped
    EXPECT_EQ(datum({}, 0), 0);
    // Factored weights: the running totals of the dropped ends are rounded half
    // to even at every step (1112.5 -> 1112, -1687.5 -> -1688); half away from
    // zero would give -270.
    EXPECT_EQ(datum({{890, 1.25f}, {-200, 2.5f}, {-450, 3.75f}}, 0), -260);
    // "2 (1 Top and 1 Bottom score)": drop one result at each end.
    EXPECT_EQ(datum({{1000, 1}, {420, 1}, {400, 1}, {-800, 1}}, 2), 410);
}

// The datum is the mean, unrounded, taken to the nearest multiple of 10 with
// exact fives away from zero: a mean rounded to a whole number first would move
// 4.667 to 5 and then to 10.
TEST(Butler, DatumIsTheUnroundedMeanToTheNearestTen)
{
    struct Case {
        std::vector<int> scores;  // one result each, nothing dropped
        int datum;
    };
    const Case cases[] = {
        {{10, 4, 0}, 0},            // 4.667
        {{-10, -4, 0}, 0},          // -4.667
        {{20, 20, 4}, 10},          // 14.667
        {{10, 0}, 10},              // 5: away from zero
        {{-10, 0}, -10},            // -5
        {{130, 120}, 130},          // 125
        {{-120, -130}, -130},       // -125
        {{124}, 120},               // 124
        {{126, 125, 124}, 130},     // 125 from three results
        {{50, 50, 45}, 50},         // 48.333
        {{1000, 1000, -995}, 340},  // 335
        {{0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        std::vector<FreqEntry> entries;
        for (int sc : c.scores)
            entries.push_back({sc, 1, 0, 0, 1});
        std::stable_sort(entries.begin(), entries.end(), [](const FreqEntry& a, const FreqEntry& b) { return a.score > b.score; });
        EXPECT_EQ(formDatum(entries, 1), c.datum) << ::testing::PrintToString(c.scores);
    }
}

TEST(Butler, PresetDatumsAndWeightedLines)
{
    Section s;
    s.method(Method::ButlerN);
    s.rec.fixedDatum = shell::kTrue;
    s.rec.datumNS[1] = 630;
    s.rec.datumEW[1] = -600;
    s.board(1, {620, kWeightedBase + 1, artificialCode(60, 40), 650 - 20000});
    s.split(1, 1, 2, {{50, 890, "Both"}, {50, 600, "Both"}});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_EQ(r.datumNS, 630);
    EXPECT_EQ(r.datumEW, -600);
    EXPECT_FLOAT_EQ(line(r, 1).ns, 0);   // 620 - 630
    EXPECT_FLOAT_EQ(line(r, 1).ew, -1);  // -620 + 600
    // Halves of +6 and -1 IMPs: 2.5 rounds away from zero to 3; for EW halves
    // of -7 and 0: -3.5 goes to -4.
    EXPECT_FLOAT_EQ(line(r, 2).ns, 3);
    EXPECT_FLOAT_EQ(line(r, 2).ew, -4);
    EXPECT_FLOAT_EQ(line(r, 3).ns, 2);   // 60 % is +2 IMPs
    EXPECT_FLOAT_EQ(line(r, 3).ew, -2);
    // Butler knows no fouled boards: the line is ignored and not counted.
    EXPECT_EQ(line(r, 4).ns, 0);
    EXPECT_FALSE(line(r, 4).counts);
    EXPECT_EQ(line(r, 4).kind, ScoreKind::Fouled);
    EXPECT_EQ(r.components[0].entered, 4);
}

TEST(Aggregate, ScoresAreThePoints)
{
    Section s;
    s.method(Method::Aggregate);
    s.rec.fixedDatum = shell::kTrue;
    s.rec.datumNS[1] = 400;
    s.rec.datumEW[1] = -400;
    s.board(1, {420, -100, artificialCode(60, 40), kWeightedBase + 3});
    s.split(3, 1, 4, {{50, 420, "Both"}, {50, -100, "Both"}});
    const auto r = BoardScorer(s.view()).setMatchPoints(1);
    EXPECT_FLOAT_EQ(line(r, 1).ns, 420);
    EXPECT_FLOAT_EQ(line(r, 1).ew, -420);
    EXPECT_FLOAT_EQ(line(r, 3).ns, 520);   // datum + 12 x 60 - 600
    EXPECT_FLOAT_EQ(line(r, 3).ew, -520);
    EXPECT_FLOAT_EQ(line(r, 4).ns, 160);   // half of 420 and half of -100
    EXPECT_FLOAT_EQ(line(r, 4).ew, -160);
    // The table shows IMPs against the datum.
    EXPECT_EQ(r.freqTable[0].score, 420);
    EXPECT_FLOAT_EQ(r.freqTable[0].nsResult, 1);
}
