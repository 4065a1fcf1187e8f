#pragma once
// Weighted (split) scores: a director's ruling that gives a traveller line a
// mixture of bridge results ("50 % of 4S= and 50 % of 3NT-1"). The line's score
// is 8000 + k and set k (1..5) of the section record's SplitScores holds the
// parts. A set is taken when its InUse flag is -1; a stored set is found again
// by its Board and Line.
//
// The scorer types the parts into the five rows of the "Weighted Scores" box of
// the score-entry screen; SplitBox is that box.

#include "platform/result.h"
#include "shell/event_record.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace dormica::scoring {

inline constexpr int kSplitSets = 5;

struct SplitRow {
    int pct = 0;               // 0, 5, ... 100
    std::string score;         // as typed, up to 5 characters
    std::string side = "Both"; // "Both", "NS" or "EW"
};
using SplitBox = std::array<SplitRow, kSplitSets>;

// SplitScoreSet: checks the box and stores it as a set for the line, freeing any
// set the line had. Returns the set number 1..5; the caller writes 8000 + it to
// the line's score. The errors carry the screen's messages:
// "Illegal Score", "Please assign NS/EW Percents to 100% in the Weighted Scores
// box", "Maximum of 5 artificial scores". On error nothing changes.
Result<int> splitScoreSet(shell::EventRecord& rec, int board, int line, const SplitBox& box);

// SplitScoreShow: the line's set as the box shows it, or nothing when the line
// has no set ("This is not an Assigned Score").
std::optional<SplitBox> splitScoreShow(const shell::EventRecord& rec, int board, int line);

// SplitScoreDelete: frees the line's set, if any.
void splitScoreDelete(shell::EventRecord& rec, int board, int line);

// Sets taken (InUse -1) in the record.
int splitSetsInUse(const shell::EventRecord& rec);

// The sets taken on boards low..high whose line is on the traveller, in store order.
std::vector<const shell::SplitScore*> assignedSets(const shell::EventRecord& rec, int low, int high);

// PrintAssignedScores: the "Assigned Scores: " block of the travellers for the
// sets on boards low..high; empty when there are none.
std::string assignedScoresText(const shell::EventRecord& rec, int low, int high);

std::string notAssignedText();  // "This is not an Assigned Score"

} // namespace dormica::scoring
