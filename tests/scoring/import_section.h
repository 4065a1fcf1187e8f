#pragma once
// The section the results-import tests and fuzz harness read into.

#include "scoring/bridge_score.h"
#include "shell/event_record.h"

namespace dormica::test {

// A three-table Mitchell: EW pairs 4..6 are shown as 11..13 (EW offset 7).
inline shell::EventRecord mitchell(int slot = 1)
{
    auto rec = shell::newEventRecord(slot, shell::NewEventDefaults{});
    rec.recordNo = static_cast<std::int16_t>(slot);
    rec.eventType = 1;
    rec.numTables = 3;
    rec.numPairs = 6;
    rec.ewAdd = 7;
    rec.highBoard = 6;
    for (int b : {1, 5}) {
        rec.boardPlays[b] = 3;
        for (int l = 1; l <= 3; ++l) {
            auto& line = rec.line(b, l);
            line.nsPair = static_cast<std::uint8_t>(l);
            line.ewPair = static_cast<std::uint8_t>(3 + (b == 1 ? l : l % 3 + 1));
            line.score = scoring::kNoResult;
        }
    }
    return rec;
}

} // namespace dormica::test
