#pragma once
// Results read from a CSV file into one section's travellers, checked line by line
// as the score-entry screen checks a typed result. A file with any bad line is
// refused whole: nothing of it is applied.
//
// The file: a header "board,ns,ew,contract,declarer,lead,result" with an optional
// last column "score", then one result per line.
//   board     1..60, a board the section plays
//   ns, ew    pair numbers as the travellers show them (EW pairs of a Mitchell
//             with the event's EW offset)
//   contract  1C..7NT with X or XX, or PASS; empty when a score is given instead
//   declarer  N, E, S or W
//   lead      suit and rank (SA, H4, CT, S10) or empty
//   result    "=", "+n" or "-n"
//   score     a whole NS score (a multiple of 10, legal on the board), or an
//             artificial score "60/40" or "A60/40" (60 % to NS, 40 % to EW)
// Fields missing at the end of a line are empty.

#include "platform/result.h"
#include "shell/event_record.h"

#include <string_view>
#include <vector>

namespace dormica::scoring {

struct ImportedLine {
    int board = 0;
    int line = 0;  // the traveller line of the board the pairs are on
    shell::TravellerLine value;
};

// Reads and checks the whole file against the section. The error names the file
// line ("Line 4: ...").
Result<std::vector<ImportedLine>> readResultsCsv(std::string_view text, const shell::EventRecord& section);

// Writes the lines into the section and counts BoardEntered again for the boards
// they touch.
void applyResults(shell::EventRecord& section, const std::vector<ImportedLine>& lines);

} // namespace dormica::scoring
