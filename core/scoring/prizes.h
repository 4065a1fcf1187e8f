#pragma once
// Prizes and qualifiers: the prize table of an event turned into a one-character
// code per pair for the ranking in hand. "P" for the leading places, "1".."3" for
// the qualifying bands of three flights, or a category letter for the best pairs
// of a category that won nothing else.

#include "platform/result.h"
#include "shell/event_record.h"

#include <optional>
#include <string>
#include <vector>

namespace dormica::scoring {

// The ranking a prize table is applied to: arrays indexed by pair (1..pairs) and
// by position (1..positions), entry 0 unused.
struct PrizeRanking {
    std::vector<int> rankTied;       // [pair] rank, 0 = not ranked
    std::vector<int> compRanked;     // [position] pair at that position
    std::vector<int> equalCompRank;  // [position] size of the tie group starting there, 0 inside one
    std::vector<std::string> category;  // [pair] category letters
    std::vector<double> rankScore;      // [pair] value ranked on; <= -30000 = outside the field
};

struct PrizeResult {
    std::vector<char> codes;     // [pair] ' ', 'P', '1', '2', '3' or a category letter
    std::optional<Error> error;  // a qualifier fault, shown to the user; codes set so far stay
};

PrizeResult setPrizes(const shell::EventRecord& event, const PrizeRanking& ranking);

// One row of the prize screen's grid.
struct PrizeRow {
    std::string category;
    std::string places;
};

std::vector<PrizeRow> prizeRows(const shell::EventRecord& event);
// Checks every row that has a category, then stores the table: "P" rows first,
// then the others in row order. A refusal changes nothing.
Result<void> storePrizeRows(const std::vector<PrizeRow>& rows, shell::EventRecord& event);

} // namespace dormica::scoring
