#pragma once
// Traveller lines for a Mitchell section: board b is played at every table,
// NS pair t against an EW pair that moves on by one table each board, so no
// pair is on a board twice and every line awaits its result.

#include "shell/event_record.h"

namespace dormica::test {

inline void setTravellers(shell::EventRecord& rec, int tables, int low, int high)
{
    rec.eventType = 1;
    rec.numTables = static_cast<std::int16_t>(tables);
    rec.numPairs = static_cast<std::int16_t>(2 * tables);
    rec.lowBoard = static_cast<std::int16_t>(low);
    rec.highBoard = static_cast<std::int16_t>(high);
    for (int b = low; b <= high; ++b) {
        rec.boardPlays[b] = static_cast<std::int16_t>(tables);
        rec.boardEntered[b] = 0;
        for (int t = 1; t <= tables; ++t) {
            auto& line = rec.line(b, t);
            line = shell::TravellerLine{};
            line.nsPair = static_cast<std::uint8_t>(t);
            line.ewPair = static_cast<std::uint8_t>(tables + (t + b - 2) % tables + 1);
            line.declarer.blank();
            line.score = 1;
        }
    }
}

} // namespace dormica::test
