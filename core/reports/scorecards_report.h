#pragma once
// Personal score cards: one pair's session board by board (against whom, the
// score and the points), with totals, percentage and rank. Three shapes: the
// normal card (a grid of 16 boards), the expanded card (one line per board with
// round totals) and the condensed card (two pairs side by side).

#include "reports/ranks_report.h"

#include <string>

namespace dormica::reports {

struct ScorecardsOptions {
    int session = 0;
    int section = 0;
    int firstBoard = 0;
    int lastBoard = 60;
    int pair = 0;  // 0 = all pairs; otherwise the overall pair number
    bool expanded = false;
    bool condensed = false;  // wins over expanded
    bool excAdjust = false;
    bool clubPrint = false;
    bool linePrint = false;
};

// A board's score as the pair sees it ("--" when it has no result).
std::string cardScore(int code, bool eastWest);

// The boards at which a round starts in a section's board range: where
// (board - LowBoard) is a multiple of the boards per round, and the first board
// printed when the range starts inside a round.
bool roundStarts(const shell::EventRecord& section, int board, int firstPrinted);

void writeScorecards(ReportWriter& w, const ReportEvent& ev, const ScorecardsOptions& options);
std::string reportScorecards(const ReportEvent& ev, const ScorecardsOptions& options, Mode mode,
                             const HtmlStyle& style, const Stamp& stamp);

} // namespace dormica::reports
