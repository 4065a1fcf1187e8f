#pragma once
// The Howell of report_fixture.h with a director's ruling on board 7: the line
// 1 v 4, not played there, is given a weighted score of 50% of +100 and 50% of
// -200 for both sides, so the travellers list it under "Assigned Scores".

#include "report_fixture.h"

namespace dormica::test {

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

} // namespace dormica::test
