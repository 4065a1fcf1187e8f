#pragma once
// The club print and the default results file: the ranking list, the
// travellers and the score cards written as one report, joined by the
// club-print anchors ("Ranks", "Travellers", "ScoreCards") in HTML.

#include "reports/matchpoints_report.h"
#include "reports/ranks_report.h"
#include "reports/scorecards_report.h"
#include "reports/travellers_report.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace dormica::reports {

struct ClubPrintOptions {
    RanksOptions ranks;            // the Reports screen's ranks options
    TravellersOptions travellers;  // its traveller options (used when `withTravellers`)
    ScorecardsOptions cards;       // its score-card options
    bool withTravellers = false;   // "Club Print + Travellers"
    bool withMatchpoints = false;  // "Club Print + Matchpoints": the matchpoint tables after the ranks
    MatchpointsOptions matchpoints;  // its session, section and boards
};

// "Club Print": the ranking list with the title line and the anchors, the
// matchpoint tables when asked, the travellers when asked, and always the score cards, for the options' session,
// section and boards (the score cards of every pair).
std::string reportClubPrint(const ReportEvent& ev, ClubPrintOptions options, Mode mode, const HtmlStyle& style,
                            const Stamp& stamp, ReportNotes& notes);

// The default results file (for the results e-mail and the club web site):
// reports folder + "Results" + event number + "-" + the month's first three
// letters + the day in two digits + "-" + the four-digit year, ".htm".
// A date that is no dd/mm/yyyy gives "Results<n>-000-0000.htm".
std::filesystem::path defaultResultsFile(const std::filesystem::path& reportsFolder, int eventNumber,
                                         std::string_view eventDate);

// ReportDefault: the HTML of that file. The ranking list of every section with
// the ranks options as the Reports screen's boxes stand (category filter and
// note left out, adjustments counted, rank order); then, unless the event is a
// multi-session event, the travellers and score cards of boards 1 to HighBoard
// with the screen's traveller and score-card boxes.
std::string reportDefault(const ReportEvent& ev, ClubPrintOptions options, const HtmlStyle& style,
                          const Stamp& stamp, ReportNotes& notes);

} // namespace dormica::reports
