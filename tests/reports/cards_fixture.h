#pragma once
// Variants of the report fixtures' Howell for the traveller and score-card
// reference files.

#include "report_fixture.h"

namespace dormica::test {

// A director's ruling on board 7: the line 1 v 4, not played there, is given a
// weighted score of 50% of +100 and 50% of -200 for both sides, so the
// travellers list it under "Assigned Scores".
inline shell::EventRecord howellWithAssignedScore(int slot)
{
    auto r = howellFixture(slot);
    r.line(7, 2).score = 8001;
    auto& set = r.splitScores[1];
    set.inUse = shell::kTrue;
    set.board = 7;
    set.line = 2;
    set.parts[1].pct = 50;
    set.parts[1].score = 100;
    set.parts[1].side.set("Both");
    set.parts[2].pct = 50;
    set.parts[2].score = -200;
    set.parts[2].side.set("Both");
    return r;
}

// The same results scored by Butler, not factored (datums formed from the field).
inline shell::EventRecord howellButler(int slot)
{
    auto r = howellFixture(slot);
    r.scoringMethod = 7;
    return r;
}

// The Butler Howell cut to its first round's boards, 1 and 2, so that its totals
// are worked by hand in a few lines.
inline shell::EventRecord howellButlerTwoBoards(int slot)
{
    auto r = howellButler(slot);
    r.highBoard = 2;
    for (int b = 3; b <= 12; ++b)
        r.boardPlays[b] = 0;
    return r;
}

// Contracts on boards 5 and 6 (codes of the contract, result and lead lists):
// board 5 passed out at one table and played in 1NT by North and by West (no
// trumps declared by both sides), board 6 in 3NT by North-South throughout.
inline shell::EventRecord howellWithContracts(int slot)
{
    auto r = howellFixture(slot);
    struct Played {
        int board, line, contract, result, lead;
        const char* declarer;
    };
    const Played played[] = {{5, 1, 1, 0, 0, " "},  {5, 2, 6, 14, 42, "N"},  {5, 3, 6, 14, 37, "W"},
                             {6, 1, 16, 14, 22, "S"}, {6, 2, 16, 15, 13, "N"}, {6, 3, 16, 15, 42, "N"}};
    for (const auto& p : played) {
        auto& line = r.line(p.board, p.line);
        line.contract = static_cast<std::uint8_t>(p.contract);
        line.result = static_cast<std::uint8_t>(p.result);
        line.lead = static_cast<std::uint8_t>(p.lead);
        line.declarer.set(p.declarer);
    }
    return r;
}

} // namespace dormica::test
