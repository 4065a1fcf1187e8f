#pragma once
// Two small events for the report tests, written into an events file: a
// 3-table Howell (6 pairs, 5 rounds of 2 boards from 6 sets, so that each
// pair meets each other pair once, plays no board twice and misses one set) and a 3-table two-winner
// Mitchell (3 rounds of 2 boards). Pair 2 of the Howell carries a name with
// the characters every format must escape.

#include "shell/event_record.h"
#include "shell/event_store.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace dormica::test {

inline shell::EventRecord reportSection(int slot, shell::EventKind kind, int tables, int rounds)
{
    shell::NewEventDefaults d;
    shell::EventRecord r = shell::newEventRecord(slot, d);
    r.recordNo = static_cast<std::int16_t>(slot);
    r.eventType = static_cast<std::uint8_t>(kind);
    r.clubName.set("Riverside BC");
    r.eventDate.set("08/12/2026");
    r.sessionNo = 1;
    r.sectionName.set("A");
    r.director.set("J Bloggs");
    r.numTables = static_cast<std::int16_t>(tables);
    r.numPairs = static_cast<std::int16_t>(2 * tables);
    r.numRounds = static_cast<std::uint8_t>(rounds);
    r.boardsPerSet = 2;
    r.lowBoard = 1;
    r.highBoard = static_cast<std::int16_t>(2 * rounds);
    return r;
}

// Scores from the NS side, one per line, chosen so that boards have ties, a
// pass, an artificial score, a minus and an unplayed line.
inline int fixtureScore(int board, int line)
{
    static const int scores[10][3] = {{420, 450, -50}, {-100, -100, 110}, {16040, 140, 170}, {-620, -650, 100},
                                      {0, 90, -90},    {400, 430, 430},   {-200, 1, -300},   {980, 480, 450},
                                      {-110, -140, 50}, {620, 170, -100}};
    return scores[(board - 1) % 10][(line - 1) % 3];
}

inline void fillLines(shell::EventRecord& r, int rounds)
{
    for (int rd = 1; rd <= rounds; ++rd)
        for (int t = 1; t <= r.numTables; ++t) {
            const int set = r.movement.at(t, rd, 3);
            for (int k = 0; k < 2; ++k) {
                const int b = (set - 1) * 2 + 1 + k;
                const int l = ++r.boardPlays[b];
                auto& line = r.line(b, l);
                line.nsPair = r.movement.at(t, rd, 1);
                line.ewPair = r.movement.at(t, rd, 2);
                line.score = static_cast<std::int16_t>(fixtureScore(b, l));
                r.boardEntered[b] = static_cast<std::int16_t>(l);
            }
        }
}

inline shell::EventRecord howellFixture(int slot)
{
    auto r = reportSection(slot, shell::EventKind::Howell, 3, 5);
    r.eventName.set("Howell Pairs");
    r.highBoard = 12;
    static const int sets[5][3] = {{1, 2, 3}, {3, 2, 1}, {4, 5, 3}, {2, 5, 6}, {6, 4, 1}};
    // Pair 6 stays; the others turn round it, each meeting every pair once.
    for (int rd = 1; rd <= 5; ++rd) {
        auto wrap = [](int x) { return (x - 1) % 5 + 1; };
        const int seats[3][2] = {{6, rd}, {wrap(rd + 1), wrap(rd + 4)}, {wrap(rd + 2), wrap(rd + 3)}};
        for (int t = 1; t <= 3; ++t) {
            r.movement.at(t, rd, 1) = static_cast<std::uint8_t>(seats[t - 1][0]);
            r.movement.at(t, rd, 2) = static_cast<std::uint8_t>(seats[t - 1][1]);
            r.movement.at(t, rd, 3) = static_cast<std::uint8_t>(sets[rd - 1][t - 1]);
        }
    }
    fillLines(r, 5);
    const char* names[6][2] = {{"Ann Able", "Bob Baker"},      {"Pat O'Brien, Jr", "<Jo> & Co"},
                               {"Cy Cole", "Di Dunn"},         {"Ed Eyre", "Flo Fox"},
                               {"Gil Gray", "Hal Hunt"},       {"Ivy Ince", "Jon Judd"}};
    for (int p = 1; p <= 6; ++p)
        for (int k = 1; k <= 2; ++k)
            r.pairNames.at(p, k).set(names[p - 1][k - 1]);
    return r;
}

inline shell::EventRecord mitchellFixture(int slot)
{
    auto r = reportSection(slot, shell::EventKind::TwoWinnerMitchell, 3, 3);
    r.eventName.set("Mitchell Pairs");
    r.ewAdd = 0;
    for (int rd = 1; rd <= 3; ++rd)
        for (int t = 1; t <= 3; ++t) {
            r.movement.at(t, rd, 1) = static_cast<std::uint8_t>(t);
            r.movement.at(t, rd, 2) = static_cast<std::uint8_t>(3 + (t + rd - 2) % 3 + 1);
            r.movement.at(t, rd, 3) = static_cast<std::uint8_t>((t - rd + 3) % 3 + 1);
        }
    fillLines(r, 3);
    const char* names[6][2] = {{"Kay King", "Len Lamb"}, {"Max Moss", "Ned Nash"}, {"Olga Orr", "Pip Pike"},
                               {"Quin Quay", "Rex Rowe"}, {"Sue Shaw", "Tom Tate"}, {"Una Upton", "Vic Vane"}};
    for (int p = 1; p <= 6; ++p)
        for (int k = 1; k <= 2; ++k)
            r.pairNames.at(p, k).set(names[p - 1][k - 1]);
    return r;
}

#ifdef DORMICA_TEST_DATA
// A reference file of tests/reports/data, whole.
inline std::string referenceText(const std::string& file)
{
    std::ifstream in(std::filesystem::path(DORMICA_TEST_DATA) / "reports" / "data" / file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
#endif

// Where a report differs from its reference: the first line (from 1) that
// differs, with both lines; line 0 when the two are the same line by line.
struct LineDifference {
    int line = 0;
    std::string want, got;
};

inline LineDifference firstDifference(const std::string& want, const std::string& got)
{
    std::istringstream a(want), b(got);
    LineDifference d;
    for (int n = 1;; ++n) {
        const bool ha = static_cast<bool>(std::getline(a, d.want)), hb = static_cast<bool>(std::getline(b, d.got));
        if (!ha && !hb)
            return {};
        if (ha != hb || d.want != d.got) {
            d.line = n;
            if (!ha)
                d.want = "(end of file)";
            if (!hb)
                d.got = "(end of file)";
            return d;
        }
    }
}

// The Howell with what the ranking list's optional columns show: a half table
// (phantom pair), a scorer and a stored ranks note, categories on three pairs,
// an adjustment of 0.1 that ties pair 2 with pair 3 on 40%, and a score of 5
// carried forward by pair 6.
inline shell::EventRecord howellOptionsFixture(int slot)
{
    auto r = howellFixture(slot);
    r.phantomPair = 1;
    r.scorer.set("M Reed");
    r.note.set("Late play");
    r.category[1].set("W");
    r.category[2].set("M");
    r.category[4].set("W");
    r.adjust[2] = 0.1f;
    r.carry[6] = 5.0f;
    return r;
}

// The Howell scored by cross-IMPs (XImpN), for the match-score columns.
inline shell::EventRecord howellImpsFixture(int slot)
{
    auto r = howellFixture(slot);
    r.scoringMethod = 2;
    return r;
}

// The Howell scored by aggregate: two lists, NS pairs 1-3 and EW pairs 4-6.
inline shell::EventRecord howellAggregateFixture(int slot)
{
    auto r = howellFixture(slot);
    r.scoringMethod = 6;
    return r;
}

// The Howell scored by Butler with factored totals (pairs 1 and 4 play 9
// boards, the others 10).
inline shell::EventRecord howellButlerFixture(int slot)
{
    auto r = howellFixture(slot);
    r.scoringMethod = 5;
    return r;
}

// The Howell on the club scale with the boards override "12-17", so that its
// 9 and 10 boards a pair earn masterpoints: 2 places, 12 and 6.
inline shell::EventRecord howellMasterpointsFixture(int slot)
{
    auto r = howellFixture(slot);
    r.mpScale.set("A");
    r.mpOption1 = 2;
    return r;
}

// The same, stratified: pairs 1-3 strat B, 4-6 strat A.
inline shell::EventRecord howellStratifiedFixture(int slot)
{
    auto r = howellMasterpointsFixture(slot);
    r.stratified = -1;
    for (int p = 1; p <= 6; ++p)
        r.stratLevel[p].set(p <= 3 ? "B" : "A");
    return r;
}

// An events file holding the Howell in slot 1, the Mitchell in slot 2, the
// Howell with the optional columns in slot 3, the cross-IMP Howell in slot 4,
// the aggregate Howell in slot 5, the Butler Howell in slot 6, and the
// masterpoint Howells in slots 7 (plain) and 8 (stratified).
inline void writeReportFixture(const std::filesystem::path& dataFolder)
{
    std::filesystem::create_directories(dataFolder);
    shell::EventStore store(dataFolder / "KXEvents.dat");
    (void)store.writeRecord(1, howellFixture(1));
    (void)store.writeRecord(2, mitchellFixture(2));
    (void)store.writeRecord(3, howellOptionsFixture(3));
    (void)store.writeRecord(4, howellImpsFixture(4));
    (void)store.writeRecord(5, howellAggregateFixture(5));
    (void)store.writeRecord(6, howellButlerFixture(6));
    (void)store.writeRecord(7, howellMasterpointsFixture(7));
    (void)store.writeRecord(8, howellStratifiedFixture(8));
}

} // namespace dormica::test
