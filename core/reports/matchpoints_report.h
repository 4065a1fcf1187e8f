#pragma once
// The matchpoint tables: for each section the points every pair scored on
// every board with the section's ranks, or, when asked, the match-score
// matrices (pairs by round, by board or against each other pair).

#include "reports/ranks_report.h"

namespace dormica::reports {

struct MatchpointsOptions {
    int session = 0;     // 0 = every session with results
    int section = 0;     // 0 = all sections
    int firstBoard = 0;  // 0 = from the first
    int lastBoard = 60;
    bool rounds = false;  // "Matchpoints Round by Round "
    bool boards = false;  // "Matchpoints Board by Board"
    bool pairs = false;   // "Matchpoints Pair by Pair "
    bool clubPrint = false;
    bool linePrint = false;
};

void writeMatchpoints(ReportWriter& w, const ReportEvent& ev, const MatchpointsOptions& options);
std::string reportMatchpoints(const ReportEvent& ev, const MatchpointsOptions& options, Mode mode,
                              const HtmlStyle& style, const Stamp& stamp);

} // namespace dormica::reports
