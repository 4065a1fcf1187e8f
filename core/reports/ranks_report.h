#pragma once
// The ranking list: one table per ranking group (overall, or North/South and
// East/West) with rank, pair, names, score and the optional columns.

#include "reports/report_event.h"
#include "reports/report_writer.h"

#include <string>

namespace dormica::reports {

struct RanksOptions {
    bool header = true;
    int session = 0;   // 0 = all sessions of a multi-session event
    int section = 0;   // 0 = all sections
    bool sessionTotals = false;
    bool excAdjust = false;
    bool firstNames = false;
    bool handicaps = false;
    bool incSection = false;
    bool masterPoints = false;
    bool nboNumbers = false;
    bool pairMatchScores = false;
    bool pairOrder = false;
    bool prizes = false;
    bool roundMatchScores = false;
    bool stratDetail = false;
    bool winDraw = false;
    std::string filter;  // category letters
    std::string note;    // the ranks note printed in the heading
    bool clubPrint = false;
    bool clubMatchpoints = false;  // club print: the matchpoint part follows
    bool clubTravellers = false;   // club print: the travellers follow
    bool htmRefresh = false;
    bool linePrint = false;
};

// Warnings met while writing (shown by the caller; the report is still written).
struct ReportNotes {
    std::vector<std::string> warnings;
};

// The ranking part written on `w` (club print writes the other parts after it).
void writeRanks(ReportWriter& w, const ReportEvent& ev, const RanksOptions& options, ReportNotes& notes);

// The whole ranking file's bytes.
std::string reportRanks(const ReportEvent& ev, const RanksOptions& options, Mode mode, const HtmlStyle& style,
                        const Stamp& stamp, ReportNotes& notes);

} // namespace dormica::reports
